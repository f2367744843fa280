#include "raster/CGammaRow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

// Alphas where the blend changes course (0, 255, the translucent ones
// between), channels of both ends, the same colour now and then.
CPixel RandomPixel(std::mt19937& rng, const CPixel* pLike)
{
    static constexpr uint32_t kAlphas[] = {0, 1, 2, 127, 128, 253, 254, 255};
    static constexpr uint32_t kChannels[] = {0, 1, 128, 254, 255};
    const uint32_t r = rng();
    const uint32_t nAlpha = r % 3 == 0 ? uint32_t(rng() & 0xFF) : kAlphas[r % std::size(kAlphas)];
    uint32_t nColour = rng() & 0xFFFFFF;
    if (r % 5 == 0)
        nColour = kChannels[(r >> 4) % 5] * 0x010101u;
    if (pLike && r % 7 == 0)
        nColour = pLike->m_nValue & 0xFFFFFF;
    return CPixel(nAlpha << 24 | nColour);
}

const CPixel::CGammaTable& Table(double rGamma)
{
    static CPixel::CGammaTable tables[2];
    CPixel::CGammaTable& t = tables[rGamma > 1.5];
    t.SetGamma(rGamma);
    return t;
}

} // namespace

// Every vector target lays random rows over random rows as the pixel
// procedure does, at each width and start offset, under two gammas, and
// leaves the pixels around the row as they were.
TEST(GammaRow, SourceOverEqualsThePixelProcedure)
{
    constexpr int kGuard = 5;
    ForEachVectorTarget([&](const char* pTarget) {
        std::mt19937 rng(4711);
        for (const double rGamma : {1.0, 1.7}) {
            const CPixel::CGammaTable& gt = Table(rGamma);
            for (const int nWidth : kRowWidths) {
                for (const int nOffset : kRowOffsets) {
                    const size_t nAll = size_t(nWidth + nOffset + 2 * kGuard);
                    std::vector<CPixel> dest(nAll), source(nAll);
                    for (size_t i = 0; i < nAll; ++i) {
                        dest[i] = RandomPixel(rng, nullptr);
                        source[i] = RandomPixel(rng, &dest[i]);
                    }
                    std::vector<CPixel> expected = dest;
                    const size_t at = size_t(kGuard + nOffset);
                    GammaRow::SourceOverReference(expected.data() + at, source.data() + at, nWidth, gt);
                    GammaRow::SourceOver(dest.data() + at, source.data() + at, nWidth, gt);
                    ASSERT_EQ(dest, expected) << pTarget << " gamma " << rGamma << " width " << nWidth << " offset "
                                              << nOffset;
                }
            }
        }
    });
}
