// Merging a run of the list into a destination layer: where compositing
// starts (the background below the run), the mode the result takes, the
// paint heights by bump mode, hidden groups, runs that would cut a group, and
// bands on worker threads giving the single-threaded result.
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSide = 8;
constexpr int32_t P = CLayerBase::kPaint, S = CLayerBase::kGroupOpen, E = CLayerBase::kGroupEnd;
constexpr int32_t kNormal = CLayerBlend::kNormal, kMultiply = CLayerBlend::kMultiply, kScreen = CLayerBlend::kScreen,
                  kPass = CLayerBlend::kPassThrough;

// Entries of the types and modes, bottom up, in a list of kSide square.
void BuildList(CLayerManager& layers, const std::vector<int32_t>& types, const std::vector<int32_t>& modes)
{
    ASSERT_EQ(layers.Create(kSide, kSide), kErrNone);
    for (size_t i = 0; i < types.size(); ++i) {
        ASSERT_EQ(layers.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
        layers.Layer(int32_t(i))->m_nBlendMode = modes[i];
    }
    layers.RebuildLayerGroupInfo();
}

void SetCell(CLayerManager& layers, int32_t index, int32_t x, int32_t y, const CPaintCell& cell)
{
    CPaintCellNav(&static_cast<CLayer*>(layers.Layer(index))->m_Cells, nullptr).SetRandomCell(x, y, &cell);
}

class MergeRun : public ::testing::Test {
protected:
    void Build(const std::vector<int32_t>& types, const std::vector<int32_t>& modes)
    {
        BuildList(m_Layers, types, modes);
    }

    void Paint(int32_t index, uint32_t colour)
    {
        for (int32_t y = 0; y < kSide; ++y)
            SetCell(m_Layers, index, 2, y, CPaintCell{colour, 0, 0, 0});
    }

    int Merge(int32_t lo, int32_t hi) { return m_Dest.Merge(m_Layers.EntryList(), hi, lo, nullptr); }

    const CPaintCell* Merged(int32_t x, int32_t y)
    {
        CPaintCellNav nav(&m_Dest.m_Cells, nullptr);
        return nav.PeekCell(x, y);
    }

    CLayerManager m_Layers;
    CLayer m_Dest{kSide, kSide};
};

// A run and what its merge takes: the entries, their modes, the layer
// painted at column 2, the layer below the run painted in two colours in
// turn, the run, the result mode, and whether that paint below shows in the
// result (the run is composited over it).
struct SRunCase {
    const char* m_pName;
    std::vector<int32_t> m_aTypes;
    std::vector<int32_t> m_aModes;
    int32_t m_nPainted;
    int32_t m_nBelow;
    int32_t m_nLo, m_nHi;
    int32_t m_nResultMode;
    bool m_fOverBackground;
};

class MergeRunStart : public MergeRun, public ::testing::WithParamInterface<SRunCase> { };

TEST_P(MergeRunStart, AndResultMode)
{
    const SRunCase& c = GetParam();
    Build(c.m_aTypes, c.m_aModes);
    Paint(c.m_nPainted, 0xFF808080);
    std::vector<uint32_t> results;
    for (uint32_t below : {0xFF2040C0u, 0xFFC08020u}) {
        Paint(c.m_nBelow, below);
        m_Layers.Layer(c.m_nLo)->m_rOpacity = 0.5f;
        ASSERT_EQ(Merge(c.m_nLo, c.m_nHi), kErrNone);
        ASSERT_NE(Merged(2, 3), nullptr);
        results.push_back(Merged(2, 3)->m_nColour);
        EXPECT_EQ(m_Dest.m_nBlendMode, c.m_nResultMode);
        EXPECT_EQ(m_Dest.m_fVisible, 1);
        EXPECT_EQ(m_Dest.m_rOpacity, 1.0f);
    }
    EXPECT_EQ(results[0] != results[1], c.m_fOverBackground) << std::hex << results[0] << " " << results[1];
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeRunStart,
    ::testing::Values(
        SRunCase{"MultiplyOntoMultiplyStaysMultiplyWithoutBackground", {P, P, P}, {kNormal, kMultiply, kMultiply}, 2,
                 0, 1, 2, kMultiply, false},
        SRunCase{"DifferentModesGiveNormalOverTheBackground", {P, P, P}, {kNormal, kNormal, kMultiply}, 2, 0, 1, 2,
                 kNormal, true},
        SRunCase{"OneGroupTakesItsMode", {P, E, P, S}, {kNormal, kNormal, kMultiply, kScreen}, 2, 0, 1, 3, kScreen,
                 false},
        SRunCase{"OnePassThroughGroupGivesNormal", {P, E, P, S}, {kNormal, kNormal, kMultiply, kPass}, 2, 0, 1, 3,
                 kNormal, false},
        SRunCase{"InsideAPassThroughGroupTheBackgroundStartsAtItsEnd", {P, E, P, P, P, S},
                 {kNormal, kNormal, kNormal, kNormal, kMultiply, kPass}, 4, 0, 3, 4, kNormal, false},
        SRunCase{"InsideAPassThroughGroupItsLowerMembersAreTheBackground", {P, E, P, P, P, S},
                 {kNormal, kNormal, kNormal, kNormal, kMultiply, kPass}, 4, 2, 3, 4, kNormal, true},
        SRunCase{"InsideANormalGroupTheStackBelowTheGroupIsNotSeen", {P, E, P, P, P, S},
                 {kNormal, kNormal, kNormal, kNormal, kMultiply, kNormal}, 4, 0, 3, 4, kNormal, false},
        SRunCase{"InsideANormalGroupItsLowerMembersAreTheBackground", {P, E, P, P, P, S},
                 {kNormal, kNormal, kNormal, kNormal, kMultiply, kNormal}, 4, 2, 3, 4, kNormal, true}),
    [](const ::testing::TestParamInfo<SRunCase>& info) { return std::string(info.param.m_pName); });

TEST_F(MergeRun, HeightsFollowTheUpperLayersBumpMode)
{
    struct SCase {
        int32_t m_nBumpMode;
        uint16_t m_nHeight;
    };
    for (const SCase c : {SCase{CLayerBlend::kBumpMax, 40}, SCase{CLayerBlend::kBumpReplace, 25},
                          SCase{CLayerBlend::kBumpAdd, 65}}) {
        CLayerManager layers;
        BuildList(layers, {P, P}, {kNormal, kNormal});
        SetCell(layers, 0, 1, 1, CPaintCell{0xFF0000FF, 40, 0, 0});
        SetCell(layers, 1, 1, 1, CPaintCell{0xFFFF0000, 25, 0, 0});
        layers.Layer(1)->m_nBumpBlendMode = c.m_nBumpMode;
        CLayer dest(kSide, kSide);
        ASSERT_EQ(dest.Merge(layers.EntryList(), 0, 1, nullptr), kErrNone);
        CPaintCellNav nav(&dest.m_Cells, nullptr);
        ASSERT_NE(nav.PeekCell(1, 1), nullptr);
        EXPECT_EQ(nav.PeekCell(1, 1)->m_nHeight, c.m_nHeight) << "bump mode " << c.m_nBumpMode;
        EXPECT_EQ(nav.PeekCell(1, 1)->m_nColour, 0xFFFF0000u);
    }
}

TEST_F(MergeRun, AHiddenGroupContributesNothing)
{
    for (int32_t mode : {kPass, kNormal}) {
        CLayerManager layers;
        BuildList(layers, {P, E, P, S}, {kNormal, kNormal, kNormal, mode});
        SetCell(layers, 0, 2, 2, CPaintCell{0xFF0000FF, 5, 0, 0});
        SetCell(layers, 2, 2, 2, CPaintCell{0xFFFF0000, 9, 0, 0});
        layers.Layer(3)->m_fVisible = 0;
        CLayer dest(kSide, kSide);
        ASSERT_EQ(dest.Merge(layers.EntryList(), 0, 3, nullptr), kErrNone);
        CPaintCellNav nav(&dest.m_Cells, nullptr);
        ASSERT_NE(nav.PeekCell(2, 2), nullptr);
        EXPECT_EQ(nav.PeekCell(2, 2)->m_nColour, 0xFF0000FFu) << "group mode " << mode;
    }
}

TEST_F(MergeRun, ARunThatWouldCutAGroupIsRefusedAndChangesNothing)
{
    Build({P, E, P, S}, {kNormal, kNormal, kNormal, kPass});
    Paint(2, 0xFFFF0000);
    std::vector<CLayerBase*> list = m_Layers.EntryList();
    // The group table of the top entry says its group starts inside the run.
    list[2]->m_nGroupStartIndex = 1;
    EXPECT_EQ(m_Dest.Merge(list, 1, 2, nullptr), kErrGeneric);
    // ... or at an entry that is no start marker.
    list[2]->m_nGroupStartIndex = 0;
    EXPECT_EQ(m_Dest.Merge(list, 0, 2, nullptr), kErrGeneric);
    // A missing top entry.
    list[2] = nullptr;
    EXPECT_EQ(m_Dest.Merge(list, 0, 2, nullptr), kErrGeneric);
    EXPECT_TRUE(m_Dest.IsEmptyLayer());
}

} // namespace

namespace {

// A stack of every kind of run step: paint below the run, a normal group
// with a multiply member, a pass-through group at half opacity with a
// dissolve member, paint on top.
void BuildMixedStack(CLayerManager& layers, int32_t side)
{
    ASSERT_EQ(layers.Create(side, side), kErrNone);
    const std::vector<int32_t> types{P, E, P, P, S, E, P, S, P};
    const std::vector<int32_t> modes{kNormal, kNormal, kNormal, kMultiply, kNormal, kNormal, CLayerBlend::kDissolve,
                                     kPass, kScreen};
    for (size_t i = 0; i < types.size(); ++i) {
        ASSERT_EQ(layers.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
        layers.Layer(int32_t(i))->m_nBlendMode = modes[i];
    }
    layers.Layer(7)->m_rOpacity = 0.5f;
    layers.Layer(6)->m_rOpacity = 0.7f;
    layers.RebuildLayerGroupInfo();
    for (int32_t i : {0, 2, 3, 6, 8}) {
        CPaintCellNav nav(&static_cast<CLayer*>(layers.Layer(i))->m_Cells, nullptr);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = (y * 7 + i * 13) % 5; x < side; x += 2) {
                const uint32_t alpha = (x * 3 + y + i) % 4 == 0 ? 0x60u : 0xFFu;
                const CPaintCell cell{alpha << 24 | uint32_t((x * 0x10204 + y * 0x3011 + i * 0x450607) & 0xFFFFFF),
                                      uint16_t((x + y * i) & 0x1FF), uint8_t(x & 0xFF), uint8_t(y & 0xFF)};
                nav.SetRandomCell(x, y, &cell);
            }
    }
}

// Every cell of the layer, an absent one as an empty cell.
std::vector<uint64_t> CellsOf(CLayer& layer, int32_t side)
{
    std::vector<uint64_t> cells;
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const CPaintCell* cell = nav.PeekCell(x, y);
            cells.push_back(cell ? uint64_t(cell->m_nColour) << 32 | uint64_t(cell->m_nHeight) << 16 |
                                       uint64_t(cell->m_nGlossWet) << 8 | cell->m_nMetallic
                                 : 0);
        }
    return cells;
}

TEST(MergeBands, BandedAndSingleThreadedMergesAreByteEqual)
{
    constexpr int32_t kRows = 300; // more than one progress step, with a short last one
    CLayerManager layers;
    BuildMixedStack(layers, kRows);
    const int32_t processors = CAppBase::m_nProcessorCount;
    std::vector<std::vector<uint64_t>> results;
    CThreadPool pool(4);
    for (int32_t count : {1, 4, 8}) {
        CAppBase::m_nProcessorCount = count;
        CLayer dest(kRows, kRows);
        ASSERT_EQ(dest.Merge(layers.EntryList(), 0, layers.LayerCount() - 1, nullptr, CLayer::MergeGamma(), &pool),
                  kErrNone);
        results.push_back(CellsOf(dest, kRows));
    }
    CAppBase::m_nProcessorCount = processors;
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_TRUE(results[0] == results[2]);
    EXPECT_NE(std::count(results[0].begin(), results[0].end(), 0u), int64_t(results[0].size()));
}

} // namespace
