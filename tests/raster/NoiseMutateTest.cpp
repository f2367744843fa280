#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/gCMemory.h"
#include "NoiseFixture.h"
#include "raster/CNoise.h"

namespace {

using EType = CNoise::ENoiseType;
using EBlend = CNoise::EBlendType;

// Mutation draws from m_rndMutate (and blend type 11 from m_rndRand): each
// test starts from a fixed state and leaves both as it found them.
class NoiseMutateTest : public NoiseFixture {
protected:
    void SetUp() override
    {
        NoiseFixture::SetUp();
        CNoise::m_rndMutate = {12345, 67890};
    }

    // A colour gradient of four points, two of them interior.
    static void FourPoints(CGradient& g)
    {
        g.SetGrey(0);
        g.AddPoint(CPixel(0xFF102030), 0.0f);
        g.AddPoint(CPixel(0xFFA0B0C0), 1.0f);
        g.AddPoint(CPixel(0x80405060), 0.3f);
        g.AddPoint(CPixel(0xFF708090), 0.6f);
    }

    static std::vector<CGradientPoint> Points(const CGradient& g)
    {
        std::vector<CGradientPoint> out;
        for (int i = 0; i < g.GetPointCount(); i++)
            out.push_back(g.GetPoint(i));
        return out;
    }

    static CRandom Stepped(CRandom r, int n)
    {
        while (n-- > 0)
            r.Step();
        return r;
    }
};

bool SameState(const CRandom& a, const CRandom& b) { return a.w0 == b.w0 && a.w1 == b.w1; }

bool SamePoints(const std::vector<CGradientPoint>& a, const std::vector<CGradientPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].m_pxColour != b[i].m_pxColour || a[i].m_rPosition != b[i].m_rPosition)
            return false;
    return true;
}

TEST_F(NoiseMutateTest, AmountZeroChangesNothingButAdvancesTheGenerator)
{
    CNoise n;
    n.m_ptScale = {0.2f, 0.5f};
    n.SetAngle(0.3f, 0, 0, 0);
    n.m_ptPan = {30, -40};
    FourPoints(n.m_Gradient);
    const std::vector<CGradientPoint> before = Points(n.m_Gradient);
    n.m_fDirty = 0;

    ASSERT_EQ(n.Mutate(0x0F, 0.0f), 0);
    EXPECT_EQ(n.m_ptScale.x, 0.2f);
    EXPECT_EQ(n.m_ptScale.y, 0.5f);
    EXPECT_EQ(n.m_rAngle, 0.3f);
    EXPECT_EQ(n.m_ptPan.x, 30.0f);
    EXPECT_EQ(n.m_ptPan.y, -40.0f);
    EXPECT_TRUE(SamePoints(Points(n.m_Gradient), before));
    EXPECT_EQ(n.m_fDirty, 1);
    // Scale 4, angle 1, pan 2; gradient: 1 per interior point, then 1 and
    // 2 per colour of the four points; nothing added at amount 0.
    EXPECT_TRUE(SameState(CNoise::m_rndMutate, Stepped({12345, 67890}, 4 + 1 + 2 + 2 + 1 + 4 * 2)));

    // The default grey gradient keeps its colours too.
    CNoise grey;
    const std::vector<CGradientPoint> greyBefore = Points(grey.m_Gradient);
    ASSERT_EQ(grey.Mutate(0x08, 0.0f), 0);
    EXPECT_TRUE(SamePoints(Points(grey.m_Gradient), greyBefore));
}

TEST_F(NoiseMutateTest, ScaleAxesStayWithinANinthOfEachOther)
{
    struct Case {
        gCRPoint in, out;
    } cases[] = {
        {{0.1f, 0.1f}, {0.1f, 0.1f}},
        {{1.0f, 0.05f}, {1.0f, 1.0f / 9}},
        {{0.05f, 1.0f}, {1.0f / 9, 1.0f}},
    };
    for (const Case& c : cases) {
        CNoise n;
        n.m_ptScale = c.in;
        n.Mutate(CNoise::kMutateScale, 0.0f);
        EXPECT_FLOAT_EQ(n.m_ptScale.x, c.out.x) << c.in.x;
        EXPECT_FLOAT_EQ(n.m_ptScale.y, c.out.y) << c.in.x;
    }
    // Any amount keeps the axes at least 0.0005, within a ninth of each
    // other and within the ratio rule.
    CNoise n;
    for (int k = 0; k < 200; k++) {
        n.Mutate(CNoise::kMutateScale, float(k % 11) / 10.0f);
        const gCRPoint s = n.m_ptScale;
        ASSERT_GE(s.y, 0.0005f) << k;
        ASSERT_GE(s.x, s.y / 9 * 0.9999f) << k;
        ASSERT_GE(s.y, s.x / 9 * 0.9999f) << k;
    }
}

TEST_F(NoiseMutateTest, AngleWrapsAndTurnsThePan)
{
    CNoise n;
    n.m_ptPan = {10, 0};
    for (int k = 0; k < 50; k++) {
        const float rOld = n.m_rAngle;
        const gCRPoint ptOld = n.m_ptPan;
        n.Mutate(CNoise::kMutateAngle, 1.0f);
        ASSERT_GE(n.m_rAngle, 0.0f);
        ASSERT_LE(n.m_rAngle, 1.0f);
        const float a = 6.2831855f * (n.m_rAngle - rOld);
        ASSERT_NEAR(n.m_ptPan.x, std::cos(a) * ptOld.x - std::sin(a) * ptOld.y, 1e-3f) << k;
        ASSERT_NEAR(n.m_ptPan.y, std::sin(a) * ptOld.x + std::cos(a) * ptOld.y, 1e-3f) << k;
    }
    EXPECT_NEAR(std::hypot(n.m_ptPan.x, n.m_ptPan.y), 10.0f, 1e-3f);
}

TEST_F(NoiseMutateTest, TypeAndBlendChoices)
{
    struct Case {
        const char* name;
        unsigned nFlags;
        float rAmount;
        bool fTypeDrawn, fBlendDrawn;
    } cases[] = {
        {"type alone", 0x10, 0.0f, true, false},
        {"blend alone", 0x20, 0.0f, false, true},
        {"both at amount 0", 0x30, 0.0f, false, false},
        {"both at amount 1", 0x30, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        CNoise::m_rndMutate = {4321, 8765};
        // Replay of the draws: a chance draw unless the flag is alone, then the choice.
        CRandom r = CNoise::m_rndMutate;
        auto chosen = [&](unsigned nFlag) {
            return (c.nFlags & nFlag) && (c.nFlags == nFlag || c.rAmount >= r.GetReal());
        };
        EType eType = EType::TurbulenceNoise;
        EBlend eBlend = EBlend::BlendReplace;
        const bool fType = chosen(0x10);
        if (fType)
            eType = EType((r.GetUint16() * 38) >> 16);
        const bool fBlend = chosen(0x20);
        if (fBlend)
            eBlend = EBlend(((r.GetUint16() * 14) >> 16) - 1u);
        float rBlendAmount = 1.0f;
        if ((c.nFlags & 0x20) && c.rAmount >= r.GetReal()) {
            const uint32_t r16 = r.GetUint16();
            const uint32_t q = uint32_t(std::lround(65536.0f - 0.8888888f * float(65536 - r16)));
            rBlendAmount = std::fmin(float((r16 << 16) / q) / 65535.0f, 1.0f);
        }
        EXPECT_EQ(fType, c.fTypeDrawn) << c.name;
        EXPECT_EQ(fBlend, c.fBlendDrawn) << c.name;

        CNoise n;
        ASSERT_EQ(n.Mutate(c.nFlags, c.rAmount), 0);
        EXPECT_EQ(n.m_eNoiseType, eType) << c.name;
        EXPECT_EQ(n.m_pNoiseProc, CNoise::NoiseProc(eType)) << c.name;
        if (c.nFlags & 0x20) {
            EXPECT_EQ(n.m_eBlendType, eBlend) << c.name;
            EXPECT_EQ(n.m_pBlendProc, CNoise::BlendProc(eBlend)) << c.name;
            EXPECT_FLOAT_EQ(n.m_rBlendAmount, rBlendAmount) << c.name;
            EXPECT_TRUE(SameState(CNoise::m_rndMutate, r)) << c.name;
        }
    }
}

TEST_F(NoiseMutateTest, BlendAmountNeverExceedsOne)
{
    // A state whose amount draw (the third step) is within 4 of 65535,
    // where the skewed formula gives 65536 / 65535.
    uint32_t k = 0;
    for (;; k++) {
        CRandom r{0, k};
        if (Stepped(r, 2).GetUint16() >= 65532)
            break;
    }
    CNoise::m_rndMutate = {0, k};
    CNoise n;
    n.Mutate(CNoise::kMutateBlend, 1.0f);
    EXPECT_EQ(n.m_rBlendAmount, 1.0f);
    for (int i = 0; i < 300; i++) {
        n.Mutate(CNoise::kMutateBlend, 1.0f);
        ASSERT_GE(n.m_rBlendAmount, 0.0f);
        ASSERT_LE(n.m_rBlendAmount, 1.0f);
    }
}

TEST_F(NoiseMutateTest, GradientMutation)
{
    // Two points: the ends stay where they are; amount 0 adds none.
    CNoise two;
    two.m_Gradient.SetGrey(0);
    ASSERT_EQ(two.Mutate(CNoise::kMutateGradient, 0.0f), 0);
    EXPECT_EQ(two.m_Gradient.GetPointCount(), 2);
    for (int k = 0; k < 20; k++) {
        ASSERT_EQ(two.Mutate(CNoise::kMutateGradient, 1.0f), 0);
        const int n = two.m_Gradient.GetPointCount();
        ASSERT_GE(n, 2);
        ASSERT_EQ(two.m_Gradient.GetPoint(0).m_rPosition, 0.0f);
        ASSERT_EQ(two.m_Gradient.GetPoint(n - 1).m_rPosition, 1.0f);
        ASSERT_EQ(two.m_Gradient.IsDirty(), 1);
    }

    // A grey gradient ends as opaque greys spanning black to white.
    CNoise grey;
    for (int k = 0; k < 20; k++) {
        ASSERT_EQ(grey.Mutate(CNoise::kMutateGradient, 0.7f), 0);
        uint32_t nMin = 255, nMax = 0;
        for (const CGradientPoint& p : Points(grey.m_Gradient)) {
            const CPixel px = p.m_pxColour;
            ASSERT_EQ(px.Alpha(), 255u);
            ASSERT_TRUE(px.Red() == px.Blue() && px.Green() == px.Blue());
            nMin = std::min(nMin, px.Blue());
            nMax = std::max(nMax, px.Blue());
        }
        if (nMin != nMax) {
            EXPECT_EQ(nMin, 0u);
            EXPECT_EQ(nMax, 255u);
        }
    }

    // Moved and added points keep the positions sorted and distinct.
    CNoise four;
    FourPoints(four.m_Gradient);
    ASSERT_EQ(four.Mutate(CNoise::kMutateGradient, 0.5f), 0);
    const std::vector<CGradientPoint> after = Points(four.m_Gradient);
    for (size_t i = 1; i < after.size(); i++)
        EXPECT_LT(after[i - 1].m_rPosition, after[i].m_rPosition);
}

TEST_F(NoiseMutateTest, OutOfMemoryStopsAtTheGradient)
{
    CNoise n;
    gCMemory::m_pAllocProc = [](uint64_t) -> void* { return nullptr; };
    gCMemory::m_pReallocProc = [](void*, uint64_t) -> void* { return nullptr; };
    EXPECT_EQ(n.Mutate(CNoise::kMutateScale | CNoise::kMutateGradient | CNoise::kMutateNoiseType, 1.0f), kErrOutOfMemory);
    gCMemory::ResetProcs();
    EXPECT_NE(n.m_ptScale.x, 0.1f); // applied before the gradient
    EXPECT_EQ(n.m_eNoiseType, EType::TurbulenceNoise);
    EXPECT_TRUE(SameState(CNoise::m_rndMutate, Stepped({12345, 67890}, 4)));
}

// --- Drags ---

struct Settings {
    gCRPoint scale, pan;
    float angle;
};

Settings Of(const CNoise& n) { return {n.m_ptScale, n.m_ptPan, n.m_rAngle}; }

TEST_F(NoiseMutateTest, DragWithoutFlagsChangesNothing)
{
    CNoise n;
    n.m_ptPan = {3, 4};
    n.m_fDirty = 0;
    const Settings s = Of(n);
    EXPECT_EQ(n.DynamicParam(0, gCPoint{50, -70}), 0);
    const Settings t = Of(n);
    EXPECT_EQ(std::memcmp(&s, &t, sizeof s), 0);
    EXPECT_EQ(n.m_fDirty, 0);
}

TEST_F(NoiseMutateTest, AngleDragTakesTheRemainderOfATurn)
{
    struct Case {
        float rFrom;
        int dx;
        float rTo;
    } cases[] = {
        {0.3f, 800, 0.3f}, {0.3f, 400, 0.8f}, {0.3f, -400, 0.8f}, {0.8f, 400, 0.3f}, {0.3f, 1680, 0.4f},
    };
    for (const Case& c : cases) {
        CNoise n;
        n.SetAngle(c.rFrom, 0, 0, 0);
        n.m_ptPan = {10, 0};
        n.m_fDirty = 0;
        ASSERT_EQ(n.DynamicParam(CNoise::kDragAngle, gCPoint{c.dx, 99}), 0);
        EXPECT_NEAR(n.m_rAngle, c.rTo, 1e-6f) << c.dx;
        const float a = 6.2831855f * (n.m_rAngle - c.rFrom);
        EXPECT_NEAR(n.m_ptPan.x, 10 * std::cos(a), 1e-4f) << c.dx;
        EXPECT_NEAR(n.m_ptPan.y, 10 * std::sin(a), 1e-4f) << c.dx;
        EXPECT_EQ(n.m_fDirty, 1);
    }
}

TEST_F(NoiseMutateTest, ScaleAndPanDragsFollowTheDrag)
{
    struct Case {
        gCRPoint scale;
        gCPoint d;
        gCRPoint expectedScale;
    } cases[] = {
        // fx = 1.1111111^(80/80), fy = 1.1111111^(-160/80) = 0.81
        {{0.1f, 0.2f}, {80, -160}, {0.081f, 0.2222222f}},
        // y shrinks by 1.1111111^-37.5; x follows it to 30 y
        {{0.1f, 0.1f}, {-3000, 0}, {30 * 0.1f * 0.0192351f, 0.1f * 0.0192351f}},
    };
    for (const Case& c : cases) {
        CNoise n;
        n.m_ptScale = c.scale;
        n.m_ptPan = {10, 20};
        ASSERT_EQ(n.DynamicParam(CNoise::kDragScale, c.d), 0);
        EXPECT_NEAR(n.m_ptScale.x, c.expectedScale.x, c.expectedScale.x * 1e-4f) << c.d.x;
        EXPECT_NEAR(n.m_ptScale.y, c.expectedScale.y, c.expectedScale.y * 1e-4f) << c.d.x;
        EXPECT_NEAR(n.m_ptPan.x, 10 * std::pow(1.1111111f, c.d.y / 80.0f), 1e-3f) << c.d.x;
        EXPECT_NEAR(n.m_ptPan.y, 20 * std::pow(1.1111111f, c.d.x / 80.0f), 1e-3f) << c.d.x;
    }
    CNoise n;
    n.m_ptPan = {10, 20};
    n.m_fDirty = 0;
    ASSERT_EQ(n.DynamicParam(CNoise::kDragPan, gCPoint{3, -4}), 0);
    EXPECT_EQ(n.m_ptPan.x, 7.0f);
    EXPECT_EQ(n.m_ptPan.y, 24.0f);
    EXPECT_EQ(n.m_ptScale.x, 0.1f);
    EXPECT_EQ(n.m_fDirty, 1);
}

}  // namespace
