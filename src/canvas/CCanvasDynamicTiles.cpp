// The window areas to repaint while layers are shown through the dynamic
// renderer's live transform: what they covered before a change and what they
// cover after it, coarse enough that moving many layers stays cheap.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CCoarseTileGrid.h"
#include "canvas/LayerMessageHelpers.h"
#include "cells/CPV3Renderer.h"
#include "raster/CRegion.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every value rounded here ends up clipped to the widget; the limit only
// keeps extreme scales from overflowing the integers on the way.
constexpr double kRoundLimit = double(1 << 29);

// Half away from zero.
int32_t Round(double v)
{
    return int32_t(std::lround(std::clamp(v, -kRoundLimit, kRoundLimit)));
}

// An area of canvas pixels before rounding.
struct SArea {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return !(left < right && top < bottom); }
};

SArea Intersect(const SArea& a, const SArea& b)
{
    return SArea{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

// The bounding box of points.
template <class P> SArea BoundsOf(const P* points, int count)
{
    SArea a{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        a.left = std::min(a.left, double(points[i].x));
        a.top = std::min(a.top, double(points[i].y));
        a.right = std::max(a.right, double(points[i].x));
        a.bottom = std::max(a.bottom, double(points[i].y));
    }
    return a;
}

// The area's bounds rounded, then widened by mx and my on their sides.
gCRect Widened(const SArea& a, int32_t mx, int32_t my)
{
    return gCRect{Round(a.left) - mx, Round(a.top) - my, Round(a.right) + mx, Round(a.bottom) + my};
}

// The view as the answer reads it: the canvas widget, the part of the canvas
// it shows and the road from canvas pixels to widget pixels.
class CDisplayView {
public:
    explicit CDisplayView(CCanvas& canvas) : m_Canvas(canvas)
    {
        const CWidget* widget = canvas.CanvasWidget();
        if (!widget)
            return;
        m_rcWidget = gCRect{0, 0, widget->Width(), widget->Height()};
        // The widget's corners back through the view, in the frame the view
        // rectangle is kept in.
        const gCRect& rc = widget->Rect();
        CTabletPoint corners[4];
        const gCPoint at[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = float(at[i].x);
            corners[i].y = float(at[i].y);
            canvas.Translate(corners[i]);
        }
        m_Visible = Intersect(BoundsOf(corners, 4), SArea{0, 0, double(canvas.Width()), double(canvas.Height())});
    }

    const SArea& Visible() const { return m_Visible; }
    const gCRect& Widget() const { return m_rcWidget; }

    // A rectangle of canvas pixels as the widget pixels that show it, clipped
    // to the widget (empty when none do).
    gCRect ToWidget(const gCRect& rc) const
    {
        const double s = m_Canvas.Scale();
        const gCRect scaled{Round(rc.left * s), Round(rc.top * s), Round(rc.right * s), Round(rc.bottom * s)};
        return IntersectRects(m_Canvas.RenderView().Updater().GetCanvasAreaBoundsInBackdrop(scaled), m_rcWidget);
    }

    // Adds the rectangle of canvas pixels as shown on the widget.
    int AddShown(CRegion& region, const gCRect& rc) const
    {
        const gCRect shown = ToWidget(rc);
        return IsEmptyArea(shown) ? kErrNone : region.AddRect(shown);
    }

private:
    CCanvas& m_Canvas;
    gCRect m_rcWidget;
    SArea m_Visible;
};

// The entries an index names, lo..hi (none when hi < lo): 0, or 8 for a
// group start marker without its end marker.
int SelectEntries(const CLayerManager& layers, int index, int32_t& lo, int32_t& hi)
{
    lo = 0;
    hi = layers.LayerCount() - 1;
    if (index == -1 || hi < 0)
        return kErrNone;
    lo = hi = layers.ClampIndex(index);
    const int32_t type = layers.Layer(hi)->m_nLayerType;
    if (type != CLayerBase::kGroupOpen && type != CLayerBase::kGroupClosed)
        return kErrNone;
    lo = layers.GroupEndIndex(hi);
    return lo == hi ? kErrInvalidObject : kErrNone;
}

// The bounding box of a rectangle of layer cells carried through the
// transform into canvas pixels: about the layer's centre, mirrored, scaled,
// turned and placed by the offset from the canvas's centre.
SArea TransformedBounds(const gCRect& rc, gCPoint layerSize, gCPoint canvasSize, const CDynamicTransformInfo& t)
{
    const double angle = -kTwoPi * t.m_rRotation, c = std::cos(angle), s = std::sin(angle);
    const double sx = t.m_rScaleX, sy = t.m_rScaleY;
    const double ox = t.m_rOffsetX + canvasSize.x / 2.0, oy = t.m_rOffsetY + canvasSize.y / 2.0;
    const gCPoint at[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    struct SPoint {
        double x, y;
    } mapped[4];
    for (int i = 0; i < 4; ++i) {
        double dx = at[i].x - layerSize.x / 2.0, dy = at[i].y - layerSize.y / 2.0;
        if (t.m_fMirrorH)
            dx = -dx;
        if (t.m_fMirrorV)
            dy = -dy;
        mapped[i] = SPoint{c * sx * dx - s * sy * dy + ox, s * sx * dx + c * sy * dy + oy};
    }
    return BoundsOf(mapped, 4);
}

// The margin that keeps a resampled edge inside the footprint.
int32_t EdgeMargin(double viewScale, double layerScale)
{
    return Round(1 / viewScale + 1 / std::fabs(layerScale)) + 1;
}

// The widget footprint of one content layer under a move, turn or scale;
// empty when it shows nothing.
gCRect LayerFootprint(CLayerBase& layer, const CDisplayView& view, const CCanvas& canvas,
                      const CDynamicTransformInfo& t)
{
    const CPaintCellMap* cells = layer.CellMap();
    const gCRect active = cells ? cells->GetActiveBlocksBounds() : gCRect{};
    if (IsEmptyArea(active))
        return gCRect{};
    const gCRect widened{active.left - 2, active.top - 2, active.right + 2, active.bottom + 2};
    const SArea box = Intersect(TransformedBounds(widened, layer.Size(), gCPoint{canvas.Width(), canvas.Height()}, t),
                                view.Visible());
    if (box.IsEmpty())
        return gCRect{};
    return view.ToWidget(Widened(box, EdgeMargin(canvas.Scale(), t.m_rScaleX), EdgeMargin(canvas.Scale(), t.m_rScaleY)));
}

} // namespace

int CCanvas::GetDynamicTilesDisplayCoarse(CRegion& region, int layerIndex, CPV3Renderer* renderer)
{
    int32_t lo = 0, hi = -1;
    if (const int rc = SelectEntries(m_LayerManager, layerIndex, lo, hi))
        return rc;
    const CDisplayView view(*this);
    if (hi < lo || view.Visible().IsEmpty())
        return kErrNone;
    if (!renderer)
        renderer = m_pRenderer;
    const CDynamicRenderer* dynamic = renderer ? &renderer->m_DynamicRenderer : nullptr;
    // A transform from a script or a peer that cannot be applied shows
    // nothing through it: the whole visible canvas is repainted as without one.
    if (!dynamic || dynamic->m_nDynamicLayer == -2 || !dynamic->m_Transform.IsUsable())
        return view.AddShown(region, Widened(view.Visible(), 1, 1));
    const CDynamicTransformInfo& t = dynamic->m_Transform;
    if (t.m_eMode == CDynamicTransformInfo::eBilinear || t.m_eMode == CDynamicTransformInfo::ePerspective) {
        const SArea quad = Intersect(BoundsOf(t.m_aQuad, 4), view.Visible());
        return quad.IsEmpty() ? kErrNone : view.AddShown(region, Widened(quad, 2, 2));
    }
    CCoarseTileGrid grid;
    if (const int rc = grid.Create(view.Widget().right, view.Widget().bottom))
        return rc;
    for (int32_t i = lo; i <= hi; ++i) {
        CLayerBase* layer = m_LayerManager.Layer(i);
        if (layer && IsContentEntry(layer))
            grid.Add(LayerFootprint(*layer, view, *this, t));
    }
    return grid.AddTo(region);
}
