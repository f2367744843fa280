// The dab's ring over a painting pane's preview, the pointer it stands in
// for there, and the pen as the pane reads it.
#include "filters/CDabOutline.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "framework/CTabletServices.h"
#include "raster/CCircle.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The ring's band is this wide.
constexpr float kRingWidth = 3.0f;

} // namespace

void CDabOutline::Attach(CImWidget* view)
{
    m_pView = view;
    if (view)
        view->SetRenderProc(&Render, this);
}

void CDabOutline::MoveTo(gCPoint point, float radius)
{
    const auto ring = [this](gCPoint at, float r) {
        const int32_t reach = int32_t(std::ceil(r + kRingWidth)) + 1;
        m_pView->InvalidateArea(gCRect{at.x - reach, at.y - reach, at.x + reach + 1, at.y + reach + 1}, 0);
    };
    // The ring is drawn where its centre is: the centre moves before the
    // preview redraws, or the old ring would be drawn again where it was.
    const float old = std::max(m_rRadius, m_rDrawnRadius);
    if (m_pView && old > 0)
        ring(m_ptCentre, old);
    m_ptCentre = point;
    m_rRadius = radius;
    if (m_pView) {
        ring(point, radius);
        m_pView->PassRedraw();
    }
    m_rDrawnRadius = radius;
}

void CDabOutline::Erase()
{
    if (std::max(m_rRadius, m_rDrawnRadius) > 0)
        MoveTo(m_ptCentre, 0);
}

void CDabOutline::FollowPointer(bool stroking)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return;
    CBackdrop* backdrop = m_pView ? m_pView->Backdrop() : nullptr;
    const bool over = backdrop && backdrop->WidgetUnderCursor() == m_pView && !app->IsShiftKeyDown();
    if (over || stroking) {
        if (app->IsSystemCursorVisible()) {
            app->HideCursor();
            m_fCursorHidden = 1;
        }
    } else if (m_fCursorHidden) {
        // Only a pointer hidden here is shown again: the canvas hides it
        // for its own brush outline.
        Erase();
        m_fCursorHidden = 0;
        app->ShowSystemCursor();
    }
}

int CDabOutline::Render(void* user, CWidget* widget, const gCRect& clip, CImage* image, uint32_t opacity)
{
    const auto* outline = static_cast<const CDabOutline*>(user);
    if (const int rc = static_cast<CImWidget*>(widget)->RenderArea(clip, image, opacity))
        return rc;
    if (outline->m_rRadius <= 0 || !image)
        return kErrNone;
    // The ring is drawn in the target's own pixels: the widget's place in
    // it, its origin, is added to the widget's points.
    const gCPoint o = image->Origin();
    const gCRect area{clip.left + o.x, clip.top + o.y, clip.right + o.x, clip.bottom + o.y};
    const gCRPoint centre{float(outline->m_ptCentre.x + o.x), float(outline->m_ptCentre.y + o.y)};
    return CCircle::BlackWhiteCircleRenderProc(area, image, int(std::min(opacity, 255u)), centre, outline->m_rRadius,
                                               CToolBase::m_gtGammaTable);
}

bool CDabOutline::PressRefused()
{
    CAppBase* app = CAppBase::m_pApp;
    const bool playing = CToolBase::m_pRecorder && CToolBase::m_pRecorder->Playing();
    return playing || (app && app->Timer().ElapsedMilliSeconds() < kClickGuardMs);
}

float CDabOutline::TabletPressure()
{
    CTabletServices::m_rLocalWeight = 0.5f;
    const CAppBase* app = CAppBase::m_pApp;
    CTabletServices* tablet = app ? app->TabletServices() : nullptr;
    CTabletPoint point;
    if (!tablet || tablet->GetPoint(point) != kErrNone)
        return 1.0f;
    return point.pressure;
}
