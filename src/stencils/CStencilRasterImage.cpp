// An image stencil's coverage: each pixel mapped back into the pyramid
// level that keeps fewer than two source pixels per pixel on the less
// squeezed axis, stepping in 16.16, averaged along the squeezed axis.
#include "stencils/CStencilRaster.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav8.h"
#include "raster/CImNav8Row.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

int32_t Fixed(double v)
{
    // 16.16 fixed point: 1.5 becomes 98304.
    return RoundHalfAway(v * 65536.0);
}

// f runs from 0 to 255, so q is approached but not always reached: from 0 to 255 at f = 255 the
// result is 254. The two branches keep the shifted product non-negative, so rising and falling
// values round alike.
uint8_t Lerp(int32_t p, int32_t q, int32_t f)
{
    return uint8_t(q >= p ? p + (((q - p) * f + 127) >> 8) : p - (((p - q) * f + 127) >> 8));
}

// How one pixel samples the level: a step between samples and their count.
struct SSampling {
    int32_t n = 1;
    int32_t stepX = 0;
    int32_t stepY = 0;
};

// Extra samples are taken only when an axis is at half size or less and still skips two or more
// source pixels. Scales 0.25 by 1 use level 0 with fx = 4 and fy = 1, which gives four samples a
// pixel, one source pixel apart in x.
SSampling SamplingFor(float sx, float sy, float fx, float fy)
{
    SSampling s;
    const int32_t ix = TruncToInt(fx), iy = TruncToInt(fy);
    if (std::min(sx, sy) > 0.5f || (ix < 2 && iy < 2))
        return s;
    if (iy < 2)
        s.n = ix, s.stepX = 65536;
    else
        s.n = iy, s.stepY = 65536;
    return s;
}

// The row's coverage from pixel points (px, py) on, a step (colX, colY)
// apart: one sample a pixel, or the average of the sampling's samples, each
// of them a row of samples a sampling step further.
void SampleRow(const CImNav8& nav, const SSampling& s, int32_t px, int32_t py, int32_t colX, int32_t colY,
               std::vector<uint8_t>& row, std::vector<int32_t>& sums)
{
    const int32_t width = int32_t(row.size());
    if (s.n == 1) {
        ImNav8Row::SubSample(nav, px, py, colX, colY, row.data(), width);
        return;
    }
    // The row doubles as scratch for each pass, so the totals need their own wider buffer: two
    // samples of 255 already overflow a byte.
    sums.assign(row.size(), 0);
    for (int32_t k = 0; k < s.n; ++k) {
        ImNav8Row::SubSample(nav, px + k * s.stepX, py + k * s.stepY, colX, colY, row.data(), width);
        for (size_t i = 0; i < row.size(); ++i)
            sums[i] += row[i];
    }
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t(sums[i] / s.n);
}

} // namespace

int32_t CStencilRaster::LevelFor(float sx, float sy, int32_t levelCount)
{
    if (std::min(sx, sy) > 0.5f)
        return 0;
    // The logarithm to base 2 of the shrink, cut down to a whole level. Scales 0.2 and 0.3 go by
    // 0.3: log2(3.33) is 1.74, so level 1. A very small scale ends at the last level.
    const int32_t level = TruncToInt(std::log(1.0f / std::max(sx, sy)) / 0.6931472f);
    return std::clamp(level, 0, std::max(0, levelCount - 1));
}

uint8_t CStencilRaster::InverseSubSample(const CImNav8& nav, int32_t x, int32_t y)
{
    const int32_t x0 = x >> 16, y0 = y >> 16;
    // The last column and row are refused as a start because the blend also reads x0 + 1 and y0 +
    // 1.
    if (x < 0 || y < 0 || x0 >= nav.m_nWidth - 1 || y0 >= nav.m_nHeight - 1)
        return 0;
    auto inv = [&nav](int32_t px, int32_t py) {
        // A border of 0 makes the inverted mask fade out over one source pixel: halfway between a
        // border pixel and an inner 255 the sample is 127.
        if (px == 0 || py == 0 || px == nav.m_nWidth - 1 || py == nav.m_nHeight - 1)
            return 0;
        return 255 - int32_t(nav.Row(py)[px]);
    };
    const int32_t fx = (x >> 8) & 255, fy = (y >> 8) & 255;
    const uint8_t top = Lerp(inv(x0, y0), inv(x0 + 1, y0), fx);
    const uint8_t bottom = Lerp(inv(x0, y0 + 1), inv(x0 + 1, y0 + 1), fx);
    return Lerp(top, bottom, fy);
}

gCRect CStencilRaster::ImageBounds(const SImage& image)
{
    if (!image.levels || image.levels->empty())
        return {};
    const CImage8& base = *image.levels->front();
    const float a = -kTwoPi * image.turns;
    const float hw = image.sx * float(base.Width()) / 2, hh = image.sy * float(base.Height()) / 2;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // Half extents of the turned rectangle. A 100 by 40 mask at scale 1 and a quarter turn has ex
    // = 20 and ey = 50.
    const float ex = c * hw + s * hh, ey = s * hw + c * hh;
    const gCRPoint m = image.centre;
    return {RoundToInt(m.x - ex - 2), RoundToInt(m.y - ey - 2), RoundToInt(m.x + ex + 2), RoundToInt(m.y + ey + 2)};
}

int CStencilRaster::Image(const SImage& image, const gCRect& rect, const RowSink& sink)
{
    const int32_t width = rect.right - rect.left;
    // With fewer than two levels this succeeds without calling the sink, so the caller's buffer
    // must already hold what it wants to show.
    if (!image.levels || image.levels->size() < 2 || width <= 0 || rect.bottom <= rect.top)
        return kErrNone;
    const int32_t level = LevelFor(image.sx, image.sy, int32_t(image.levels->size()));
    CImage8* source = (*image.levels)[size_t(level)].get();
    const CImage8& base = *image.levels->front();
    CImNav8 nav(source);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    // Source pixels of the chosen level per grid pixel: scale 0.2 on a quarter-size level gives 5
    // * 0.25 = 1.25. The scales are divided by, so they must not be 0.
    float fx = (1.0f / image.sx) * (float(source->Width()) / float(base.Width()));
    float fy = (1.0f / image.sy) * (float(source->Height()) / float(base.Height()));
    fx = image.flipX ? -fx : fx;
    fy = image.flipY ? -fy : fy;
    const SSampling sampling = SamplingFor(image.sx, image.sy, fx, fy);
    const double a = -double(kTwoPi) * image.turns, c = std::cos(a), s = std::sin(a);
    // Pixel centres lie on whole numbers here, so the middle of a level 8 pixels wide is 3.5.
    const double ox = source->Width() / 2.0 - 0.5, oy = source->Height() / 2.0 - 0.5;
    const int32_t colX = Fixed(fx * c), colY = Fixed(fy * s);
    // Half the spread of the samples, to centre them on the point: four samples start 98304, or
    // 1.5 pixels, earlier.
    const int32_t back = (sampling.n - 1) * 32768;
    std::vector<uint8_t> row(static_cast<size_t>(width));
    std::vector<int32_t> sums;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // Each row's start is worked out afresh from the centre, so the rounding of the
        // fixed-point steps adds up along a row but not from row to row.
        const double dx = rect.left - image.centre.x, dy = y - image.centre.y;
        int32_t px = Fixed(ox + fx * (dx * c - dy * s)) - (sampling.stepX ? back : 0);
        int32_t py = Fixed(oy + fy * (dx * s + dy * c)) - (sampling.stepY ? back : 0);
        if (!image.invert) {
            SampleRow(nav, sampling, px, py, colX, colY, row, sums);
            sink(y, row.data());
            continue;
        }
        for (int32_t i = 0; i < width; ++i, px += colX, py += colY) {
            int32_t sum = 0;
            for (int32_t k = 0; k < sampling.n; ++k)
                sum += InverseSubSample(nav, px + k * sampling.stepX, py + k * sampling.stepY);
            row[size_t(i)] = uint8_t(sum / sampling.n);
        }
        sink(y, row.data());
    }
    return kErrNone;
}
