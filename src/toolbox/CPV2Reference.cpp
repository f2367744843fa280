// A reference window: its making, layout, placement, display and block.
#include "toolbox/CPV2Reference.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CScrapReference.h"
#include "canvas/CSubCanvasReference.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "text/CTxWidget.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CRefPanelHost.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CImWidget.h"
#include "widgets/CXFormWidget.h"
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr CPixel kFrameColour{0xFFFFFFFFu}, kTrayColour{0xFFF4F4F4u}, kPinColour{0xFFC83228u};
constexpr float kPinSide = 10;
// The button width is the width of a slot in the tray; the button itself is 4 units narrower,
// which leaves the gap to the next one.
constexpr float kNamePoints = 12, kSmallestNamePoints = 10, kButtonWidth = 44;

// The bytes from the stream's position to its end, the position kept.
std::unique_ptr<gCMemFile> RestOf(gCStream& stream)
{
    const long long at = stream.GetFilePos(), length = stream.Length() - at;
    auto bytes = std::unique_ptr<gCMemFile>(new (std::nothrow) gCMemFile);
    // Null covers an empty rest, a failed allocation and a failed copy alike. The position is put
    // back on both paths because the caller reads the image from the same place afterwards.
    if (!bytes || length <= 0 || bytes->WriteStream(&stream, uint64_t(at), uint64_t(length)) != kErrNone) {
        (void)stream.SetFilePos(at);
        return nullptr;
    }
    (void)stream.SetFilePos(at);
    (void)bytes->SetFilePos(0);
    return bytes;
}

// Null while there is no interface, which each caller has to allow for.
CWidget* MainBackdrop()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->MainBackdrop() : nullptr;
}

} // namespace

CPV2Reference::CPV2Reference()
{
    m_nPanelID = kPanelID;
    m_fFramed = 0;
    m_fHasTitlebar = 0;
    m_fCloseButton = 0;
    m_fTitlebarDrag = 0;
    m_fShadow = 0;
    m_fModal = 0;
    m_fCanDock = 0;
    m_fDefaultPosition = 1;
    m_fDestroyOnHide = 1;
    // The root turns the whole content by the window's rotation.
    m_fLocalRoot = 1;
    // The number is drawn from a running counter and is written with the window's block in
    // SaveData.
    m_nUID = m_nNextRefUID++;
}

CPV2Reference::~CPV2Reference()
{
    // Current may give null, so the manager is told of the window's end only while there is one.
    if (CPV3ReferenceManager* manager = CPV3ReferenceManager::Current())
        manager->Forget(this);
}

CImage* CPV2Reference::DisplayImage() const
{
    return m_pImageWidget ? m_pImageWidget->Image() : nullptr;
}

CWidget* CPV2Reference::ConstructLocalRoot(float scale)
{
    auto* root = new (std::nothrow) CXFormWidget;
    if (!root)
        return nullptr;
    root->SetUIScale(scale, 0);
    // The window's own pinch handler scales and turns it; the root only pans.
    root->SetGestures(1, 0, 0);
    // Half the width and half the height: the pin is the centre of the content, the same point
    // that RelativeLocation measures.
    root->SetTransformationPin(gCRPoint{0.5f, 0.5f});
    return root;
}

int CPV2Reference::SetupComplete()
{
    auto* root = dynamic_cast<CXFormWidget*>(Root());
    CWidget* content = Content();
    // A root of another class, or missing content, leaves nothing to set up and is not a failure.
    if (!root || !content)
        return kErrNone;
    (void)root->SetManagePaletteWindow(1, 0);
    // Shown at its own size: the root starts as large as its content.
    (void)root->SetSize(content->UIWidth(), content->UIHeight(), 0);
    (void)root->SetContainerSize(content->UIWidth(), content->UIHeight(), 0);
    (void)root->SetScale(1.0f, 0, 1, 0);
    return root->DoPostConstruction(0);
}

int CPV2Reference::ContentSizeChanged(gCPoint size)
{
    auto* root = dynamic_cast<CXFormWidget*>(Root());
    return root ? root->ResizeContainer(size.x, size.y, 0) : int(kErrNone);
}

// The view keeps its rotation in radians, and the division by two pi turns it into a fraction of a
// full turn: 1.5708 becomes 0.25.
void CPV2Reference::ApplyRotation()
{
    if (auto* root = dynamic_cast<CXFormWidget*>(Root()))
        (void)root->SetRotation(m_View.rRotation / 6.28318530718f, 0, 1, 1);
}

// The value carries a pointer to the creation request and may be null. Name, kind and document
// have to be taken here because Prepare relies on them to choose the source and the grid. A kind
// out of range becomes the nearest valid one.
int CPV2Reference::LocalSetup(int64_t value)
{
    const auto* create = reinterpret_cast<const SCreate*>(value);
    if (create) {
        m_csName = create->sName;
        m_nKind = std::clamp(create->nKind, int32_t(kKindImage), int32_t(kKindView));
        SetDocument(create->pDocument, create->pDocument ? create->pDocument->ID() : 0);
    }
    return Content() ? int(kErrNone) : int(kErrCreateObject);
}

int CPV2Reference::PrepareForShow(int, int, int64_t value)
{
    // A window shown again keeps what it shows.
    if (m_pImageWidget)
        return kErrNone;
    // Three separate initialisers fix the order of the draws; as arguments of one call they could
    // be evaluated in any order.
    const uint32_t a = uint32_t(std::rand()), b = uint32_t(std::rand()), c = uint32_t(std::rand());
    auto* create = reinterpret_cast<SCreate*>(value);
    const int rc = create ? Prepare(*create, a, b, c) : int(kErrBadParam);
    // A window that cannot show leaves the interface's panes at once.
    if (rc)
        (void)DestroyPane();
    return rc;
}

// Gets the source first, then settles size, place and rotation, and builds the widgets last, since
// they are laid out from those values. Any failure is passed back to PrepareForShow, which
// destroys the pane.
int CPV2Reference::Prepare(SCreate& create, uint32_t a, uint32_t b, uint32_t c)
{
    // A scrap window's picture is its own: no grid of the painting's over it.
    if (m_pDocument && !m_pGrid && m_nKind != kKindScrap) {
        m_pGrid.reset(new (std::nothrow) CRefGrid);
        if (m_pGrid)
            (void)m_pGrid->CopyFrom(*m_pDocument);
    }
    if (const int rc = m_nKind == kKindImage ? TakeSource(create) : TakePanel(create); rc)
        return rc;
    CImage* source = SourceImage();
    // TakeSource also succeeds when the request holds no stream, block or image; that case is
    // caught here, together with empty images.
    if (!source || source->Width() < 1 || source->Height() < 1)
        return kErrBadParam;
    // Only a new window gets a tilt and a first place; one made from a block keeps what it has by
    // now. The size has to be fitted before FirstLocation, which computes from it.
    if (!create.pBlock) {
        m_rBaseRotation = CRefGeometry::Tilt(a, b, c);
        if (m_nKind == kKindImage)
            m_ptSize = CRefGeometry::FitArea({source->Width(), source->Height()});
        m_rptLocation = FirstLocation();
    }
    m_View.rRotation = m_rBaseRotation;
    m_ptStartSize = m_ptSize;
    if (const int rc = BuildWidgets(); rc)
        return rc;
    // Set only when everything has worked, so the request never names a window that failed to
    // prepare.
    create.pMade = this;
    return kErrNone;
}

// A stream is preferred to a block, and a block to a ready image. Images are moved out of the
// request: the block's pointers are left empty and the image pointer is set to null, so that the
// caller does not free what the window now owns.
int CPV2Reference::TakeSource(SCreate& create)
{
    if (create.pStream) {
        gCStream& stream = *create.pStream;
        if (!gCImageIO::IsImage(stream))
            return kErrBadParam;
        // Only a JPEG keeps its file bytes beside the decoded image. They are copied before
        // ReadImage moves on in the stream; if the copy fails the image is still read, just
        // without them.
        m_pSourceFileData = gCImageIO::FileIsJPG(stream) ? RestOf(stream) : nullptr;
        auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
        if (!image)
            return kErrOutOfMemory;
        if (const int rc = gCImageIO::ReadImage(stream, *image, nullptr); rc)
            return rc;
        m_pSourceImage = std::move(image);
    } else if (create.pBlock) {
        CRefBlock& block = *create.pBlock;
        m_pSourceImage = std::move(block.pImage);
        m_pSourceFileData = std::move(block.pJPEG);
        TakeStored(block);
    } else if (create.pImage) {
        m_pSourceImage.reset(create.pImage);
        create.pImage = nullptr;
    }
    return kErrNone;
}

gCRPoint CPV2Reference::FirstLocation() const
{
    // The image area starts 13 and 52 units from the main window's top left.
    constexpr float mx = 26, my = 104;
    const CWidget* backdrop = MainBackdrop();
    // At least 1, because the result is divided by it; without a backdrop a main window of 1000 by
    // 700 is assumed.
    const float w = backdrop ? float(std::max(backdrop->UIWidth(), 1)) : 1000.0f;
    const float h = backdrop ? float(std::max(backdrop->UIHeight(), 1)) : 700.0f;
    // The margins are twice 13 and 52 because the whole sum is halved to reach the centre. A
    // picture of 300 by 200 on a backdrop of 1000 by 700 gives 163 / 1000 = 0.163 and 152 / 700,
    // about 0.217.
    return {(mx + float(m_ptSize.x)) * 0.5f / w, (my + float(m_ptSize.y)) * 0.5f / h};
}

int CPV2Reference::BuildWidgets()
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // m_ptSize is the picture area alone. The border is added on both sides here, and Resize takes
    // it off again.
    const gCPoint frame{m_ptSize.x + 2 * CRefGeometry::kBorder, m_ptSize.y + 2 * CRefGeometry::kBorder};
    m_pFrame = PlaceWidget<CCoWidget>(content, 0, 0, 0, float(frame.x), float(frame.y));
    if (!m_pFrame)
        return kErrCreateObject;
    m_pFrame->SetClientColour(kFrameColour, 0);
    m_pFrame->SetOpaqueBlit(1);
    m_pFrame->SetOpaqueThreshold(1);
    m_pFrame->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventRightButton | CWidget::kEventGesture, 1);
    m_pFrame->SetButtonDownL(&FrameClick, this);
    if (m_pPanel) {
        // The panel's stroke runs from the frame's own events, not a loop.
        m_pFrame->EnableEvent(CWidget::kEventMouseMove | CWidget::kEventHeartbeat, 1);
        // Set after FrameClick on the same event, so that the panel's handler takes its place.
        m_pFrame->SetButtonDownL(&PanelDown, this);
        m_pFrame->SetButtonUpL(&PanelUp, this);
        m_pFrame->SetMouseMove(&PanelMove, this);
        m_pFrame->SetHeartbeat(&PanelBeat, this);
    }
    m_pFrame->SetButtonDownR(&FrameRightClick, this);
    m_pFrame->SetGesture(&FrameGesture, this);
    m_pImageWidget = PlaceWidget<CImWidget>(m_pFrame, kImageArea, float(CRefGeometry::kBorder),
                                            float(CRefGeometry::kBorder), float(m_ptSize.x), float(m_ptSize.y));
    if (!m_pImageWidget)
        return kErrCreateObject;
    // The handlers sit on the frame, so the picture lying over it is made inactive.
    m_pImageWidget->SetActive(0);
    m_pImageWidget->SetUserData(0, m_nKind);
    if (const int rc = BuildTray(float(frame.x)); rc)
        return rc;
    if (const int rc = BuildPin(); rc)
        return rc;
    // Resize needs the frame, the image widget, the tray and the source, so it can run only now.
    // It also makes the first display image and moves the pin and the tray from their provisional
    // places.
    const int rc = Resize(frame);
    if (!rc && m_pPanel)
        m_pPanel->UpdateUndoRedoButton(0);
    return rc;
}

// The buttons from left to right. BuildTray creates them from this list and Resize finds them
// again by the same ids, so the list must not change while the window lives. A kind without its
// own case gets the image window's row.
std::vector<CPV2Reference::STrayButton> CPV2Reference::TrayButtons() const
{
    switch (m_nKind) {
    case kKindScrap:
        return {{kPanButton, "Pan"},
                {kZoomButton, "Zoom"},
                {uint32_t(CScrapReference::kButtonUndo), "Undo"},
                {uint32_t(CScrapReference::kButtonRedo), "Redo"},
                {uint32_t(CScrapReference::kButtonMenu), "\u2026"}};
    case kKindView:
        return {{kPanButton, "Pan"}, {kZoomButton, "Zoom"}, {uint32_t(CSubCanvasReference::kButtonMenu), "\u2026"}};
    default:
        return {{kPanButton, "Pan"}, {kZoomButton, "Zoom"}, {kMenuButton, "\u2026"}};
    }
}

int CPV2Reference::BuildTray(float width)
{
    m_pTray = PlaceRoundedBox(Content(), kTray, 0, 0, width, float(kTrayHeight), 0, kTrayColour);
    if (!m_pTray)
        return kErrCreateObject;
    const std::vector<STrayButton> row = TrayButtons();
    // With a frame 320 wide and three buttons the row takes 132: the buttons start at 320 - 132 -
    // 4 = 184, and the name, 176 wide from 8, ends exactly there. On a narrow frame the name keeps
    // a width of 10.
    const float buttons = float(row.size()) * kButtonWidth;
    // A missing name label is tolerated, whereas a missing button below makes the whole tray fail.
    if (CTxWidget* name = PlaceTextLabel(m_pTray, kNameLabel, m_csName, 8, 0, std::max(width - buttons - 12, 10.0f),
                                         float(kTrayHeight), kNamePoints)) {
        name->SetActive(0);
        (void)CPV5Label::FitTextToWidget(name, kNamePoints, kSmallestNamePoints, 0);
    }
    float x = width - buttons - 4;
    for (const auto& entry : row) {
        CRoRectWidget* button = PlaceButton(m_pTray, entry.id, x, 3, kButtonWidth - 4, float(kTrayHeight - 6), 5,
                                            CPixel(0xFFE0E0E0));
        if (!button)
            return kErrCreateObject;
        if (auto* caption = dynamic_cast<CTxWidget*>(button->FindByID(CPV3PushButton::kCaptionID))) {
            gCString text;
            text.CopyStringUtf8(entry.caption);
            caption->SetFontPointHeight(12, 0, 0);
            caption->SetText(text, 0, 0);
        }
        if (!AddBorderlessButton(Pressable(button), int32_t(entry.id), 0, 0, -1))
            return kErrCreateObject;
        x += kButtonWidth;
    }
    return kErrNone;
}

int CPV2Reference::BuildPin()
{
    // In front of everything, in the middle of the frame's top border.
    m_pPin = PlaceRoundedBox(Content(), kPin, 0, 0, kPinSide, kPinSide, kPinSide / 2, kPinColour, 0xFF801810);
    if (!m_pPin)
        return kErrCreateObject;
    m_pPin->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventRightButton, 1);
    m_pPin->SetButtonDownL(&PinClick, this);
    // The pin covers part of the frame, so a right click on it goes to the frame's own handler.
    m_pPin->SetButtonDownR(&FrameRightClick, this);
    return kErrNone;
}

// Zero in both directions until BuildWidgets has made the frame.
gCPoint CPV2Reference::FrameSize() const
{
    return m_pFrame ? gCPoint{m_pFrame->UIWidth(), m_pFrame->UIHeight()} : gCPoint{};
}

// Takes the outer size, border included and tray excluded, and fits every part of the window to
// it. The display image is made afresh from the source each time, so repeated resizing does not
// wear the picture down.
int CPV2Reference::Resize(gCPoint frame)
{
    CImage* source = SourceImage();
    if (!m_pFrame || !m_pImageWidget || !m_pTray || !source)
        return kErrInvalidObject;
    // The lower limit leaves a picture area of at least 1 by 1 inside the border; the upper one
    // applies to the frame, not to the picture.
    frame = {std::clamp(frame.x, 2 * CRefGeometry::kBorder + 1, CRefGeometry::kMaxSide),
             std::clamp(frame.y, 2 * CRefGeometry::kBorder + 1, CRefGeometry::kMaxSide)};
    const gCPoint area{frame.x - 2 * CRefGeometry::kBorder, frame.y - 2 * CRefGeometry::kBorder};
    m_ptSize = area;
    if (m_pFrame->SetSize(frame, 0) != kErrNone || m_pImageWidget->SetSize(area, 0) != kErrNone)
        return kErrCreateObject;
    (void)m_pTray->SetPosition(0, frame.y, 0);
    (void)m_pTray->SetWidth(frame.x, 0);
    // The pin's side is a float, so halves survive until the rounding: a frame 321 wide gives
    // 155.5 and so 156.
    if (m_pPin)
        (void)m_pPin->SetPosition(RoundHalfAway((frame.x - kPinSide) / 2), 0, 0);
    // The display image is in device pixels while the layout is in interface units: an area 300
    // wide at scale 1.5 needs 450 pixels. The lower bound keeps a scale of zero from giving an
    // empty image.
    const float s = std::max(m_pImageWidget->UIScale(), 0.01f);
    auto display = std::unique_ptr<CImage>(
        new (std::nothrow) CImage(RoundHalfAway(area.x * s), RoundHalfAway(area.y * s)));
    if (!display || display->Width() < 1 || display->Height() < 1)
        return kErrOutOfMemory;
    // Rebuild maps between these two sizes, so both must be up to date before it runs.
    m_View.ptSource = {float(source->Width()), float(source->Height())};
    m_View.ptDisplay = {float(display->Width()), float(display->Height())};
    if (const int rc = RefDisplay::Rebuild(*display, *source, m_View, m_pGrid.get()); rc)
        return rc;
    // The widget is given the image only when it is fully drawn, and release ends this function's
    // ownership. RebuildAndShow later draws into the same object through DisplayImage.
    if (const int rc = m_pImageWidget->SetImage(display.release(), 0, 0); rc)
        return rc;
    // The tray's buttons keep to the right-hand edge.
    const std::vector<STrayButton> buttons = TrayButtons();
    // The same sum as in BuildTray, so the two must be changed together.
    int x = frame.x - int(float(buttons.size()) * kButtonWidth) - 4;
    for (const STrayButton& entry : buttons) {
        // A button that is not found still uses up its slot, and the others keep their places.
        if (CWidget* button = m_pTray->FindByID(entry.id))
            (void)button->SetXPos(x, 0);
        x += int(kButtonWidth);
    }
    // The content is the frame with the tray below it. The rotation is applied after the new size,
    // even when setting that size failed, and the size's code is what the caller gets.
    const int rc = SetContentSize(frame.x, frame.y + kTrayHeight, 1, 0);
    ApplyRotation();
    return rc;
}

// Redraws the existing display image after a change of zoom or offset. It keeps the image's pixel
// size, so a change of the window's size has to go through Resize instead.
int CPV2Reference::RebuildAndShow()
{
    CImage* display = DisplayImage();
    CImage* source = SourceImage();
    if (!display || !source)
        return kErrInvalidObject;
    if (const int rc = RefDisplay::Rebuild(*display, *source, m_View, m_pGrid.get()); rc)
        return rc;
    m_pImageWidget->InvalidateTotal(1);
    return kErrNone;
}

int CPV2Reference::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    // The window's centre at its place on the main window, as a fraction of its size.
    CWidget* backdrop = MainBackdrop();
    // Without a backdrop the fraction has nothing to refer to, and the positioner is left
    // untouched.
    if (!backdrop)
        return kErrNone;
    positioner->m_fCentre = 0;
    // A fraction of 0.163 on a backdrop 1000 wide gives 163; the alignment below makes that the
    // window's centre and not its left edge.
    positioner->m_nX = RoundHalfAway(m_rptLocation.x * backdrop->UIWidth());
    positioner->m_nY = RoundHalfAway(m_rptLocation.y * backdrop->UIHeight());
    positioner->m_nAlign = CPV5PanePositioner::kAlignHCentre | CPV5PanePositioner::kAlignVCentre;
    positioner->m_nArea = CPV5PanePositioner::kAreaWindow;
    return kErrHandled;
}

int CPV2Reference::DoPostShowOperations()
{
    KeepKeyboardOnMain();
    m_fShown = 1;
    int32_t shown = 1;
    (void)SetUIData(kDataVisibility, this, shown);
    return kErrNone;
}

// The window is up only while it is both wanted and active. The data sent out carries the wanted
// state alone, so a window wanted but inactive is still reported as shown.
int CPV2Reference::SetRefVisibility(int visible, int)
{
    m_fShown = visible ? 1 : 0;
    ScriptVisibility();
    ShowPalette(m_fShown && m_fActive);
    int32_t shown = m_fShown;
    (void)SetUIData(kDataVisibility, this, shown);
    return kErrNone;
}

int CPV2Reference::ChangeMDIState(int active)
{
    // m_fShown is left alone, so a window that was hidden stays hidden when it becomes active
    // again, and one that was shown comes back.
    m_fActive = active ? 1 : 0;
    ShowPalette(m_fActive && m_fShown);
    return kErrNone;
}

void CPV2Reference::ShowPalette(bool show)
{
    CPaletteWindow* window = PaletteWindow();
    if (!window)
        return;
    (void)window->ShowWindow(show ? 1 : 0);
    if (show)
        KeepKeyboardOnMain();
}

// A window coming up stays above the main window, which keeps the
// keyboard: the painter goes on painting and using shortcuts.
void CPV2Reference::KeepKeyboardOnMain()
{
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->BringToFront();
}

int CPV2Reference::SaveData(gCStream& stream)
{
    if (!m_pImageWidget || !Root() || !SourceImage())
        return kErrOutOfMemory;
    CRefBlock block;
    // Runs before the source is moved out, so that the early return leaves the window's image
    // where it belongs.
    if (m_pPanel)
        if (const int rc = SavePanel(block); rc)
            return rc;
    // The block borrows the source for the write and hands it back.
    block.pImage = std::move(m_pSourceImage);
    block.pJPEG = std::move(m_pSourceFileData);
    block.rRotation = m_View.rRotation;
    block.ptSize = m_ptSize;
    block.rZoom = m_View.rZoom;
    block.rptOffset = m_View.ptOffset;
    block.rptLocation = m_rptLocation;
    // The window may have been moved since it was placed, so its present place replaces the stored
    // one in the window and in the block.
    m_rptLocation = block.rptLocation = RelativeLocation();
    // From the moves above until the two lines below the window has no source of its own. The
    // result is therefore held in rc, and no return may come between, or the image would be lost
    // with the block.
    const int rc = block.Write(stream, CRefBlock::HeaderOf(m_nKind), m_nUID);
    m_pSourceImage = std::move(block.pImage);
    m_pSourceFileData = std::move(block.pJPEG);
    return rc;
}

int CPV2Reference::GetThumbnail(CImage& target)
{
    CImage* display = DisplayImage();
    // Without a display image this succeeds and leaves the target as it was.
    return display ? RefDisplay::Thumbnail(target, *display, m_ptSize) : int(kErrNone);
}

// Only zoom and offset go back to their starting values; rotation and size stay. The change is
// announced even when the redraw fails, because the view has changed by then.
int CPV2Reference::ResetView()
{
    m_View.rZoom = 1;
    m_View.ptOffset = {};
    const int rc = RebuildAndShow();
    Changed();
    return rc;
}

// The reverse of LocalGetDefaultPositionForPane: the root's centre is carried over desktop
// coordinates into the backdrop's and divided by its size, so 250 on a width of 1000 gives 0.25.
// The stored place is returned when there is nothing to measure against, which also rules out a
// division by zero.
gCRPoint CPV2Reference::RelativeLocation() const
{
    CWidget* backdrop = MainBackdrop();
    CWidget* root = Root();
    if (!root || !backdrop || backdrop->Width() <= 0 || backdrop->Height() <= 0)
        return m_rptLocation;
    gCPoint centre{root->Width() / 2, root->Height() / 2};
    root->LocalToDesktop(centre);
    backdrop->DesktopToLocal(centre);
    return {float(centre.x) / float(backdrop->Width()), float(centre.y) / float(backdrop->Height())};
}

void CPV2Reference::Changed()
{
    (void)SetBackboneData(kDataChanged, this, 0);
    ScriptChange();
}
