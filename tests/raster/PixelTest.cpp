/*
 * Pins down the arithmetic of CPixel to the exact channel value: word layout, plain and
 * alpha-aware blends, interpolation, gamma-corrected blends and the keying done by CUnBlend. Most
 * tests run a table of inputs through one function and compare whole pixels with SamePixel. The
 * gamma tests share one table set, filled once before the first of them. The last tests cover the
 * replaceable blend procedures, which CTmpBlendAlpha switches for the current thread and puts back
 * when it ends, so they depend on the defaults being in place at the start.
 */
#include "base/CPixel.h"
#include "raster/CPixel24.h"
#include "raster/CPixel64.h"
#include "raster/CPixelCMYK.h"

#include "base/CDeleter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr CPixel Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return CPixel((a << 24) | (r << 16) | (g << 8) | b);
}

::testing::AssertionResult SamePixel(CPixel expected, CPixel actual)
{
    // Compares all four channels, alpha included; a failure prints them in the argument order of
    // Px, so the output can be copied into a table.
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.Alpha() << ", " << expected.Red() << ", " << expected.Green() << ", "
           << expected.Blue() << ") got (" << actual.Alpha() << ", " << actual.Red() << ", " << actual.Green()
           << ", " << actual.Blue() << ")";
}

// One table row: d is the destination before the call, s the source, and expected the destination
// afterwards. Tests work on a copy of d, because the functions change it in place.
struct BlendCase {
    CPixel d;
    unsigned a;  // coverage or amount (unused by the two-pixel blends)
    CPixel s;
    CPixel expected;
};

}  // namespace

TEST(Pixel, WordLayoutAndCompanions)
{
    // The word 0x80112233 lies in memory as 33 22 11 80, which is the order on a little-endian
    // machine.
    const CPixel px(0x80112233);
    unsigned char aBytes[4];
    std::memcpy(aBytes, &px, 4);
    EXPECT_EQ(0x33, aBytes[0]);  // blue first in memory
    EXPECT_EQ(0x80, aBytes[3]);  // alpha last
    EXPECT_EQ(0x80u, px.Alpha());
    EXPECT_EQ(0x11u, px.Red());
    // Transparency depends on alpha alone: white with alpha 0 counts, black with alpha 1 does not.
    EXPECT_TRUE(CPixel(0x00FFFFFF).IsTransparent());
    EXPECT_FALSE(CPixel(0x01000000).IsTransparent());
    EXPECT_TRUE(CPixel(0x00123456).SameColour(CPixel(0xFF123456)));
    // The packed formats must have no padding, since their size is the step from one pixel to the
    // next.
    EXPECT_EQ(3u, sizeof(CPixel24));
    EXPECT_EQ(10u, sizeof(CPixelCMYK80));
    EXPECT_TRUE(std::is_trivially_copyable_v<CPixel64>);
}

TEST(Pixel, CoverageWeight)
{
    // The weight is the alpha plus one from 128 upwards, so 255 becomes 256 and a division by 256
    // gives the full source value. 127 stays 127 while 128 becomes 129.
    const unsigned aCases[][2] = {{0, 0}, {1, 1}, {64, 64}, {127, 127}, {128, 129}, {192, 193}, {254, 255}, {255, 256}};
    for (const auto& c : aCases)
        EXPECT_EQ(c[1], CPixel::CoverageWeight(c[0])) << "alpha " << c[0];
}

TEST(Pixel, BlendProcAndBlend)
{
    // In the first row both channels differ by 255, and 255 x 129 / 256 is just under 128.5, so
    // each moves 128 steps: red falls to 127 and blue rises to 128. Alpha 255 replaces the whole
    // word, while an equal colour leaves even the alpha alone.
    const BlendCase aCases[] = {
        // d's alpha kept; 128 weighs 129/256
        {Px(128, 255, 0, 0), 0, Px(128, 0, 0, 255), Px(128, 127, 0, 128)},
        {Px(255, 0, 0, 0), 0, Px(128, 255, 255, 255), Px(255, 128, 128, 128)},
        {Px(10, 1, 2, 3), 0, Px(0, 9, 9, 9), Px(10, 1, 2, 3)},                // source alpha 0
        {Px(10, 1, 2, 3), 0, Px(255, 9, 9, 9), Px(255, 9, 9, 9)},             // source alpha 255
        {Px(10, 1, 2, 3), 0, Px(100, 1, 2, 3), Px(10, 1, 2, 3)},              // same colour
    };
    for (const auto& c : aCases) {
        CPixel d = c.d;
        CPixel::BlendProc(&d, c.s);
        EXPECT_TRUE(SamePixel(c.expected, d));
        // The form that returns its result must agree with the one that works in place.
        EXPECT_TRUE(SamePixel(c.expected, CPixel::Blend(c.d, c.s)));
    }
}

TEST(Pixel, Blend255Proc)
{
    // In the first row red moves from 10 towards 200 by 190 x 129 / 256 = 95.7 and is expected at
    // 106, so the step is rounded up here. Blue falls by 30 x 129 / 256 = 15.1 and ends at 15.
    const BlendCase aCases[] = {
        {Px(0, 10, 20, 30), 128, Px(0, 200, 20, 0), Px(0, 106, 20, 15)},  // s's alpha ignored, d's kept
        {Px(0, 10, 20, 30), 255, Px(0, 200, 20, 0), Px(255, 200, 20, 0)},  // full coverage makes it opaque
        {Px(7, 10, 20, 30), 254, Px(0, 255, 255, 255), Px(7, 254, 254, 254)},  // 254 weighs 255/256
        {Px(7, 10, 20, 30), 0, Px(255, 255, 255, 255), Px(7, 10, 20, 30)},
    };
    for (const auto& c : aCases) {
        CPixel d = c.d;
        CPixel::Blend255Proc(&d, int(c.a), c.s);
        EXPECT_TRUE(SamePixel(c.expected, d)) << "coverage " << c.a;
    }
}

TEST(Pixel, AlphaBlend255)
{
    // Alphas combine as a + b - ab / 255: 128 + 128 - 64 gives 192. The source then holds 128 /
    // 192, two thirds of the colour, hence blue 170 and red 84. An empty destination has no colour
    // to contribute, so it takes the source's colour with the coverage as its alpha.
    const BlendCase aCases[] = {
        // only the coverage weighs the source: its own alpha makes no difference
        {Px(128, 255, 0, 0), 128, Px(255, 0, 0, 255), Px(192, 84, 0, 170)},
        {Px(128, 255, 0, 0), 128, Px(128, 0, 0, 255), Px(192, 84, 0, 170)},
        {Px(128, 17, 34, 51), 128, Px(255, 17, 34, 51), Px(192, 17, 34, 51)},  // same colour: alpha only
        {Px(200, 1, 2, 3), 255, Px(0, 9, 8, 7), Px(0, 9, 8, 7)},               // full coverage copies alpha 0
        {Px(0, 1, 2, 3), 77, Px(10, 9, 8, 7), Px(77, 9, 8, 7)},                // empty destination
        {Px(255, 255, 0, 0), 128, Px(3, 0, 0, 255), Px(255, 127, 0, 128)},     // opaque destination steps
        {Px(255, 1, 2, 3), 0, Px(255, 9, 8, 7), Px(255, 1, 2, 3)},
    };
    for (const auto& c : aCases) {
        CPixel d = c.d;
        d.AlphaBlend255(c.a, c.s);
        EXPECT_TRUE(SamePixel(c.expected, d)) << "coverage " << c.a;
    }
}

TEST(Pixel, AlphaMasked)
{
    // Unlike AlphaBlend255, this moves from d to s with the source's own alpha taking part. In the
    // second row the alpha goes halfway from 100 to 200. Red 200 at alpha 100 weighs 78.4, half of
    // that is 39.2, and divided by 150 / 255 it comes back as 66; blue 100 at alpha 200 weighs the
    // same.
    const BlendCase aCases[] = {
        {Px(255, 255, 0, 0), 128, Px(255, 0, 0, 255), Px(255, 127, 0, 128)},
        {Px(100, 200, 0, 0), 128, Px(200, 0, 0, 100), Px(150, 66, 0, 66)},  // premultiplied interpolation
        {Px(0, 50, 60, 70), 100, Px(200, 1, 2, 3), Px(78, 1, 2, 3)},         // empty destination
        {Px(200, 1, 2, 3), 100, Px(0, 50, 60, 70), Px(121, 1, 2, 3)},        // empty source keeps colour
        {Px(200, 1, 2, 3), 255, Px(0, 50, 60, 70), Px(0, 50, 60, 70)},
        {Px(200, 1, 2, 3), 0, Px(9, 50, 60, 70), Px(200, 1, 2, 3)},
    };
    for (const auto& c : aCases) {
        CPixel d = c.d;
        d.AlphaMasked(c.a, c.s);
        EXPECT_TRUE(SamePixel(c.expected, d)) << "amount " << c.a;
    }
}

TEST(Pixel, AlphaMaskedStaysWithinChannels)
{
    // White onto white is the largest premultiplied sum: a channel reaching
    // 256 would spill into its neighbour and leave 0 behind. (Low alphas lose
    // precision in premultiplied space, so the colour need not stay white.)
    int nBad = 0;
    // The odd steps take in both ends, 1 and 255. Amounts 0 and 254 upwards differ: 0 and 255 are
    // left out because the table above already shows them returning d or s unchanged.
    for (uint32_t da = 1; da <= 255; da += 2)
        for (uint32_t sa = 1; sa <= 255; sa += 2)
            for (uint32_t a = 1; a <= 254; ++a) {
                CPixel d = Px(da, 255, 255, 255);
                d.AlphaMasked(a, Px(sa, 255, 255, 255));
                // A channel that spilled would drop to 0 or make the three differ, so a lower
                // bound plus equality is enough to catch it.
                const bool fColourOk = d.Blue() >= 0x80 && d.Green() == d.Blue() && d.Red() == d.Blue();
                const bool fAlphaOk = d.Alpha() >= std::min(da, sa) && d.Alpha() <= std::max(da, sa);
                // Failures are counted and reported once, since the loops run over four million
                // combinations.
                nBad += !(fColourOk && fAlphaOk);
            }
    EXPECT_EQ(0, nBad);
}

TEST(Pixel, LerpPixel256)
{
    // The amount runs from 0 to 256, and 256 gives q exactly. At 128 a difference of 255 is a step
    // of 127.5 cut to 127, so alpha falls from 255 to 128 while red rises from 0 to 127. Blue, one
    // apart, does not move.
    struct {
        CPixel p, q;
        unsigned t;
        CPixel expected;
    } const aCases[] = {
        {Px(255, 0, 100, 200), Px(0, 255, 50, 201), 0, Px(255, 0, 100, 200)},
        {Px(255, 0, 100, 200), Px(0, 255, 50, 201), 256, Px(0, 255, 50, 201)},
        {Px(255, 0, 100, 200), Px(0, 255, 50, 201), 128, Px(128, 127, 75, 200)},
        {Px(0, 0, 0, 0), Px(255, 255, 255, 255), 1, Px(0, 0, 0, 0)},            // truncation
        {Px(0, 255, 255, 255), Px(255, 255, 255, 255), 1, Px(1, 255, 255, 255)},  // same colour: rounding
        {Px(0, 255, 255, 255), Px(255, 255, 255, 255), 256, Px(255, 255, 255, 255)},
    };
    for (const auto& c : aCases)
        EXPECT_TRUE(SamePixel(c.expected, CPixel::LerpPixel256(c.p, c.q, c.t))) << "t " << c.t;
}

class GammaTest : public ::testing::Test {
protected:
    // Runs once for the whole suite; the tests only read the table, so their order does not
    // matter.
    static void SetUpTestSuite() { s_gt.SetGamma(1.7); }
    static CPixel::CGammaTable s_gt;
};
CPixel::CGammaTable GammaTest::s_gt;

TEST_F(GammaTest, Tables)
{
    // Entries are 4095 x (c / 255) ^ 1.7, rounded: 128 gives 1269. The value 1 comes to about 0.33
    // and so shares linear 0 with black.
    const unsigned aToLinear[][2] = {{0, 0}, {1, 0}, {64, 391}, {128, 1269}, {192, 2528}, {254, 4068}, {255, 4095}};
    for (const auto& c : aToLinear)
        EXPECT_EQ(c[1], s_gt.m_aToLinear[c[0]]) << c[0];
    // The inverse uses the power 1 / 1.7: 2048 is about half of full light and comes back as 170.
    const unsigned aFromLinear[][2] = {{0, 0}, {1, 2}, {2048, 170}, {4095, 255}};
    for (const auto& c : aFromLinear)
        EXPECT_EQ(c[1], s_gt.m_aFromLinear[c[0]]) << c[0];
}

TEST_F(GammaTest, GammaBlend)
{
    // Half white over black gives 170 here and 128 in the plain blend, because the mixing happens
    // on linear values: about 0.504 of full light maps back to 170.
    const CPixel black = Px(255, 0, 0, 0);
    const CPixel halfWhite = Px(128, 255, 255, 255);
    EXPECT_TRUE(SamePixel(Px(255, 170, 170, 170), CPixel::GammaBlend(black, halfWhite, s_gt)));
    EXPECT_TRUE(SamePixel(Px(9, 1, 2, 3), CPixel::GammaBlend(Px(9, 1, 2, 3), Px(0, 255, 0, 0), s_gt)));
    EXPECT_TRUE(SamePixel(Px(255, 4, 5, 6), CPixel::GammaBlend(Px(9, 1, 2, 3), Px(255, 4, 5, 6), s_gt)));
    // the static form has no same-colour test: the result is opaque, and the
    // colour goes through the tables (1 has no linear value of its own)
    EXPECT_TRUE(SamePixel(Px(255, 255, 0, 0), CPixel::GammaBlend(Px(9, 255, 0, 1), Px(100, 255, 0, 1), s_gt)));

    CPixel d = black;
    d.GammaBlend(halfWhite, s_gt);
    EXPECT_TRUE(SamePixel(Px(255, 170, 170, 170), d));
    d = Px(9, 1, 2, 3);
    d.GammaBlend(Px(100, 1, 2, 3), s_gt);  // same colour: untouched, alpha kept
    EXPECT_TRUE(SamePixel(Px(9, 1, 2, 3), d));
}

TEST_F(GammaTest, GammaAlphaBlend)
{
    const struct {
        CPixel d, s, expected;
    } aCases[] = {
        {Px(128, 0, 0, 0), Px(128, 255, 255, 255), Px(192, 201, 201, 201)},
        {Px(0, 9, 9, 9), Px(77, 1, 2, 3), Px(77, 1, 2, 3)},            // empty destination: s unchanged
        {Px(40, 9, 9, 9), Px(0, 1, 2, 3), Px(40, 9, 9, 9)},
        {Px(40, 9, 9, 9), Px(255, 1, 2, 3), Px(255, 1, 2, 3)},
        {Px(255, 0, 0, 0), Px(128, 255, 255, 255), Px(255, 170, 170, 170)},
    };
    for (const auto& c : aCases) {
        EXPECT_TRUE(SamePixel(c.expected, CPixel::GammaAlphaBlend(c.d, c.s, s_gt)));
        CPixel d = c.d;
        d.GammaAlphaBlend(c.s, s_gt);
        EXPECT_TRUE(SamePixel(c.expected, d));
    }
    // Same colour: the member form changes only the alpha.
    CPixel d = Px(128, 17, 34, 51);
    // Skipping the tables keeps 17, 34 and 51 exact; only the alpha rises, from 128 to 192.
    d.GammaAlphaBlend(Px(128, 17, 34, 51), s_gt);
    EXPECT_TRUE(SamePixel(Px(192, 17, 34, 51), d));
}

TEST_F(GammaTest, UnBlendOnAlpha)
{
    // With the reference alpha left at its default, the pixel's alpha decides the match and its
    // colour plays no part.
    CPixel::CUnBlend ub;
    ub.m_rTolerance = 0.5f;  // 32768 in 16-bit units
    EXPECT_EQ(0xFFFF, ub.GenAlpha(Px(0, 200, 0, 0), s_gt));  // transparent matches fully
    // Alpha 100 is 100 x 257 = 25700 in 16-bit units, inside 32768; alpha 128 is 32896 and falls
    // outside.
    EXPECT_EQ(0xFFFF, ub.GenAlpha(Px(100, 0, 0, 0), s_gt));
    EXPECT_EQ(0, ub.GenAlpha(Px(128, 0, 0, 0), s_gt));
    ub.m_fSoft = 1;
    // With soft matching the result fades with distance: (32768 - 25700) / 32768 of the full
    // 16-bit range is 14136.
    EXPECT_EQ(14136, ub.GenAlpha(Px(100, 0, 0, 0), s_gt));
    ub.m_rTolerance = 0;
    EXPECT_EQ(0, ub.GenAlpha(Px(1, 0, 0, 0), s_gt));
}

TEST_F(GammaTest, UnBlendOnColour)
{
    CPixel::CUnBlend ub;
    ub.m_rTolerance = 0.5f;
    // An opaque reference switches the match from alpha to colour distance, measured on linear
    // values.
    ub.m_nAlpha = 255;
    ub.m_rRed = 0.25f;
    EXPECT_EQ(0, ub.GenAlpha(Px(0, 0, 0, 0), s_gt));
    EXPECT_EQ(0xFFFF, ub.GenAlpha(Px(1, 0, 0, 0), s_gt));  // hard match ignores alpha
    // Red 255 is 1.0 in linear terms, 0.75 away from the reference and so beyond the tolerance of
    // 0.5.
    EXPECT_EQ(0, ub.GenAlpha(Px(255, 255, 0, 0), s_gt));
    ub.m_fSoft = 1;
    EXPECT_EQ(32767, ub.GenAlpha(Px(255, 0, 0, 0), s_gt));  // distance 0.25 of 0.5
    // 32767 x 128 / 255 = 16447, with the fraction cut off.
    EXPECT_EQ(16447, ub.GenAlpha(Px(128, 0, 0, 0), s_gt));  // weakened by alpha 128 of 255
    ub.m_rTolerance = 0.0005f;
    ub.m_rRed = 0;
    // A distance of 0 still matches fully when the tolerance is tiny and soft matching is on.
    EXPECT_EQ(0xFFFF, ub.GenAlpha(Px(255, 0, 0, 0), s_gt));
}

TEST_F(GammaTest, UnBlendExtract)
{
    CPixel::CUnBlend ub;  // reference black
    ub.m_rTolerance = 1;
    ub.m_nAlpha = 255;
    EXPECT_TRUE(SamePixel(Px(0, 0, 0, 0), ub.Extract(Px(0, 9, 9, 9), s_gt)));
    EXPECT_TRUE(SamePixel(Px(0, 0, 0, 0), ub.Extract(Px(255, 0, 0, 0), s_gt)));  // the reference itself
    // grey over black is white at the grey's linear strength
    EXPECT_TRUE(SamePixel(Px(79, 255, 255, 255), ub.Extract(Px(255, 128, 128, 128), s_gt)));
    // at full distance the colour stays as it was
    EXPECT_TRUE(SamePixel(Px(200, 255, 128, 0), ub.Extract(Px(200, 255, 128, 0), s_gt)));
    // The pixel is now farther from black than the tolerance allows: its alpha goes to 0 but its
    // colour is kept.
    ub.m_rTolerance = 0.2f;
    EXPECT_TRUE(SamePixel(Px(0, 255, 128, 0), ub.Extract(Px(200, 255, 128, 0), s_gt)));
}

class BlendProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A switch left behind by another test would spoil the checks below; a fatal failure here
        // keeps the test body from running.
        ASSERT_EQ(&CPixel::BlendProc, CPixel::m_pBlendProc);
        ASSERT_EQ(&CPixel::Blend255Proc, CPixel::m_pBlend255Proc);
    }
};

TEST_F(BlendProcTest, ScopedSwitchRestores)
{
    {
        CPixel::CTmpBlendAlpha* pSwitch = new CPixel::CTmpBlendAlpha;
        // The guard ends the switch at the closing brace, before the checks on the restored
        // defaults.
        CDeleter<CPixel::CTmpBlendAlpha> guard(&pSwitch);
        EXPECT_EQ(1, pSwitch->m_fSet);
        EXPECT_EQ(&CPixel::AlphaBlendProc, CPixel::m_pBlendProc);
        EXPECT_EQ(&CPixel::AlphaBlend255Proc, CPixel::m_pBlend255Proc);
        {
            CPixel::CTmpBlendAlpha inner;
            // A nested switch saves the procedures it finds, which are the outer one's, so ending
            // it must leave the outer switch in force.
            EXPECT_EQ(&CPixel::AlphaBlendProc, inner.m_pSavedBlendProc);
        }
        EXPECT_EQ(&CPixel::AlphaBlendProc, CPixel::m_pBlendProc);

        // Through the pointers the compositing blend now applies.
        CPixel d = Px(128, 255, 0, 0);
        CPixel::m_pBlend255Proc(&d, 128, Px(255, 0, 0, 255));
        EXPECT_TRUE(SamePixel(Px(192, 84, 0, 170), d));
        // BlendProc would keep the destination's alpha of 0; the compositing procedure takes the
        // source whole.
        d = Px(0, 1, 2, 3);
        CPixel::m_pBlendProc(&d, Px(77, 9, 8, 7));
        EXPECT_TRUE(SamePixel(Px(77, 9, 8, 7), d));
    }
    EXPECT_EQ(&CPixel::BlendProc, CPixel::m_pBlendProc);
    EXPECT_EQ(&CPixel::Blend255Proc, CPixel::m_pBlend255Proc);
}

TEST_F(BlendProcTest, EachThreadSwitchesItsOwnProcedures)
{
    CPixel::CTmpBlendAlpha mainSwitch;
    CPixel::BlendProcPtr pAtStart = nullptr, pSwitched = nullptr;
    int fSet = -1;
    // The worker only records what it sees. The main thread reads the variables after join, so
    // they need no lock.
    std::thread worker([&] {
        pAtStart = CPixel::m_pBlendProc;
        CPixel::CTmpBlendAlpha tmp;
        fSet = tmp.m_fSet;
        // Stays null unless both pointers were switched, so one comparison later covers the pair.
        pSwitched = CPixel::m_pBlend255Proc == &CPixel::AlphaBlend255Proc ? CPixel::m_pBlendProc : nullptr;
    });
    worker.join();
    EXPECT_EQ(&CPixel::BlendProc, pAtStart);  // not the main thread's switch
    EXPECT_EQ(1, fSet);
    EXPECT_EQ(&CPixel::AlphaBlendProc, pSwitched);
    // The worker's switch ended without touching the main thread's.
    EXPECT_EQ(&CPixel::AlphaBlendProc, CPixel::m_pBlendProc);
    EXPECT_EQ(&CPixel::AlphaBlend255Proc, CPixel::m_pBlend255Proc);
}
