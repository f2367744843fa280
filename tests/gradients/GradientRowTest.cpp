// The row forms of a gradient's evaluation (colours, and the fill's pixels)
// against PointAt, bit for bit, on random gradients and random rows of odd
// widths, on every instruction set.
#include "GradientTestSupport.h"
#include "gradients/CGradientLanes.h"
#include "raster/TargetsKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace gradient_test;

namespace {

// nColour colour points and nAlpha alpha points at random positions (some
// shared, some at the ends), random midpoints including 0 and 1, and colour
// points that read the colour state.
CPVGradient RandomGradient(std::mt19937& rng, int nColour, int nAlpha, float smooth)
{
    std::uniform_real_distribution<float> unit(0, 1);
    const auto position = [&](int i) {
        const int kind = int(rng() % 8);
        return kind == 0 ? 0.0f : kind == 1 ? 1.0f : kind == 2 && i > 0 ? 0.5f : unit(rng);
    };
    const auto midpoint = [&] {
        const int kind = int(rng() % 6);
        return kind == 0 ? 0.0f : kind == 1 ? 1.0f : unit(rng);
    };
    CPVGradient g;
    g.m_rSmooth = smooth;
    uint32_t id = 1;
    for (int i = 0; i < nColour; ++i)
        AddColour(g, position(i), unit(rng) * 1.2f - 0.1f, unit(rng), unit(rng), midpoint(), int(rng() % 3), id++);
    for (int i = 0; i < nAlpha; ++i)
        AddAlpha(g, position(i), rng() % 5 == 0 ? 0.0f : unit(rng), midpoint(), id++);
    return g;
}

// Positions mostly rising along the row as a fill's are, with jumps, ends,
// values outside 0..1 and not-a-number.
std::vector<float> RandomRow(std::mt19937& rng, int32_t n)
{
    std::uniform_real_distribution<float> wide(-0.25f, 1.25f);
    std::vector<float> row(static_cast<size_t>(n));
    const float step = 1.0f / float(n);
    float at = wide(rng);
    for (float& x : row) {
        const int kind = int(rng() % 16);
        at = kind == 0 ? wide(rng) : at + step;
        x = kind == 1 ? std::numeric_limits<float>::quiet_NaN() : kind == 2 ? 0.0f : kind == 3 ? 1.0f : at;
    }
    return row;
}

// The row against PointAt on every instruction set the build has: the
// colours, and the fill's pixels at the opacity.
void ExpectSameBits(const CPVGradient& g, const std::vector<float>& row, int reverse, float opacity = 1.0f)
{
    std::vector<CGradientManager::SColour> out(row.size());
    std::vector<CPixel> pixels(row.size());
    SGradientLanes lanes;
    g.LayOutLanes(lanes);
    ForEachVectorTarget([&](const char* pTarget) {
        g.PointsAt(row.data(), int32_t(row.size()), reverse, out.data());
        GradientLanes::PixelRow(lanes, row.data(), int32_t(row.size()), reverse, opacity, pixels.data());
        for (size_t i = 0; i < row.size(); ++i) {
            const CGradientManager::SColour want = g.PointAt(row[i], reverse);
            ASSERT_EQ(std::memcmp(&want, &out[i], sizeof want), 0)
                << pTarget << " at " << row[i] << " (pixel " << i << " of " << row.size() << "): " << out[i].m_rRed
                << ',' << out[i].m_rGreen << ',' << out[i].m_rBlue << ',' << out[i].m_rAlpha << " for "
                << want.m_rRed << ',' << want.m_rGreen << ',' << want.m_rBlue << ',' << want.m_rAlpha;
            ASSERT_EQ(pixels[i].m_nValue, FillPixel(want, opacity).m_nValue)
                << pTarget << " at " << row[i] << " (pixel " << i << " of " << row.size() << "), opacity " << opacity;
        }
    });
}

} // namespace

TEST(GradientRow, MatchesPointAtBitForBitOnRandomRows)
{
    ScopedColours colours(0.2f, 0.9f, 0.4f, 1.0f, 0.1f, 0.7f);
    std::mt19937 rng(90);
    // Point counts of the gradients a fill meets, and the degenerate lists:
    // none (the colour state; fully opaque), one.
    const int aCounts[][2] = {{2, 2}, {16, 16}, {118, 118}, {0, 0}, {1, 1}, {0, 3}, {5, 0}, {2, 118}};
    for (const auto& counts : aCounts)
        for (float smooth : {0.0f, 0.5f, 1.0f})
            for (int trial = 0; trial < 6; ++trial) {
                const CPVGradient g = RandomGradient(rng, counts[0], counts[1], smooth);
                const int32_t width = 1 + int32_t(rng() % 257);
                SCOPED_TRACE(testing::Message() << counts[0] << " colour, " << counts[1] << " alpha points, smooth "
                                                << smooth << ", width " << width);
                ExpectSameBits(g, RandomRow(rng, width), int(trial % 2), trial < 3 ? 1.0f : 0.37f);
            }
}

TEST(GradientRow, EvenRowsOfEveryWidthToTheLastPixel)
{
    std::mt19937 rng(7);
    const CPVGradient g = RandomGradient(rng, 16, 16, 0.5f);
    for (int32_t width = 1; width <= 257; ++width) {
        std::vector<float> row(static_cast<size_t>(width));
        for (int32_t x = 0; x < width; ++x)
            row[size_t(x)] = width > 1 ? float(x) / float(width - 1) : 0.0f;
        SCOPED_TRACE(width);
        ExpectSameBits(g, row, 0);
    }
}

// Rows as long as a large fill's, rising, falling (reversed) and turning
// back at the middle as a reflected fill's do, and rows of positions in no
// order, so that most vectors span several regions of each list.
TEST(GradientRow, LongRowsAcrossManyRegionsInEveryOrder)
{
    std::mt19937 rng(118);
    std::uniform_real_distribution<float> wide(-0.25f, 1.25f);
    const int32_t width = 4099;
    std::vector<float> rising(width), turning(width), scattered(width);
    for (int32_t x = 0; x < width; ++x) {
        rising[size_t(x)] = float(x) / float(width - 1);
        turning[size_t(x)] = std::fabs(2 * rising[size_t(x)] - 1);
        scattered[size_t(x)] = wide(rng);
    }
    for (int points : {16, 118})
        for (float smooth : {0.0f, 0.5f}) {
            const CPVGradient g = RandomGradient(rng, points, points, smooth);
            SCOPED_TRACE(testing::Message() << points << " points, smooth " << smooth);
            for (int reverse : {0, 1}) {
                ExpectSameBits(g, rising, reverse);
                ExpectSameBits(g, turning, reverse, 0.5f);
            }
            ExpectSameBits(g, scattered, 0);
        }
}

// Values no reader or editor gives but a gradient can still hold: points out
// of order or at not-a-number, midpoints and opacities outside 0..1 or not
// numbers; and the pixels' rounding at half steps and beyond the ends.
TEST(GradientRow, OddPointsAndRoundingAtTheEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(20);
    std::vector<float> row = RandomRow(rng, 301);
    for (int32_t x = 0; x < 301; ++x)
        row.push_back(float(x) / 300);

    CPVGradient unordered = RandomGradient(rng, 9, 9, 0.5f);
    unordered.m_aColourPoints[2].m_rPosition = 0.9f;
    unordered.m_aAlphaPoints[6].m_rPosition = nan;
    CPVGradient odd;
    odd.m_rSmooth = 0.7f;
    AddColour(odd, 0.1f, 1, 0, 0.5f, nan);
    AddColour(odd, 0.4f, 0, 1, 0.5f, -0.5f);
    AddColour(odd, 0.6f, 0, 0, 1, 1.5f);
    AddColour(odd, inf, 1, 1, 1);
    AddAlpha(odd, -inf, 0.5f);
    AddAlpha(odd, 0.3f, 2.0f, 0.2f);
    AddAlpha(odd, 0.5f, nan);
    AddAlpha(odd, 0.7f, -1.0f);
    AddAlpha(odd, 0.8f, inf, nan);
    for (const CPVGradient* g : {&unordered, &odd})
        for (float opacity : {1.0f, 0.37f, 3.0f, -1.0f, nan})
            ExpectSameBits(*g, row, 0, opacity);

    // One alpha point gives its opacity everywhere: values whose 255-fold
    // lies at, just below and just above half steps, and past the ends.
    const float aOpacity[] = {0.5f / 255,  std::nextafter(0.5f / 255, 0.0f), 254.5f / 255,
                              std::nextafter(254.5f / 255, 1.0f), 1e-8f, -0.3f / 255, 1.0f, 1.003f, 7.0f, 1e30f, inf, -inf};
    for (float opacity : aOpacity) {
        CPVGradient flat;
        AddColour(flat, 0.5f, opacity, opacity, opacity);
        AddAlpha(flat, 0.5f, opacity);
        SCOPED_TRACE(opacity);
        ExpectSameBits(flat, row, 0);
    }
}
