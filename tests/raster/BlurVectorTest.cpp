/*
 * Checks the vector blur routines word for word against the plain CBlur routines, first down
 * columns and then along rows. Two tables pair each vector routine with its plain counterpart, and
 * both tests run the pairs with each filter, width and start offset inside ForEachVectorTarget. A
 * case fills one buffer with random words, copies it twice, runs one side on each copy and
 * compares the whole buffers, so a stray write outside the blurred words fails too. The generators
 * have fixed seeds, which keeps the data repeatable.
 */
#include "raster/CBlur.h"
#include "raster/CBlurVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TargetsKit.h"

namespace {

using Vector = int32_t (*)(uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, int32_t);
using Column = void (*)(unsigned int*, unsigned int, unsigned int, unsigned int, unsigned int);

// Both pointers must blur the same part of a word, because the column routine gives the expected
// result and also finishes the columns the vector routine leaves.
struct Layout {
    const char* m_pszName;
    Vector m_pVector;
    Column m_pColumn;
};

const Layout kLayouts[] = {
    {"low", BlurVector::Low16, CBlur::BlurV1},
    {"high", BlurVector::High16, CBlur::BlurHi16V1},
    {"both", BlurVector::Both16, CBlur::BlurV1_16x2},
};

// Steps and 16.16 fractions: none, a part, full weight, and steps longer
// than the columns.
struct Filter {
    // nFraction counts in 1/65536, so 38336 is a weight of about 0.585.
    uint32_t nStep, nFraction;
};
const Filter kFilters[] = {{1, 0}, {2, 38336}, {16, 0}, {64, 12345}, {1u << 31, 65536}};

// The vector routine and then the one-column routine for the columns it
// leaves, against the one-column routine on every column, at each column
// count and start, on every target; the words outside the columns untouched.
TEST(BlurVector, VectorColumnsEqualOneColumnRoutine)
{
    std::mt19937 rng(88);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const Layout& layout : kLayouts)
            for (const Filter& f : kFilters)
                for (const int nColumns : kRowWidths)
                    for (const int nOffset : kRowOffsets) {
                        const uint32_t nRows = 1 + rng() % 24;
                        // Each row has nOffset spare words before its columns and two after: 5
                        // columns at offset 1 give a stride of 8, with words 0, 6 and 7 outside.
                        const uint32_t nStride = uint32_t(nColumns + nOffset + 2);
                        std::vector<uint32_t> words(size_t(nStride) * nRows);
                        // About a quarter of the words have all bits set, so sums are also tried
                        // with channels at their maximum.
                        for (uint32_t& w : words)
                            w = rng() % 4 == 0 ? 0xFFFFFFFFu : rng();
                        std::vector<uint32_t> expected = words, actual = words;
                        for (int x = 0; x < nColumns; ++x)
                            layout.m_pColumn(expected.data() + nOffset + x, f.nStep, f.nFraction, nRows, nStride);
                        uint32_t* pTop = actual.data() + nOffset;
                        const int32_t nDone = layout.m_pVector(pTop, f.nStep, f.nFraction, nRows, nStride, nColumns);
                        // A count above nColumns would make the loop below run zero times, so the
                        // bound is checked by itself.
                        ASSERT_LE(nDone, nColumns);
                        for (int x = nDone; x < nColumns; ++x)
                            layout.m_pColumn(pTop + x, f.nStep, f.nFraction, nRows, nStride);
                        ASSERT_EQ(expected, actual) << pszTarget << " " << layout.m_pszName << " step " << f.nStep
                                                    << " columns " << nColumns << " offset " << nOffset;
                    }
    });
}

using VectorRow = void (*)(uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t*);
using WordRow = void (*)(unsigned int*, unsigned int, unsigned int, unsigned int);

// A row routine returns no count and must do the whole length itself, so the row test has no
// finishing loop.
struct RowLayout {
    const char* m_pszName;
    VectorRow m_pVector;
    WordRow m_pRow;
};

const RowLayout kRowLayouts[] = {
    {"low", BlurVector::Low16Row, CBlur::BlurH},
    {"high", BlurVector::High16Row, CBlur::BlurHi16H},
    {"both", BlurVector::Both16Row, CBlur::BlurH_16x2},
};

// The vector row routines against the sample-by-sample ones, at each length
// and start, on every target; the words around the row untouched.
TEST(BlurVector, VectorRowsEqualRowRoutine)
{
    std::mt19937 rng(89);
    ForEachVectorTarget([&](const char* pszTarget) {
        for (const RowLayout& layout : kRowLayouts)
            for (const Filter& f : kFilters)
                for (const int nLength : kRowWidths)
                    for (const int nOffset : kRowOffsets) {
                        std::vector<uint32_t> words(size_t(nLength + nOffset + 2));
                        for (uint32_t& w : words)
                            w = rng() % 4 == 0 ? 0xFFFFFFFFu : rng();
                        std::vector<uint32_t> expected = words, actual = words;
                        layout.m_pRow(expected.data() + nOffset, f.nStep, f.nFraction, uint32_t(nLength));
                        // The working space is sized per length by RowScratch, in 32-bit words,
                        // and is separate from the compared buffers.
                        std::vector<uint32_t> copy(BlurVector::RowScratch(uint32_t(nLength)));
                        layout.m_pVector(actual.data() + nOffset, f.nStep, f.nFraction, uint32_t(nLength), copy.data());
                        ASSERT_EQ(expected, actual) << pszTarget << " " << layout.m_pszName << " step " << f.nStep
                                                    << " length " << nLength << " offset " << nOffset;
                    }
    });
}

}  // namespace
