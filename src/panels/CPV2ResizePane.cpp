/*
 * Runs the dialog that scales a painting or crops and extends its canvas. LocalSetup fills the
 * size entry from the active document and builds the preview area; PrepareForShow then takes a
 * small picture and lays the pane out for its mode. While it is open, size changes redo the
 * preview, and the anchor menu sets m_ptAnchor, which says where the old painting sits in the new
 * canvas. On OK, DoPostHideOperations turns entry, mode and anchor into a Request for the
 * document. The entry and the preview widgets can be null, so methods test them first.
 */
#include "panels/CPV2ResizePane.h"
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CanvasDataIDs.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The content's layout, in interface units.
constexpr float kMargin = 12, kEntryWidth = float(CPV2ResizePane::kContentWidth) - 2 * kMargin;
constexpr float kAreaGap = 10, kButtonSide = 26, kNoteSize = 12;
constexpr uint32_t kStrPopupButton = 130050u, kStrTooWide = 102058u;

int32_t Side(float v) { return RoundToInt(v); }

} // namespace

// Scales canvas and painting by the one factor f, so their proportions to each other hold. The
// height limit alone sets f, which never exceeds 1. With a canvas twice kPreviewMaxHeight high f
// is 0.5, and a painting of 1000 x 800 previews at 500 x 400. A canvas still too wide is cut to
// the free width, and the painting is then marked as not shown because the cut canvas no longer
// has the true proportions.
CPV2ResizePane::SPreviewSizes CPV2ResizePane::PreviewSizes(gCPoint oldSize, gCPoint newSize, int32_t contentWidth)
{
    SPreviewSizes sizes;
    // At least 1, as it is the divisor below.
    const int32_t nh = std::max(newSize.y, 1);
    const int32_t ph = std::min(nh, kPreviewMaxHeight);
    const float f = float(ph) / float(nh);
    const int32_t pw = Side(float(newSize.x) * f);
    const int32_t free = contentWidth - kPreviewFreeWidth;
    const float g = std::min(f, 1.0f);
    sizes.canvas = gCPoint{std::min(pw, free), ph};
    sizes.painting = gCPoint{Side(float(oldSize.x) * g), Side(float(oldSize.y) * g)};
    sizes.fPaintingShown = pw <= free && sizes.painting.x <= kPaintingPreviewLimit &&
                           sizes.painting.y <= kPaintingPreviewLimit;
    return sizes;
}

// Gives the old painting's place in the new canvas: from 200 to 300 the anchors 0, 0.5 and 1 give
// 0, 50 and 100. When the side shrinks the result is zero or negative, and the painting loses that
// much at its left or top.
int32_t CPV2ResizePane::Offset(int32_t newSide, int32_t oldSide, float anchor)
{
    return RoundToInt(float(newSide - oldSide) * anchor);
}

bool CPV2ResizePane::AnchorOfItem(uint32_t item, gCRPoint& anchor)
{
    if (item < kFirstAnchorItem || item > kLastAnchorItem)
        return false;
    // The range check above has to come first, since this unsigned subtraction would wrap for a
    // smaller item. Items run row by row, three to a row: n = 5 is column 2, row 1, and so the
    // anchor (1, 0.5).
    const uint32_t n = item - kFirstAnchorItem;
    anchor = gCRPoint{float(n % 3) * 0.5f, float(n / 3) * 0.5f};
    return true;
}

// The inverse of AnchorOfItem: (1, 0.5) gives column 2, row 1 and n = 5. Exact comparison works
// because 0, 0.5 and 1 have exact float values. Any other value gives 0, which stands for no item.
uint32_t CPV2ResizePane::ItemOfAnchor(gCRPoint anchor)
{
    auto step = [](float v) { return v == 0.0f ? 0 : v == 0.5f ? 1 : v == 1.0f ? 2 : -1; };
    const int column = step(anchor.x), row = step(anchor.y);
    return column < 0 || row < 0 ? 0u : kFirstAnchorItem + uint32_t(3 * row + column);
}

gCPoint CPV2ResizePane::PlaceOfAnchor(gCRPoint anchor, gCPoint canvas, gCPoint painting)
{
    // Canvas and painting are halved separately, so 100 and 51 give 50 - 25 = 25. A painting
    // larger than the canvas gets a negative place: 40 and 100 give -30 in the middle and -60 at
    // the far edge.
    auto place = [](float a, int32_t c, int32_t p) { return a == 0.0f ? 0 : a == 1.0f ? c - p : c / 2 - p / 2; };
    return gCPoint{place(anchor.x, canvas.x, painting.x), place(anchor.y, canvas.y, painting.y)};
}

gCPoint CPV2ResizePane::PictureSize(gCPoint size)
{
    // The 1 in the list prevents a division by zero for an empty size. The factor is capped at 1,
    // so small paintings are not enlarged, and a side that rounds to 0 is raised to 1.
    const int32_t longer = std::max({size.x, size.y, 1});
    const float f = std::min(1.0f, float(kPictureSide) / float(longer));
    return gCPoint{std::max(1, Side(float(size.x) * f)), std::max(1, Side(float(size.y) * f))};
}

CPV2ResizePane::CPV2ResizePane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CPV2ResizePane::~CPV2ResizePane() = default;

int CPV2ResizePane::LocalSetup(int64_t)
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    if (!info || !Content())
        return kErrCreateObject;
    CPV4XYMeasureSetup setup;
    setup.m_nWidth = setup.m_nReferenceWidth = info->m_nWidth;
    setup.m_nHeight = setup.m_nReferenceHeight = info->m_nHeight;
    setup.m_nMinWidth = setup.m_nMinHeight = kMinSide;
    setup.m_nMaxWidth = setup.m_nMaxHeight = kMaxSide;
    setup.m_rResolution = info->m_rResolution;
    // A document unit of 0 leaves the setup's own default in place.
    if (info->m_nUnit != 0)
        setup.m_nUnits = info->m_nUnit;
    setup.m_anOptions[CPV4XYMeasure::kOptShowAspectLock] = m_nAspectOption;
    // A canvas is cropped or extended one side at a time: the lock starts off.
    setup.m_anOptions[CPV4XYMeasure::kOptAspectLock] = 0;
    setup.m_anOptions[CPV4XYMeasure::kOptEditableResolution] = 1;
    m_pEntryBox = PlaceWidget<CWidget>(Content(), kSizeEntry, kMargin, kMargin, kEntryWidth, 0);
    auto entry = std::make_unique<CPV4XYMeasure>();
    // The setup travels as its address in an integer and is valid only until this method returns.
    // m_pSizeEntry is set only once SetupRoot has succeeded, so a non-null entry is one that was
    // set up.
    if (!m_pEntryBox || entry->SetupRoot(m_pEntryBox, this, int64_t(intptr_t(&setup)), int32_t(kSizeEntry)) != kErrNone)
        return kErrCreateObject;
    m_pSizeEntry = std::move(entry);
    // The box was placed with height 0, so its height is read here, after the entry's setup. The
    // crop area starts one unit below it.
    return BuildCropArea(kMargin + m_pEntryBox->Positioner().m_rHeight + 1, float(kContentWidth) - 2 * kMargin);
}

// Under the size entry: the canvas preview (grey, so that the painting
// stands out where the canvas grows) holding the painting preview, the note
// shown instead of it, and the anchor button beside it.
int CPV2ResizePane::BuildCropArea(float top, float width)
{
    m_pCropArea = PlaceWidget<CWidget>(Content(), kCropArea, kMargin, top, width, kPreviewMaxHeight + 2 * kAreaGap);
    CWidget* ground = m_pCropArea ? PlaceRoundedBox(m_pCropArea, kCropGround, 0, kAreaGap, width, kPreviewMaxHeight,
                                                    0, CPixel(0xFFF0F0F0)) : nullptr;
    m_pCanvasPreview = ground ? PlaceRoundedBox(m_pCropArea, kCanvasPreview, 0, kAreaGap, 1, 1, 0,
                                                CPixel(0xFFD4D4D4), 0xFF808080) : nullptr;
    m_pPaintingPreview = m_pCanvasPreview ? Pressable(PlaceWidget<CImWidget>(m_pCanvasPreview, kPaintingPreview,
                                                                              0, 0, 1, 1)) : nullptr;
    CTxWidget* note = m_pCanvasPreview ? PlaceTextLabel(m_pCanvasPreview, kTooWideNote, AppString(kStrTooWide), 4, 0,
                                                        width - kPreviewFreeWidth - 8, kPreviewMaxHeight,
                                                        kNoteSize, 1) : nullptr;
    CWidget* anchor = m_pCropArea ? PlaceButton(m_pCropArea, kAnchorButton, 0, kAreaGap, kButtonSide, kButtonSide, 5,
                                                CPixel(0xFFE0E0E0)) : nullptr;
    // Each step above passes a null on to those that depend on it, so testing the note covers the
    // canvas preview, the ground and the crop area as well. The control gets the id kAnchorButton,
    // which LocalButtonClicked looks for.
    if (!note || !m_pPaintingPreview || !anchor || !AddPushButton(anchor, int32_t(kAnchorButton), kStrPopupButton, 0, -1))
        return kErrCreateObject;
    ground->SetVisibility(0, 0);
    note->SetVisibility(0, 0);
    Pressable(m_pCanvasPreview)->EnableEvent(CWidget::kEventRightButton, 1);
    m_pCanvasPreview->SetButtonDownR(&PreviewRClick, this);
    // The whole painting takes presses, whatever its picture's alpha.
    m_pPaintingPreview->SetOpaqueThreshold(0);
    m_pPaintingPreview->SetButtonDownL(&PreviewClick, this);
    m_aStyledWidgets.Add(note);
    return kErrNone;
}

int CPV2ResizePane::PrepareForShow(int, int, int64_t mode)
{
    // Each show starts on the pixel page, and the units entered are sent.
    m_fSizingFlag = 1;
    // While the flag is up CurrentSizeUnits answers 0, so it must be lowered again before the
    // entry's units are read.
    if (m_pSizeEntry)
        (void)m_pSizeEntry->SetSizingType(m_fSizingFlag, 1, 0);
    m_fSizingFlag = 0;
    if (m_pSizeEntry)
        (void)TakePicture();
    return AdjustForShowMode(int(mode));
}

// The painting's picture, small, which the painting preview shows stretched.
int CPV2ResizePane::TakePicture()
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    auto picture = std::make_unique<CImage>();
    const gCPoint size = PictureSize(info ? gCPoint{info->m_nWidth, info->m_nHeight} : gCPoint{1, 1});
    if (!info || picture->Create(size.x, size.y) != kErrNone)
        return kErrCreateObject;
    if (const int rc = GetBackboneData(int(kCanvasStretchCopy), picture.get(), 0))
        return rc;
    // Replaced only after the copy has succeeded; a failure leaves the earlier picture, and
    // PrepareForShow goes on regardless.
    m_pPicture = std::move(picture);
    return kErrNone;
}

int CPV2ResizePane::AdjustForShowMode(int mode)
{
    // Any mode other than kScaleMode counts as cropping.
    m_nMode = mode == kScaleMode ? kScaleMode : kCropMode;
    SetTitle(cidPV3Commands::WithoutEllipsis(cidPV3Commands::GetLocalisedStringForCommandID(
                 ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->CommandStringTable() : nullptr,
                 m_nMode == kScaleMode ? kCmdScale : kCmdCropExpand)),
             0);
    // An entry box 100 high gives 100 + 1 + 24 = 125, both margins included. The crop area's
    // height is added only when cropping, so the pane is shorter for scaling.
    float height = m_pEntryBox ? m_pEntryBox->Positioner().m_rHeight + 1 + 2 * kMargin : 0;
    if (m_pCropArea) {
        m_pCropArea->SetVisibility(m_nMode == kCropMode, 0);
        if (m_nMode == kCropMode) {
            height += m_pCropArea->Positioner().m_rHeight;
            (void)SetCanvasPreviewSizes(0);
            (void)MovePaintingPreviewInCanvasPreview(gCPoint{0, 0}, 1, 0);
        }
    }
    return SetContentSize(kContentWidth, int(height), 0, 0);
}

int32_t CPV2ResizePane::CurrentSizeUnits() const
{
    return m_pSizeEntry && !m_fSizingFlag ? m_pSizeEntry->Units() : 0;
}

SDocResize CPV2ResizePane::Request() const
{
    SDocResize request;
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    if (!m_pSizeEntry || !info)
        return request;
    request.m_nWidth = std::clamp(m_pSizeEntry->Width(), kMinSide, kMaxSide);
    request.m_nHeight = std::clamp(m_pSizeEntry->Height(), kMinSide, kMaxSide);
    // A painting already outside the limits keeps its size when the entry still shows that size,
    // for example when only the resolution was changed. Without this the clamping above would
    // resize it.
    if (m_pSizeEntry->Width() == info->m_nWidth && m_pSizeEntry->Height() == info->m_nHeight)
        request.m_nWidth = info->m_nWidth, request.m_nHeight = info->m_nHeight;
    request.m_rResolution = m_pSizeEntry->Resolution();
    request.m_nUnit = CurrentSizeUnits();
    request.m_fScale = m_nMode == kScaleMode ? 1 : 0;
    // The offsets use the clamped size, so they fit the canvas that is asked for: 800 to 1000 wide
    // with anchor x 0.5 gives 100. Scaling leaves them at their defaults.
    if (m_nMode == kCropMode) {
        request.m_nOffsetX = Offset(request.m_nWidth, info->m_nWidth, m_ptAnchor.x);
        request.m_nOffsetY = Offset(request.m_nHeight, info->m_nHeight, m_ptAnchor.y);
    }
    request.m_nResampling = 1;
    return request;
}

int CPV2ResizePane::DoPostShowOperations()
{
    return m_pSizeEntry ? m_pSizeEntry->FocusFirstField() : int(kErrNone);
}

int CPV2ResizePane::DoPostHideOperations(int64_t result)
{
    // Anything but OK drops the picture and leaves the document as it was.
    if (result != kResultOK || !m_pSizeEntry) {
        m_pPicture.reset();
        return kErrNone;
    }
    // What a field still holds counts, as when it loses the keyboard.
    (void)m_pSizeEntry->ApplyTyped(0);
    m_pPicture.reset();
    // Any answer other than kErrHandled has the whole backdrop redrawn.
    if (DocumentBus::ChangePaintingSize(Request()) != kErrHandled)
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current(); ui && ui->MainBackdrop())
            ui->MainBackdrop()->InvalidateTotal(1);
    return kErrNone;
}

int CPV2ResizePane::ProcessLocalData(int id, const void*, int64_t, int)
{
    // The preview is hidden while scaling, so only cropping has to follow a new size.
    if (id == CPV4XYMeasure::kDataSizeChanged && m_nMode == kCropMode)
        (void)SetCanvasPreviewSizes(0);
    return kErrNone;
}

int CPV2ResizePane::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t)
{
    if (id == CTxEdWidget::kFocusLostID && m_pSizeEntry)
        m_pSizeEntry->EditFocusLost(data);
    return kErrNone;
}

int CPV2ResizePane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pSizeEntry)
        m_pSizeEntry->UpdateControlForLightingStyle(mode, 0);
    return kErrNone;
}

int CPV2ResizePane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || uint32_t(control->ControlID()) != kAnchorButton || !control->Widget())
        return kErrNone;
    CWidget* button = control->Widget();
    // The menu's place is taken from the button's upper right corner, and the present anchor is
    // ticked.
    return ShowAnchorMenu(MenuPointAt(button, gCPoint{button->Width(), 0}), 1);
}

int CPV2ResizePane::ShowAnchorMenu(gCPoint at, int tick)
{
    CTextList* list = CTextList::CreateSharedFromRes(int32_t(kAnchorMenu));
    if (!list)
        return kErrResourceNotFound;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = kAnchorMenu;
    info.m_ptAt = at;
    // ItemOfAnchor gives 0 for an anchor that matches no item, and then nothing is ticked.
    if (const uint32_t item = ItemOfAnchor(m_ptAnchor); tick && item)
        info.m_aTicked.push_back(int32_t(item));
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV2ResizePane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (uint32_t(menuID) != kAnchorMenu)
        return kErrNone;
    gCRPoint anchor;
    if (AnchorOfItem(uint32_t(itemID), anchor))
        ApplyAnchorTo(anchor);
    // The anchor menu's choices count as handled even when the item is no anchor; other menus are
    // left alone above.
    return kErrHandled;
}

void CPV2ResizePane::ApplyAnchorTo(gCRPoint anchor)
{
    // Stored before the widgets are tested, because Request reads it whether or not there is a
    // preview to move.
    m_ptAnchor = anchor;
    if (!m_pCanvasPreview || !m_pPaintingPreview)
        return;
    // The place is worked out from the previews' present sizes, not the document's, so these must
    // be up to date when an anchor is chosen.
    const gCPoint canvas{m_pCanvasPreview->UIWidth(), m_pCanvasPreview->UIHeight()};
    const gCPoint painting{m_pPaintingPreview->UIWidth(), m_pPaintingPreview->UIHeight()};
    (void)MovePaintingPreviewInCanvasPreview(PlaceOfAnchor(anchor, canvas, painting), 0, 1);
}
