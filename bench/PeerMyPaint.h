#pragma once
// libmypaint's default brush at a nominal diameter on a fixed tiled surface
// of a side: the peer of the brush benchmarks, painting on one thread.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>

#include "StrokePath.h"
#include "framework/CTabletPoint.h"

class CPeerMyPaint {
public:
    CPeerMyPaint(float diameter, int side)
        : m_pTiles(mypaint_fixed_tiled_surface_new(side, side)), m_pBrush(mypaint_brush_new())
    {
        mypaint_brush_from_defaults(m_pBrush);
        mypaint_brush_set_base_value(m_pBrush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(diameter / 2));
        // A warm colour, as the brush benchmarks' paint.
        mypaint_brush_set_base_value(m_pBrush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
        mypaint_brush_set_base_value(m_pBrush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
        mypaint_brush_set_base_value(m_pBrush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
        m_pSurface = mypaint_fixed_tiled_surface_interface(m_pTiles);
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

    // One stroke through the pen events, the brush started afresh; the
    // surface's changes end with it.
    void Stroke(int nEvents, const std::function<CTabletPoint(int)>& point) const
    {
        mypaint_brush_reset(m_pBrush);
        mypaint_brush_new_stroke(m_pBrush);
        mypaint_surface_begin_atomic(m_pSurface);
        for (int i = 0; i < nEvents; ++i) {
            const CTabletPoint pt = point(i);
            mypaint_brush_stroke_to(m_pBrush, m_pSurface, pt.x, pt.y, pt.pressure, 0, 0, 0.01);
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(m_pSurface, &roi);
    }

    // The diameter a straight stroke from (x, y) paints: the rows whose
    // pixels it changed, across the middle of its 200 pixels.
    int32_t PaintedDiameter(float x, float y) const
    {
        const int32_t column = int32_t(x) + 100, top = int32_t(y) - 600, bottom = int32_t(y) + 600;
        std::vector<uint64_t> before;
        for (int32_t row = top; row <= bottom; ++row)
            before.push_back(Pixel(column, row));
        Stroke(41, [x, y](int i) {
            CTabletPoint pt;
            pt.x = x + 5 * float(i);
            pt.y = y;
            pt.pressure = 1.0f;
            return pt;
        });
        int32_t first = -1, last = -2;
        for (int32_t row = top; row <= bottom; ++row) {
            if (Pixel(column, row) == before[size_t(row - top)])
                continue;
            first = first < 0 ? row : first;
            last = row;
        }
        return last - first + 1;
    }

private:
    // The surface's four 16-bit channels at a pixel.
    uint64_t Pixel(int32_t x, int32_t y) const
    {
        MyPaintTiledSurface* pTiled = reinterpret_cast<MyPaintTiledSurface*>(m_pTiles);
        MyPaintTileRequest request;
        mypaint_tile_request_init(&request, 0, x / MYPAINT_TILE_SIZE, y / MYPAINT_TILE_SIZE, TRUE);
        mypaint_tiled_surface_tile_request_start(pTiled, &request);
        uint64_t n = 0;
        if (request.buffer)
            std::memcpy(&n, request.buffer + ((y % MYPAINT_TILE_SIZE) * MYPAINT_TILE_SIZE + x % MYPAINT_TILE_SIZE) * 4,
                        sizeof n);
        mypaint_tiled_surface_tile_request_end(pTiled, &request);
        return n;
    }

    MyPaintFixedTiledSurface* m_pTiles;
    MyPaintBrush* m_pBrush;
    MyPaintSurface* m_pSurface = nullptr;
};

namespace brushbench {

// The nominal diameter at which the peer paints the diameter (measured
// across a straight stroke, as ours are), and the diameter it paints there.
inline SSized PeerSizeFor(int32_t nDiameter, int side)
{
    // The brush paints nothing with a radius much above 395.
    constexpr float rMost = 790;
    const auto Nominal = [](float rSize) { return 1 + (rMost - 1) * rSize; };
    const SSized sized = SizeForDiameter(float(nDiameter), 0, 1, [&](float rSize) {
        const CPeerMyPaint peer(Nominal(rSize), side);
        return peer.PaintedDiameter(kFirstX, kY);
    });
    return SSized{Nominal(sized.rSize), sized.nDiameter};
}

} // namespace brushbench
