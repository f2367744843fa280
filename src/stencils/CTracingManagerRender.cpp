// The tracing image's veil over the canvas view and its clone colours.
#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "cells/CCanvasViewHost.h"
#include "framework/CTabletPoint.h"
#include "raster/CImNav.h"
#include "stencils/CTracingManager.h"
#include "stencils/CTracingMapping.h"
#include "stencils/TracingRow.h"
#include <cmath>
#include <vector>

namespace {

// The view's rotation is multiplied by this to get radians, so it counts in full turns: 0.25 is a
// quarter turn.
constexpr double kTwoPi = 6.283185307179586;
// Image positions this far outside the image sample nothing.
constexpr int64_t kFar = int64_t(1) << 30;

// The opacity scaled by 220 and rounded: how far the veil moves a pixel.
int32_t VeilOpacity(float opacity)
{
    // The default opacity of 0.4 gives 88 and full opacity 220. An opacity of 0.001 gives 0, at
    // which both render methods leave the view alone.
    return RoundToInt(opacity * 220.0f);
}

// The image's bilinear sample at a 16.16 position; transparent outside.
uint32_t SampleAt(const CImNav& image, int64_t x, int64_t y, bool wrap)
{
    // 65536 is one pixel, so a position less than a pixel before the edge still reaches SubSample.
    // The upper limit, 16384 pixels, also keeps the int32_t casts below from overflowing.
    if (!wrap && (x <= -65536 || y <= -65536 || x >= kFar || y >= kFar))
        return 0;
    return wrap ? image.SubSampleWrap(int32_t(x), int32_t(y)).m_nValue
                : image.SubSample(int32_t(x), int32_t(y)).m_nValue;
}

} // namespace

int CTracingManager::RenderNoRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const
{
    const int32_t opacity = VeilOpacity(m_Def.m_rOpacity);
    if (!m_Def.m_pImage || !m_Def.m_fVisible || opacity <= 0 || view.m_fDisplayScale || !nav.m_pData)
        return kErrNone;
    // The unturned view is the canvas at the zoom: its rectangle's size.
    const int32_t viewWidth = view.m_rcCanvas.right - view.m_rcCanvas.left;
    const int32_t viewHeight = view.m_rcCanvas.bottom - view.m_rcCanvas.top;
    CTracingMapping map;
    if (!map.Set(m_Def, viewWidth, viewHeight, view.m_rScale))
        return kErrNone;
    CImNav image(m_Def.m_pImage.get());
    if (!image.m_pData)
        return kErrOutOfMemory;
    // The buffer's first pixel stands for the area's top left corner, and the smaller of the two
    // widths keeps the loop inside both.
    const int32_t width = std::min(nav.m_nWidth, area.right - area.left);
    std::vector<uint32_t> samples(size_t(std::max(width, 0)));
    for (int32_t i = 0; i < nav.m_nHeight && i < area.bottom - area.top; ++i) {
        const int32_t vy = area.top + i;
        // Without rotation a whole row shares one image y, so it is worked out once. A mirrored
        // view counts from the far edge: in a view 100 high, row 0 uses 99.
        const int64_t y = map.Y((view.m_fFlipV ? viewHeight - 1 - vy : vy) * map.m_nStepY);
        for (int32_t j = 0; j < width; ++j) {
            const int32_t vx = area.left + j;
            const int64_t x = map.X((view.m_fFlipH ? viewWidth - 1 - vx : vx) * map.m_nStepX);
            samples[size_t(j)] = SampleAt(image, x, y, map.m_fWrap);
        }
        TracingRow::Veil(reinterpret_cast<uint32_t*>(nav.RowAddress(i)), samples.data(), opacity, width);
    }
    return kErrNone;
}

int CTracingManager::RenderWithRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const
{
    const int32_t opacity = VeilOpacity(m_Def.m_rOpacity);
    const int32_t w = m_pCanvas->Width(), h = m_pCanvas->Height();
    if (!m_Def.m_pImage || !m_Def.m_fVisible || opacity <= 0 || view.m_fDisplayScale || !nav.m_pData)
        return kErrNone;
    CTracingMapping map;
    // The mapping is set for the canvas at zoom 1, because each view pixel is first brought back
    // to canvas units. The zoom is a divisor below, and this form of the test also turns away a
    // NaN.
    if (!map.Set(m_Def, w, h, 1.0) || !(view.m_rScale > 0))
        return kErrNone;
    CImNav image(m_Def.m_pImage.get());
    if (!image.m_pData)
        return kErrOutOfMemory;
    // Each view pixel back onto the canvas: about the view rectangle's
    // centre, turned back, unzoomed, mirrored.
    const double angle = -kTwoPi * view.m_rRotation, z = view.m_rScale;
    const double s = std::sin(angle), c = std::cos(angle);
    const gCRect& rc = view.m_rcCanvas;
    const double cx = (rc.left + rc.right) / 2.0, cy = (rc.top + rc.bottom) / 2.0;
    const int32_t width = std::min(nav.m_nWidth, area.right - area.left);
    std::vector<uint32_t> samples(size_t(std::max(width, 0)));
    std::vector<uint32_t> row(samples.size());
    std::vector<uint8_t> onCanvas(samples.size());
    for (int32_t i = 0; i < nav.m_nHeight && i < area.bottom - area.top; ++i) {
        auto* target = reinterpret_cast<uint32_t*>(nav.RowAddress(i));
        const double dy = area.top + i + 0.5 - cy;
        for (int32_t j = 0; j < width; ++j) {
            const double dx = area.left + j + 0.5 - cx;
            // With a 100 by 100 canvas, zoom 2 and a rotation of 0.25, s is -1 and c is 0. A pixel
            // 10 to the right of the centre (dx 10, dy 0) then gives u = 50 and v = 50 - 10 / 2 =
            // 45.
            double u = w / 2.0 + (c * dx - s * dy) / z, v = h / 2.0 + (s * dx + c * dy) / z;
            if (view.m_fFlipH)
                u = w - u;
            if (view.m_fFlipV)
                v = h - v;
            const bool on = u >= 0 && v >= 0 && u < w && v < h;
            onCanvas[size_t(j)] = on;
            // The mapping steps by pixel index while u and v are points, so half a pixel comes
            // off: the first pixel's centre, 0.5, becomes 0.
            samples[size_t(j)] = on ? SampleAt(image, map.X(std::llround((u - 0.5) * double(map.m_nStepX))),
                                               map.Y(std::llround((v - 0.5) * double(map.m_nStepY))), map.m_fWrap)
                                    : 0;
            // Veil blends a whole row at once, so it works on this copy, and only the pixels
            // marked in onCanvas are written back.
            row[size_t(j)] = target[j];
        }
        TracingRow::Veil(row.data(), samples.data(), opacity, width);
        // Pixels whose point lies off the canvas are left as they are.
        for (int32_t j = 0; j < width; ++j)
            if (onCanvas[size_t(j)])
                target[j] = row[size_t(j)];
    }
    return kErrNone;
}

CPixel CTracingManager::CloneColourAtCanvasPoint(float x, float y, int force) const
{
    // force overrides the clone colour switch but not a missing image. Visibility and opacity are
    // not consulted, so a hidden image still lends its colours.
    if (!m_Def.m_pImage || (!force && !m_Def.m_fCloneColour))
        return CPixel(0);
    CTracingMapping map;
    // Infinity and NaN are turned away because llround has no defined result for them.
    if (!map.Set(m_Def, m_pCanvas->Width(), m_pCanvas->Height(), 1.0) || !std::isfinite(x) || !std::isfinite(y))
        return CPixel(0);
    const int64_t ix = map.X(std::llround(double(x) * double(map.m_nStepX)));
    const int64_t iy = map.Y(std::llround(double(y) * double(map.m_nStepY)));
    // The blend below also reads the right and lower neighbours, so the last column and row cannot
    // be a starting pixel: in an image 100 wide, px ends at 98.
    if (ix < 0 || iy < 0 || (ix >> 16) >= map.m_nImageWidth - 1 || (iy >> 16) >= map.m_nImageHeight - 1)
        return CPixel(0);
    CImNav image(m_Def.m_pImage.get());
    if (!image.m_pData)
        return CPixel(0);
    const int32_t px = int32_t(ix >> 16), py = int32_t(iy >> 16);
    const CPixel* top = image.Row(py) + px;
    const CPixel* bottom = image.Row(py + 1) + px;
    // The low 16 bits are the fraction, cut to a weight of 0 to 255. An ix of 163840 is 2.5
    // pixels: px is 2 and the weight 128, halfway to column 3.
    return CPixel(SafeBlerp(top[0].m_nValue, top[1].m_nValue, bottom[0].m_nValue, bottom[1].m_nValue,
                            uint32_t(ix & 0xFFFF) >> 8, uint32_t(iy & 0xFFFF) >> 8));
}

CPixel CTracingManager::GetCloneColourAtPoint(const gCPoint& view, int force) const
{
    CTabletPoint point;
    point.x = float(view.x);
    point.y = float(view.y);
    // The point is converted in place from view to canvas coordinates, which the lookup expects.
    m_pCanvas->Translate(point);
    return CloneColourAtCanvasPoint(point.x, point.y, force);
}

int CTracingManager::CheckForCloneColour(const gCPoint& view) const
{
    const CPixel colour = GetCloneColourAtPoint(view, 0);
    // Alpha 0 covers a point off the image and a switched-off clone colour alike; the current
    // colour then stays as it is.
    if (colour.Alpha() == 0)
        return kErrNone;
    // Each 8-bit channel becomes 0 to 1, and alpha is left out: 0xFFFF8000 gives 1.0, about 0.502
    // and 0.
    const float rgb[3] = {float((colour.m_nValue >> 16) & 0xFF) / 255.0f, float((colour.m_nValue >> 8) & 0xFF) / 255.0f,
                          float(colour.m_nValue & 0xFF) / 255.0f};
    (void)SetBackboneData(kDataCurrentColour, rgb, int64_t(sizeof rgb));
    return kErrNone;
}
