// A reference window under the mouse: resizing by the corners, moving,
// panning, zooming, colour picking, the clone source, and its menu.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "brushes/CCloneBrush.h"
#include "canvas/CScrapReference.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "framework/CAppBase.h"
#include "panels/FriendsMenu.h"
#include "raster/CImNav.h"
#include "text/CTextList.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV4Toolbox.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kCloneTool = CCloneBrush::kType;
constexpr int kDataToolObject = int(0xFF001113);

// The query's code is dropped and the type starts at 0, so a query that writes nothing yields 0,
// which is not kSamplerTool.
int32_t CurrentTool()
{
    int32_t type = 0;
    (void)gCCmdTarget::GetBackboneData(CPV2Reference::kDataCurrentTool, &type, sizeof type);
    return type;
}

// Of the hit codes 0 to 7 the even ones are corners and the odd ones edges; FrameAction tests
// these two before it looks at kHitImage and kOutside.
bool Corner(uint32_t hit) { return hit == 0 || hit == 2 || hit == 4 || hit == 6; }
bool Edge(uint32_t hit) { return hit == 1 || hit == 3 || hit == 5 || hit == 7; }

} // namespace

// Takes the pointer from desktop to frame pixels, then divides by the UI scale to get the units
// FrameSize uses: at scale 2, a local point of (300, 80) gives (150, 40).
gCRPoint CPV2Reference::PointerInFrame() const
{
    gCPoint at = CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{};
    if (m_pFrame)
        m_pFrame->DesktopToLocal(at);
    // The floor of 0.01 keeps the divisions below from dividing by zero.
    const float s = m_pFrame ? std::max(m_pFrame->UIScale(), 0.01f) : 1.0f;
    return {float(at.x) / s, float(at.y) / s};
}

// The callback's user pointer is the window itself. The widget becomes the taker of the press even
// when that pointer is null.
int CPV2Reference::FrameClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* self = static_cast<CPV2Reference*>(user);
    taker = widget;
    return self ? self->FrameAction() : int(kErrNone);
}

// The order of the tests sets the priority: sampling beats everything, corners and edges come
// before the modifier keys (Shift on a corner still resizes), and Shift beats Ctrl on the image.
int CPV2Reference::FrameAction()
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app || !m_pFrame)
        return kErrNone;
    const int32_t tool = CurrentTool();
    // Picking a colour or a clone source leaves the window's geometry alone, so this path returns
    // before Changed().
    if (app->IsAltKeyDown() || tool == kSamplerTool)
        return SampleLoop();
    const gCPoint frame = FrameSize();
    const uint32_t hit = CRefGeometry::HitCode(PointerInFrame(), frame.x, frame.y, frame.y);
    int rc = kErrNone;
    if (Corner(hit))
        rc = ResizeLoop();
    else if (Edge(hit))
        rc = TurnLoop();
    else if (hit == CRefGeometry::kHitImage && app->IsShiftKeyDown())
        rc = ContentLoop(false);
    else if (hit == CRefGeometry::kHitImage && app->IsCtrlKeyDown())
        rc = ContentLoop(true);
    else if (hit != CRefGeometry::kOutside)
        rc = MoveLoop();
    // Runs even when a loop failed, because the steps before the failure have already altered the
    // view.
    Changed();
    return rc;
}

int CPV2Reference::FrameRightClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    return self ? self->PopupClick() : int(kErrNone);
}

int CPV2Reference::PinClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    if (!self)
        return kErrNone;
    const int rc = self->MoveLoop();
    self->ScriptChange();
    return rc;
}

// Opens the menu only after the press has ended without a drag. Without a palette window there is
// nothing to drag, so the menu opens at once.
int CPV2Reference::PopupClick()
{
    constexpr int kDragSlop = 7;
    CPaletteWindow* window = PaletteWindow();
    if (!window)
        return DoReferencePopupMenu(nullptr);
    const gCRect from = window->ClientArea();
    bool dragging = false;
    {
        // The inner block ends this scope before the menu opens or the script is told.
        CModalScope hold(m_pFrame);
        // A press that wanders 7 points or more drags the window instead of opening the menu.
        (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
            // Once set, the flag stays set, so coming back to the start does not turn a drag into
            // a click. Offsets of (6, -6) still count as a click; (7, 0) drags.
            dragging = dragging || std::abs(dx) >= kDragSlop || std::abs(dy) >= kDragSlop;
            // The offsets apply to the rectangle saved at the press, not to the window's present
            // place, so the steps do not add up.
            if (dragging)
                window->SetMacBounds(MovedRect(from, dx, dy));
            return 0;
        });
    }
    if (!dragging)
        return DoReferencePopupMenu(nullptr);
    ScriptChange();
    return kErrNone;
}

int CPV2Reference::FrameGesture(void* user, CWidget* widget, CWidget*& taker, const gCPoint&,
                                const CGestureData& gesture, EGestureState state)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    return self ? self->Pinch(gesture, state) : int(kErrNone);
}

// The Began call stores the starting rotation, frame size, window area and offset, and must come
// first. Later calls work out rotation, size and place from that start, so rounding does not build
// up over a long pinch.
int CPV2Reference::Pinch(const CGestureData& gesture, EGestureState state)
{
    CPaletteWindow* window = PaletteWindow();
    // The turning root hands the fingers' offset on as a point of its content: back to its own.
    const auto* root = dynamic_cast<const CXFormWidget*>(Root());
    const gCRPoint offset = root ? root->ContainerToLocal(gesture.m_ptOffset) : gesture.m_ptOffset;
    if (state == kGestureBegan) {
        m_Pinch = {m_View.rRotation, FrameSize(), window ? window->ClientArea() : gCRect{0, 0, 0, 0}, offset};
        return kErrNone;
    }
    constexpr float kTurn = 6.28318530718f;
    // The gesture's rotation counts in whole turns and is subtracted. From a start of 0, a gesture
    // of 0.25 gives -1.571, which the next line lifts by a full turn to 4.712, as fmod keeps the
    // sign. A rotation that is not finite leaves the starting one.
    const float turned = std::isfinite(gesture.m_rRotation)
                             ? std::fmod(m_Pinch.rRotation - gesture.m_rRotation * kTurn, kTurn)
                             : m_Pinch.rRotation;
    m_View.rRotation = turned < 0 ? turned + kTurn : turned;
    if (const int rc = Resize(CRefGeometry::PinchFrame(gesture.m_rScale, m_Pinch.ptFrame)); rc)
        return rc;
    // Moves the window only when the fingers' offset differs from the last one seen, so a pinch
    // that just turns or scales does not place it here.
    if (window && (offset.x != m_Pinch.ptOffset.x || offset.y != m_Pinch.ptOffset.y)) {
        // The window keeps the size that holds the turned content, centred where the fingers took the start's centre.
        const gCRect now = window->ClientArea(), start = m_Pinch.rcWindow;
        // The size is read after Resize, so it is the present one, while the centre comes from the
        // start.
        const int32_t w = now.right - now.left, h = now.bottom - now.top;
        // With a start from 100 to 300 across and an offset of 12.4, cx is 12 + 200 = 212; a
        // window 220 wide then runs from 102 to 322.
        const int32_t cx = RoundHalfAway(offset.x) + (start.left + start.right) / 2,
                      cy = RoundHalfAway(offset.y) + (start.top + start.bottom) / 2;
        // Right and bottom are built from left and top plus the full size, so an odd width or
        // height does not lose a pixel to the halving.
        window->SetMacBounds(gCRect{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h});
        m_Pinch.ptOffset = offset;
    }
    if (state == kGestureEnded)
        Changed();
    return kErrNone;
}

int CPV2Reference::MoveLoop()
{
    gCPoint at{};
    CWidget* taker = m_pFrame;
    return CPaletteWindow::DragHandler(nullptr, m_pFrame, taker, at);
}

// Scales the frame by the pointer's distance from the window's centre relative to that at the
// press. Distance ignores direction, so this works at any tilt. Pressed 200 away and dragged to
// 300, k is 1.5 and a 240 by 160 frame becomes 360 by 240 before MinFrame. FrameAction has already
// checked the application and the frame.
int CPV2Reference::ResizeLoop()
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* root = Root();
    if (!root)
        return kErrNone;
    gCPoint centre{root->Width() / 2, root->Height() / 2};
    root->LocalToDesktop(centre);
    const gCPoint start = app->CursorLoc();
    const double d0x = start.x - centre.x, d0y = start.y - centre.y, r0 = std::hypot(d0x, d0y);
    const gCPoint frame = FrameSize();
    // A press almost on the centre would make the ratio below divide by nearly zero.
    if (r0 < 1 || frame.x < 1 || frame.y < 1)
        return kErrNone;
    CModalScope hold(m_pFrame);
    gCPoint last = start;
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint p = app->CursorLoc();
        if (p.x == last.x && p.y == last.y)
            continue;
        last = p;
        // Adding the starting vector back measures from the centre as it was at the press, even if
        // resizing shifts the window.
        const double k = std::hypot(p.x - start.x + d0x, p.y - start.y + d0y) / r0;
        const gCPoint size = CRefGeometry::MinFrame({RoundHalfAway(k * frame.x), RoundHalfAway(k * frame.y)}, frame);
        if (const int rc = Resize(size); rc)
            return rc;
    }
    return kErrNone;
}

// Adds the change in the pointer's angle about the centre to the starting rotation. Pressed 100
// left of the centre, a0 is 0; at 100 less in y straight over the centre the angle is 1.571, so
// the rotation becomes r + 1.571. Unlike in Pinch, the result is not wrapped into one turn.
int CPV2Reference::TurnLoop()
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* root = Root();
    if (!root || !m_pFrame)
        return kErrNone;
    // The window turns about its centre as the pointer goes round it.
    gCPoint centre{root->Width() / 2, root->Height() / 2};
    root->LocalToDesktop(centre);
    const gCPoint start = app->CursorLoc();
    const double a0 = std::atan2(double(centre.y - start.y), double(centre.x - start.x));
    const float r = m_View.rRotation;
    CModalScope hold(m_pFrame);
    gCPoint last = start;
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint p = app->CursorLoc();
        if (p.x == last.x && p.y == last.y)
            continue;
        last = p;
        m_View.rRotation = float(std::atan2(double(centre.y - p.y), double(centre.x - p.x)) - a0) + r;
        ApplyRotation();
    }
    return kErrNone;
}

// Pans or zooms in steps from one pointer position to the next, so each step builds on the view
// the last one left.
int CPV2Reference::ContentLoop(bool zoom)
{
    CAppBase* app = CAppBase::m_pApp;
    // Stores the clamped offset first, so the drag does not begin from a value beyond the limits.
    m_View.ptOffset = m_View.ClampedOffset();
    CModalScope hold(m_pFrame);
    gCPoint last = app->CursorLoc();
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint p = app->CursorLoc();
        // A step for a move on either axis: a purely vertical pan moves too.
        if (p.x == last.x && p.y == last.y)
            continue;
        // Last minus present: a pointer moving 5 to the right gives d.x = -5, the sign Pan and
        // ZoomStep are called with.
        gCRPoint d{float(last.x - p.x), float(last.y - p.y)};
        last = p;
        if (zoom)
            m_View.ZoomStep(d);
        else
            m_View.Pan(d);
        if (const int rc = RebuildAndShow(); rc)
            return rc;
    }
    return kErrNone;
}

// With the clone tool the press picks a source point on release; with other tools it picks colours
// all along the drag.
int CPV2Reference::SampleLoop()
{
    CAppBase* app = CAppBase::m_pApp;
    CImage* source = SourceImage();
    if (!source || !m_pImageWidget)
        return kErrNone;
    CModalScope hold(m_pFrame);
    gCRPoint framePoint{};
    // A position no pointer has, so the first pass counts as a move and a short click still
    // samples once.
    gCPoint last{-1000000, -1000000};
    do {
        const gCPoint p = app->CursorLoc();
        if (p.x != last.x || p.y != last.y) {
            last = p;
            gCPoint local = p;
            m_pImageWidget->DesktopToLocal(local);
            // The image lies inside the white border, so the border is added to get the frame
            // coordinates FrameToSource takes.
            framePoint = {float(local.x + CRefGeometry::kBorder), float(local.y + CRefGeometry::kBorder)};
            if (CurrentTool() != kCloneTool)
                if (const int rc = Sample(*source, framePoint); rc)
                    return rc;
        }
        (void)app->LoopHeart(1);
    } while (app->LButtonStillDown());
    // Alt is tested at release: letting go of it before the button leaves the clone source as it
    // was.
    if (CurrentTool() != kCloneTool || !app->IsAltKeyDown())
        return kErrNone;
    CToolBase* tool = nullptr;
    (void)GetBackboneData(kDataToolObject, &tool, sizeof tool);
    // The cast yields null for no tool or one of another class, and then no source is set.
    if (auto* clone = dynamic_cast<CCloneBrush*>(tool)) {
        const gCRPoint source = m_View.FrameToSource(framePoint);
        return clone->SetCloneSourceReference(this, {RoundHalfAway(source.x), RoundHalfAway(source.y)});
    }
    return kErrNone;
}

// Sets the primary colour from one picture pixel. A point off the picture or a fully transparent
// pixel leaves the colour unchanged and is no error.
int CPV2Reference::Sample(CImage& image, const gCRPoint& framePoint)
{
    const gCRPoint source = m_View.FrameToSource(framePoint);
    const int32_t x = RoundHalfAway(source.x), y = RoundHalfAway(source.y);
    // Tested after rounding: -0.4 rounds to 0 and passes, while 99.5 in a picture 100 wide rounds
    // to 100 and is refused.
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        return kErrNone;
    CImNav nav(&image);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const CPixel pixel = nav.Row(y)[x];
    if (pixel.Alpha() == 0)
        return kErrNone;
    // Bytes become fractions of 1: 51, 102, 255 give 0.2, 0.4, 1.
    const float rgb[3] = {float(pixel.Red()) / 255, float(pixel.Green()) / 255, float(pixel.Blue()) / 255};
    return SetBackboneData(kDataPrimaryRGB, rgb, sizeof rgb);
}

// Pan and zoom follow the held button, so they start on the press rather than on the click.
// Success is reported as kErrHandled; a failure passes its own code on.
int CPV2Reference::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    const int32_t id = control ? control->ControlID() : 0;
    if (id != int32_t(kPanButton) && id != int32_t(kZoomButton))
        return kErrNone;
    const int rc = ContentLoop(id == int32_t(kZoomButton));
    Changed();
    return rc ? rc : int(kErrHandled);
}

// A window with a panel passes it every button but pan and zoom, the menu button included; clicks
// on those two return as not handled, as the press did their work.
int CPV2Reference::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // A scrap or view window's own buttons: its menu, undo and redo.
    if (control && m_pPanel && control->ControlID() != int32_t(kPanButton) &&
        control->ControlID() != int32_t(kZoomButton)) {
        (void)m_pPanel->HandleLocalButtonClick(control->ControlID());
        KeepKeyboardOnMain();
        return kErrHandled;
    }
    if (!control || control->ControlID() != int32_t(kMenuButton))
        return kErrNone;
    (void)DoReferencePopupMenu(control->Widget());
    return kErrHandled;
}

// The anchor is used only for a picture window; a panel opens its own menu without it.
int CPV2Reference::DoReferencePopupMenu(CWidget* anchor)
{
    if (m_pPanel)
        return m_pPanel->DoReferencePopupMenu();
    std::vector<int64_t> ticked, disabled;
    // The show/hide item carries its tick while the window is hidden.
    if (!m_fShown)
        ticked.push_back(int64_t(kItemShowHide));
    if (m_pGrid && m_pGrid->Visible())
        ticked.push_back(int64_t(kItemGrid));
    if (!m_pGrid)
        disabled.push_back(int64_t(kItemGrid));
    return ShowMenu(kMenuID, ticked, disabled, anchor);
}

int CPV2Reference::ShowMenu(int32_t textList, const std::vector<int64_t>& ticked, const std::vector<int64_t>& disabled,
                            CWidget* anchor)
{
    // The menu info holds this list as a plain pointer, so the owner must live until DoPopupMenu
    // returns.
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(textList, nullptr, nullptr, nullptr));
    CWidget* at = anchor ? anchor : m_pFrame;
    if (!list || !at)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = list.get();
    info.m_nMenuID = uint32_t(textList);
    CPV3MenuManager::TakeFriendsSubmenu(*list, info);
    // Ids above the int range turn negative here: 3000000317 becomes -1294966979, and the cast to
    // uint32_t in LocalPopupMenuItemSelected restores it.
    for (int64_t item : ticked)
        info.m_aTicked.push_back(int32_t(item));
    for (int64_t item : disabled)
        info.m_aDisabled.push_back(int32_t(item));
    // The widget's top right corner, replaced by the pointer's position when there is no anchor.
    gCPoint local{at->Width(), 0};
    if (!anchor && CAppBase::m_pApp) {
        local = CAppBase::m_pApp->CursorLoc();
        at->DesktopToLocal(local);
    }
    info.m_ptAt = MenuPointAt(at, local);
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrNone;
}

int CPV2Reference::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // In the friends' submenu the item id is the contact's id, so it must be dealt with before the
    // ids are compared with the window's own items.
    if (uint32_t(menuID) == FriendsMenu::kFriendsMenu) {
        if (itemID != 0 && uint32_t(itemID) != FriendsMenu::kStrNoFriends)
            (void)SendAssetToChatContact(uint32_t(itemID));
        return kErrHandled;
    }
    // A scrap or view window's menu: its own items, then those it shares.
    const bool own = m_pPanel && menuID == m_pPanel->MenuID();
    if (!own && menuID != kMenuID)
        return kErrNone;
    // The item ids lie above the int range: they pass on as the unsigned ids they are.
    if (own)
        (void)m_pPanel->HandleLocalPopupSelection(menuID, int64_t(uint32_t(itemID)));
    switch (uint32_t(itemID)) {
    case kItemDefaultSize:
        // The base rotation is cleared too, and the start size, which is the image area's, gets a
        // border on both sides to make a frame size.
        m_View.rRotation = m_rBaseRotation = 0;
        (void)Resize(CRefGeometry::MinFrame({m_ptStartSize.x + 2 * CRefGeometry::kBorder,
                                             m_ptStartSize.y + 2 * CRefGeometry::kBorder},
                                            m_ptStartSize));
        Changed();
        break;
    // The message carries the window itself, and no member is touched after it on this path; keep
    // it so.
    case kItemRemove:
        (void)SetUIData(kDataRemove, this, 0);
        break;
    case kItemResetView:
        (void)ResetView();
        break;
    case kItemShowHide:
        (void)SetRefVisibility(!m_fShown, 0);
        break;
    case kItemMakeTracing:
        (void)MakeTracingImage();
        break;
    case kItemAddToToolbox:
        if (CPV4Toolbox* toolbox = CPV4Toolbox::Current())
            (void)toolbox->AddReference(m_nUID, 1);
        break;
    case kItemGrid:
        if (m_pGrid) {
            m_pGrid->SetVisible(!m_pGrid->Visible());
            (void)RebuildAndShow();
        }
        break;
    default:
        // The panel was offered its own menu's item above, so that counts as handled even when the
        // switch does not know it.
        return own ? int(kErrHandled) : int(kErrNone);
    }
    return kErrHandled;
}

// The image goes first; if that fails, the earlier tracing image's name and visibility stay
// untouched.
int CPV2Reference::MakeTracingImage()
{
    if (!SourceImage())
        return kErrNone;
    // The tracing image takes a copy of the picture.
    int rc = SetBackboneData(kDataTracingImage, SourceImage(), int64_t(sizeof(CImage)));
    if (rc == kErrNone) {
        // A file the earlier tracing image came from would replace the
        // picture when the saved painting is read again.
        const gCString none;
        (void)SetBackboneData(kDataTracingName, &none, int64_t(sizeof none));
        rc = SetBackboneData(kDataTracingShown, this, 1);
    }
    if (rc)
        ShowAppError(rc, kStrNotTraced);
    return rc;
}

// The clone brush gets an image from this window, through ReferenceImage, and no canvas.
CCanvas* CPV2Reference::ReferenceCanvas() { return nullptr; }

CImage* CPV2Reference::ReferenceImage() { return SourceImage(); }

// Maps a source pixel to the frame, then to the desktop, then into the painting's canvas widget,
// so the marker follows the window's pan and zoom. On false, for a hidden or inactive window among
// others, the point is left as it was.
bool CPV2Reference::MarkerPoint(gCRPoint pixel, gCPoint& point)
{
    CWidget* canvas = m_pDocument ? m_pDocument->Canvas().CanvasWidget() : nullptr;
    if (!canvas || !m_pFrame || !m_fShown || !m_fActive)
        return false;
    const gCRPoint frame = m_View.SourceToFrame(pixel, true);
    point = {RoundHalfAway(frame.x), RoundHalfAway(frame.y)};
    m_pFrame->LocalToDesktop(point);
    canvas->DesktopToLocal(point);
    return true;
}
