// The row form of a gradient's evaluation against PointAt, bit for bit, on
// random gradients and random rows of odd widths, on every instruction set.
#include "GradientTestSupport.h"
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

// The row against PointAt on every instruction set the build has.
void ExpectSameBits(const CPVGradient& g, const std::vector<float>& row, int reverse)
{
    std::vector<CGradientManager::SColour> out(row.size());
    ForEachVectorTarget([&](const char* pTarget) {
        g.PointsAt(row.data(), int32_t(row.size()), reverse, out.data());
        for (size_t i = 0; i < row.size(); ++i) {
            const CGradientManager::SColour want = g.PointAt(row[i], reverse);
            ASSERT_EQ(std::memcmp(&want, &out[i], sizeof want), 0)
                << pTarget << " at " << row[i] << " (pixel " << i << " of " << row.size() << "): " << out[i].m_rRed
                << ',' << out[i].m_rGreen << ',' << out[i].m_rBlue << ',' << out[i].m_rAlpha << " for "
                << want.m_rRed << ',' << want.m_rGreen << ',' << want.m_rBlue << ',' << want.m_rAlpha;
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
                ExpectSameBits(g, RandomRow(rng, width), int(trial % 2));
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
