// The rotated canvas view: one pass over the target pixels, each mapped back
// into the canvas image and into the shadow in 16.16 fixed point, with the
// canvas's edges antialiased over one pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "cells/CCanvasDirtyRectUpdater.h"
#include "cells/CCanvasViewHost.h"
#include "cells/CCanvasViewPixels.h"
#include "cells/CCanvasViewRows.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/WidgetRects.h"

using namespace CanvasViewPixels;

namespace {

// A 16.16 step of a float, rounded half away from zero.
int64_t Fixed(double v) { return std::llround(v * 65536); }

// Everything one rotated render reads per pixel.
struct SRotated {
    const CImNav* m_pCanvas;
    int32_t m_nWidth;   // the canvas image's size
    int32_t m_nHeight;
    int64_t m_nBox;     // the box side in 16.16 at a zoomed-out view, else 0
    bool m_fSmooth;     // the fractions smoothed (not while navigating)
    bool m_fDisplayScale;

    uint32_t Pixel(int64_t x, int64_t y) const { return m_pCanvas->Row(int32_t(y))[x].m_nValue; }
};

// The colour at the canvas's border, interpolated along the edge, with its
// alpha scaled by k (the part of the pixel the canvas covers).
uint32_t EdgeSample(uint32_t nColour, uint32_t k)
{
    // k runs from 1 to 256, and 256 keeps the alpha as it is. For opaque black and k = 128 the
    // product is 128 x 0xFF0000 = 0x7F800000, so the alpha becomes 127.
    return (nColour & 0xFFFFFF) | uint32_t((uint64_t(k) * (nColour >> 8)) >> 24) << 24;
}

// Blends two border pixels by the top 8 bits of a 16-bit fraction. The multiplication spreads 0 ..
// 255 over 0 .. 256: 127 stays 127, 128 becomes 129 and 255 becomes the full weight 256.
uint32_t EdgeLerp(uint32_t p, uint32_t q, uint32_t f16)
{
    return CPixel::LerpPixel256(CPixel(p), CPixel(q), ((f16 >> 8) * 0x810101) >> 23).m_nValue;
}

// Blends four pixels inside the image and fades out across its border: columns -1 and w - 1, and
// rows -1 and h - 1, give the border colour with reduced alpha. Positions further out return false
// and leave nSample alone.
bool BilinearSample(const SRotated& r, int64_t u, int64_t v, uint32_t& nSample)
{
    const int64_t col = u >> 16, row = v >> 16;
    // The shift rounds down and the mask stays positive, so u = -16384 (-0.25) is column -1 with
    // fraction 49152 (0.75). Unsmoothed, k is then 193 and an opaque border pixel gets alpha 192.
    uint32_t fu = uint32_t(u & 0xFFFF), fv = uint32_t(v & 0xFFFF);
    if (r.m_fSmooth) {
        fu = Smooth(fu, 16);
        fv = Smooth(fv, 16);
    }
    const int64_t w = r.m_nWidth, h = r.m_nHeight;
    if (col < -1 || col >= w || row < -1 || row >= h)
        return false;
    // The last column and row lack a further neighbour, so they count as border; an image one
    // pixel wide has no middle column.
    const bool fMidCol = col >= 0 && col < w - 1, fMidRow = row >= 0 && row < h - 1;
    if (fMidCol && fMidRow) {
        nSample = Blerp(r.Pixel(col, row), r.Pixel(col + 1, row), r.Pixel(col, row + 1), r.Pixel(col + 1, row + 1),
                        fu >> 8, fv >> 8);
        return true;
    }
    const uint32_t iu = fu ^ 0xFFFF, iv = fv ^ 0xFFFF;
    if (fMidRow) {
        const int64_t x = col < 0 ? 0 : w - 1;
        const uint32_t k = col < 0 ? (fu >> 8) + 1 : 256 - (fu >> 8);
        nSample = EdgeSample(EdgeLerp(r.Pixel(x, row), r.Pixel(x, row + 1), fv), k);
    } else if (fMidCol) {
        const int64_t y = row < 0 ? 0 : h - 1;
        const uint32_t k = row < 0 ? (fv >> 8) + 1 : 256 - (fv >> 8);
        nSample = EdgeSample(EdgeLerp(r.Pixel(col, y), r.Pixel(col + 1, y), fu), k);
    } else {
        // A corner: the area of the pixel the canvas covers.
        const uint32_t wx = col < 0 ? fu : iu, wy = row < 0 ? fv : iv;
        // Factors of 65535 multiply to 4294836225, which still fits 32 bits, and give k = 256. Two
        // halves (32768) give 65, about a quarter.
        nSample = EdgeSample(r.Pixel(col < 0 ? 0 : w - 1, row < 0 ? 0 : h - 1), ((wx * wy) >> 24) + 1);
    }
    return true;
}

// Colours are weighted by alpha, so clear pixels lend none, while alpha is averaged over the whole
// box, including any part outside the image, which fades the edges. A 2 x 2 box with two opaque
// white pixels and two outside gives white with alpha 510 / 4 = 127.
bool BoxSample(const SRotated& r, int64_t u, int64_t v, uint32_t& nSample)
{
    const int64_t b = r.m_nBox;
    const int64_t c0 = u >> 16, c1 = (u + b) >> 16, r0 = v >> 16, r1 = (v + b) >> 16;
    if (c0 >= r.m_nWidth || u + b < 65536 || r0 >= r.m_nHeight || v + b < 65536)
        return false;
    uint64_t nAlpha = 0, aSum[3] = {0, 0, 0};
    for (int64_t y = std::max<int64_t>(r0, 0); y < std::min<int64_t>(r1, r.m_nHeight); ++y)
        for (int64_t x = std::max<int64_t>(c0, 0); x < std::min<int64_t>(c1, r.m_nWidth); ++x) {
            const uint32_t px = r.Pixel(x, y);
            const uint32_t a = px >> 24;
            nAlpha += a;
            for (int k = 0; k < 3; ++k)
                aSum[k] += uint64_t(CPixel::ChannelAt(px, 8 * k)) * a;
        }
    if (nAlpha == 0)
        return false;
    // The box side is at least 131046 (65536 / 0.5001), so it spans a pixel or more each way and n
    // is not zero.
    const uint64_t n = uint64_t((c1 - c0) * (r1 - r0));
    nSample = uint32_t(nAlpha / n) << 24 | uint32_t(aSum[2] / nAlpha) << 16 | uint32_t(aSum[1] / nAlpha) << 8 |
              uint32_t(aSum[0] / nAlpha);
    return true;
}

// In display scale the walked position only decides whether the target pixel falls on the canvas;
// the colour is read unrotated at (x, y).
bool CanvasSample(const SRotated& r, int64_t u, int64_t v, int32_t x, int32_t y, uint32_t& nSample)
{
    if (r.m_fDisplayScale) {
        if (u < 0 || (u >> 16) >= r.m_nWidth || v < 0 || (v >> 16) >= r.m_nHeight || x >= r.m_nWidth ||
            y >= r.m_nHeight)
            return false;
        nSample = r.Pixel(x, y);
        return true;
    }
    return r.m_nBox ? BoxSample(r, u, v, nSample) : BilinearSample(r, u, v, nSample);
}

// A profile entry at a 16.16 position, moved toward the next by the
// position's fraction; false outside the table.
bool ProfileAt(const CMemBlockT<uint32_t>& table, int64_t p, uint32_t& nValue)
{
    // The last entry serves only as a neighbour. An empty table makes the limit -1, which refuses
    // every position.
    if (p < 0 || (p >> 16) >= int64_t(table.m_nCount) - 1)
        return false;
    const uint32_t a = table.m_pData[p >> 16], b = table.m_pData[(p >> 16) + 1];
    const uint32_t w = ((uint32_t(p >> 8) & 0xFF) * 0x810101) >> 23;
    // Subtracting the smaller from the larger keeps the unsigned difference from wrapping. For a =
    // 100, b = 200 and a fraction of one half, w is 129 and d is (12900 + 127) >> 8 = 50, giving
    // 150.
    const uint32_t d = ((a > b ? a - b : b - a) * w + 127) >> 8;
    nValue = a > b ? a - d : a + d;
    return true;
}

// The 16.16 position of a render's first pixel and its steps per pixel and per row.
struct SWalk {
    int64_t m_nStart[2];
    int64_t m_nAcross[2];
    int64_t m_nDown[2];
};

} // namespace

// Fills rc beneath what the target already shows, blending from the bottom up: backdrop (fBack),
// shadow (fFront), canvas sample, then the target's own pixel. Image and shadow positions advance
// by fixed steps, so no pixel needs its own trigonometry. Without a canvas it draws nothing and
// returns kErrNone.
int CCanvasDirtyRectUpdater::CanvasRenderWithRotation(const gCRect& rc, CImage* pTarget, int fFront, int fBack)
{
    if (!m_pCanvas)
        return kErrNone;
    const SCanvasView& view = m_pCanvas->View();
    CImNav texture(fBack ? view.m_pTexture : nullptr);
    const bool fTexture = texture.m_pData && texture.m_nWidth > 0 && texture.m_nHeight > 0;
    CImNav target(pTarget, &rc);
    CImNav canvas(view.m_pCanvasImage);
    if (!target.m_pData || !canvas.m_pData)
        return kErrOutOfMemory;

    // m_rRotation counts whole turns, so 0.25 is a quarter turn. The sign is negative because
    // target pixels are turned back onto the image.
    const double rAngle = -6.283185307179586 * view.m_rRotation;
    const double s = std::sin(rAngle), c = std::cos(rAngle), z = view.m_rScale;
    const int32_t w = canvas.m_nWidth, h = canvas.m_nHeight;
    const gCRect& rcCanvas = view.m_rcCanvas;
    const double cx = (rcCanvas.left + rcCanvas.right) / 2.0, cy = (rcCanvas.top + rcCanvas.bottom) / 2.0;
    const double dx = cx - rc.left, dy = cy - rc.top;
    const int64_t sh = view.m_fFlipH ? -1 : 1, sv = view.m_fFlipV ? -1 : 1;
    SWalk source{{Fixed((w / 2.0 - 0.5) - (c * dx - s * dy) / z), Fixed((h / 2.0 - 0.5) - (s * dx + c * dy) / z)},
                 {sh * Fixed(c / z), sv * Fixed(s / z)},
                 {sh * Fixed(-s / z), sv * Fixed(c / z)}};
    // A flip replaces u by w - u along the whole walk. sh has already reversed the steps, so start
    // and steps must change together.
    if (view.m_fFlipH)
        source.m_nStart[0] = int64_t(w) * 65536 - source.m_nStart[0];
    if (view.m_fFlipV)
        source.m_nStart[1] = int64_t(h) * 65536 - source.m_nStart[1];
    // The shadow tables are read at window scale, so this walk is neither divided by z nor
    // flipped. Adding the offset to the centre moves the shadow within the window.
    const double dxs = cx - (rc.left - m_ptShadowOffset.x), dys = cy - (rc.top - m_ptShadowOffset.y);
    const int32_t m = ShadowMargin();
    const SWalk shadow{{Fixed((rcCanvas.right - rcCanvas.left) / 2.0 + m - (c * dxs - s * dys)),
                        Fixed((rcCanvas.bottom - rcCanvas.top) / 2.0 + m - (s * dxs + c * dys))},
                       {Fixed(c), Fixed(s)},
                       {Fixed(-s), Fixed(c)}};
    // RenderCanvasPart turns to box averages at the same 0.5001, so both views switch at one zoom.
    // A scale of 0.25 gives 262144, a box of 4 image pixels a side.
    const SRotated r{&canvas, w, h, z <= 0.5001 ? std::llround(65536 / z) : 0, !view.m_fNavigating,
                     view.m_fDisplayScale != 0};
    const uint32_t nBackdrop = view.m_pxBackdrop.m_nValue | 0xFF000000;
    const CPixel pxShadow = m_pxShadowColour;

    // The interior runs in vectors first where the walk fits 32-bit lanes;
    // the pass below does the rest.
    const bool fVector = !r.m_fDisplayScale && r.m_nBox == 0 && w >= 2 && h >= 2;
    std::vector<uint32_t> aDone(static_cast<size_t>(target.m_nWidth), 0);
    // C++ remainders keep the sign, hence the second one: rc.top = -3 with a height of 10 gives 7.
    // Tiles thus line up with CBackdrop::At whichever rc is drawn.
    int32_t ty = fTexture ? int32_t(((rc.top % texture.m_nHeight) + texture.m_nHeight) % texture.m_nHeight) : 0;
    const int32_t tx0 = fTexture ? int32_t(((rc.left % texture.m_nWidth) + texture.m_nWidth) % texture.m_nWidth) : 0;
    for (int32_t i = 0; i < target.m_nHeight; ++i) {
        uint32_t* pRow = reinterpret_cast<uint32_t*>(target.RowAddress(i));
        const CPixel* pTexRow = fTexture ? texture.Row(ty) : nullptr;
        int64_t u = source.m_nStart[0] + i * source.m_nDown[0], v = source.m_nStart[1] + i * source.m_nDown[1];
        int64_t sx = shadow.m_nStart[0] + i * shadow.m_nDown[0], sy = shadow.m_nStart[1] + i * shadow.m_nDown[1];
        int32_t tx = tx0;
        const bool fRowVector = fVector && CanvasViewRows::AffineWalkFits(u, source.m_nAcross[0], v,
                                                                          source.m_nAcross[1], target.m_nWidth);
        if (fRowVector)
            CanvasViewRows::RotatedInteriorRow(pRow, aDone.data(), target.m_nWidth,
                                               CanvasViewRows::SAffineWalk{int32_t(u), int32_t(source.m_nAcross[0]),
                                                                           int32_t(v), int32_t(source.m_nAcross[1])},
                                               static_cast<const uint32_t*>(canvas.m_pData), canvas.m_nRowPixels, w, h,
                                               r.m_fSmooth);
        for (int32_t j = 0; j < target.m_nWidth; ++j) {
            const uint32_t p = pRow[j];
            uint32_t nSample = 0;
            // aDone counts only when this row ran in vectors; otherwise it may still hold an
            // earlier row's marks.
            if (p >> 24 != 255 && !(fRowVector && aDone[size_t(j)])) {
                const bool fSample = CanvasSample(r, u, v, rc.left + j, rc.top + i, nSample);
                if (fSample && nSample >> 24 == 255) {
                    pRow[j] = PlaceUnder(p, nSample);
                } else {
                    CPixel result(fBack ? nBackdrop : 0);
                    if (pTexRow && pTexRow[tx].Alpha() > 0)
                        result = CPixel(TintedTexel(pTexRow[tx].m_nValue, nBackdrop));
                    uint32_t hx, hy;
                    if (fFront && ProfileAt(m_mbShadowX, sx, hx) && ProfileAt(m_mbShadowY, sy, hy))
                        result.AlphaBlend255(uint32_t((uint64_t(hx) * hy) >> 24), pxShadow);
                    if (fSample)
                        result.AlphaBlend255(nSample >> 24, CPixel(nSample));
                    result.AlphaBlend255(p >> 24, CPixel(p));
                    if (result.Alpha() != 0)
                        pRow[j] = result.m_nValue;
                }
            }
            // The steps also run for skipped pixels, or the rest of the row would sample the wrong
            // place.
            u += source.m_nAcross[0];
            v += source.m_nAcross[1];
            sx += shadow.m_nAcross[0];
            sy += shadow.m_nAcross[1];
            if (fTexture && ++tx == texture.m_nWidth)
                tx = 0;
        }
        if (fTexture && ++ty == texture.m_nHeight)
            ty = 0;
    }
    if (fFront) {
        m_pCanvas->RenderTracingWithRotation(rc, target);
        m_pCanvas->RenderGrid(rc, target);
        m_pCanvas->RenderGuides(rc, target);
    }
    return kErrNone;
}
