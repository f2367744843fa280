// The warp pane's strokes on its preview: dabs laid along the pointer's way
// and, held still, one about every 31 ms; the dab outline that follows the
// pointer; and the restore button that relaxes the warp while it is held.
#include "filters/CWarpDlg.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "framework/CTabletServices.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// The restore button: its side and its distance from the preview's corner.
constexpr int32_t kButtonSide = 20, kButtonInset = 4;

// Without a recorder no script can be playing.
bool ScriptPlaying()
{
    return CToolBase::m_pRecorder && CToolBase::m_pRecorder->Playing();
}

// The restore button's face: a light disc with a dark ring, an arrow
// turning back drawn as a gap in the ring.
int DrawRestoreFace(CImage& image)
{
    if (image.Create(kButtonSide, kButtonSide) != kErrNone || !image.IsValid())
        return kErrOutOfMemory;
    void* bits = nullptr;
    if (image.Lock(bits) != kErrNone || !bits)
        return kErrOutOfMemory;
    // The centre is 9.5, between the middle pixels. Beyond 9.5 a pixel is fully clear, and the
    // ring covers distances between 4.5 and 7.5. Pixel (14, 5) is about 6.4 away, within the ring,
    // but lies in the upper right gap and so gets the light colour.
    const float c = (kButtonSide - 1) / 2.0f;
    for (int32_t y = 0; y < kButtonSide; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + int64_t(y) * image.SW());
        for (int32_t x = 0; x < kButtonSide; ++x) {
            const float d = std::hypot(float(x) - c, float(y) - c);
            const bool gap = x > c && y < c - 2;
            row[x] = d > c ? 0u : d > c - 5 && d < c - 2 && !gap ? 0xFF202020u : 0xFFE8E8E8u;
        }
    }
    image.Unlock();
    return kErrNone;
}

} // namespace

// May be called again: a button already in the preview is kept. The button belongs to the
// unique_ptr until AddChild succeeds, so the earlier returns free it.
int CWarpDlg::MakeRestoreButton()
{
    CImWidget* view = PreviewView();
    if (!view)
        return kErrResourceNotFound;
    if (view->FindByID(kRestoreButton))
        return kErrNone;
    auto button = std::unique_ptr<CImWidget>(new (std::nothrow) CImWidget);
    auto* face = new (std::nothrow) CImage;
    if (!button || !face)
        return delete face, kErrOutOfMemory;
    // The face is deleted by hand only up to here; from the SetImage call on, this method leaves
    // it to the button.
    if (const int rc = DrawRestoreFace(*face)) {
        delete face;
        return rc;
    }
    button->SetUIScale(view->UIScale(), 0);
    if (const int rc = button->SetImage(face, 1, 0))
        return rc;
    button->SetResourceID(kRestoreButton);
    button->SetVisibility(1, 0);
    // The positioner is given unscaled units, so the view's size is divided by its scale: 400
    // pixels at scale 2 are 200 units, and the button's left edge is 200 - 4 - 20 = 176. The lower
    // limit prevents a division by zero.
    const float scale = std::max(view->UIScale(), 0.01f);
    const float w = float(view->Width()) / scale, h = float(view->Height()) / scale;
    CWidget::SPositioner& at = button->Positioner();
    at.m_rX = w - kButtonInset - kButtonSide;
    at.m_rY = h - kButtonInset - kButtonSide;
    at.m_rWidth = at.m_rHeight = kButtonSide;
    (void)button->RecalcSizePosition(0);
    button->EnableEvent(CWidget::kEventLeftButton, 0);
    button->SetButtonDownL(&RestorePress, this);
    if (const int rc = view->AddChild(button.get(), 0))
        return rc;
    m_pRestoreButton = button.release();
    return kErrNone;
}

gCRPoint CWarpDlg::CanvasPoint(gCPoint point) const
{
    gCPoint at;
    (void)PreviewToCanvas(point, at);
    return gCRPoint{float(at.x), float(at.y)};
}

// Pressure runs linearly from the smallest brush at 0 to the full brush size at 1. A pressure that
// is not finite counts as full.
float CWarpDlg::DabDiameter(float pressure) const
{
    const float p = std::isfinite(pressure) ? std::clamp(pressure, 0.0f, 1.0f) : 1.0f;
    return (m_Info.m_rBrushSize - kMinBrush) * p + kMinBrush;
}

// Asked anew for each dab, so pressing or releasing Ctrl takes effect in the middle of a stroke.
int CWarpDlg::ReverseNow() const
{
    const CAppBase* app = CAppBase::m_pApp;
    return m_fReverse || CTabletPoint::m_fInverted || (app && app->IsCtrlKeyDown()) ? 1 : 0;
}

// Starts a stroke, or returns false and changes nothing. The kNoDab mark makes the next MouseMove
// lay its dab at once, and the restarted timer holds back DabHeart until the pointer has rested.
bool CWarpDlg::LButtonDown()
{
    if (!m_fMapValid || CDabOutline::PressRefused())
        return false;
    CTabletServices::m_rLocalWeight = 0.5f;
    if (const CAppBase* app = CAppBase::m_pApp; app && app->TabletServices())
        app->TabletServices()->SetStrokeFlag(1);
    m_fStroke = 1;
    m_ptLastDab = gCRPoint{kNoDab, kNoDab};
    m_timDab.StartTimer();
    return true;
}

// Can be called twice for one stroke, as happens when MouseMove ends it on an error and
// StrokeOnPreview then finishes: the tablet services are told only while m_fStroke is still set.
void CWarpDlg::LButtonUp()
{
    if (m_fStroke)
        if (const CAppBase* app = CAppBase::m_pApp; app && app->TabletServices()) {
            app->TabletServices()->SetStrokeFlag(0);
            app->TabletServices()->FlushQueue();
        }
    m_fStroke = 0;
    m_ptLastDab = gCRPoint{kNoDab, kNoDab};
}

// Runs the whole stroke from press to release within this call. The moves arrive as offsets from
// the pressed point, and the second callback lays the dabs of a resting pointer. The modal state
// and the stroke are ended after an error too.
int CWarpDlg::StrokeOnPreview(gCPoint point)
{
    m_ptPrevious = point;
    if (!LButtonDown())
        return kErrNone;
    CImWidget* view = PreviewView();
    CBackdrop* backdrop = view ? view->Backdrop() : nullptr;
    const bool modal = backdrop && backdrop->DoModal(view) == kErrNone;
    int rc = MouseMove(point, TabletPressure());
    if (rc == kErrNone)
        rc = CPaletteWindow::FollowHeldPointer(
            [&](int dx, int dy) { return MouseMove(gCPoint{point.x + dx, point.y + dy}, TabletPressure()); },
            [&] { return DabHeart(TabletPressure()); });
    if (modal)
        (void)backdrop->EndModal();
    LButtonUp();
    return rc;
}

int CWarpDlg::MouseMove(gCPoint point, float pressure)
{
    if (ScriptPlaying()) {
        LButtonUp();
        return kErrNone;
    }
    // Hovering shows the outline at full pressure size; during a stroke it follows the pressure,
    // and its radius is the one AddDab gets below.
    const float d = DabDiameter(m_fStroke ? pressure : 1.0f);
    m_Outline.MoveTo(point, d / 2);
    if (!m_fStroke) {
        m_ptPrevious = point;
        // Hovering drops no waiting events: a press that follows at once must reach the preview.
        m_ptLastDab = gCRPoint{kNoDab, kNoDab};
        return kErrNone;
    }
    // Dabs a tenth of the diameter plus a pixel apart along the way from
    // the previous point; the first dab of a stroke lies on the point.
    const bool first = m_ptLastDab.x == kNoDab;
    const float stepX = float(point.x - m_ptPrevious.x), stepY = float(point.y - m_ptPrevious.y);
    const float length = first ? 1.0f : std::hypot(stepX, stepY);
    const float ux = length > 0 ? stepX / length : 0, uy = length > 0 ? stepY / length : 0;
    const float spacing = d / 10 + 1;
    const gCRPoint end = CanvasPoint(point);
    // The step is measured in the preview and subtracted on the canvas, which counts one preview
    // pixel as one canvas pixel.
    const gCRPoint start = first ? end : gCRPoint{end.x - stepX, end.y - stepY};
    gCRect changed;
    // Walks in steps of one pixel and lays a dab where the spacing is reached. A diameter of 20
    // gives a spacing of 3: a move of 10 pixels from the last dab lays dabs at 3, 6 and 9. The
    // pixel left over counts towards the next move, since m_ptLastDab is kept. The test for a == 0
    // lets a move of no length run once.
    for (float a = 0; a == 0 || a < length; a += 1) {
        const gCRPoint at{start.x + a * ux, start.y + a * uy};
        const bool none = m_ptLastDab.x == kNoDab;
        if (!none && std::hypot(at.x - m_ptLastDab.x, at.y - m_ptLastDab.y) < spacing)
            continue;
        // Motion is measured from dab to dab, not from event to event; the first dab has none and
        // so pushes nothing along.
        const gCRPoint motion = none ? gCRPoint{} : gCRPoint{at.x - m_ptLastDab.x, at.y - m_ptLastDab.y};
        m_ptLastDab = at;
        m_timDab.StartTimer();
        const gCRect r = AddDab(at, motion, m_Outline.Radius(), ReverseNow());
        changed = changed.IsEmpty() ? r : r.IsEmpty() ? changed : gCRect::Union(changed, r);
    }
    if (const int rc = UpdateChangedDabArea(changed)) {
        LButtonUp();
        return rc;
    }
    m_ptPrevious = point;
    return kErrNone;
}

// Lays one more dab, or takes one restore step, once kHoldMs has passed since the last. m_fInHeart
// turns away a call that arrives while one is still at work.
int CWarpDlg::DabHeart(float pressure)
{
    if (m_fInHeart || !m_fStroke || m_timDab.ElapsedMilliSeconds() < kHoldMs)
        return kErrNone;
    m_fInHeart = 1;
    if (!m_fRestore)
        m_Outline.MoveTo(m_Outline.Point(), DabDiameter(pressure) / 2);
    const gCRPoint at = CanvasPoint(m_Outline.Point());
    // For a pointer at rest this soon becomes zero, so the push stops while expanding and
    // swirling, which do not depend on motion, continue.
    const gCRPoint motion = m_ptLastDab.x > -1000.0f ? gCRPoint{at.x - m_ptLastDab.x, at.y - m_ptLastDab.y}
                                                     : gCRPoint{};
    m_ptLastDab = at;
    m_timDab.StartTimer();
    const int rc = m_fRestore ? Restore() : UpdateChangedDabArea(AddDab(at, motion, m_Outline.Radius(), ReverseNow()));
    m_fInHeart = 0;
    return rc;
}

int CWarpDlg::RestorePress(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    (void)static_cast<CWarpDlg*>(user)->RestoreHeld();
    return kErrNone;
}

// Takes one restore step at once and then one per kHoldMs until release. m_fStroke is set because
// DabHeart does nothing without it, and m_fRestore makes it call Restore instead of AddDab.
// Pointer moves also lead to DabHeart, so dragging lays no dabs.
int CWarpDlg::RestoreHeld()
{
    if (CDabOutline::PressRefused() || !m_fMapValid)
        return kErrNone;
    CBackdrop* backdrop = m_pRestoreButton ? m_pRestoreButton->Backdrop() : nullptr;
    const bool modal = backdrop && backdrop->DoModal(m_pRestoreButton) == kErrNone;
    m_fRestore = 1;
    m_fStroke = 1;
    int rc = Restore();
    m_timDab.StartTimer();
    if (rc == kErrNone)
        rc = CPaletteWindow::FollowHeldPointer([&](int, int) { return DabHeart(); }, [&] { return DabHeart(); });
    m_fRestore = 0;
    m_fStroke = 0;
    if (modal)
        (void)backdrop->EndModal();
    return rc;
}

int CWarpDlg::PreviewMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* pane = static_cast<CWarpDlg*>(user);
    // Only hovering is handled here; during a stroke StrokeOnPreview passes the moves on itself,
    // and a second call would process them twice.
    if (!pane->m_fStroke)
        (void)pane->MouseMove(point);
    return kErrNone;
}

int CWarpDlg::PanelHeartProc(void* user, CWidget*)
{
    (void)static_cast<CWarpDlg*>(user)->PanelHeart();
    return kErrNone;
}

int CWarpDlg::PanelHeart()
{
    // Guards against being entered again from within its own work, in the same way as DabHeart.
    if (m_fInPanelHeart)
        return kErrNone;
    m_fInPanelHeart = 1;
    CTabletServices::m_rLocalWeight = 0.5f;
    m_Outline.FollowPointer(m_fStroke != 0);
    const int rc = PreviewHeartbeat();
    m_fInPanelHeart = 0;
    return rc;
}
