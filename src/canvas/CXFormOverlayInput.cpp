// The transform overlay over the canvas's view: hit tests and cursors, the
// drag of the outline and its handles, keys, the wheel, the heartbeat and
// the drawing, each as the canvas hands it on.
#include <algorithm>
#include <cmath>

#include "base/CLine.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CXFormOverlay.h"
#include "framework/CAppBase.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

namespace {

using namespace xformgeometry;

constexpr uint32_t kKeyTab = 9, kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27, kKeySpace = 143;
// A handle as drawn without its picture: a light square in a dark frame, view pixels.
constexpr int32_t kHandleDrawHalf = 4;

// The pointer in the host's coordinates.
gCPoint PointerOn(CWidget& host)
{
    gCPoint p = CAppBase::m_pApp->EventCursorLoc();
    // The point goes from desktop to window to widget. A host without a backdrop gets the desktop
    // point unchanged.
    if (CBackdrop* backdrop = host.Backdrop()) {
        backdrop->DesktopToLocal(p);
        host.BackdropToLocal(p);
    }
    return p;
}

// The weight w runs from 0, all a, to 255, all b. Adding 127 rounds to the nearest value: Mix(0,
// 100, 128) is (12800 + 127) / 255, which gives 50.
uint8_t Mix(uint32_t a, uint32_t b, uint32_t w) { return uint8_t((a * (255 - w) + b * w + 127) / 255); }

// Each channel must fit in eight bits, or it would run into the one above it.
CPixel Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return CPixel((a << 24) | (r << 16) | (g << 8) | b); }

// The colour over the pixel at the alpha.
void Blend(uint32_t& pixel, CPixel colour, uint32_t alpha)
{
    const CPixel under(pixel);
    // The colour's own alpha scales the one asked for: 128 with a colour of alpha 128 gives a
    // weight of 64.
    const uint32_t a = alpha * colour.Alpha() / 255;
    // The greater alpha is kept, so drawing over an opaque pixel leaves it opaque.
    pixel = Argb(std::max<uint32_t>(under.Alpha(), a), Mix(under.Red(), colour.Red(), a),
                 Mix(under.Green(), colour.Green(), a), Mix(under.Blue(), colour.Blue(), a))
                .m_nValue;
}

// Lays the colour `at(x, y)` gives over each pixel of the target's box at the alpha.
template <typename ColourAt>
void BlendBox(CImage* target, const gCRect& box, uint32_t alpha, ColourAt at)
{
    // Navigates the box alone, so rows and columns count from its corner, while `at` is given the
    // target's coordinates. The callers clip the box to the drawn area first.
    CImNav nav(target, &box);
    if (!nav.m_fLocked)
        return;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(nav.RowAddress(y - box.top));
        for (int32_t x = box.left; x < box.right; ++x)
            Blend(row[x - box.left], at(x, y), alpha);
    }
}

// The weight 128 of 255 is just over half. From the default line grey CC, white gives E6 in each
// channel and black gives 66.
CPixel Halfway(CPixel from, CPixel to, uint32_t alpha)
{
    return Argb(alpha, Mix(from.Red(), to.Red(), 128), Mix(from.Green(), to.Green(), 128),
                Mix(from.Blue(), to.Blue(), 128));
}

} // namespace

// --- What the canvas hands on ------------------------------------------------------

int CXFormOverlay::ViewPress(const CCanvas& canvas, gCPoint point, CWidget*& taker)
{
    // For another canvas, or while the overlay is hidden, the answer is 0 with the taker
    // untouched, so the press stays with the canvas.
    return OnView(canvas) ? Press(point, taker) : 0;
}

int CXFormOverlay::ViewWheel(const CCanvas& canvas, gCPoint point, gCPoint delta, CWidget*& taker)
{
    return OnView(canvas) ? Wheel(point, delta, taker) : 0;
}

int CXFormOverlay::ViewRightPress(const CCanvas& canvas, gCPoint point, CWidget*& taker)
{
    return OnView(canvas) ? RightPress(point, taker) : 0;
}

int CXFormOverlay::ViewGesture(const CCanvas& canvas, const CGestureData& data, EGestureState state, CWidget*& taker)
{
    // Only the canvas is tested here. Gesture must still hear of a pinch whose overlay has gone,
    // so that it can drop m_fPinching.
    return &canvas == m_pCanvas ? Gesture(data, state, taker) : 0;
}

int CXFormOverlay::ViewKey(const CCanvas& canvas, uint32_t key, CWidget*& taker)
{
    return OnView(canvas) ? KeyDown(key, taker) : 0;
}

int CXFormOverlay::ViewHeartbeat(const CCanvas& canvas)
{
    return &canvas == m_pCanvas ? Heartbeat() : 0;
}

bool CXFormOverlay::HostPointOf(const CBackdrop* window, gCPoint desktop, gCPoint& at) const
{
    CWidget* host = Host();
    CBackdrop* backdrop = host ? host->Backdrop() : nullptr;
    if (!Active() || !backdrop || backdrop != window)
        return false;
    // To be used only when the answer is true: from here on a miss leaves a point in the window's
    // coordinates behind.
    at = desktop;
    backdrop->DesktopToLocal(at);
    // Only where a press would have reached the canvas's widget, or the
    // widget the overlay holds (a stencil lies over the view as a widget of
    // its own and lets the overlay's presses through): not on a button or
    // pane that lies over the view.
    CWidget* under = backdrop->WidgetAtPoint(at);
    // Climbs through the parents, so a child of the host or of the held widget counts as well. The
    // cast to void gives the address of the whole object, which can differ from that of its
    // CWidget part, for comparison with the attached pointer.
    while (under && under != host && !IsAttachedTo(dynamic_cast<const void*>(under)))
        under = under->Parent();
    if (!under)
        return false;
    host->BackdropToLocal(at);
    return true;
}

int CXFormOverlay::PassedPress(const CBackdrop* window, gCPoint desktop, CWidget*& taker)
{
    gCPoint at;
    return HostPointOf(window, desktop, at) ? Press(at, taker) : 0;
}

int CXFormOverlay::RenderOverView(const CCanvas& canvas, const gCRect& area, CImage* target)
{
    return OnView(canvas) ? Render(area, target) : 0;
}

int32_t CXFormOverlay::GetHitComponent(gCPoint view) const
{
    if (!Active())
        return kNone;
    return HitComponent(Outline(), gCRPoint{float(view.x), float(view.y)});
}

int32_t CXFormOverlay::GetCursorValue(gCPoint view) const
{
    return Active() ? CursorFor(Outline(), GetHitComponent(view)) : 0;
}

int32_t CXFormOverlay::CursorOver(const CWidget* widget) const
{
    if (!widget || widget != Host() || !Active() || !CAppBase::m_pApp)
        return 0;
    return GetCursorValue(PointerOn(*Host()));
}

// --- The drag ------------------------------------------------------------------------

int CXFormOverlay::Drag(gCPoint view, int state, CWidget*& taker)
{
    if (!Active())
        return 0;
    if (state == 0) {
        const int32_t component = GetHitComponent(view);
        m_Drag.nComponent = kNone;
        // A miss leaves the taker as it was, and a drag without a component ignores the positions
        // and the release that follow.
        if (component == kNone)
            return 0;
        taker = Host();
        taker->SetFocus(0);
        m_Drag = BeginDrag(m_sParams, component, CanvasOf(view), FreeCorners());
        m_ptOld = view;
        (void)DoXFormProc(kStateDragging);
        return 0;
    }
    // Also ends the drag when the overlay was detached in the middle of it, since DetachFrom sets
    // kNone.
    if (m_Drag.nComponent == kNone)
        return 0;
    taker = Host();
    if (state == 2) {
        m_Drag.nComponent = kNone;
        (void)DoXFormProc(kStateDragEnd);
        return 0;
    }
    // Press calls this on every beat, so without the test a pointer at rest would tell the object
    // of a change each time and keep restarting the dimming timer.
    if (view.x == m_ptOld.x && view.y == m_ptOld.y)
        return 0;
    m_ptOld = view;
    CXFormParams changed;
    const bool shift = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
    // Works from the drag as begun and the pointer's place now. The live record is not passed in,
    // so the rounding that pixel snapping did to the last position is not fed into the next one.
    if (!DragTo(m_Drag, CanvasOf(view), shift, changed))
        return 0;
    m_sParams = changed;
    return UpdateHostWithChangedParams(1);
}

// The press, then every beat while the button stays down, then the release.
int CXFormOverlay::Press(gCPoint view, CWidget*& taker)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!Active() || !app || app->IsKeyDown(kKeySpace))
        return 0;
    int rc = Drag(view, 0, taker);
    // Drag answers 0 for a hit and for a miss alike; only the taker tells them apart, so it must
    // be null on entry.
    if (rc || !taker)
        return rc;
    gCPoint last = view;
    // The callback inside Drag may end the edit, so IsShown is asked on every round; an error from
    // a move stops the loop too.
    while (!rc && IsShown() && app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        last = PointerOn(*Host());
        rc = Drag(last, 1, taker);
    }
    // The release is sent even after a failed move, so the drag is closed and an active object
    // hears of its end. The move's error takes precedence over the release's.
    const int end = Drag(last, 2, taker);
    return rc ? rc : end;
}

// --- Keys and the wheel -----------------------------------------------------------

int CXFormOverlay::KeyDown(uint32_t key, CWidget*& taker)
{
    if (!Active())
        return 0;
    const CAppBase* app = CAppBase::m_pApp;
    const bool shift = app && app->IsShiftKeyDown(), control = app && app->IsCtrlKeyDown();
    const int32_t flags = m_sParams.m_nFlags;
    const float step = shift ? 10.0f : 1.0f;
    switch (key) {
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
        // An object that may not be moved leaves the arrow keys to others, with no taker set.
        if (!(flags & CXFormParams::kFlagMove))
            return 0;
        taker = Host();
        Nudge(key == kKeyLeft ? gCRPoint{-step, 0} : key == kKeyRight ? gCRPoint{step, 0}
              : key == kKeyUp ? gCRPoint{0, -step} : gCRPoint{0, step});
        return 0;
    case kKeyTab: {
        taker = Host();
        // Kept for comparison, because the next or previous report may attach the overlay to
        // another object, which must not be detached here. If applying already detached it, that
        // second report does nothing.
        void* object = m_pObject;
        (void)DoXFormProc(kStateApply);
        (void)DoXFormProc(shift ? kStatePrevious : kStateNext);
        // An object with no next one to hand the overlay on to is done:
        // the overlay must not stay on a transform it has applied.
        if (m_pObject && m_pObject == object) {
            (void)gCCmdTarget::SetUIData(kDataOverlayEnded, nullptr, 1);
            DetachFrom(m_pObject, 1);
        }
        return 0;
    }
    case 'H':
    case 'h':
    case 'V':
    case 'v':
        // Taken before the flag is tested, so H and V are not left to others even when the object
        // cannot be mirrored.
        taker = Host();
        if (flags & CXFormParams::kFlagMirror) {
            int32_t& mirror = (key == 'H' || key == 'h') ? m_sParams.m_fMirrorX : m_sParams.m_fMirrorY;
            mirror = mirror ? 0 : 1;
            (void)UpdateHostWithChangedParams(1);
        }
        return 0;
    case 'Z':
    case 'z':
        // Z without Control is left to others.
        if (!control)
            return 0;
        taker = Host();
        Cancel();
        return 0;
    case kKeyEscape:
        taker = Host();
        Cancel();
        return 0;
    case kKeyReturn:
    case kKeyEnter:
        taker = Host();
        Commit();
        return 0;
    default:
        return 0;
    }
}

int CXFormOverlay::Wheel(gCPoint view, gCPoint delta, CWidget*& taker)
{
    if (!Active() || GetHitComponent(view) == kNone)
        return 0;
    taker = Host();
    const bool control = CAppBase::m_pApp && CAppBase::m_pApp->IsCtrlKeyDown();
    CXFormParams& p = m_sParams;
    // Only with this setting on does a wheel without Control move the object, by a third of the
    // delta: a vertical delta of 120 moves it up 40 canvas pixels. In the other cases the wheel
    // scales it.
    if (!control && CCanvas::m_fMouseWheelZoomWithControlKey) {
        p.m_ptOffset = gCRPoint{p.m_ptOffset.x - float(delta.x) / 3, p.m_ptOffset.y - float(delta.y) / 3};
        return UpdateHostWithChangedParams(1);
    }
    // Clamped as a drag's scale is, so that the wheel cannot grow the preview without end.
    const auto scaled = [&](float s) { return std::clamp(s - float(delta.y) * 0.001f * s, kMinScale, kMaxScale); };
    // The step is in proportion to the scale, so equal turns feel equal at any size: from 1.0 a
    // delta of 120 gives 0.88 and one of -120 gives 1.12, within the limits.
    const float sx = scaled(p.m_rScaleX), sy = scaled(p.m_rScaleY);
    // At a limit the scale stays as it was, and the object is not told of a change that did not
    // happen.
    if (sx == p.m_rScaleX && sy == p.m_rScaleY)
        return 0;
    // The pivot grows with the object and the offset takes up the difference, so their sum, the
    // pin's place on the canvas, stays put. A pivot at 50 scaled from 1 to 1.12 goes to 56 and the
    // offset drops by 6, before any pixel snapping.
    const gCRPoint pivot{p.m_ptPivot.x * sx / p.m_rScaleX, p.m_ptPivot.y * sy / p.m_rScaleY};
    p.m_ptOffset = gCRPoint{p.m_ptOffset.x + p.m_ptPivot.x - pivot.x, p.m_ptOffset.y + p.m_ptPivot.y - pivot.y};
    p.m_ptPivot = pivot;
    p.m_rScaleX = sx;
    p.m_rScaleY = sy;
    return UpdateHostWithChangedParams(1);
}

int CXFormOverlay::Gesture(const CGestureData& data, EGestureState state, CWidget*& taker)
{
    // A gesture that began before the overlay came up stays the view's.
    if (state != kGestureBegan && !m_fPinching)
        return 0;
    // The overlay went away during the pinch; dropping the flag leaves the rest of the gesture to
    // the view.
    if (!Active()) {
        m_fPinching = false;
        return 0;
    }
    taker = Host();
    // The pan in canvas pixels: unturned by the view's turn, over the zoom.
    const float zoom = m_pCanvas->Scale() > 0 ? m_pCanvas->Scale() : 1.0f;
    // A pan that is not finite counts as none, since it would otherwise carry through the division
    // into the record's offset.
    const bool finite = std::isfinite(data.m_ptOffset.x) && std::isfinite(data.m_ptOffset.y);
    const gCRPoint offset = finite ? data.m_ptOffset : gCRPoint{0, 0};
    const gCRPoint turned = TurnAbout(offset, gCRPoint{0, 0}, -m_pCanvas->Rotation());
    // At zoom 2 an unturned pan of 30,10 view pixels moves the object by 15,5 canvas pixels.
    const gCRPoint pan{turned.x / zoom, turned.y / zoom};
    if (state == kGestureBegan) {
        taker->SetFocus(0);
        m_Pinch = BeginPinch(m_sParams, pan);
        m_fPinching = true;
        (void)DoXFormProc(kStateDragging);
        return 0;
    }
    CXFormParams changed;
    int rc = 0;
    // The ending event is worked in like any other before the drag's end is reported, so its last
    // movement is not lost.
    if (PinchTo(m_Pinch, data.m_rScale, data.m_rRotation, pan, FreeCorners(), m_sParams, changed)) {
        m_sParams = changed;
        rc = UpdateHostWithChangedParams(1);
    }
    if (state == kGestureEnded) {
        m_fPinching = false;
        (void)DoXFormProc(kStateDragEnd);
    }
    return rc;
}

int CXFormOverlay::PassedGesture(const CBackdrop* window, gCPoint desktop, const CGestureData& data,
                                 EGestureState state, CWidget*& taker)
{
    gCPoint at;
    // Only the beginning is tested for its place. Later events pass wherever the pointer is, and
    // Gesture ignores them unless it took the beginning.
    return state != kGestureBegan || HostPointOf(window, desktop, at) ? Gesture(data, state, taker) : 0;
}

int CXFormOverlay::Heartbeat()
{
    // A handle that is held still keeps the outline dim, because its component stays set until the
    // release.
    if (m_fChanging && IsShown() && m_Drag.nComponent == kNone && m_timLastChange.ElapsedMilliSeconds() >= kDimMs) {
        m_fChanging = false;
        InvalidateCurrentOverlayPosition(1);
    }
    return 0;
}

// --- Drawing ----------------------------------------------------------------------

int CXFormOverlay::Render(const gCRect& area, CImage* target)
{
    if (!Active() || !target)
        return 0;
    // With m_nVisible at 255 the outline gets alpha 85 while changing and 255 at rest.
    const uint32_t alpha = m_fChanging ? uint32_t(m_nVisible / 3) : uint32_t(255 * (m_nVisible + 1) / 256);
    // A lighter and a darker tone alternate in the dashes, so the outline shows on bright and dark
    // pictures alike.
    const CPixel light = Halfway(m_pxLine, CPixel(0xFFFFFFFFu), alpha);
    const CPixel dark = Halfway(m_pxLine, CPixel(0xFF000000u), alpha);
    for (int k = 0; k < 4; ++k)
        CLine::DashedLine(light, dark, m_aViewPoints[k], m_aViewPoints[(k + 1) % 4], area, target);
    // Free corners rule out side handles even when the sides flag is set, and then the side
    // picture is not fetched.
    const bool sides = (m_sParams.m_nFlags & CXFormParams::kFlagSides) && !FreeCorners();
    CImage* corner = HandlePicture(kCornerPicture);
    CImage* side = sides ? HandlePicture(kSidePicture) : nullptr;
    for (int k = 0; k < 4; ++k) {
        const gCRPoint a = m_aViewPoints[k], b = m_aViewPoints[(k + 1) % 4];
        DrawHandle(a, area, target, corner);
        if (sides)
            DrawHandle(gCRPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}, area, target, side);
    }
    return 0;
}

CImage* CXFormOverlay::HandlePicture(int32_t id) const
{
    CWidget* host = Host();
    CImage* picture = host ? CImage::CreateSharedFromRes(id, nullptr, nullptr, host->UIScale()) : nullptr;
    // A shared picture may be kept compressed; it is drawn from its pixels.
    return picture && picture->IsValid() && picture->Decompress() == 0 ? picture : nullptr;
}

void CXFormOverlay::DrawHandle(gCRPoint centre, const gCRect& area, CImage* target, CImage* picture) const
{
    const int32_t cx = RoundToInt(centre.x), cy = RoundToInt(centre.y), h = kHandleDrawHalf;
    if (picture) {
        DrawPicture(picture, {cx - picture->Width() / 2, cy - picture->Height() / 2}, area, target);
        return;
    }
    // Right and bottom are exclusive, hence the added 1: a centre at 100 covers 96 to 104, nine
    // pixels, before clipping to the area.
    const gCRect box{std::max(cx - h, area.left), std::max(cy - h, area.top), std::min(cx + h + 1, area.right),
                     std::min(cy + h + 1, area.bottom)};
    if (box.left >= box.right || box.top >= box.bottom)
        return;
    BlendBox(target, box, m_fChanging ? 128 : 255, [cx, cy, h](int32_t x, int32_t y) {
        // Measured from the handle's centre and not from the clipped box, so a handle cut off by
        // the area gets no false frame along the cut.
        const bool frame = std::abs(x - cx) == h || std::abs(y - cy) == h;
        return CPixel(frame ? 0xFF303030u : 0xFFF4F4F4u);
    });
}

void CXFormOverlay::DrawPicture(CImage* picture, gCPoint at, const gCRect& area, CImage* target) const
{
    // Must outlive the BlendBox call, because the colour function reads the picture's rows through
    // it.
    CImNav from(picture);
    const gCRect box{std::max(at.x, area.left), std::max(at.y, area.top), std::min(at.x + from.m_nWidth, area.right),
                     std::min(at.y + from.m_nHeight, area.bottom)};
    if (!from.m_fLocked || box.left >= box.right || box.top >= box.bottom)
        return;
    // Subtracting the picture's corner finds the source pixel, so a picture clipped on the left
    // starts at its first visible column instead of shifting.
    BlendBox(target, box, m_fChanging ? 128 : 255,
             [&from, at](int32_t x, int32_t y) { return from.Row(y - at.y)[x - at.x]; });
}
