// A ruler's bar: rows between its top and bottom corners run from the
// left boundary to the right one as a ramp, a solid run and a ramp, the
// ramps as wide as the slanted edge travels in a row; the rows at the
// bar's ends also fade across the row.
#include "stencils/CStencilRaster.h"
#include "base/CLine.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

struct SCorners {
    gCRPoint tl, tr, bl, br;
    float minX, minY, maxX, maxY;
};

gCRPoint Turned(float x, float y, float c, float s, gCRPoint centre)
{
    return {centre.x + x * c - y * s, centre.y + x * s + y * c};
}

SCorners CornersOf(const CStencilRaster::SBar& bar, float r)
{
    const float c = std::cos(kTwoPi * r), s = std::sin(kTwoPi * r);
    const float w = bar.width / 2, h = bar.height / 2;
    SCorners k{Turned(-w, -h, c, s, bar.centre), Turned(w, -h, c, s, bar.centre), Turned(-w, h, c, s, bar.centre),
               Turned(w, h, c, s, bar.centre), 0, 0, 0, 0};
    k.minX = std::min({k.tl.x, k.tr.x, k.bl.x, k.br.x});
    k.maxX = std::max({k.tl.x, k.tr.x, k.bl.x, k.br.x});
    k.minY = std::min({k.tl.y, k.tr.y, k.bl.y, k.br.y});
    k.maxY = std::max({k.tl.y, k.tr.y, k.bl.y, k.br.y});
    return k;
}

// Horizontal travel per row along the edge from a to b; 0 when it is level.
float Run(gCRPoint a, gCRPoint b)
{
    return a.y == b.y ? 0.0f : std::fabs((a.x - b.x) / (a.y - b.y));
}

uint8_t Clamp255(int32_t v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

struct SBounds {
    float left, right, runLeft, runRight;
};

// The row's left and right boundaries with their runs; false when the row
// misses the bar.
bool RowBounds(const SCorners& k, float r, float y, SBounds& b)
{
    if (r == 0.0f || r == 0.25f) {
        b = {k.minX, k.maxX, 0, 0};
        return true;
    }
    const float sTop = Run(k.tl, k.tr), sLeft = Run(k.bl, k.tl);
    const float xt = CLine::YIntersection(k.tl, k.tr, y), xr = CLine::YIntersection(k.tr, k.br, y);
    const float xl = CLine::YIntersection(k.tl, k.bl, y), xb = CLine::YIntersection(k.bl, k.br, y);
    constexpr float kMiss = CLine::kNoAnswer;
    if (r < 0.25f) {
        b.left = xl != kMiss ? xl : xb, b.runLeft = xl != kMiss ? sLeft : sTop;
        b.right = xt != kMiss ? xt : xr, b.runRight = xt != kMiss ? sTop : sLeft;
    } else {
        b.left = xr != kMiss ? xr : xb, b.runLeft = xr != kMiss ? sLeft : sTop;
        b.right = xt != kMiss ? xt : xl, b.runRight = xt != kMiss ? sTop : sLeft;
    }
    return b.left != kMiss && b.right != kMiss;
}

// A row within two pixels of the bar's top or bottom: three factors per pixel.
void EndRow(const SCorners& k, const SBounds& b, int32_t y, int32_t left, int32_t from, int32_t to, uint8_t* out)
{
    int32_t e = 255;
    if (y == TruncToInt(k.minY))
        e = 255 - RoundToInt((k.minY - float(y)) * 255.0f);
    else if (y == TruncToInt(k.maxY))
        e = RoundToInt((k.maxY - float(y)) * 255.0f);
    e = Clamp255(e);
    for (int32_t i = from; i < to; ++i) {
        const float x = float(left + i);
        const int32_t a = Clamp255(RoundToInt((b.right - x) * 256.0f / (b.runRight + 1)));
        const int32_t c = Clamp255(RoundToInt((x - b.left) * 256.0f / (b.runLeft + 1)));
        out[i] = uint8_t((a * e * c) >> 16);
    }
}

void MiddleRow(const SBounds& b, int32_t left, int32_t width, int32_t from, int32_t to, uint8_t* out)
{
    const int32_t solidEnd = std::clamp(TruncToInt(b.right - b.runRight) - 2 - left, 0, width);
    const int32_t rampEnd = std::min(TruncToInt(b.left + b.runLeft) + 2 - left, solidEnd);
    for (int32_t i = from; i < to; ++i) {
        const float x = float(left + i);
        if (i < rampEnd)
            out[i] = Clamp255(RoundToInt((x - b.left) * 255.0f / (b.runLeft + 1)));
        else if (i < solidEnd)
            out[i] = 255;
        else
            out[i] = Clamp255(RoundToInt((b.right - x) * 255.0f / (b.runRight + 1)));
    }
}

} // namespace

float CStencilRaster::HalfTurn(float turns)
{
    float r = std::fmod(turns, 0.5f);
    if (r < 0)
        r += 0.5f;
    return r < 1e-5f || r >= 0.49999f ? 0.0f : r;
}

gCRect CStencilRaster::BarBounds(const SBar& bar)
{
    const SCorners k = CornersOf(bar, HalfTurn(bar.turns));
    return {RoundToInt(k.minX - 2), RoundToInt(k.minY - 2), RoundToInt(k.maxX + 2), RoundToInt(k.maxY + 2)};
}

int CStencilRaster::Bar(const SBar& bar, const gCRect& rect, const RowSink& sink)
{
    const float r = HalfTurn(bar.turns);
    const SCorners k = CornersOf(bar, r);
    const int32_t width = rect.right - rect.left;
    if (width <= 0 || rect.bottom <= rect.top)
        return kErrNone;
    std::vector<uint8_t> row(size_t(width), 0);
    const int32_t firstRow = TruncToInt(k.minY), lastRow = TruncToInt(k.maxY);
    for (int32_t y = std::max(rect.top, firstRow); y < rect.bottom && y <= lastRow; ++y) {
        SBounds b{};
        if (!RowBounds(k, r, float(y), b))
            continue;
        std::fill(row.begin(), row.end(), uint8_t(0));
        const int32_t from = std::max(0, TruncToInt(b.left) - rect.left);
        const int32_t to = std::min(width, TruncToInt(b.right) - rect.left + 1);
        if (float(y) < k.minY + 2 || float(y) > k.maxY - 2)
            EndRow(k, b, y, rect.left, from, to, row.data());
        else
            MiddleRow(b, rect.left, width, from, to, row.data());
        sink(y, row.data());
    }
    return kErrNone;
}
