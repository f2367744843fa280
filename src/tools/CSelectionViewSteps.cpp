/*
 * Turns backdrop pixels into canvas pixels by adding fixed-point steps. ForBackdrop does the
 * trigonometry once in double precision and rounds the result to an origin, a column step and a
 * row step; CanvasPixel and SampleRow then need only integer multiplies, adds and a shift by 16.
 * The steps are a snapshot, so a change of the canvas's view or size needs a new ForBackdrop.
 */
#include "tools/CSelectionViewSteps.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int64_t Fixed(double v)
{
    return std::llround(v * 65536.0);
}

} // namespace

// As CCanvas::Translate: the point's offset from the view rectangle's centre
// turned back by the rotation and divided by the zoom, then mirrored.
SSelectionViewSteps SSelectionViewSteps::ForBackdrop(const CCanvas& canvas)
{
    SSelectionViewSteps steps;
    steps.nCanvasWidth = canvas.Width();
    steps.nCanvasHeight = canvas.Height();
    gCPoint local{0, 0};
    if (CWidget* widget = canvas.CanvasWidget())
        widget->BackdropToLocal(local);
    const gCRect& view = canvas.ViewRect();
    const double cx = double(((view.left + view.right) >> 1) - view.left);
    const double cy = double(((view.top + view.bottom) >> 1) - view.top);
    const double theta = -double(canvas.Rotation()) * 2.0 * std::numbers::pi;
    const double scale = canvas.Scale() > 0 ? double(canvas.Scale()) : 1.0;
    const double c = std::cos(theta) / scale, s = std::sin(theta) / scale;
    // The 0.5 aims at the pixel's centre. With local and view.left 0, no turn, zoom 2 and cx 50,
    // dx is -49.5 and x0 is -24.75 + 25 = 0.25; the column step is 0.5, so columns 0 and 1 read
    // canvas pixel 0 and column 2 reads pixel 1.
    const double dx = 0.5 + local.x - view.left - cx, dy = 0.5 + local.y - view.top - cy;
    double x0 = c * dx - s * dy + cx / scale, y0 = s * dx + c * dy + cy / scale;
    const double mx = canvas.MirrorH() ? -1.0 : 1.0, my = canvas.MirrorV() ? -1.0 : 1.0;
    if (canvas.MirrorH())
        x0 = double(canvas.Width()) - x0;
    if (canvas.MirrorV())
        y0 = double(canvas.Height()) - y0;
    steps.nOriginX = Fixed(x0);
    steps.nOriginY = Fixed(y0);
    steps.nColumnX = Fixed(mx * c);
    steps.nColumnY = Fixed(my * s);
    steps.nRowX = Fixed(-mx * s);
    steps.nRowY = Fixed(my * c);
    return steps;
}

bool SSelectionViewSteps::CanvasPixel(int32_t x, int32_t y, int32_t& cx, int32_t& cy) const
{
    // The shift rounds down, so -0.25 becomes -1 and is rejected; a division would give 0 and
    // accept a point outside the canvas.
    const int64_t px = (nOriginX + y * nRowX + x * nColumnX) >> 16;
    const int64_t py = (nOriginY + y * nRowY + x * nColumnY) >> 16;
    if (px < 0 || py < 0 || px >= nCanvasWidth || py >= nCanvasHeight)
        return false;
    cx = int32_t(px);
    cy = int32_t(py);
    return true;
}

void SSelectionViewSteps::SampleRow(const CImNav16& mask, int32_t y, uint16_t* values, int32_t n) const
{
    const int64_t rx = nOriginX + y * nRowX, ry = nOriginY + y * nRowY;
    // Where the mask is smaller than the canvas, pixels beyond the mask's edge read as 0xFFFF too.
    const int64_t w = std::min<int64_t>(nCanvasWidth, mask.m_nWidth), h = std::min<int64_t>(nCanvasHeight, mask.m_nHeight);
    // The step is tested after rounding, so a half turn also takes this path.
    if (nColumnY == 0) {
        // An unturned view: the row reads one mask row, or none.
        const int64_t py = ry >> 16;
        const uint16_t* row = py >= 0 && py < h ? mask.Row(int32_t(py)) : nullptr;
        for (int32_t x = 0; x < n; ++x) {
            const int64_t px = (rx + x * nColumnX) >> 16;
            values[x] = row && px >= 0 && px < w ? row[px] : uint16_t(0xFFFF);
        }
        return;
    }
    for (int32_t x = 0; x < n; ++x) {
        const int64_t px = (rx + x * nColumnX) >> 16, py = (ry + x * nColumnY) >> 16;
        values[x] = px >= 0 && py >= 0 && px < w && py < h ? mask.Row(int32_t(py))[px] : uint16_t(0xFFFF);
    }
}
