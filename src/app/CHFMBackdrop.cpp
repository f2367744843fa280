/*
 * Runs the widget that fills the main window around the canvas: its layout, title, workspace
 * colour, keys and notices. SetupInterface looks up the canvas area, which SetSize needs to hold
 * the view in place when the window changes. KeyDown offers a key to the backbone before
 * AnswerKey, which leaves turning and zooming to ViewKey. Zoom, rotation and canvas position
 * belong to the backbone, so they are read from it, changed and set back. ProcessData takes
 * notices coming the other way and refreshes the title, colour or icon.
 */
#include "app/CHFMBackdrop.h"
#include "app/AppStrings.h"
#include "app/CDocumentHost.h"
#include "app/CHFMApp.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCStream.h"
#include "base/ErrorCodes.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/CWindowBase.h"
#include "framework/DesktopRects.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>
#include <cmath>

namespace {

enum : int {
    kIdInterfaceStart = int(0xFF000001),
    kIdInfo = int(0xFF000005),
    kIdCloseDocument = int(0xFF001219),
    kIdLayerKey = int(0xFF0010EF),
    kIdGeometryChange = int(0xFF0010A2),
    kIdZoom = int(0xFF00106D),
    kIdRotation = int(0xFF00106E),
    kIdCanvasView = int(0xFF003023),
    kIdStopScript = int(0xF000000D),
    kIdFeet = int(0xFF001091),
    kIdEdgeMapChanged = int(0xFF0010B3),
    kIdSaved = int(0xFF00109E),
    kIdDocumentChanged = int(0xFF001215),
    kIdRepaint = int(0xFF0010CD),
    kIdWorkspaceColour = int(0xFF00113B),
    kIdAdvancePerspectiveWall = int(0xFF0011E7),
};
constexpr uint32_t kCanvasArea = 5, kOverlayHost = 100912, kMaskBase = 100913;
constexpr uint32_t kPrefBackground = 0xFF0030A1;
constexpr int32_t kPrefMenuBar = int32_t(0xFF003022);
constexpr uint32_t kAppNameString = 150167, kBuildTypeString = 100;
constexpr float kZoomStep = 0.04f, kMinZoom = 0.05f, kMaxZoom = 8.0f;

// Null if there is no application yet or it is of another class, so callers have to test it.
CHFMApp* App()
{
    return dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
}

int32_t RoundedTenth(int32_t side, int32_t least)
{
    return std::max(least, int32_t(std::lround(side * 0.9)));
}

} // namespace

CHFMBackdrop::CHFMBackdrop()
{
    m_cRandom.Randomize();
}
CHFMBackdrop::~CHFMBackdrop() = default;

CHFMBackdrop* CHFMBackdrop::CreateFromRes(const gCString& name, float scale)
{
    return NewFromRes<CHFMBackdrop>(name, nullptr, nullptr, scale);
}

// The three widgets must exist in the resource, or setup stops with kErrResourceNotFound. A
// missing application or missing preferences is no error; the background is then left alone.
int CHFMBackdrop::SetupInterface()
{
    SetBackboneData(kIdInterfaceStart, nullptr, 0);
    m_pCanvasArea = FindByID(kCanvasArea);
    CWidget* overlayHost = FindByID(kOverlayHost);
    m_pMaskBase = FindByID(kMaskBase);
    if (!m_pCanvasArea || !overlayHost || !m_pMaskBase)
        return kErrResourceNotFound;
    // The canvas draws all of its area and takes the pointer over all of it.
    FillBackdrop(*m_pCanvasArea);
    m_pCanvasArea->SetOpaqueBlit(1);
    m_pCanvasArea->SetOpaqueThreshold(1);
    m_pCanvasArea->EnableEvent(~0u, 0);
    m_pMaskBase->SetOpaqueThreshold(256);
    // The cursor follows the widget under the pointer.
    SetWidgetRolloverEnabled(1);
    // The perspective guides' mask lies directly above the mask base.
    auto* guides = new CMaskWidget;
    FillBackdrop(*guides);
    // The mask has to be a child before it can be moved above its sibling.
    if (const int rc = AddChild(guides, 0))
        return rc;
    MoveAbove(guides, m_pMaskBase, 0);
    if (CHFMApp* app = App(); app && app->Preferences()) {
        // Minus one stands for no stored colour and selects kDefaultBackground.
        int32_t colour = -1;
        app->Preferences()->GetPersistedData(kPrefBackground, &colour);
        SetBackgroundColour(CPixel(colour == -1 ? kDefaultBackground : uint32_t(colour)));
        SetBackgroundImage(nullptr);
        InvalidateClient(0);
        app->SetInterfaceReady();
    }
    return UpdateWindowTitle();
}

// With the fraction flags set, a width and height of 1.0 mean the whole parent rather than one
// pixel. The new place takes effect through RecalcSizePosition.
void CHFMBackdrop::FillBackdrop(CWidget& widget)
{
    CWidget::SPositioner& place = widget.Positioner();
    place.m_rX = place.m_rY = 0;
    place.m_rWidth = place.m_rHeight = 1.0f;
    place.m_fWidthFraction = place.m_fHeightFraction = 1;
    widget.RecalcSizePosition(0);
}

int CHFMBackdrop::UpdateWindowTitle()
{
    CWindowBase* window = CAppBase::m_pMainWnd;
    if (!window)
        return kErrNone;
    // The backbone fills in a pointer, hence the size of the pointer. It stays null when no
    // painting is open, and the title then shows the application's name and build type.
    CProjectInfo* info = nullptr;
    GetBackboneData(kIdInfo, &info, sizeof info);
    if (info) {
        // A painting with unsaved changes is marked as the desktop's editors mark theirs.
        gCString title;
        if (info->m_fModified)
            title = u"*";
        return window->SetWindowTitle(title + info->m_sName), kErrNone;
    }
    gCString name = AppString(kAppNameString);
    if (IsMissingText(name))
        name = u"Pictova";
    gCString space;
    space = u" ";
    window->SetWindowTitle(name + space + AppString(kBuildTypeString));
    return kErrNone;
}

// The canvas keeps its place against the centre of the area that holds it.
int CHFMBackdrop::SetSize(int width, int height, int repaint)
{
    // On the first sizing there is no earlier place to keep.
    const bool fKeepCanvas = Width() > 0 && m_pCanvasArea;
    gCPoint kept{0, 0};
    if (fKeepCanvas) {
        gCPoint view{0, 0};
        GetBackboneData(kIdCanvasView, &view, sizeof view);
        // Holds the distance from the view's origin to the area's centre. In an area 1000 wide
        // with the view at 300 that is 200; if the area becomes 1200 wide, the view goes to 600 -
        // 200 = 400.
        kept = gCPoint{m_pCanvasArea->Width() / 2 - view.x, m_pCanvasArea->Height() / 2 - view.y};
    }
    width = std::max(width, kMinSide);
    height = std::max(height, kMinSide);
    // Resized without a repaint, since the canvas is not yet in its new place; the repaint follows
    // below.
    if (int rc = CBackdrop::SetSize(width, height, 0))
        return rc;
    // Both maps are built aside and swapped in together, so running out of memory leaves the old
    // pair. The selection map has one pixel for every 32 columns, rounded up: a width of 33 needs
    // 2.
    auto edges = std::make_unique<CImage8>(Width(), Height());
    auto selection = std::make_unique<CImage>((Width() + 31) / 32, Height());
    if (!edges->IsValid() || !selection->IsValid())
        return kErrOutOfMemory;
    m_pEdgeMap = std::move(edges);
    m_pSelectionEdgeMap = std::move(selection);
    m_rcMarquee = gCRect{};
    SetRedrawPrevented(1);
    if (fKeepCanvas) {
        gCPoint view{m_pCanvasArea->Width() / 2 - kept.x, m_pCanvasArea->Height() / 2 - kept.y};
        SetBackboneData(kIdCanvasView, &view, sizeof view);
    }
    SetRedrawPrevented(0);
    if (repaint)
        PassRedraw();
    // Full screen sizes are not remembered, because ToggleWindowSize uses this value to return to
    // the window's earlier size.
    if (CAppBase::m_pMainWnd && !CAppBase::m_pMainWnd->IsFullScreen())
        m_ptRememberedSize = gCPoint{Width(), Height()};
    return kErrNone;
}

// --- Keys ------------------------------------------------------------------------------

int CHFMBackdrop::KeyDown(CWidget*& taker, uint32_t key)
{
    // A taker left at this means the key was used; AnswerKey sets it to null to let the key go on.
    taker = this;
    // While the feet state is on, a key does nothing but end it.
    if (m_nFeetState) {
        StopFeet();
        return kErrNone;
    }
    // The text layer being edited reads the key itself from the value.
    if (int rc = SetBackboneData(kIdLayerKey, this, int64_t(key)))
        return rc == kErrHandled ? int(kErrNone) : rc;
    return AnswerKey(taker, int32_t(key));
}

int CHFMBackdrop::AnswerKey(CWidget*& taker, int32_t key)
{
    CAppBase* app = CAppBase::m_pApp;
    switch (key) {
    case kKeyF4:
        // Alt is tested first, so Alt and Ctrl together quit rather than close the painting.
        if (app && app->IsAltKeyDown())
            app->DoSystemQuit();
        else if (app && app->IsCtrlKeyDown())
            SetBackboneData(kIdCloseDocument, nullptr, 0);
        else
            taker = nullptr;
        return kErrNone;
    case kKeyF11:
    case kKeyF12:
        return kErrNone;
    case kKeyF13:
    case kKeyF14:
    case kKeyF15:
    case kKeyF16:
        return ViewKey(key);
    case kKeyF17:
    case kKeyF17 + 1:
    case kKeyF17 + 2:
    case kKeyF20:
        // The canvas scrolls itself once it takes the wheel; the key is taken.
        return kErrNone;
    case kKeyEscape:
        SetBackboneData(kIdStopScript, nullptr, 0);
        return kErrNone;
    case kKeyPageUp:
    case kKeyPageDown:
        // The shown perspective's active wall steps; otherwise the key goes on.
        if (SetBackboneData(kIdAdvancePerspectiveWall, nullptr, key == kKeyPageUp ? 1 : 0) != kErrHandled)
            taker = nullptr;
        return kErrNone;
    default:
        taker = nullptr;
        return kErrNone;
    }
}

// F13 and F14 turn the view by 1/72 of a turn, F15 and F16 zoom it by 0.04
// within 0.05..8; each press starts from the value it reads. Presses that
// wait in the queue are taken at once, so that a held key does not leave
// the view lagging behind: turning presses of the same key are taken from
// the queue and counted in, and a zoom press followed by another zoom press
// leaves its step to that one.
int CHFMBackdrop::ViewKey(int32_t key)
{
    const bool fZoom = key == kKeyF15 || key == kKeyF16;
    const int id = fZoom ? kIdZoom : kIdRotation;
    // These values hold if the backbone does not fill one in: full size and no turn.
    float value = fZoom ? 1.0f : 0.0f;
    GetBackboneData(id, &value, sizeof value);
    SetRedrawPrevented(1);
    int32_t phase = 0;
    SetBackboneData(kIdGeometryChange, &phase, sizeof phase);
    // A reference to the member, so that a step left by one zoom press is still there for the
    // next.
    int32_t& steps = fZoom ? m_nZoomSteps : m_nRotateSteps;
    steps += key == kKeyF16 || key == kKeyF13 ? 1 : -1;
    platform::PlatformBackend& desktop = platform::PlatformBackend::Get();
    if (fZoom) {
        const uint32_t next = CShortcutManagerBase::OSKeyToTrevikKey(desktop.FirstQueuedKeyPress());
        if (next == uint32_t(kKeyF15) || next == uint32_t(kKeyF16)) {
            // Redrawing must be allowed again on this early way out too.
            SetRedrawPrevented(0);
            return kErrNone;
        }
        // Three F16 presses in a row bring steps to 3 before the last one applies them, taking a
        // zoom of 1.0 to 1.12 in one go.
        value = std::clamp(value + float(steps) * kZoomStep, kMinZoom, kMaxZoom);
    } else {
        const int queued = desktop.TakeQueuedKeyPresses(CShortcutManagerBase::TrevikKeyToOSKey(uint32_t(key)));
        // With two more presses taken from the queue, F13 turns the view by 3/72 of a turn at
        // once.
        value += float(steps) / 72.0f * float(1 + queued);
    }
    SetBackboneData(id, &value, sizeof value);
    phase = 1;
    SetBackboneData(kIdGeometryChange, &phase, sizeof phase);
    SetRedrawPrevented(0);
    PassRedraw();
    // Cleared only after the steps have been applied, or the next press would count them again.
    steps = 0;
    return kErrNone;
}

// --- Notices and data ----------------------------------------------------------------------

int CHFMBackdrop::ProcessData(int id, const void* data, int64_t, int set)
{
    // The workspace colour around the canvas, always opaque.
    if (id == kIdWorkspaceColour && data) {
        // The same pointer serves both directions: a get writes through it, so the caller must
        // pass a writable 32-bit value.
        auto* colour = static_cast<uint32_t*>(const_cast<void*>(data));
        if (!set) {
            *colour = BackgroundColour().m_nValue;
            return kErrNone;
        }
        SetBackgroundColour(CPixel(*colour | 0xFF000000u));
        InvalidateClient(1);
        return kErrNone;
    }
    if (id == kIdSaved || id == kIdDocumentChanged)
        return UpdateWindowTitle();
    if (id == kIdFeet) {
        // Each notice flips the state. Switching it on starts the timer, switching it off repaints
        // what was shown.
        m_nFeetState = m_nFeetState ? 0 : 1;
        if (m_nFeetState)
            m_cFeetStartTimer.StartTimer();
        else
            InvalidateClient(1);
        return kErrNone;
    }
    if (id == kIdRepaint && set) {
        PassRedraw();
        return kErrNone;
    }
    // 0xFF0010D8 and 0xFF0010DA show nothing.
    if (id >= kFirstNoticeId && id <= kLastNoticeId && id != int(0xFF0010D8) && id != int(0xFF0010DA))
        ShowNoPaintIcon(id);
    return kErrNone;
}

// Nine tenths of each side, but at least 640 by 480: 1200 by 700 gives 1080 by 630, and 600 by 400
// gives 640 by 480.
gCPoint CHFMBackdrop::SmallerWindowSize(gCPoint backdrop)
{
    return gCPoint{RoundedTenth(backdrop.x, 640), RoundedTenth(backdrop.y, 480)};
}

int CHFMBackdrop::ToggleWindowSize()
{
    CWindowBase* window = CAppBase::m_pMainWnd;
    if (!window)
        return kErrNone;
    if (!window->IsFullScreen()) {
        window->SetWindowSizeAndPosition(1, gCRPoint{-1, -1}, nullptr, 0);
        return kErrNone;
    }
    gCPoint size = SmallerWindowSize(gCPoint{Width(), Height()});
    // Up to a width of 1024 the reduced size is used and the remembered one ignored.
    if (Width() > 1024) {
        gCRect desktop;
        gDesktopRectForPoint(desktop, gCPoint{Width() / 2, Height() / 2}, 0);
        // A remembered size must be smaller than the desktop on both sides, and a negative width
        // counts as none. On a desktop 1920 wide, a remembered 1920 is refused, and a backdrop of
        // that width gets 1728 instead.
        const bool fTooLarge = m_ptRememberedSize.x < 0 || m_ptRememberedSize.x >= desktop.right - desktop.left ||
                               m_ptRememberedSize.y >= desktop.bottom - desktop.top;
        if (fTooLarge)
            m_ptRememberedSize = size;
        size = m_ptRememberedSize;
    }
    window->SetWindowSizeAndPosition(6, gCRPoint{float(size.x), float(size.y)}, nullptr, 0);
    return UpdateWindowTitle();
}

// Takes the menu bar record alone; another record, no stream or a failed read changes nothing and
// still returns kErrNone.
int CHFMBackdrop::ReadPersistency(int32_t record, gCStream* stream)
{
    int32_t state = 0;
    if (record != kPrefMenuBar || !stream || stream->ReadInt32(state) != kErrNone)
        return kErrNone;
    if (CWindowBase* window = CAppBase::m_pMainWnd)
        window->SetMenuBarCondition(state);
    return kErrNone;
}

// The map is never made smaller than the backdrop and, unless allowShrink is set, not smaller than
// it already is. With a backdrop of 800 by 600 and a map of 1000 by 500, asking for 900 by 900
// gives 1000 by 900. The next SetSize of the backdrop replaces the map with one of its own size.
int CHFMBackdrop::ProcessScriptSetEdgeMapSize(int32_t width, int32_t height, int32_t allowShrink)
{
    width = std::max(width, Width());
    height = std::max(height, Height());
    if (m_pEdgeMap && !allowShrink) {
        width = std::max(width, m_pEdgeMap->Width());
        height = std::max(height, m_pEdgeMap->Height());
    }
    // An unchanged size returns before the notice, so the interface hears only of real changes.
    if (m_pEdgeMap && m_pEdgeMap->Width() == width && m_pEdgeMap->Height() == height)
        return kErrNone;
    if (!m_pEdgeMap) {
        auto edges = std::make_unique<CImage8>(width, height);
        if (!edges->IsValid())
            return kErrOutOfMemory;
        m_pEdgeMap = std::move(edges);
    } else if (const int rc = m_pEdgeMap->SetSize(width, height)) {
        return rc;
    }
    SetUIData(kIdEdgeMapChanged, nullptr, 0);
    return kErrNone;
}
