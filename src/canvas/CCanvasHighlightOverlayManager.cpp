// The canvas highlight: placing, fading, drawing and recording the spot.
#include "canvas/CCanvasHighlightOverlayManager.h"
#include "canvas/CCanvas.h"
#include "canvas/CHighlightRow.h"
#include "raster/CImNav.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Half the diagonal of the square inside a circle, per unit of radius.
constexpr float kInnerSquare = 1.4142135f / 2.0f;
// The invalidated band's margin beyond what is drawn.
constexpr int32_t kMargin = 2;

// NaN and infinity become 0, because std::lround gives no defined result for them.
int32_t Rounded(float v)
{
    return std::isfinite(v) ? int32_t(std::lround(v)) : 0;
}

gCRect RoundedRect(float left, float top, float right, float bottom)
{
    return gCRect{Rounded(left), Rounded(top), Rounded(right), Rounded(bottom)};
}

// Touching or crossed edges both count as empty. InvalidateArea relies on this when a small circle
// gives an inner square with its edges crossed.
bool IsEmpty(const gCRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

// The table is built on the first call and kept in a static, so the returned pointer stays valid
// for later callers.
const float* CCanvasHighlightOverlayManager::FalloffTable()
{
    static const std::vector<float> s_Table = [] {
        // exp(-4 d^2) of the distance d across the band: 0.018 at its edge.
        std::vector<float> table(size_t(SHaloRow::kGaussEntries));
        for (size_t i = 0; i < table.size(); ++i) {
            // d starts at 0 and stops just short of 1, so the first weight is exactly 1 and the
            // last is near exp(-4).
            const float d = float(i) / float(table.size());
            table[i] = std::exp(-4.0f * d * d);
        }
        return table;
    }();
    return s_Table.data();
}

CCanvasHighlightOverlayManager::CCanvasHighlightOverlayManager()
{
    SetSteady(0);
}

// Only the fade is set here. m_rOpacity, which drawing uses, takes the value at the next
// Heartbeat.
void CCanvasHighlightOverlayManager::SetSteady(float value)
{
    m_Fade.m_rStart = m_Fade.m_rEnd = m_Fade.m_rCurrent = value;
    m_Fade.m_Timer.StartTimer();
    m_Fade.m_fRunning = 0;
}

// The widget's origin is taken off after UnTranslate, so the result counts from the widget's top
// left corner. m_pCanvas must be set; callers check it first.
gCRPoint CCanvasHighlightOverlayManager::ToView(gCRPoint point) const
{
    CTabletPoint p;
    p.x = point.x;
    p.y = point.y;
    m_pCanvas->UnTranslate(p);
    const CWidget* widget = m_pCanvas->CanvasWidget();
    const gCRect origin = widget ? widget->Rect() : gCRect{};
    return gCRPoint{p.x - float(origin.left), p.y - float(origin.top)};
}

// The steps of ToView in reverse order: the origin goes back on before Translate.
gCRPoint CCanvasHighlightOverlayManager::ToCanvas(gCPoint point) const
{
    const CWidget* widget = m_pCanvas->CanvasWidget();
    const gCRect origin = widget ? widget->Rect() : gCRect{};
    CTabletPoint p;
    p.x = float(point.x + origin.left);
    p.y = float(point.y + origin.top);
    m_pCanvas->Translate(p);
    return gCRPoint{p.x, p.y};
}

void CCanvasHighlightOverlayManager::Redraw()
{
    if (CWidget* widget = m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr)
        widget->PassRedraw();
}

void CCanvasHighlightOverlayManager::DoCanvasHighlight(gCRPoint centre, float radius, CPixel colour, int redraw)
{
    if (!m_pCanvas)
        return;
    // The old band must be invalidated while the old centre and radius are still in the members,
    // or the previous halo would stay on screen.
    if (m_rDrawnRadius > 0)
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 0);
    m_rRadius = m_rDrawnRadius = radius;
    m_ptAnchor = m_ptCentre = centre;
    m_Colour = colour;
    if (radius > 0)
        InvalidateArea(centre, radius, 0);
    // This also stops a running fade out, so a spot placed during one comes back at full level.
    SetSteady(m_rLevel);
    if (redraw)
        Redraw();
}

void CCanvasHighlightOverlayManager::DismissCanvasHighlight()
{
    // Without a visible spot there is nothing to fade, and a second call during a fade out must
    // not start it over.
    if (!m_pCanvas || !m_fVisible || m_rOpacity == 0 || m_rDrawnRadius == 0 || FadingOut())
        return;
    m_Fade.m_rStart = m_Fade.m_rCurrent = m_rLevel;
    m_Fade.m_rEnd = 0;
    m_Fade.m_rMsPerStep = kFadeStepMs;
    // At the default level of 0.2 this is -0.2 * 20 / 500 = -0.008 per step, so 25 steps of 20 ms
    // reach 0. The radius is kept, since Heartbeat needs it to find the band to redraw.
    m_Fade.m_rStepSize = (0 - m_rLevel) * kFadeStepMs / kFadeOutMs;
    m_Fade.m_Timer.StartTimer();
    m_Fade.m_fRunning = 1;
}

int CCanvasHighlightOverlayManager::Heartbeat()
{
    // A finished fade stays where it ended.
    const float value = m_Fade.m_fRunning ? m_Fade.CalcVal() : m_Fade.m_rCurrent;
    if (value != m_rOpacity) {
        m_rOpacity = value;
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 1);
    }
    return kErrNone;
}

int CCanvasHighlightOverlayManager::RenderHighlight(const gCRect& area, CImage* image)
{
    // Written as !(radius > 0) so that a NaN radius is turned away too.
    if (!m_pCanvas || m_rOpacity == 0 || !m_fVisible || !(m_rDrawnRadius > 0) || !image)
        return kErrNone;
    const gCRPoint centre = ToView(m_ptCentre);
    SHaloRow halo;
    halo.m_rCentreX = centre.x;
    halo.m_rCentreY = centre.y;
    // The radius follows the zoom but the falloff does not: a radius of 100 at scale 2 is drawn as
    // 200 view pixels, with the band's width unchanged.
    halo.m_rRadius = m_rDrawnRadius * m_pCanvas->Scale();
    halo.m_rFalloff = m_rFalloff;
    halo.m_rStrength = m_rOpacity * 256.0f;
    halo.m_nColour = m_Colour.m_nValue;
    halo.m_pGauss = m_pGauss;
    // Only the band's bounds can change.
    const float reach = halo.m_rRadius + halo.m_rFalloff + 1.0f;
    const gCRect band = RoundedRect(centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1);
    gCRect clip{std::max(area.left, band.left), std::max(area.top, band.top), std::min(area.right, band.right),
                std::min(area.bottom, band.bottom)};
    if (IsEmpty(clip))
        return kErrNone;
    CImNav view(image, &clip);
    if (!view.m_fLocked)
        return kErrOutOfMemory;
    // The locked area's corner is taken relative to the image's origin, so that rows and columns
    // count in the same view pixels as the halo's centre.
    const int32_t x0 = view.m_rcLock.left - image->Origin().x, y0 = view.m_rcLock.top - image->Origin().y;
    std::vector<CPixel> row(size_t(std::max(view.m_nWidth, 0)));
    for (int32_t y = 0; y < view.m_nHeight; ++y) {
        HaloRow(halo, y0 + y, x0, view.m_nWidth, row.data());
        CPixel::BlendRow(view.Row(y), row.data(), view.m_nWidth);
    }
    return kErrNone;
}

void CCanvasHighlightOverlayManager::InvalidateArea(gCRPoint centre, float radius, int redraw)
{
    CWidget* widget = m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr;
    if (!widget)
        return;
    if (radius > 0 && m_fVisible) {
        const gCRPoint c = ToView(centre);
        const float r = radius * m_pCanvas->Scale();
        // The square inside the circle stays clear and need not be repainted. For r = 100 and a
        // falloff of 200, its half side is about 68.7, while the outer one reaches 302.
        const float in = r * kInnerSquare - kMargin;
        const float out = r + m_rFalloff + kMargin;
        const gCRect inner = RoundedRect(c.x - in, c.y - in, c.x + in, c.y + in);
        const gCRect outer = RoundedRect(c.x - out, c.y - out, c.x + out, c.y + out);
        // A small circle has no inner square: r = 2 gives a half side of about -0.6. The whole
        // outer rectangle is invalidated then.
        if (!IsEmpty(outer) && IsEmpty(inner)) {
            widget->InvalidateArea(outer, 0);
        } else if (!IsEmpty(outer)) {
            gCRect pieces[4];
            const int count = gCRect::Difference(outer, inner, pieces);
            for (int i = 0; i < count; ++i)
                widget->InvalidateArea(pieces[i], 0);
        }
    }
    // This runs even when no band was added, so areas invalidated by earlier calls without a
    // redraw are still shown.
    if (redraw)
        widget->PassRedraw();
}

int CCanvasHighlightOverlayManager::ScriptHighlight()
{
    // m_rOpacity rises only in Heartbeat, so a first spot is not recorded before a heartbeat has
    // followed its placing.
    if (!m_pRecorder || !m_pRecorder->Recording() || !m_fVisible || !(m_rOpacity > 0) || !(m_rDrawnRadius > 0) ||
        FadingOut())
        return kErrNone;
    return m_pRecorder->ScriptCanvasHighlight(m_ptCentre, m_Colour, m_rDrawnRadius);
}

int CCanvasHighlightOverlayManager::ScriptDismissHighlight()
{
    return m_pRecorder && m_pRecorder->Recording() ? m_pRecorder->ScriptDismissHighlight() : int(kErrNone);
}

// The band is invalidated on both sides of the change because InvalidateArea reads the current
// visibility and falloff. Hiding needs the call before, showing the one after; narrowing the
// falloff from 200 to 50 needs the first to clear the wider band.
void CCanvasHighlightOverlayManager::ChangeShown(const std::function<void()>& change, int redraw)
{
    const bool shown = m_rDrawnRadius > 0 && m_rOpacity > 0 && !FadingOut();
    if (shown)
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 0);
    change();
    if (shown)
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 0);
    if (redraw)
        Redraw();
}

void CCanvasHighlightOverlayManager::SetVisible(int visible, int redraw)
{
    ChangeShown([&] { m_fVisible = visible != 0; }, redraw);
}

void CCanvasHighlightOverlayManager::SetHighlightColour(CPixel colour, int redraw)
{
    ChangeShown([&] { m_Colour = colour; }, redraw);
}

void CCanvasHighlightOverlayManager::SetHighlightFalloff(float width, int redraw)
{
    // A width that is no number, or below 0, would draw nothing sensible.
    ChangeShown([&] { m_rFalloff = std::isfinite(width) ? std::max(width, 0.0f) : kDefaultFalloff; }, redraw);
}

int CCanvasHighlightOverlayManager::ButtonDownLMouseGestureProc(const gCPoint& point, int state, bool shift)
{
    if (!m_fMouseEditing || !m_pCanvas || !m_pHost)
        return kErrNone;
    const gCRPoint at = ToCanvas(point);
    // A plain press replaces the spot with one of radius 0, which the drag then opens. With shift
    // the present spot stays until the first move.
    if (state == 0) {
        m_ptPress = at;
        m_fDragMoves = shift;
        if (!shift)
            DoCanvasHighlight(at, 0, m_Colour, 1);
    } else if (state == 1) {
        // Shift pressed at any move turns the rest of the drag into moving; letting it go does not
        // return to sizing.
        m_fDragMoves = m_fDragMoves || shift;
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 0);
        if (m_fDragMoves)
            m_ptCentre = at;
        else
            m_rRadius = m_rDrawnRadius = std::hypot(at.x - m_ptPress.x, at.y - m_ptPress.y);
        // The old band was invalidated without a redraw, so this one redraw covers both places.
        InvalidateArea(m_ptCentre, m_rDrawnRadius, 1);
    }
    return kErrNone;
}
