#include "SmudgeCanvas.h"
#include "base/gMaths.h"
#include "brushes/CSmudgeBlurRow.h"
#include "brushes/CSmudgeNew.h"
#include "brushes/CSmudgeSoftRow.h"
#include "raster/TargetsKit.h"
#include <iterator>
#include <random>
#include <cmath>
#include <cstring>

namespace {

TEST(Smudge, EngineConstants)
{
    CSmudgeNew engine;
    EXPECT_EQ(engine.Type(), CSmudgeNew::kType);
    EXPECT_EQ(engine.SizeLowLimit(), 3.0f);
    EXPECT_EQ(engine.SizeHighLimit(), 150.0f);
    const std::pair<float, float> advances[] = {{3, 1}, {15.9f, 1}, {16, 2}, {150, 10}};
    for (const auto& [size, advance] : advances)
        EXPECT_EQ(engine.ToolAdvance(size), advance) << size;
    EXPECT_EQ(engine.ContinuousFlow(), 1);
    engine.m_nBlendType = CSmudgeNew::kBlendSoft;
    EXPECT_EQ(engine.ContinuousFlowRegulation(), 1);
    engine.m_nBlendType = CSmudgeNew::kBlendBlur;
    EXPECT_EQ(engine.ContinuousFlowRegulation(), 0);
    gCArray<CToolProperty*> list;
    ASSERT_EQ(engine.GetPropertyList(&list), kErrNone);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(uint32_t(list[0]->m_nId), 3000000052u);
    EXPECT_EQ(list[0]->m_nType, 5);
    EXPECT_EQ(uint32_t(list[1]->m_nId), 3000000100u);
    EXPECT_EQ(list[1]->m_nType, 6);
    CToolProperty::FreeList(list);
}

TEST(Smudge, DiscSizeIsAtLeastThreeAndScriptSizesAreTakenInside)
{
    CSmudgeNew engine;
    CTabletPoint pt;
    const std::pair<float, float> sizes[] = {{0, 3}, {1, 150}, {0.5f, 76.5f}, {-4, 3}, {9, 150}};
    for (const auto& [size, pixels] : sizes) {
        engine.m_rSize = size;
        EXPECT_FLOAT_EQ(engine.ToolPixelSize(pt), pixels) << size;
    }
}

TEST(Smudge, TheSentinelCell)
{
    const CPaintCell s = CSmudgeNew::SentinelCell();
    uint64_t bytes = 0;
    std::memcpy(&bytes, &s, sizeof bytes);
    EXPECT_EQ(bytes, 0x214FFFFF003476EFull);
    EXPECT_TRUE(CSmudgeNew::IsSentinel(s));
    EXPECT_FALSE(CSmudgeNew::IsSentinel(CPaintCell{}));
    EXPECT_FALSE(CSmudgeNew::IsSentinel(CPaintCell{0x013476EFu, 0xFFFF, 0x4F, 0x21}));
}

// The blur's row packing: the vector form equals the cell-by-cell form on
// random rows of odd widths, flags included.
TEST(Smudge, BlurRowPackingEqualsTheReference)
{
    std::mt19937 random(11);
    for (int32_t n : {1, 3, 7, 17, 31, 33, 127}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<CPaintCell> cells(size_t(n) + 1);
            const bool fPlain = round % 2 == 0;
            for (CPaintCell& c : cells) {
                c.m_nColour = uint32_t(random());
                c.m_nHeight = uint16_t(fPlain ? 300 : random());
                c.m_nGlossWet = uint8_t(fPlain ? 0x41 : random());
                c.m_nMetallic = uint8_t(fPlain ? 7 : random());
                if (round == 2)
                    c.m_nColour |= 0xFF000000u;
            }
            const CPaintCell* p = cells.data() + 1;
            std::vector<uint32_t> a[2][3];
            std::vector<uint16_t> rf[2];
            SBlurRowFlags flags[2];
            for (int k = 0; k < 2; ++k) {
                for (auto& v : a[k])
                    v.assign(size_t(n), 0);
                rf[k].assign(size_t(n), 0);
                if (k == 0)
                    PackBlurRow(p, n, a[k][0].data(), a[k][1].data(), a[k][2].data(), rf[k].data(), flags[k]);
                else
                    PackBlurRowScalar(p, 0, n, a[k][0].data(), a[k][1].data(), a[k][2].data(), rf[k].data(), flags[k]);
            }
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(a[0][c], a[1][c]) << n << " " << round;
            EXPECT_EQ(rf[0], rf[1]);
            EXPECT_EQ(flags[0].m_nMinAlpha, flags[1].m_nMinAlpha);
            EXPECT_EQ(flags[0].m_nMaxAlpha, flags[1].m_nMaxAlpha);
            EXPECT_EQ(flags[0].m_fHeightVaries, flags[1].m_fHeightVaries) << n << " " << round;
            EXPECT_EQ(flags[0].m_fValueAVaries, flags[1].m_fValueAVaries);
            EXPECT_EQ(flags[0].m_fValueBVaries, flags[1].m_fValueBVaries);
        }
    }
}

// The soft blend's disc weights and pick-up columns: the vector forms equal
// the cell-by-cell forms on random rows of odd widths that cross the disc's
// or the layer's edge, over carry cells that are empty, nearly empty (clear
// colour or the empty mark's second word alone) or painted, with loadings
// that hold the weight at 1.
TEST(Smudge, SoftBlendRowsEqualTheReference)
{
    CToolBase::CreateGaussLut();
    std::mt19937 random(23);
    const auto unit = [&] { return float(random() % 100000) / 100000; };
    const CPaintCell sentinel = CSmudgeNew::SentinelCell();
    for (int32_t n : {1, 3, 7, 17, 31, 33, 127}) {
        for (int round = 0; round < 12; ++round) {
            std::vector<CPaintCell> carry(static_cast<size_t>(n));
            for (CPaintCell& c : carry) {
                switch (random() % 4) {
                case 0: c = sentinel; break;
                case 1: c = CPaintCell{uint32_t(random() % 0x01000000u), uint16_t(random()), 0, 0}; break;
                case 2: c = sentinel; c.m_nColour |= 0x01000000u; break;
                default: c = CPaintCell{uint32_t(random()), uint16_t(random()), uint8_t(random()), uint8_t(random())};
                }
            }
            const float r = 1.5f + 80 * unit();
            const SSoftDiscRow row{int32_t(random() % 4000), 0, 1 / r, 2.4f * unit() - 1.2f, 3 * unit()};
            SSoftDiscRow centred = row;
            centred.cx = float(row.x0) + float(n) * unit() + unit();
            // The pick-up's columns and weights over the same carry, the row
            // starting off the layer's left edge or running past its right.
            const int32_t x0 = round % 3 == 0 ? -int32_t(random() % 40) : int32_t(random() % 200);
            const SSoftSourceRow source{x0, x0 + int32_t(random() % 160), 2 * unit() - 1, unit()};
            std::vector<float> cells(static_cast<size_t>(n)), picked(static_cast<size_t>(n));
            std::vector<int32_t> columns(static_cast<size_t>(n));
            SoftDiscWeightsScalar(carry.data(), centred, 0, n, cells.data());
            SoftSourceRowScalar(carry.data(), source, 0, n, columns.data(), picked.data());
            ForEachVectorTarget([&](const char* target) {
                std::vector<float> lanes(static_cast<size_t>(n));
                std::vector<int32_t> laneColumns(static_cast<size_t>(n));
                SoftDiscWeights(carry.data(), centred, n, lanes.data());
                EXPECT_EQ(std::memcmp(lanes.data(), cells.data(), cells.size() * sizeof(float)), 0) << target << " " << n;
                SoftSourceRow(carry.data(), source, n, laneColumns.data(), lanes.data());
                EXPECT_EQ(laneColumns, columns) << target << " " << n << " " << round;
                EXPECT_EQ(std::memcmp(lanes.data(), picked.data(), picked.size() * sizeof(float)), 0) << target << " " << n;
            });
        }
    }
}

using SmudgeCells = SmudgeCanvas;

TEST_F(SmudgeCells, SoftDragsPaintAlongTheStroke)
{
    PaintHalves(32);
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 2);
    knife.m_rSize = 0.1f;
    const CPaintCell before = At(33, 30);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(Segment(knife, {26.0f + 2 * float(i), 30}, {28.0f + 2 * float(i), 30}), kErrHandled);
    const CPaintCell after = At(33, 30);
    EXPECT_GT((after.m_nColour >> 16) & 0xFF, (before.m_nColour >> 16) & 0xFF);
    EXPECT_EQ(At(33, 60).m_nColour, 0xFF0000E0u | (uint32_t((33 * 7 + 60 * 13) & 0x1F) << 16));
}

TEST_F(SmudgeCells, ACellWhoseSourceLayOutsideTheCanvasIsNeverWritten)
{
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < 8; ++x)
            Set(x, y, CPaintCell{x == 0 ? 0xFF0000FFu : 0xFFFF0000u, 0, 1, 0});
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 2);
    knife.m_rSize = 0.05f;
    knife.m_fResetCarryTile = 1;
    ASSERT_EQ(Segment(knife, {1, 30}, {2, 30}), kErrHandled);
    // Column 0's source lies at x = -1: its carried cell stays the sentinel.
    EXPECT_EQ(At(0, 30).m_nColour, 0xFF0000FFu);
    // Column 1 took blue from column 0.
    EXPECT_GT(At(1, 30).m_nColour & 0xFF, 0u);
}

TEST_F(SmudgeCells, AZeroLengthSoftStepReadsTheCellsUnderTheDisc)
{
    PaintHalves(32);
    const std::vector<CPaintCell> before = Cells();
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 2);
    knife.m_rSize = 0.1f;
    ASSERT_EQ(Segment(knife, {32, 30}, {32, 30}), kErrHandled);
    // The first step carries the surface itself, so nothing moves.
    EXPECT_TRUE(Cells() == before);
}

TEST_F(SmudgeCells, ADiscWhollyOutsideTheCanvasChangesNothing)
{
    PaintHalves(32);
    const std::vector<CPaintCell> before = Cells();
    for (int32_t type : {2, 3, 4}) {
        CPaletteKnifeNew knife;
        knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
        knife.m_rSize = 0.05f;
        EXPECT_EQ(Segment(knife, {-40, -40}, {-30, -40}), kErrHandled) << type;
        EXPECT_TRUE(Cells() == before) << type;
    }
}

TEST_F(SmudgeCells, BlurOverEmptyCellsWritesNothing)
{
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 3);
    knife.m_rSize = 0.2f;
    ASSERT_EQ(Segment(knife, {30, 30}, {32, 30}), kErrHandled);
    EXPECT_TRUE(m_pLayer->m_Cells.IsBlank());
}

TEST_F(SmudgeCells, BlurSoftensAnEdge)
{
    PaintHalves(32);
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 3);
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropBlurAmount, 1.0f);
    knife.m_rSize = 0.2f;
    ASSERT_EQ(Segment(knife, {31, 30}, {32, 30}), kErrHandled);
    const CPaintCell edge = At(32, 30);
    EXPECT_GT((edge.m_nColour >> 16) & 0xFF, 0x20u);
    EXPECT_EQ(edge.Alpha(), 255u);
}

TEST_F(SmudgeCells, BlurOfPartlyEmptyPaintFadesItsEdge)
{
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < 32; ++x)
            Set(x, y, CPaintCell{0xFF808080u, 100, 1, 0});
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 3);
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropBlurAmount, 1.0f);
    knife.m_rSize = 0.2f;
    ASSERT_EQ(Segment(knife, {31, 30}, {32, 30}), kErrHandled);
    EXPECT_LT(At(31, 30).Alpha(), 255u);
    EXPECT_GT(At(32, 30).Alpha(), 0u);
    // The colour is divided by the blurred alpha: grey stays grey.
    const uint32_t c = At(31, 30).m_nColour;
    EXPECT_NEAR(double((c >> 16) & 0xFF), 128.0, 2.0);
}

// Every blend type: a masking byte of 255 keeps its cells as they were, and
// the transparency lock never lowers alpha.
TEST_F(SmudgeCells, MaskedCellsAreNeitherReadNorWritten)
{
    for (int32_t type : {2, 3, 4}) {
        PaintHalves(32);
        MaskColumns(30, 36);
        const std::vector<CPaintCell> before = Cells();
        CPaletteKnifeNew knife;
        knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
        knife.m_rSize = 0.25f;
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(Segment(knife, {20.0f + 4 * float(i), 30}, {24.0f + 4 * float(i), 31}), kErrHandled);
        const std::vector<CPaintCell> after = Cells();
        int changed = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const size_t i = size_t(y * kSide + x);
                if (x >= 30 && x < 36) {
                    EXPECT_TRUE(after[i] == before[i]) << type << " at " << x << "," << y;
                }
                changed += !(after[i] == before[i]);
            }
        EXPECT_GT(changed, 0) << type;
        m_Navs.m_pMaskNav = nullptr;
    }
}

TEST_F(SmudgeCells, TheTransparencyLockNeverLowersAlpha)
{
    for (int32_t type : {2, 3, 4}) {
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                Set(x, y, x < 32 ? CPaintCell{0xFFC00000u, 100, 1, 0} : CPaintCell{});
        m_pLayer->m_fPreserveTransparency = 1;
        const std::vector<CPaintCell> before = Cells();
        CPaletteKnifeNew knife;
        knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
        knife.m_rSize = 0.25f;
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(Segment(knife, {44.0f - 4 * float(i), 30}, {40.0f - 4 * float(i), 30}), kErrHandled);
        const std::vector<CPaintCell> after = Cells();
        int lighter = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].Alpha(), before[i].Alpha()) << type << " cell " << i;
            // What the blend took shows the white paper.
            lighter += after[i].Alpha() == 255 && ((after[i].m_nColour >> 8) & 0xFF) > 0;
        }
        EXPECT_GT(lighter, 0) << type;
    }
}

// The same segments on one thread and in bands on eight processors give
// the same cells, for every blend type (the mix master's knife is large
// enough for its banded particles).
TEST_F(SmudgeCells, BandedEqualsSingleThreaded)
{
    for (int32_t type : {2, 3, 4}) {
        std::vector<CPaintCell> results[2];
        for (int32_t pass = 0; pass < 2; ++pass) {
            Processors(pass == 0 ? 1 : 8);
            PaintHalves(32);
            MaskColumns(40, 42);
            m_pMaskNav->Row(20)[10] = 0x00FF;
            CPaletteKnifeNew knife;
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropParticleSize, 1.0f);
            knife.m_rSize = 0.6f;
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(Segment(knife, {24.0f + 3 * float(i), 30}, {27.0f + 3 * float(i), 32}), kErrHandled);
            results[pass] = Cells();
            m_Navs.m_pMaskNav = nullptr;
        }
        EXPECT_TRUE(results[0] == results[1]) << type;
    }
}

// The blur's and the mix master's unregulated flow lays a resting point
// wherever the samples run dry more than 3 ms after the last point: while
// the clock stands still a whole stroke paints the same cells every time,
// on one thread and in bands alike; only time passing between the moves
// (a pen that rests) changes what it paints.
TEST_F(SmudgeCells, AWholeStrokeOfTheTimedFlowsRepaintsIdenticallyWhileNoTimePasses)
{
    platform::ManualClock clock;
    platform::PlatformBackend::Get().UseClock(&clock);
    struct SPass {
        int32_t nProcessors;
        int64_t nMicrosBetweenMoves;
    };
    constexpr SPass kPasses[] = {{1, 0}, {1, 0}, {8, 0}, {1, 5000}};
    for (int32_t type : {3, 4}) {
        std::vector<CPaintCell> results[std::size(kPasses)];
        for (size_t pass = 0; pass < std::size(kPasses); ++pass) {
            Processors(kPasses[pass].nProcessors);
            PaintHalves(32);
            CPaletteKnifeNew knife;
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropParticleSize, 1.0f);
            knife.m_rSize = 0.6f;
            Stroke(knife, &clock, kPasses[pass].nMicrosBetweenMoves);
            results[pass] = Cells();
        }
        EXPECT_TRUE(results[1] == results[0]) << type;
        EXPECT_TRUE(results[2] == results[0]) << type;
        EXPECT_FALSE(results[3] == results[0]) << type;
    }
    platform::PlatformBackend::Get().UseClock(nullptr);
}

TEST_F(SmudgeCells, MixMasterScattersParticlesAndMovesItsGeneratorOn)
{
    PaintHalves(32);
    const std::vector<CPaintCell> before = Cells();
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 4);
    knife.m_rSize = 0.2f;
    const uint32_t random0 = knife.m_aRandom[0];
    ASSERT_EQ(Segment(knife, {30, 30}, {32, 30}), kErrHandled);
    // The mix master handles its own bookkeeping: no travelled length.
    EXPECT_EQ(knife.m_rStrokeLength, 0.0f);
    EXPECT_NE(knife.m_aRandom[0], random0);
    EXPECT_FALSE(Cells() == before);
}

TEST_F(SmudgeCells, ParticlesMovingLessThanTwoCellsAreNotApplied)
{
    PaintHalves(32);
    const std::vector<CPaintCell> before = Cells();
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, 4);
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropTravel, 0);
    knife.m_rSize = 0;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Segment(knife, {32, 30}, {32, 30}), kErrHandled);
    EXPECT_TRUE(Cells() == before);
}

// The particle mask: C = 0 a round spot, 0.5 a triangle with a corner
// toward +x, 1 a fan that is not symmetric about the x axis.
TEST(SmudgeMask, ParticleShapes)
{
    CToolBase::CreateGaussLut();
    InitSinCosLut();
    struct SCase {
        float rShape;
        bool fLeftFilled;
        bool fMirrored;
    } cases[] = {{0, true, true}, {0.5f, false, true}, {1, false, false}};
    for (const SCase& c : cases) {
        ASSERT_EQ(CSmudgeNew::BuildSubParticle(c.rShape, 0.5f), kErrNone);
        CImNav16 mask(&CSmudgeNew::m_imParticleMask);
        ASSERT_NE(mask.m_pData, nullptr);
        EXPECT_GT(mask.Row(24)[24], 60000) << c.rShape;
        EXPECT_EQ(mask.Row(0)[0], 0) << c.rShape;
        EXPECT_GT(mask.Row(25)[40], 0) << c.rShape;
        EXPECT_EQ(mask.Row(25)[8] > 0, c.fLeftFilled) << c.rShape;
        bool mirrored = true;
        for (int32_t j = 0; j < 50; ++j)
            for (int32_t i = 0; i < 50; ++i)
                mirrored = mirrored && std::abs(int(mask.Row(j)[i]) - int(mask.Row(49 - j)[i])) < 2;
        EXPECT_EQ(mirrored, c.fMirrored) << c.rShape;
    }
    // The same C and F build nothing again; a new F does.
    CImNav16 mask(&CSmudgeNew::m_imParticleMask);
    mask.Row(0)[0] = 7;
    ASSERT_EQ(CSmudgeNew::BuildSubParticle(1, 0.5f), kErrNone);
    EXPECT_EQ(mask.Row(0)[0], 7);
    ASSERT_EQ(CSmudgeNew::BuildSubParticle(1, 0.2f), kErrNone);
    EXPECT_EQ(mask.Row(0)[0], 0);
}

// The blade with a full load lays the current colour where it went, with
// height; with paint load 0 on an empty layer it has nothing to lay.
TEST_F(SmudgeCells, TheBladeLaysItsLoadAlongTheStroke)
{
    for (int32_t type : {0, 1}) {
        for (float load : {1.0f, 0.0f}) {
            ClearLayer();
            CPaletteKnifeNew knife;
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
            knife.SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, load);
            knife.m_rSize = 0.1f;
            Stroke(knife);
            int painted = 0;
            for (int32_t x = 16; x <= 44; ++x)
                painted += At(x, 31).Alpha() > 0;
            if (load > 0)
                EXPECT_GT(painted, 10) << type;
            else
                EXPECT_EQ(painted, 0) << type;
            EXPECT_TRUE(At(30, 4).IsEmpty()) << type;
        }
    }
}

// A stroke replayed with the same stroke state repaints the same cells:
// whole strokes through the tool's input for the types whose points come
// at even spacing, and the same segments for the blur and the mix master,
// whose unregulated flow adds points by time while the pen rests.
TEST_F(SmudgeCells, AReplayedStrokeRepaintsIdentically)
{
    for (int32_t type : {0, 1, 2, 3, 4}) {
        CPaletteKnifeNew knife;
        knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
        knife.SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, 0.5f);
        knife.m_rSize = 0.15f;
        const uint32_t random[2] = {knife.m_aRandom[0], knife.m_aRandom[1]};
        const uint32_t noiseX = knife.m_nSmoothNoiseX;
        const int32_t strokes = knife.m_nStrokeCount;
        const auto paint = [&] {
            PaintHalves(32);
            if (type < 3) {
                Stroke(knife);
                return;
            }
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(Segment(knife, {20.0f + 3 * float(i), 30}, {23.0f + 3 * float(i), 31}), kErrHandled);
        };
        paint();
        const std::vector<CPaintCell> first = Cells();
        knife.m_aRandom[0] = random[0];
        knife.m_aRandom[1] = random[1];
        knife.m_nSmoothNoiseX = noiseX;
        knife.m_nStrokeCount = strokes;
        knife.m_fCleanHead = 1;
        paint();
        EXPECT_TRUE(Cells() == first) << type;
    }
}

} // namespace
