#pragma once
// libmypaint's default brush at a diameter on a fixed tiled surface of a
// side, on one core: the peer of the brush benchmarks. The surface would
// otherwise share its tiles out to OpenMP's threads at the end of a stroke.
#include <cmath>
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>

class CPeerMyPaint {
public:
    CPeerMyPaint(float diameter, int side)
        : m_pTiles(mypaint_fixed_tiled_surface_new(side, side)), m_pBrush(mypaint_brush_new())
    {
        mypaint_brush_from_defaults(m_pBrush);
        mypaint_brush_set_base_value(m_pBrush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(diameter / 2));
        m_pSurface = mypaint_fixed_tiled_surface_interface(m_pTiles);
        // The fixed surface is a tiled surface, whose first member is the
        // surface interface.
        reinterpret_cast<MyPaintTiledSurface*>(m_pSurface)->threadsafe_tile_requests = FALSE;
    }
    ~CPeerMyPaint()
    {
        mypaint_brush_unref(m_pBrush);
        mypaint_surface_unref(m_pSurface);
    }
    CPeerMyPaint(const CPeerMyPaint&) = delete;
    CPeerMyPaint& operator=(const CPeerMyPaint&) = delete;

    MyPaintBrush* Brush() const { return m_pBrush; }
    MyPaintSurface* Surface() const { return m_pSurface; }

private:
    MyPaintFixedTiledSurface* m_pTiles;
    MyPaintBrush* m_pBrush;
    MyPaintSurface* m_pSurface = nullptr;
};
