/*
 * Checks arrays of small values packed into 32-bit or 64-bit words, and a two-dimensional flag map
 * built on words. Sizes and capacities count entries, while growth steps count whole words. Exact
 * tests look at the words themselves for bit order, carries and cleared leftovers; a random run
 * then compares contents with a plain vector for several widths. A failed resize leaves an array
 * as it was but leaves a map empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/CFlagArray.h"
#include "base/CSimpleFlagMap.h"
#include "base/ScopedMemoryFailure.h"

namespace {

template <class Word>
std::vector<uint32_t> Entries(const CPackedFlagArray<Word>& a)
{
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        v.push_back(a.GetAt(i));
    return v;
}

TEST(CFlagArrayTest, FirstSizeAllocatesExactlyTheWordsNeeded)
{
    CFlagArray a;
    ASSERT_EQ(a.SetSize(33), kErrNone);
    EXPECT_EQ(a.GetCapacity(), 64u);
    EXPECT_EQ(a.GetData()[0], 0u);
    EXPECT_EQ(a.GetData()[1], 0u);
}

TEST(CFlagArrayTest, GrowingAfterAShrinkClearsTheOldFlags)
{
    CFlagArray a;
    ASSERT_EQ(a.SetSize(33), kErrNone);
    for (uint32_t i = 0; i < 33; ++i)
        a.SetAt(i, 1);
    ASSERT_EQ(a.SetSize(10), kErrNone);
    ASSERT_EQ(a.SetSize(33), kErrNone);
    // Flags 0 to 9 survived the shrink, giving 0x3FF; flags 10 to 32 must come back as 0 even
    // though they were set before.
    EXPECT_EQ(a.GetData()[0], 0x3FFu);
    EXPECT_EQ(a.GetData()[1] & 1u, 0u);
}

TEST(CFlagArrayTest, GrowthFollowsTheStep)
{
    // nStep counts words and -1 asks for the automatic step. From 20 words, 5 more give 25 times
    // 32 = 800 flags and 10 more give 960. Where the step is too small, the need decides: 1000
    // flags take 32 words, or 1024 flags.
    struct Case {
        const char* name;
        uint32_t nFrom, nTo;
        int32_t nStep;
        uint32_t nCapacity;
    };
    // 640 one-bit flags in 32-bit words: 20 words, automatic step 10.
    const Case flags[] = {{"one word to 1000", 32, 1000, -1, 1024},
                          {"automatic", 640, 641, -1, 960},
                          {"fixed step", 640, 641, 5, 800},
                          {"step below need", 64, 1000, 1, 1024}};
    for (const Case& c : flags) {
        SCOPED_TRACE(c.name);
        CFlagArray a;
        ASSERT_EQ(a.SetSize(c.nFrom), kErrNone);
        a.SetAt(c.nFrom - 1, 1);
        ASSERT_EQ(a.SetSize(c.nTo, c.nStep), kErrNone);
        EXPECT_EQ(a.GetCapacity(), c.nCapacity);
        // nFrom is a multiple of 32, so this starts at the first added word and also covers the
        // spare ones past the new size.
        for (uint32_t w = c.nFrom / 32; w < c.nCapacity / 32; ++w)
            EXPECT_EQ(a.GetData()[w], 0u) << "word " << w;
        EXPECT_EQ(a.GetAt(c.nFrom - 1), 1u);
    }
    CFlagArray64 a64;  // 10 words in use: all of them are added
    ASSERT_EQ(a64.SetSize(640), kErrNone);
    ASSERT_EQ(a64.SetSize(641), kErrNone);
    EXPECT_EQ(a64.GetCapacity(), 1280u);
    // 640 entries of 2 bits fill 40 words; 20 more make 60 words, which hold 960 entries.
    CBitFlagArray b(2);  // 40 words in use: half of them are added
    ASSERT_EQ(b.SetSize(640), kErrNone);
    ASSERT_EQ(b.SetSize(641), kErrNone);
    EXPECT_EQ(b.GetCapacity(), 960u);
}

TEST(CFlagArrayTest, InsertAtZeroCarriesAcrossWordsAndRemoveAtUndoesIt)
{
    CFlagArray a;
    ASSERT_EQ(a.SetSize(40), kErrNone);
    a.GetData()[0] = 0x80000001u;  // flags 0 and 31
    a.GetData()[1] = 0x81u;        // flags 32 and 39
    const std::vector<uint32_t> before = Entries(a);

    // Each word shifts up by one and its top bit moves to the next: 0x81 becomes 0x102, and the
    // carried flag 31 makes it 0x103.
    ASSERT_EQ(a.InsertAt(0, 1), kErrNone);
    EXPECT_EQ(a.GetSize(), 41u);
    EXPECT_EQ(a.GetData()[0], 0x00000003u);  // the new flag 0 and the old flag 0 at 1
    EXPECT_EQ(a.GetData()[1], 0x103u);       // old flag 31 now bit 0 of the second word

    a.RemoveAt(0);
    EXPECT_EQ(Entries(a), before);
    EXPECT_EQ(a.GetData()[0], 0x80000001u);
    EXPECT_EQ(a.GetData()[1], 0x81u);
}

TEST(CFlagArrayTest, InsertPastTheEndGrowsWithZeros)
{
    CFlagArray a;
    ASSERT_EQ(a.InsertAt(100, 1), kErrNone);
    ASSERT_EQ(a.GetSize(), 101u);
    std::vector<uint32_t> expected(101, 0);
    expected[100] = 1;
    EXPECT_EQ(Entries(a), expected);
    a.RemoveAt(101);  // past the count: nothing
    EXPECT_EQ(a.GetSize(), 101u);
    // Index UINT32_MAX would need a count of 2^32, which 32 bits cannot hold.
    EXPECT_EQ(a.InsertAt(UINT32_MAX, 1), kErrOutOfMemory);
    EXPECT_EQ(a.GetSize(), 101u);
}

TEST(CFlagArrayTest, BitFieldsMaskTheirValuesAndRefuseOddWidths)
{
    CBitFlagArray b(4);
    ASSERT_EQ(b.InsertAt(0, 0x1F), kErrNone);
    EXPECT_EQ(b.GetAt(0), 0xFu);
    CFlagArray f;
    // A one-bit flag stores whether the value is nonzero; masking 2 to one bit would give 0.
    ASSERT_EQ(f.InsertAt(0, 2), kErrNone);
    EXPECT_EQ(f.GetAt(0), 1u);

    for (int32_t nWidth : {0, 1, 3, 16}) {
        SCOPED_TRACE(nWidth);
        CBitFlagArray64 odd(nWidth);
        EXPECT_EQ(odd.SetSize(8), kErrBadParam);
        EXPECT_EQ(odd.InsertAt(0, 1), kErrBadParam);
        odd.RemoveAt(0);
        odd.FreeExtra();
        EXPECT_EQ(odd.GetSize(), 0u);
    }
}

TEST(CFlagArrayTest, OutOfMemoryLeavesTheArrayAsItWas)
{
    CFlagArray a;
    // 32 flags fill one word exactly, so one more flag needs new memory and the failure is
    // reached.
    ASSERT_EQ(a.SetSize(32), kErrNone);
    a.SetAt(5, 1);
    {
        ScopedMemoryFailure failure;
        EXPECT_EQ(a.SetSize(33), kErrOutOfMemory);
        EXPECT_EQ(a.InsertAt(0, 1), kErrOutOfMemory);
    }
    EXPECT_EQ(a.GetSize(), 32u);
    EXPECT_EQ(a.GetCapacity(), 32u);
    EXPECT_EQ(a.GetAt(5), 1u);
}

TEST(CFlagArrayTest, FreeExtraAndRemoveAll)
{
    CFlagArray64 a;
    ASSERT_EQ(a.SetSize(640), kErrNone);
    ASSERT_EQ(a.SetSize(641), kErrNone);
    a.SetAt(640, 1);
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 704u);  // 11 words of 64
    EXPECT_EQ(a.GetAt(640), 1u);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetData(), nullptr);
}

// Random inserts, removals and resizes against a plain vector, for every
// member of the family and every width.
template <class Word>
void CheckAgainstModel(CPackedFlagArray<Word>& a)
{
    // Widths here are at most 8, so the shift stays well inside 32 bits.
    const uint32_t mask = (1u << a.GetWidth()) - 1;
    std::vector<uint32_t> model;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The seed is fixed, so a failing step number can be reproduced. The low 8 bits are
        // dropped since in a generator of this kind they repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        const uint32_t nSize = uint32_t(model.size());
        const uint32_t op = next(10);
        // Of ten draws five insert, four remove and one resizes. Indexes run a little past the end
        // and values go up to 511, to reach gaps and masking.
        if (op < 5) {
            const uint32_t i = next(nSize + 4);
            const uint32_t v = next(512);
            ASSERT_EQ(a.InsertAt(i, v), kErrNone);
            if (i >= nSize)
                model.resize(i + 1, 0);
            else
                model.insert(model.begin() + i, 0);
            model[i] = a.GetWidth() == 1 ? v != 0 : v & mask;
        } else if (op < 9) {
            const uint32_t i = next(nSize + 2);
            a.RemoveAt(i);
            if (i < nSize)
                model.erase(model.begin() + i);
        } else {
            const uint32_t n = next(nSize + 40);
            ASSERT_EQ(a.SetSize(n), kErrNone);
            model.resize(n, 0);
        }
        ASSERT_EQ(Entries(a), model) << "step " << step;
    }
}

TEST(CFlagArrayTest, EveryMemberAgreesWithAPlainVector)
{
    {
        CFlagArray a;
        CheckAgainstModel(a);
    }
    {
        CFlagArray64 a;
        CheckAgainstModel(a);
    }
    for (int32_t nWidth : {2, 4, 8}) {
        SCOPED_TRACE(nWidth);
        CBitFlagArray b(nWidth);
        CheckAgainstModel(b);
        CBitFlagArray64 b64(nWidth);
        CheckAgainstModel(b64);
    }
}

TEST(CSimpleFlagMapTest, RowsOfWords)
{
    CSimpleFlagMap map;
    ASSERT_EQ(map.SetSize(33, 3), kErrNone);
    EXPECT_EQ(map.GetWordsPerRow(), 2u);
    map.SetFlag(32, 1, 1);
    map.SetFlag(1, 2, 1);
    // Each row starts on a new word. Flag 32 of row 1 is bit 0 of word 3, and flag 1 of row 2 is
    // bit 1 of word 4, which has the value 2.
    EXPECT_EQ(map.GetData()[1 * 2 + 1], 1u);
    EXPECT_EQ(map.GetData()[2 * 2 + 0], 2u);
    EXPECT_EQ(map.GetFlag(32, 1), 1);
    map.SetFlag(33, 0, 1);  // outside: nothing
    EXPECT_EQ(map.GetFlag(33, 0), 0);
    map.SetFlag(32, 1, 0);
    EXPECT_EQ(map.GetFlag(32, 1), 0);
}

TEST(CSimpleFlagMapTest, SameSizeClearsInPlace)
{
    CSimpleFlagMap map;
    ASSERT_EQ(map.SetSize(40, 2), kErrNone);
    uint32_t* pWords = map.GetData();
    map.SetFlag(39, 1, 1);
    ASSERT_EQ(map.SetSize(40, 2), kErrNone);
    EXPECT_EQ(map.GetData(), pWords);
    EXPECT_EQ(map.GetFlag(39, 1), 0);
    ASSERT_EQ(map.SetSize(64, 1), kErrNone);
    EXPECT_EQ(map.GetWordsPerRow(), 2u);
    map.DestroySurface();
    EXPECT_EQ(map.GetData(), nullptr);
    EXPECT_EQ(map.GetWidth(), 0u);
    map.Zero();  // without words: nothing
}

// Sizes partly come from peers: the word count must not wrap.
TEST(CSimpleFlagMapTest, OversizedMapIsRefusedAndLeftEmpty)
{
    CSimpleFlagMap map;
    ASSERT_EQ(map.SetSize(8, 8), kErrNone);
    // Rounding this width up to whole words by adding 31 in 32 bits would already wrap to 30 and
    // give 0 words per row.
    EXPECT_EQ(map.SetSize(UINT32_MAX, UINT32_MAX), kErrOutOfMemory);
    EXPECT_EQ(map.GetData(), nullptr);
    EXPECT_EQ(map.GetWidth(), 0u);
    EXPECT_EQ(map.GetHeight(), 0u);
    EXPECT_EQ(map.GetWordsPerRow(), 0u);
}

} // namespace
