#include "base/CPixel.h"
#include "raster/CPixelRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kGuard = 0xDEADBEEF;

// Source words with every alpha in turn, random colours, and every few pixels
// a colour equal to the destination's or a single equal channel, so that each
// early exit of BlendProc and both step directions are taken.
void MakeRows(std::mt19937& rng, size_t n, std::vector<CPixel>& dest, std::vector<CPixel>& source)
{
    dest.resize(n);
    source.resize(n);
    for (size_t i = 0; i < n; ++i) {
        dest[i] = CPixel(rng());
        uint32_t nColour = rng() & 0xFFFFFF;
        if (i % 5 == 1)
            nColour = dest[i].m_nValue & 0xFFFFFF;
        else if (i % 5 == 2)
            nColour = (nColour & 0xFFFF00) | (dest[i].m_nValue & 0xFF);
        source[i] = CPixel((uint32_t(i % 256) << 24) | nColour);
    }
}

using RowBlend = void (*)(CPixel* pDest, const CPixel* pSource, int32_t n);

// A vector body with BlendProc for the pixels it leaves.
template <int32_t (*Vectors)(CPixel*, const CPixel*, int32_t)>
void WithTail(CPixel* pDest, const CPixel* pSource, int32_t n)
{
    for (int32_t i = Vectors(pDest, pSource, n); i < n; ++i)
        CPixel::BlendProc(pDest + i, pSource[i]);
}

struct RowPath {
    const char* m_pszName;
    RowBlend m_pBlend;
};

// BlendRow and each vector body this processor can run.
std::vector<RowPath> RowPaths()
{
    std::vector<RowPath> paths{{"BlendRow", &CPixel::BlendRow}, {"SSE2", &WithTail<PixelRow::BlendVectorsSse2>}};
    if (PixelRow::HasAvx2())
        paths.push_back({"AVX2", &WithTail<PixelRow::BlendVectorsAvx2>});
    return paths;
}

// Each path against BlendProc pixel by pixel, the pixels outside
// [nOffset, nOffset + n) included.
void ExpectRowMatches(const std::vector<CPixel>& dest, const std::vector<CPixel>& source, size_t nOffset, size_t n)
{
    std::vector<CPixel> expected(dest);
    for (size_t i = nOffset; i < nOffset + n; ++i)
        CPixel::BlendProc(&expected[i], source[i]);
    for (const RowPath& path : RowPaths()) {
        std::vector<CPixel> actual(dest);
        path.m_pBlend(actual.data() + nOffset, source.data() + nOffset, int32_t(n));
        for (size_t i = 0; i < dest.size(); ++i)
            ASSERT_EQ(expected[i].m_nValue, actual[i].m_nValue)
                << path.m_pszName << ": pixel " << i << " of row length " << n << " at offset " << nOffset
                << ", source " << std::hex << source[i].m_nValue << " onto " << dest[i].m_nValue;
    }
}

}  // namespace

TEST(PixelRow, BlendRowEqualsBlendProcForEveryAlpha)
{
    std::mt19937 rng(20240611);
    std::vector<CPixel> dest, source;
    for (int nPass = 0; nPass < 64; ++nPass) {
        MakeRows(rng, 256 * 64, dest, source);
        ExpectRowMatches(dest, source, 0, dest.size());
    }
}

TEST(PixelRow, BlendRowTailsAndOffsetsStayInRow)
{
    std::mt19937 rng(7);
    std::vector<CPixel> dest, source;
    for (size_t n = 0; n <= 67; ++n)
        for (size_t nOffset = 0; nOffset < 4; ++nOffset) {
            // alphas start at n so that short rows see more than the low ones
            MakeRows(rng, nOffset + n + 5, dest, source);
            for (size_t i = 0; i < source.size(); ++i)
                source[i].m_nValue = (source[i].m_nValue & 0xFFFFFF) | uint32_t((i + n * 4) % 256) << 24;
            for (size_t i = nOffset + n; i < dest.size(); ++i)
                dest[i] = CPixel(kGuard);
            ExpectRowMatches(dest, source, nOffset, n);
        }
    const CPixel source1(0xFF010203);
    CPixel one(1);
    CPixel::BlendRow(&one, &source1, -3);  // negative length: nothing
    EXPECT_EQ(1u, one.m_nValue);
}

TEST(PixelRow, BlendRowOntoItselfChangesNothing)
{
    std::mt19937 rng(3);
    std::vector<CPixel> dest, source;
    MakeRows(rng, 300, dest, source);
    const std::vector<CPixel> before = source;
    CPixel::BlendRow(source.data(), source.data(), int32_t(source.size()));
    EXPECT_EQ(before, source);
}
