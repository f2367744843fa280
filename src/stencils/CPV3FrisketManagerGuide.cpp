// Stroke guidance over the active painting: the guiding rulers' bands and
// the window's mask edge map handed to the guide.
#include "stencils/CPV3FrisketManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include <algorithm>

namespace {

// Gives the stroke guide its view of the stencils: the rulers' bands in window pixels and a
// navigator over the window's edge map. The ruler list is built afresh for each query, so a ruler
// that has moved or turned counts at once. Without an edge map no query is made.
constexpr float kTwoPi = 6.2831855f;

} // namespace

std::vector<CStencilGuide::SRuler> CPV3FrisketManager::GuidingRulers(const CCanvas& canvas)
{
    const CStencilView view(canvas);
    std::vector<CStencilGuide::SRuler> rulers;
    for (CFrisketWidget* stencil : m_aFriskets) {
        if (!TakesPart(*stencil, false) || stencil->Type() != CFrisketWidget::kKindRuler)
            continue;
        const float k = view.Scale() * stencil->Scale(), u = stencil->UIScale();
        const gCRPoint p = stencil->Position();
        CStencilGuide::SRuler ruler;
        ruler.rect = WindowRect(*stencil);
        // Position is an offset from the canvas centre: on a canvas 800 wide, an offset of -100
        // means canvas x 300.
        ruler.centre = view.CanvasToWindow({float(canvas.Width()) / 2 + p.x, float(canvas.Height()) / 2 + p.y});
        // Both angles count in whole turns, so a quarter, 0.25, becomes about 1.57 radians.
        ruler.angle = kTwoPi * (view.Turns() + stencil->Rotation());
        ruler.halfLength = std::max(10.0f, stencil->RulerLength() * k) * 0.5f;
        // The lower bound keeps the band usable when zoomed far out: with u 1 and k 0.01, 0.65
        // becomes 2.
        ruler.thickness = std::max(65 * u * k, 2 * u);
        rulers.push_back(ruler);
    }
    return rulers;
}

void CPV3FrisketManager::FirstUnmaskedPoint(CCanvas& canvas, gCRPoint& point, int32_t slot)
{
    CImage8* map = EdgeMap();
    if (!map || map->Height() <= 0)
        return;
    CImNav8 nav(map);
    if (nav.m_pData)
        m_Guide.FirstUnmaskedPoint(CStencilView(canvas), nav, GuidingRulers(canvas), point, slot);
}

int CPV3FrisketManager::PathUnmaskedPoints(CCanvas& canvas, const gCRPoint& to, std::vector<gCRPoint>& out,
                                           int32_t slot)
{
    CImage8* map = EdgeMap();
    if (!map || map->Height() <= 0)
        return kErrNone;
    CImNav8 nav(map);
    if (!nav.m_pData)
        return kErrNone;
    return m_Guide.PathUnmaskedPoints(CStencilView(canvas), nav, GuidingRulers(canvas), to, out, slot);
}
