/*
 * Checks the blur from single lines up to whole images. A radius becomes a step and a fraction; a
 * line routine runs one pass at the gap of the step, weighted by the fraction, then [1, 2, 1]/4
 * passes at half the gap each time, down to 1. AllLines wraps the 16-bit layouts as functions of
 * plain values, so one expectation serves them all. The image tests compare whole blurs with
 * separate passes, and banded runs with single-threaded ones. They change global threading
 * switches, which the BlurOps fixture puts back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"

namespace {

using Words = std::vector<uint32_t>;
using Values = std::vector<uint32_t>;

// One 16-bit layout seen through values: build words from values, run a
// routine, read the values back. Other bits of the words are filled with a
// pattern and must survive.
struct SLayout {
    const char* m_pName;
    uint32_t (*m_pPut)(uint32_t v);   // a word carrying v (and a pattern elsewhere)
    uint32_t (*m_pGet)(uint32_t w);
    // The paired layout has no such bits; there this gives 0 while both halves agree and 1 once
    // they differ.
    uint32_t (*m_pOther)(uint32_t w); // the bits the routine must not touch
    // After the data come step, fraction and sample count; the column forms add the stride,
    // counted in words.
    void (*m_pRow)(unsigned int*, unsigned int, unsigned int, unsigned int);
    void (*m_pCol1)(unsigned int*, unsigned int, unsigned int, unsigned int, unsigned int);
    void (*m_pCol4)(unsigned int*, unsigned int, unsigned int, unsigned int, unsigned int);
};

// The order counts: BothHalvesAreIndependent takes entry 0 as the low half and entry 1 as the high
// half.
const SLayout kLayouts[] = {
    {"low", [](uint32_t v) { return 0xABCD0000u | v; }, [](uint32_t w) { return w & 0xFFFF; },
     [](uint32_t w) { return w >> 16; }, CBlur::BlurH, CBlur::BlurV1, CBlur::BlurV4},
    {"high", [](uint32_t v) { return (v << 16) | 0x1234u; }, [](uint32_t w) { return w >> 16; },
     [](uint32_t w) { return w & 0xFFFF; }, CBlur::BlurHi16H, CBlur::BlurHi16V1, CBlur::BlurHi16V4},
    // Both halves carry the same value: each must be filtered as the others are.
    {"16x2 high", [](uint32_t v) { return (v << 16) | v; }, [](uint32_t w) { return w >> 16; },
     [](uint32_t w) { return uint32_t((w >> 16) != (w & 0xFFFF)); }, CBlur::BlurH_16x2, CBlur::BlurV1_16x2,
     CBlur::BlurV4_16x2},
};

Values RunRow(const SLayout& l, const Values& v, uint32_t nStep, uint32_t nFraction)
{
    Words w;
    for (uint32_t x : v)
        w.push_back(l.m_pPut(x));
    l.m_pRow(w.data(), nStep, nFraction, uint32_t(w.size()));
    Values out;
    for (uint32_t x : w) {
        // The word for value 0 carries the same pattern, so a routine that spills out of its own
        // half is caught here.
        EXPECT_EQ(l.m_pOther(x), l.m_pOther(l.m_pPut(0))) << l.m_pName;
        out.push_back(l.m_pGet(x));
    }
    return out;
}

// The values as one column of a three-word-wide block (stride 3).
Values RunColumn(const SLayout& l, const Values& v, uint32_t nStep, uint32_t nFraction)
{
    // The columns on both sides hold 7. A wrong stride or a write beside the column would change
    // them or mix 7 into the result.
    Words w(v.size() * 3, l.m_pPut(7));
    for (size_t i = 0; i < v.size(); ++i)
        w[i * 3 + 1] = l.m_pPut(v[i]);
    l.m_pCol1(w.data() + 1, nStep, nFraction, uint32_t(v.size()), 3);
    Values out;
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(l.m_pGet(w[i * 3]), 7u);
        EXPECT_EQ(l.m_pGet(w[i * 3 + 2]), 7u);
        out.push_back(l.m_pGet(w[i * 3 + 1]));
    }
    return out;
}

// 16-bit pixels through the same two helpers.
Values RunRow16(const Values& v, uint32_t nStep, uint32_t nFraction)
{
    std::vector<uint16_t> w(v.begin(), v.end());
    CBlur::BlurH(w.data(), nStep, nFraction, uint32_t(w.size()));
    return Values(w.begin(), w.end());
}

Values RunColumn16(const Values& v, uint32_t nStep, uint32_t nFraction)
{
    // With stride 2 the values sit in the even entries, and the odd ones form a guard column of 7.
    std::vector<uint16_t> w(v.size() * 2, 7);
    for (size_t i = 0; i < v.size(); ++i)
        w[i * 2] = uint16_t(v[i]);
    CBlur::BlurV1(w.data(), nStep, nFraction, uint32_t(v.size()), 2);
    Values out;
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(w[i * 2 + 1], 7);
        out.push_back(w[i * 2]);
    }
    return out;
}

// Every 16-bit layout, row or column, as one function of the values.
std::vector<std::pair<std::string, std::function<Values(const Values&, uint32_t, uint32_t)>>> AllLines(bool fRows)
{
    std::vector<std::pair<std::string, std::function<Values(const Values&, uint32_t, uint32_t)>>> a;
    // The lambda keeps a reference into kLayouts, which lives as long as the program, so the
    // returned functions stay usable after this call.
    for (const SLayout& l : kLayouts)
        a.emplace_back(l.m_pName, [&l, fRows](const Values& v, uint32_t s, uint32_t f) {
            return fRows ? RunRow(l, v, s, f) : RunColumn(l, v, s, f);
        });
    a.emplace_back("pixel16", fRows ? RunRow16 : RunColumn16);
    return a;
}

// The uint32_t fraction picks the fixed-point overload, in which 65536 is full weight. A float
// fraction picks the other overload, used by the Blur24 routines.
uint32_t StepOf(float rRadius)
{
    uint32_t nStep = 0;
    uint32_t nFraction = 0;
    CBlur::StepAndFraction(CBlur::LogRadius(rRadius), nStep, nFraction);
    return nStep;
}

uint32_t FractionOf(float rRadius)
{
    uint32_t nStep = 0;
    uint32_t nFraction = 0;
    CBlur::StepAndFraction(CBlur::LogRadius(rRadius), nStep, nFraction);
    return nFraction;
}

} // namespace

TEST(BlurRadius, StepAndFractionInSinglePrecision)
{
    EXPECT_EQ(StepOf(1.0f), 2u);
    EXPECT_EQ(FractionOf(1.0f), 0u);
    // A double division would give step 2 here.
    EXPECT_EQ(StepOf(2.0f), 4u);
    EXPECT_EQ(FractionOf(2.0f), 0u);
    EXPECT_EQ(StepOf(3.0f), 4u);
    // The step is a power of two and the fraction is what remains of the logarithm: log2(6) =
    // 2.585 splits into step 4 and 0.585 * 65536 = 38336.
    EXPECT_EQ(FractionOf(3.0f), 38336u);
    EXPECT_EQ(StepOf(0.5f), 1u);
    float rFraction = 0.0f;
    uint32_t nStep = 0;
    CBlur::StepAndFraction(CBlur::LogRadius(0.5f), nStep, rFraction);
    EXPECT_NEAR(rFraction, 0.585f, 0.001f);
    // Out-of-range radii stay defined.
    CBlur::StepAndFraction(CBlur::LogRadius(-5.0f), nStep, rFraction);
    // A negative radius ends at step 1 with no weight, and a huge one stops at the highest bit a
    // 32-bit step can hold.
    EXPECT_EQ(nStep, 1u);
    EXPECT_EQ(rFraction, 0.0f);
    CBlur::StepAndFraction(CBlur::LogRadius(1e30f), nStep, rFraction);
    EXPECT_EQ(nStep, 1u << 31);
}

TEST(BlurLine, HandWorkedCascadeWithFrozenEnds)
{
    // Step 16 on 5 samples becomes step 4 at full weight; the right end value
    // 1000 stays the neighbour past the end in every pass.
    const Values line{0, 0, 0, 0, 1000};
    for (auto& [name, run] : AllLines(true)) {
        // Rows round. Gap 4 gives 250, 250, 250, 250, 750 and gap 2 gives 188, 188, 375, 438, 688.
        // In the last pass the first sample is (0 + 2 * 188 + 188) / 4 = 141. The second call asks
        // for the same cascade directly, as step 4 at full weight.
        EXPECT_EQ(run(line, 16, 0), (Values{141, 235, 344, 485, 704})) << name;
        EXPECT_EQ(run(line, 4, 65536), (Values{141, 235, 344, 485, 704})) << name;
    }
    // Columns drop the remainder. After gap 2 they hold 187, 187, 375, 437, 687, so the last
    // sample ends at (437 + 2 * 687 + 1000) / 4 = 702.75, kept as 702.
    for (auto& [name, run] : AllLines(false))
        EXPECT_EQ(run(line, 16, 0), (Values{140, 234, 343, 484, 702})) << name;
}

TEST(BlurLine, RowsRoundColumnsTruncate)
{
    for (auto& [name, run] : AllLines(true)) {
        // The middle is 2 / 4 = 0.5 and rounds up to 1, while the sides are 0.25 and round down.
        EXPECT_EQ(run({0, 1, 0}, 2, 0), (Values{0, 1, 0})) << name;
        // Fraction 0 and step 2: only the [1, 2, 1]/4 pass runs.
        EXPECT_EQ(run({0, 400, 0, 0, 0}, 2, 0), (Values{100, 200, 100, 0, 0})) << name;
        // The weighted pass truncates: [q, c, q] = [1/4, 1/2, 1/4] at gap 1.
        EXPECT_EQ(run({0, 0, 2, 0, 0}, 1, 65536), (Values{0, 0, 1, 0, 0})) << name;
        // A lone sample is its own neighbour on both sides, so no step or fraction may change it.
        EXPECT_EQ(run({5}, 8, 30000), (Values{5})) << name;
    }
    for (auto& [name, run] : AllLines(false))
        EXPECT_EQ(run({0, 1, 0}, 2, 0), (Values{0, 0, 0})) << name;
}

// The weights of a pass must add up to exactly one, or flat areas would drift with each pass. The
// value 65535 also shows whether a sum outgrows its 16 bits.
TEST(BlurLine, ConstantLinesStayConstant)
{
    for (bool fRows : {true, false})
        for (auto& [name, run] : AllLines(fRows))
            for (uint32_t v : {0u, 1u, 12345u, 65535u})
                for (float r : {0.3f, 1.0f, 3.0f, 7.7f, 100.0f}) {
                    const Values line(37, v);
                    EXPECT_EQ(run(line, StepOf(r), FractionOf(r)), line) << name << " " << v << " r=" << r;
                }
}

TEST(BlurLine, ImpulseSpreadsSymmetricallyAndKeepsItsSum)
{
    for (bool fRows : {true, false})
        for (auto& [name, run] : AllLines(fRows))
            for (float r : {0.7f, 3.0f, 5.5f}) {
                Values line(101, 0);
                // 200 * 257 = 51400 fits in 16 bits and is large enough to leave something in the
                // neighbouring sample at each radius tried.
                line[50] = 200 * 257;
                const Values out = run(line, StepOf(r), FractionOf(r));
                // The routines work in place. One that read an already blurred left neighbour
                // would lean to one side and fail this mirror test.
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_EQ(out[i], out[out.size() - 1 - i]) << name << " r=" << r << " at " << i;
                EXPECT_LT(out[50], line[50]);
                EXPECT_GT(out[51], 0u);
                const int64_t nSum = std::accumulate(out.begin(), out.end(), int64_t(0));
                // At most one unit lost or gained per sample and pass.
                EXPECT_NEAR(double(nSum), double(line[50]), 101.0 * 8) << name << " r=" << r;
            }
}

TEST(BlurLine, BothHalvesAreIndependent)
{
    std::mt19937 rng(7);
    Words w(64);
    Values lo(64), hi(64);
    for (size_t i = 0; i < w.size(); ++i) {
        // Samples of 65535 push the sums to their limit, where a carry out of the low half would
        // show up in the high half.
        lo[i] = (i % 5 == 0) ? 65535 : rng() & 0xFFFF;
        hi[i] = (i % 7 == 0) ? 65535 : rng() & 0xFFFF;
        w[i] = (hi[i] << 16) | lo[i];
    }
    for (float r : {0.5f, 3.0f, 12.0f}) {
        Words both = w;
        CBlur::BlurH_16x2(both.data(), StepOf(r), FractionOf(r), 64);
        const Values outLo = RunRow(kLayouts[0], lo, StepOf(r), FractionOf(r));
        const Values outHi = RunRow(kLayouts[1], hi, StepOf(r), FractionOf(r));
        for (size_t i = 0; i < w.size(); ++i)
            ASSERT_EQ(both[i], (outHi[i] << 16) | outLo[i]) << "r=" << r << " at " << i;
    }
    // With all bits set, a single unit lost or carried in either half would change the word.
    Words full(9, 0xFFFFFFFFu);
    CBlur::BlurV1_16x2(full.data(), 4, 40000, 9, 1);
    EXPECT_EQ(full, Words(9, 0xFFFFFFFFu));
}

TEST(BlurLine, FourColumnsEqualFourSingleColumns)
{
    std::mt19937 rng(3);
    const uint32_t nRows = 45;
    const uint32_t nStride = 6;
    // The values are cut to 24 bits because the Blur24 routines below run on this same block.
    Words block(nRows * nStride);
    for (uint32_t& x : block)
        x = rng() & 0x00FFFFFFu;
    using Col = void (*)(unsigned int*, unsigned int, unsigned int, unsigned int, unsigned int);
    const std::pair<Col, Col> pairs[] = {{CBlur::BlurV4, CBlur::BlurV1},
                                         {CBlur::BlurHi16V4, CBlur::BlurHi16V1},
                                         {CBlur::BlurV4_16x2, CBlur::BlurV1_16x2}};
    for (float r : {0.5f, 3.0f, 20.0f}) {
        for (auto [col4, col1] : pairs) {
            Words a = block, b = block;
            // The four columns start at 1, leaving columns 0 and 5 outside. Comparing whole blocks
            // also catches a write into those by just one of the two forms.
            col4(a.data() + 1, StepOf(r), FractionOf(r), nRows, nStride);
            for (int k = 0; k < 4; ++k)
                col1(b.data() + 1 + k, StepOf(r), FractionOf(r), nRows, nStride);
            EXPECT_EQ(a, b) << "r=" << r;
        }
        float rFraction = 0.0f;
        uint32_t nStep = 0;
        CBlur::StepAndFraction(CBlur::LogRadius(r), nStep, rFraction);
        Words a = block, b = block;
        CBlur::Blur24V4(a.data() + 1, nStep, rFraction, nRows, nStride);
        for (int k = 0; k < 4; ++k)
            CBlur::Blur24V1(b.data() + 1 + k, nStep, rFraction, nRows, nStride);
        EXPECT_EQ(a, b) << "r=" << r;
        std::vector<uint16_t> p(nRows * nStride), q;
        for (uint16_t& x : p)
            x = uint16_t(rng());
        q = p;
        // Starting at column 2 of 6, the four columns end at the block's right edge, directly
        // before the next row.
        CBlur::BlurV4(p.data() + 2, StepOf(r), FractionOf(r), nRows, nStride);
        for (int k = 0; k < 4; ++k)
            CBlur::BlurV1(q.data() + 2 + k, StepOf(r), FractionOf(r), nRows, nStride);
        EXPECT_EQ(p, q) << "r=" << r;
    }
}

TEST(BlurLine, Scalar24RoundsHalfAwayFromZero)
{
    // [q, c, q] = [1/4, 1/2, 1/4]: 0.5 becomes 1, where the fixed point truncates.
    Words w{0, 0, 2, 0, 0};
    CBlur::Blur24H(w.data(), 1, 1.0f, 5);
    EXPECT_EQ(w, (Words{0, 1, 1, 1, 0}));
    Words big{0, 0, 10000000, 0, 0};
    CBlur::Blur24V1(big.data(), 1, 0.5f, 5, 1);
    // Weight 0.5 makes q = 0.125 and the centre 0.75. The sample of 10000000 needs 24 bits, far
    // more than the 16-bit layouts hold.
    EXPECT_EQ(big, (Words{0, 1250000, 7500000, 1250000, 0}));
    // The later passes are the integer ones: columns truncate.
    Words later{0, 0, 0, 0, 1000};
    CBlur::Blur24V1(later.data(), 16, 0.0f, 5, 1);
    EXPECT_EQ(later, (Words{140, 234, 343, 484, 702}));
}

// --- Operations ------------------------------------------------------------------

namespace {

// Saves and restores the application's threading switches.
class BlurOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nSavedProcessors = CAppBase::m_nProcessorCount;
        m_fSavedMultiThread = CAppBase::m_fMultiThreadEnabled;
    }
    void TearDown() override
    {
        CAppBase::m_nProcessorCount = m_nSavedProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fSavedMultiThread;
    }
    // One processor is enough to prevent banding, so the multi-threading switch can stay on.
    static void SingleThreaded()
    {
        CAppBase::m_nProcessorCount = 1;
        CAppBase::m_fMultiThreadEnabled = 1;
    }

    int32_t m_nSavedProcessors = 1;
    int32_t m_fSavedMultiThread = 1;
};

// The same seed and size give the same picture, which the tests rely on for equal copies. In each
// row one pixel in five is random; the others repeat three values by column, cut to the pixel's
// width for 16-bit images.
template <class TImage>
void FillRandom(TImage& image, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    CImNavT<TImage> nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = typename TImage::Pixel((x * 7 + y * 13) % 5 == 0 ? rng() : 0x00FF00FFu * (x % 3));
}

// Copies the pixels out without gaps between rows, so pixel x, y is at index y * width + x.
template <class TImage>
std::vector<typename TImage::Pixel> Pixels(TImage& image)
{
    CImNavT<TImage> nav(&image);
    std::vector<typename TImage::Pixel> v;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            v.push_back(nav.Row(y)[x]);
    return v;
}

} // namespace

TEST_F(BlurOps, BandLayout)
{
    // Two bands per processor, with 15 as the upper limit; 0 means no split. One processor gives
    // 0, and so does a side shorter than twice the processor count: 15 is too short for 8
    // processors, while 8 is enough for 4.
    EXPECT_EQ(CBlur::BandCount(4, 1000, 600), 8);
    // An even share would be 600 / 8 = 75. At 76, seven bands take 532 lines and leave 68.
    EXPECT_EQ(CBlur::BandSize(600, 8), 76);   // 7 x 76, the last 68
    EXPECT_EQ(CBlur::BandSize(1000, 8), 126); // 7 x 126, the last 118
    EXPECT_EQ(CBlur::BandCount(8, 1000, 600), 15);
    EXPECT_EQ(CBlur::BandCount(64, 1000, 600), 15);
    EXPECT_EQ(CBlur::BandCount(1, 1000, 600), 0);
    EXPECT_EQ(CBlur::BandCount(4, 7, 100), 0);
    EXPECT_EQ(CBlur::BandCount(4, 8, 7), 0);
    EXPECT_EQ(CBlur::BandCount(4, 100, 7), 0);
    EXPECT_EQ(CBlur::BandCount(8, 15, 100), 0);
    EXPECT_EQ(CBlur::BandCount(4, 8, 8), 8);
    // The even share of one line is raised to 4, so the lines are used up after two bands although
    // BandCount gave eight.
    EXPECT_EQ(CBlur::BandSize(8, 8), 4); // two bands of 4
}

// A whole blur hands bands to the workers only where each gets enough pixels
// to pay for waking it: a brush's dab-sized blurs stay on the calling thread.
TEST_F(BlurOps, WorkersGetOnlyBandsLargeEnoughToPay)
{
    struct SCase {
        int32_t nProcessors, nWidth, nHeight, nBands;
    };
    // The counts fit 65536 pixels as the least for a band: 256 x 512 is 131072 and makes two,
    // while 255 x 255 falls short of even one. 1024 x 1024 would fill 16 but meets the limit of
    // 15, and 1000 x 600 on four processors stops at two bands for each.
    for (const SCase& c : {SCase{8, 150, 150, 0}, SCase{8, 255, 255, 0}, SCase{8, 256, 512, 2}, SCase{8, 1024, 1024, 15},
                           SCase{4, 1000, 600, 8}, SCase{1, 4096, 4096, 0}, SCase{8, 4096, 7, 0}, SCase{2, 512, 512, 4}}) {
        EXPECT_EQ(CBlur::WorkerBands(c.nProcessors, c.nWidth, c.nHeight), c.nBands)
            << c.nProcessors << " " << c.nWidth << " x " << c.nHeight;
    }
}

TEST_F(BlurOps, TinyRadiusChangesNothingAndSucceeds)
{
    CImage image(23, 17);
    FillRandom(image, 1);
    const auto before = Pixels(image);
    CImage16 image16(23, 17);
    FillRandom(image16, 2);
    const auto before16 = Pixels(image16);
    // A radius this small, or negative, means there is nothing to do. The answer is still 1, which
    // is success for the blurs, and the images keep their bits.
    for (float r : {0.0f, 5e-7f, -3.0f}) {
        EXPECT_EQ(CBlur::GaussianBlur(&image, r, 0), 1);
        EXPECT_EQ(CBlur::GaussianBlurH(&image, r, 1), 1);
        EXPECT_EQ(CBlur::GaussianBlurV(&image, r, 0), 1);
        EXPECT_EQ(CBlur::GaussianBlur16x2(&image, r), 1);
        EXPECT_EQ(CBlur::GaussianBlur24(&image, r), 1);
        EXPECT_EQ(CBlur::GaussianBlurRGBA(&image, r, nullptr), 1);
        EXPECT_EQ(CBlur::GaussianBlur(&image16, r), 1);
        EXPECT_EQ(CBlur::GaussianBlurV(&image16, r), 1);
    }
    EXPECT_EQ(Pixels(image), before);
    EXPECT_EQ(Pixels(image16), before16);
}

TEST_F(BlurOps, InvalidNavigatorsAndImages)
{
    CImNav nav(nullptr);
    CImNav16 nav16(nullptr);
    // The 32-bit forms test the radius first, the 16-bit forms the navigator.
    EXPECT_EQ(CBlur::GaussianBlur(nav, 0.0f, 0), 1);
    EXPECT_EQ(CBlur::GaussianBlur(nav, 3.0f, 0), 0);
    EXPECT_EQ(CBlur::GaussianBlur16x2(nav, 3.0f), 0);
    EXPECT_EQ(CBlur::GaussianBlurH(nav, 3.0f, 1), 0);
    EXPECT_EQ(CBlur::GaussianBlur(nav16, 0.0f), 0);
    EXPECT_EQ(CBlur::GaussianBlurH(nav16, 0.0f), 0);
    EXPECT_EQ(CBlur::GaussianBlurV(nav16, 3.0f), 0);
    // The casts choose between the CImage and CImage16 overloads, which a bare nullptr would leave
    // ambiguous.
    EXPECT_EQ(CBlur::GaussianBlur(static_cast<CImage*>(nullptr), 3.0f, 0), 0);
    EXPECT_EQ(CBlur::GaussianBlur(static_cast<CImage16*>(nullptr), 3.0f), 0);
    EXPECT_EQ(CBlur::GaussianBlur24(nullptr, 3.0f), 0);
    EXPECT_EQ(CBlur::GaussianBlurRGB(nullptr, 3.0f, nullptr), 0);
    CImage16 empty;
    EXPECT_EQ(CBlur::GaussianBlur(&empty, 3.0f), 0);
    // The half copies report differently from the blurs: 0 is success, and a missing image gives
    // an error code.
    EXPECT_EQ(CBlur::CopyFromHiToLow16(static_cast<CImage*>(nullptr)), kErrOutOfMemory);
    EXPECT_EQ(CBlur::CopyFromLowToHi16(static_cast<CImage*>(nullptr)), kErrOutOfMemory);
}

TEST_F(BlurOps, WholeBlurIsRowsThenColumnsWithinTheRectangle)
{
    SingleThreaded();
    CImage a(40, 30), b(40, 30);
    FillRandom(a, 5);
    FillRandom(b, 5);
    const gCRect rc{5, 3, 33, 26};
    {
        CImNav na(&a, &rc);
        CImNav nb(&b, &rc);
        // The order of passes is part of the result: rows round and columns truncate, so columns
        // first could differ in the last bit.
        ASSERT_EQ(CBlur::GaussianBlur16x2(na, 4.5f), 1);
        ASSERT_EQ(CBlur::GaussianBlur16x2H(nb, 4.5f), 1);
        ASSERT_EQ(CBlur::GaussianBlur16x2V(nb, 4.5f), 1);
    }
    EXPECT_EQ(Pixels(a), Pixels(b));
    // Outside the rectangle nothing moved.
    CImage c(40, 30);
    FillRandom(c, 5);
    // The third image, filled from the same seed and not blurred, shows what lay outside the
    // rectangle before.
    CImNav na(&a), nc(&c);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const bool fOutside = x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom;
            if (fOutside) {
                ASSERT_EQ(na.Row(y)[x], nc.Row(y)[x]) << x << "," << y;
            }
        }
}

TEST_F(BlurOps, BandedEqualsSingleThreadedBitForBit)
{
    CThreadPool pool(4);
    const gCRect rc{3, 2, 403, 331};
    // The rectangle has 400 x 329 = 131600 pixels, just above the 131072 that make two bands. With
    // a smaller one the modes would run alike and their agreement would prove nothing.
    ASSERT_GE(CBlur::WorkerBands(4, rc.right - rc.left, rc.bottom - rc.top), 2) << "the rectangle is blurred in bands";
    for (float r : {0.8f, 3.0f, 40.0f}) {
        // Kinds 0 and 1 are passed to GaussianBlur as its third argument; kind 2 stands for the
        // paired 16x2 blur.
        for (int nKind = 0; nKind < 3; ++nKind) {
            // Reference: one thread; then banded on the pool, banded without
            // any pool (bands run inline), and with multi-threading off.
            std::vector<std::vector<CPixel>> results;
            for (int nMode = 0; nMode < 4; ++nMode) {
                CAppBase::m_nProcessorCount = nMode == 0 ? 1 : 4;
                CAppBase::m_fMultiThreadEnabled = nMode == 3 ? 0 : 1;
                CImage image(410, 337);
                FillRandom(image, 11);
                CImNav nav(&image, &rc);
                CThreadPool* pPool = nMode == 1 ? &pool : nullptr;
                const int n = nKind == 2 ? CBlur::GaussianBlur16x2(nav, r, pPool)
                                         : CBlur::GaussianBlur(nav, r, nKind, pPool);
                ASSERT_EQ(n, 1);
                // Releases the image before Pixels opens a navigator of its own on it.
                nav.Unlock();
                results.push_back(Pixels(image));
            }
            CImage original(410, 337);
            FillRandom(original, 11);
            // If the blur did nothing, the modes would agree anyway, so the reference must differ
            // from the unblurred picture.
            EXPECT_NE(results[0], Pixels(original));
            for (int nMode = 1; nMode < 4; ++nMode)
                EXPECT_EQ(results[nMode], results[0]) << "kind " << nKind << " mode " << nMode << " r=" << r;
        }
        std::vector<std::vector<uint16_t>> results16;
        for (int nMode = 0; nMode < 4; ++nMode) {
            CAppBase::m_nProcessorCount = nMode == 0 ? 1 : 4;
            CAppBase::m_fMultiThreadEnabled = nMode == 3 ? 0 : 1;
            CImage16 image(410, 337);
            FillRandom(image, 12);
            CImNav16 nav(&image, &rc);
            ASSERT_EQ(CBlur::GaussianBlur(nav, r, nMode == 1 ? &pool : nullptr), 1);
            nav.Unlock();
            results16.push_back(Pixels(image));
        }
        for (int nMode = 1; nMode < 4; ++nMode)
            EXPECT_EQ(results16[nMode], results16[0]) << "16-bit mode " << nMode << " r=" << r;
    }
}

TEST_F(BlurOps, SixteenBitImageMatchesTheLineRoutines)
{
    SingleThreaded();
    CImage16 image(9, 6);
    FillRandom(image, 4);
    auto expected = Pixels(image);
    const float r = 3.0f;
    // The expected pixels are packed nine to a row, so rows start 9 apart and the columns use a
    // stride of 9. Rows go first, as in the whole blur.
    for (int32_t y = 0; y < 6; ++y)
        CBlur::BlurH(expected.data() + y * 9, StepOf(r), FractionOf(r), 9);
    for (int32_t x = 0; x < 9; ++x)
        CBlur::BlurV1(expected.data() + x, StepOf(r), FractionOf(r), 6, 9);
    ASSERT_EQ(CBlur::GaussianBlur(&image, r), 1);
    EXPECT_EQ(Pixels(image), expected);
}

TEST_F(BlurOps, ColourBlursKeepOrBlurAlpha)
{
    SingleThreaded();
    CImage image(20, 12);
    {
        CImNav nav(&image);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
                nav.Row(y)[x] = CPixel(x < 10 ? 0xFF204060u : 0x80A0C0E0u);
    }
    CImage rgba(20, 12);
    FillRandom(rgba, 0);
    {
        CImNav src(&image), dst(&rgba);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x)
                dst.Row(y)[x] = src.Row(y)[x];
    }
    // The first call leaves alpha as it was; the second blurs it along with the colour. Both
    // images start out equal, with the edge between columns 9 and 10.
    ASSERT_EQ(CBlur::GaussianBlurRGB(&image, 2.0f, nullptr), 1);
    ASSERT_EQ(CBlur::GaussianBlurRGBA(&rgba, 2.0f, nullptr), 1);
    CImNav nav(&image), navA(&rgba);
    for (int32_t y = 0; y < 12; ++y) {
        const CPixel* p = nav.Row(y);
        // Alpha kept; each channel stays between its two sides and becomes
        // a blend near the edge; the far ends keep their colour.
        EXPECT_EQ(p[0], CPixel(0xFF204060u));
        // Radius 2 means step 4 and no fraction, so passes at gaps 2 and 1 reach three pixels.
        // Columns 0 and 19 are well beyond that from the edge.
        EXPECT_EQ(p[19], CPixel(0x80A0C0E0u));
        EXPECT_EQ(p[9].Alpha(), 0xFFu);
        EXPECT_EQ(p[10].Alpha(), 0x80u);
        EXPECT_GT(p[9].Red(), 0x20u);
        EXPECT_LT(p[10].Red(), 0xA0u);
        EXPECT_GT(p[9].Green(), 0x40u);
        EXPECT_GT(p[9].Blue(), 0x60u);
        const CPixel* q = navA.Row(y);
        EXPECT_LT(q[9].Alpha(), 0xFFu);
        EXPECT_GT(q[10].Alpha(), 0x80u);
        // The colours agree between both blurs although alpha differs across the edge, so the RGBA
        // form does not weight colour by alpha.
        EXPECT_EQ(q[9].m_nValue & 0xFFFFFF, p[9].m_nValue & 0xFFFFFF);
    }
}

TEST_F(BlurOps, HalfCopies)
{
    CImage image(3, 2);
    CImNav nav(&image);
    nav.Fill(CPixel(0x12345678u));
    EXPECT_EQ(CBlur::CopyFromHiToLow16(&image), 0);
    // The upper half, 0x1234, now fills both. The navigator opened before the call sees it because
    // the copy works in place.
    EXPECT_EQ(nav.Row(1)[2], CPixel(0x12341234u));
    // Filled again because the first copy has overwritten the lower half, 0x5678, which this one
    // needs.
    nav.Fill(CPixel(0x12345678u));
    EXPECT_EQ(CBlur::CopyFromLowToHi16(&image), 0);
    EXPECT_EQ(nav.Row(0)[0], CPixel(0x56785678u));
}
