// Merging runs of the layer list: the merged layer laid over the paper shows
// what the run showed, the result mode, heights and settings it takes, and
// the refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCellNav.h"

namespace {

// Builds small layer lists bottom up, paints them in columns, runs a merge and looks at what is
// left. The table of cases composites the whole list before and after the merge and compares the
// two pictures channel by channel, so it holds whatever way the merge is done. The single tests
// below it pin down what a picture cannot show: UIDs, names, modes, heights, the active index and
// refused merges. They share a fixture whose list must be built before it is painted, because
// painting reaches the cells of existing entries.
constexpr int32_t kSide = 24;

using Entries = std::vector<int32_t>;

// Columns x0..x1 of every row of the layer: the colour and the height.
void FillColumns(CLayerManager& layers, int32_t index, uint32_t colour, int32_t x0, int32_t x1, uint16_t height = 0)
{
    // The last two cell values stay zero, so cells painted here differ in colour and height alone.
    const CPaintCell cell{colour, height, 0, 0};
    // The cast is unchecked, so the index must name a paint layer and not a group marker.
    CPaintCellNav nav(&static_cast<CLayer*>(layers.Layer(index))->m_Cells, nullptr);
    // Both column bounds are included: fills of 0..15 and 8..23 overlap in the eight columns
    // 8..15.
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            nav.SetRandomCell(x, y, &cell);
}

// Holds one list of 24 by 24 cells that each test fills for itself; a test that needs another size
// calls Create again before Build.
class LayerMerge : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_Layers.Create(kSide, kSide), kErrNone); }

    // Entries of these types, bottom up.
    void Build(const Entries& types)
    {
        // The index equals the number of entries added so far, so each new entry lands on top of
        // the ones before it.
        for (size_t i = 0; i < types.size(); ++i)
            ASSERT_EQ(m_Layers.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
        // Group links can be worked out once the list is complete, since bottom up a group's end
        // marker is added before its start marker.
        m_Layers.RebuildLayerGroupInfo();
    }

    CLayer& Paint(int32_t index) { return *static_cast<CLayer*>(m_Layers.Layer(index)); }

    void Fill(int32_t index, uint32_t colour, int32_t x0, int32_t x1, uint16_t height = 0)
    {
        FillColumns(m_Layers, index, colour, x0, x1, height);
    }

    // Null means that no tile exists at that place, which is not the same as a tile holding an
    // empty cell; the tile test below depends on the difference.
    const CPaintCell* Cell(int32_t index, int32_t x, int32_t y)
    {
        CPaintCellNav nav(&Paint(index).m_Cells, nullptr);
        return nav.PeekCell(x, y);
    }

    // What the whole list shows, row after row, over a clear paper.
    std::vector<CPixel> Picture()
    {
        // Tests change entries directly after Build, and merges change the list, so the group info
        // is worked out again before anything is composited.
        m_Layers.RebuildLayerGroupInfo();
        std::vector<CPixel> picture;
        for (int32_t y = 0; y < kSide; ++y) {
            // Each row starts from zero pixels, so nothing carries over from the row above and
            // partly covered paint keeps its own alpha in the comparison.
            std::vector<CPixel> row(kSide, CPixel(0));
            m_Layers.CompositeRow(0, 0, kSide, y, row.data(), CLayer::MergeGamma());
            picture.insert(picture.end(), row.begin(), row.end());
        }
        return picture;
    }

    CLayerManager m_Layers;
};

// The largest difference of one channel between two pictures.
int32_t LargestDifference(const std::vector<CPixel>& a, const std::vector<CPixel>& b)
{
    // Takes the four bytes of a pixel apart, alpha included: 0xFF204060 against 0xFF224061 differs
    // by 2 and 1, which gives 2. The loop runs to the size of the first picture, so both must be
    // equally long; two results of Picture are, with 24 * 24 = 576 pixels.
    int32_t largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i].m_nValue >> shift) & 0xFF) -
                                                 int32_t((b[i].m_nValue >> shift) & 0xFF)));
    return largest;
}

// One list, how it is painted and merged, the entries left and how near
// the merged picture must come to the one before (gamma rounding of
// partly covered pixels).
struct SMergeCase {
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and hold no spaces or punctuation.
    const char* m_pName;
    Entries m_aTypes;
    // Runs after Build, so it may set modes, opacity and visibility as well as paint.
    std::function<void(CLayerManager&)> m_Paint;
    std::function<void(CLayerManager&)> m_Merge;
    int32_t m_nEntriesLeft;
    // The largest step allowed in a single channel out of 255; 0 asks for identical pictures.
    int32_t m_nTolerance;
};

class MergeShowsWhatTheRunShowed : public LayerMerge, public ::testing::WithParamInterface<SMergeCase> { };

TEST_P(MergeShowsWhatTheRunShowed, OverTheSamePaper)
{
    // The first picture has to be taken between painting and merging, since the merge replaces the
    // entries it was made from.
    const SMergeCase& c = GetParam();
    Build(c.m_aTypes);
    c.m_Paint(m_Layers);
    const std::vector<CPixel> before = Picture();
    c.m_Merge(m_Layers);
    EXPECT_EQ(m_Layers.LayerCount(), c.m_nEntriesLeft);
    EXPECT_LE(LargestDifference(Picture(), before), c.m_nTolerance);
}

// Read the lists bottom up, with the end marker below its members and the start marker above them:
// {P, E, P, P, S} is a paint layer under a group of two.
constexpr int32_t P = CLayerBase::kPaint, S = CLayerBase::kGroupOpen, E = CLayerBase::kGroupEnd;

// Merges an entry into the one directly below it, so upper must be at least 1. The record names
// the upper entry first and the destination second.
void MergeDown(CLayerManager& layers, int32_t upper)
{
    SLayerProp prop{upper, upper - 1};
    EXPECT_EQ(layers.MergeLayer(&prop, 0), kErrNone);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MergeShowsWhatTheRunShowed,
    ::testing::Values(
        SMergeCase{"OpaqueLayersDown", {P, P},
                   [](CLayerManager& l) {
                       // Columns 8..15 hold both paints and must show the upper one. With full
                       // alpha and opacity there is nothing to round, hence the tolerance of 0.
                       FillColumns(l, 0, 0xFF2040C0, 0, 15);
                       FillColumns(l, 1, 0xFFC04020, 8, 23);
                   },
                   [](CLayerManager& l) { MergeDown(l, 1); }, 1, 0},
        SMergeCase{"HalfOpacityLayerDownOntoAThirdOne", {P, P, P},
                   [](CLayerManager& l) {
                       // The top paint covers about a quarter: alpha 0x80 of 0xFF times opacity
                       // 0.5. In columns 20..23 the middle layer has no paint, so the merged layer
                       // must stay partly transparent there for the bottom one to show through.
                       FillColumns(l, 0, 0xFF102030, 0, 23);
                       FillColumns(l, 1, 0xFF808080, 4, 19);
                       FillColumns(l, 2, 0x80F00000, 8, 23);
                       l.Layer(2)->m_rOpacity = 0.5f;
                   },
                   [](CLayerManager& l) { MergeDown(l, 2); }, 2, 2},
        SMergeCase{"MultiplyOntoNormalOverABackground", {P, P, P},
                   [](CLayerManager& l) {
                       // Columns 6..11 multiply with white and 12..17 with the bottom layer, as
                       // the middle one is unpainted there. A normal result can match both parts
                       // if the background has been worked into it.
                       FillColumns(l, 0, 0xFF6080A0, 0, 23);
                       FillColumns(l, 1, 0xFFFFFFFF, 0, 11);
                       FillColumns(l, 2, 0xFF8040FF, 6, 17);
                       l.Layer(2)->m_nBlendMode = CLayerBlend::kMultiply;
                   },
                   [](CLayerManager& l) { MergeDown(l, 2); }, 2, 1},
        SMergeCase{"VisibleAroundAHiddenLayer", {P, P, P},
                   [](CLayerManager& l) {
                       // The green layer is hidden, so it adds nothing to either picture and is
                       // not merged; it is the second of the two entries left.
                       FillColumns(l, 0, 0xFF0000FF, 0, 11);
                       FillColumns(l, 1, 0xFF00FF00, 4, 15);
                       FillColumns(l, 2, 0xC0FF0000, 8, 23);
                       l.Layer(1)->m_fVisible = 0;
                   },
                   [](CLayerManager& l) { EXPECT_EQ(l.MergeVisible(2, 0), kErrNone); }, 2, 1},
        SMergeCase{"FlattenWithAPassThroughGroup", {P, E, P, P, S},
                   [](CLayerManager& l) {
                       // The start marker keeps the mode it was created with, pass-through. Its
                       // half opacity has to reach both members, also in columns 10..12 where they
                       // overlap.
                       FillColumns(l, 0, 0xFF406080, 0, 23);
                       FillColumns(l, 2, 0xFF00C000, 2, 12);
                       FillColumns(l, 3, 0xFFC00000, 10, 20);
                       l.Layer(4)->m_rOpacity = 0.5f;
                   },
                   [](CLayerManager& l) { l.FlattenDocument(0); }, 1, 2},
        SMergeCase{"NormalGroupAtHalfOpacity", {P, E, P, P, S},
                   [](CLayerManager& l) {
                       FillColumns(l, 0, 0xFF406080, 0, 23);
                       FillColumns(l, 2, 0xFF00C000, 2, 12);
                       FillColumns(l, 3, 0xFFC00000, 10, 20);
                       // Set by hand because a new group is pass-through. As a normal group, red
                       // first hides green in columns 10..12 and the half opacity then applies to
                       // that result.
                       l.Layer(4)->m_nBlendMode = CLayerBlend::kNormal;
                       l.Layer(4)->m_rOpacity = 0.5f;
                   },
                   [](CLayerManager& l) { l.MergeGroup(4, 0); }, 2, 2},
        SMergeCase{"NormalGroupOfAMultiplyLayer", {P, E, P, P, S},
                   [](CLayerManager& l) {
                       // Columns 8..12 multiply with the yellow member. In 13..20 the group has
                       // nothing below the multiply layer, and the background outside a normal
                       // group must not be multiplied in.
                       FillColumns(l, 0, 0xFF406080, 0, 23);
                       FillColumns(l, 2, 0xFFFFFF00, 2, 12);
                       FillColumns(l, 3, 0xFF80C0FF, 8, 20);
                       l.Layer(3)->m_nBlendMode = CLayerBlend::kMultiply;
                       l.Layer(4)->m_nBlendMode = CLayerBlend::kNormal;
                   },
                   [](CLayerManager& l) { l.MergeGroup(4, 0); }, 2, 1}),
    [](const ::testing::TestParamInfo<SMergeCase>& info) { return std::string(info.param.m_pName); });

// Two layers of the same mode can merge without looking at the background, so the result stays
// multiply. The lower layer's opacity of 0.75 goes into the merged paint; left on the layer as
// well, it would count twice.
TEST_F(LayerMerge, TwoMultiplyLayersStayMultiplyAndTheResultIsShownAtFullOpacity)
{
    Build({P, P, P});
    Fill(1, 0xFF808080, 0, 23);
    Fill(2, 0xFF4080C0, 0, 23);
    for (int32_t i : {1, 2})
        m_Layers.Layer(i)->m_nBlendMode = CLayerBlend::kMultiply;
    m_Layers.Layer(1)->m_rOpacity = 0.75f;
    m_Layers.Layer(1)->m_fVisible = 1;
    MergeDown(m_Layers, 2);
    EXPECT_EQ(m_Layers.Layer(1)->m_nBlendMode, CLayerBlend::kMultiply);
    EXPECT_EQ(m_Layers.Layer(1)->m_rOpacity, 1.0f);
    EXPECT_EQ(m_Layers.ActiveIndex(), 1);
}

// Column 3 lies under both paints and column 20 under the lower one alone, so the two checks cover
// the merged and the untouched part. The result keeps the lower layer's UID, which is why it is
// read before the merge.
TEST_F(LayerMerge, OpaquePaintKeepsTheUpperColourAndTheHigherPaint)
{
    Build({P, P});
    Fill(0, 0xFF0000FF, 0, 23, 40);
    Fill(1, 0xFFFF0000, 0, 11, 25);
    const uint32_t lower = m_Layers.LayerUID(0);
    MergeDown(m_Layers, 1);
    ASSERT_EQ(m_Layers.LayerCount(), 1);
    EXPECT_EQ(m_Layers.LayerUID(0), lower);
    ASSERT_NE(Cell(0, 3, 3), nullptr);
    EXPECT_EQ(Cell(0, 3, 3)->m_nColour, 0xFFFF0000u);
    EXPECT_EQ(Cell(0, 3, 3)->m_nHeight, 40); // the larger height, by the max bump mode
    EXPECT_EQ(Cell(0, 20, 3)->m_nColour, 0xFF0000FFu);
}

TEST_F(LayerMerge, AMergeWithNoPaintInATileLeavesTheTileOut)
{
    // Two tiles side by side: the lower layer's right tile exists but holds
    // no paint any more.
    ASSERT_EQ(m_Layers.Create(2 * CPaintCellMap::kTileSide, 4), kErrNone);
    // The list is now two tiles wide and four rows high, so the cells are set one by one instead
    // of with Fill, which runs over kSide rows.
    Build({P, P});
    const CPaintCell painted{0xFFFF0000, 0, 0, 0}, clear{};
    CPaintCellNav lower(&Paint(0).m_Cells, nullptr);
    lower.SetRandomCell(CPaintCellMap::kTileSide + 1, 1, &painted);
    // Clearing the cell leaves its tile in place, and the check after it makes sure of that;
    // without an existing tile the last line of the test would prove nothing.
    lower.SetRandomCell(CPaintCellMap::kTileSide + 1, 1, &clear);
    ASSERT_NE(lower.PeekCell(CPaintCellMap::kTileSide + 1, 1), nullptr);
    // Gives up the navigator's hold on the tile before the merge works on the same cells.
    lower.Unlock();
    CPaintCellNav(&Paint(1).m_Cells, nullptr).SetRandomCell(1, 1, &painted);
    MergeDown(m_Layers, 1);
    CPaintCellNav nav(&Paint(0).m_Cells, nullptr);
    EXPECT_NE(nav.PeekCell(1, 1), nullptr);
    EXPECT_EQ(nav.PeekCell(CPaintCellMap::kTileSide + 1, 1), nullptr);
}

// The lock is on the destination, not on the layer being merged. A null cell at (1, 1), where the
// upper layer has paint, shows that nothing was written before the refusal.
TEST_F(LayerMerge, ALockedLowerLayerRefusesAndNothingChanges)
{
    Build({P, P});
    Fill(1, 0xFFFF0000, 0, 3);
    m_Layers.Layer(0)->m_fLockAll = 1;
    SLayerProp prop{1, 0};
    EXPECT_NE(m_Layers.MergeLayer(&prop, 0), kErrNone);
    EXPECT_EQ(m_Layers.LayerCount(), 2);
    EXPECT_EQ(Cell(0, 1, 1), nullptr);
}

// Two kinds of answer are told apart: a request with nothing to do returns kErrNone, while one
// that would break the list returns kErrBadParam and leaves the caller's record as it was. The
// count at the end covers the three calls together.
TEST_F(LayerMerge, MergingALayerWithItselfOrAGroupMarkerDoesNothing)
{
    Build({P, E, P, S});
    SLayerProp same{2, 2};
    EXPECT_EQ(m_Layers.MergeLayer(&same, 0), kErrNone);
    SLayerProp marker{3, 2};
    EXPECT_EQ(m_Layers.MergeLayer(&marker, 0), kErrNone);
    // Leaving a group for the layer below it would cut the group.
    SLayerProp across{2, 0};
    EXPECT_EQ(m_Layers.MergeLayer(&across, 0), kErrBadParam);
    EXPECT_EQ(across.m_nLayerIndex, 2);
    EXPECT_EQ(m_Layers.LayerCount(), 4);
}

// Both markers go and one paint layer takes their place, so three entries become two and the new
// layer sits at index 1.
TEST_F(LayerMerge, AnEmptyGroupBecomesAnEmptyPaintLayerWithTheGroupsUID)
{
    Build({P, E, S});
    const uint32_t group = m_Layers.LayerUID(2);
    m_Layers.MergeGroup(2, 0);
    ASSERT_EQ(m_Layers.LayerCount(), 2);
    EXPECT_EQ(m_Layers.Layer(1)->LayerType(), CLayerBase::kPaint);
    EXPECT_EQ(m_Layers.LayerUID(1), group);
    EXPECT_TRUE(m_Layers.Layer(1)->IsEmptyLayer());
    EXPECT_EQ(m_Layers.ActiveIndex(), 1);
}

TEST_F(LayerMerge, AMergedGroupTakesTheMarkersLookAndPlace)
{
    Build({P, E, P, P, S});
    Fill(3, 0xFFFF0000, 0, 5);
    CLayerBase& marker = *m_Layers.Layer(4);
    marker.m_sName.CopyString("Trees");
    marker.m_rOpacity = 0.25f;
    marker.m_nBumpBlendMode = CLayerBlend::kBumpAdd;
    // Read while the marker is still in the list; nothing goes through the reference after the
    // merge.
    const uint32_t group = marker.UID();
    m_Layers.MergeGroup(4, 0);
    ASSERT_EQ(m_Layers.LayerCount(), 2);
    const CLayerBase& merged = *m_Layers.Layer(1);
    EXPECT_EQ(merged.UID(), group);
    EXPECT_EQ(merged.m_sName.Utf8(), "Trees");
    // Opacity stays a setting of the merged layer here and is not worked into the paint, unlike a
    // merge down, which ends at 1.
    EXPECT_EQ(merged.m_rOpacity, 0.25f);
    EXPECT_EQ(merged.m_nBumpBlendMode, CLayerBlend::kBumpAdd);
    EXPECT_EQ(merged.m_nBlendMode, CLayerBlend::kNormal); // a pass-through group merges as normal
    EXPECT_EQ(m_Layers.ActiveIndex(), 1);
}

// The locked member makes the merge fail. MergeGroup's outcome is read from the list: four entries
// remain, and the marker must have its hidden state and its 0.4 again, exactly.
TEST_F(LayerMerge, AFailedGroupMergePutsBackTheMarkersVisibilityAndOpacity)
{
    Build({P, E, P, S});
    Fill(2, 0xFFFF0000, 0, 5);
    m_Layers.Layer(2)->m_fLockAll = 1;
    m_Layers.Layer(3)->m_fVisible = 0;
    m_Layers.Layer(3)->m_rOpacity = 0.4f;
    m_Layers.MergeGroup(3, 0);
    ASSERT_EQ(m_Layers.LayerCount(), 4);
    EXPECT_EQ(m_Layers.Layer(3)->m_fVisible, 0);
    EXPECT_EQ(m_Layers.Layer(3)->m_rOpacity, 0.4f);
}

// The group spans the whole list, so both markers must go along with the merge. The member's name
// is set first, so that an empty name afterwards means it was dropped.
TEST_F(LayerMerge, FlatteningGroupsAndOnePaintLayerLeavesOneUnnamedPaintLayer)
{
    Build({E, P, S});
    m_Layers.Layer(1)->m_sName.CopyString("Only");
    Fill(1, 0xFF00FF00, 0, 7);
    m_Layers.FlattenDocument(0);
    ASSERT_EQ(m_Layers.LayerCount(), 1);
    EXPECT_EQ(m_Layers.Layer(0)->LayerType(), CLayerBase::kPaint);
    EXPECT_TRUE(m_Layers.Layer(0)->m_sName.IsEmpty());
    EXPECT_EQ(Cell(0, 2, 2)->m_nColour, 0xFF00FF00u);
    EXPECT_EQ(m_Layers.ActiveIndex(), 0);
}

TEST_F(LayerMerge, MergingVisibleFromAHiddenOrMarkerEntryStillKeepsThePaint)
{
    // Entry 1 is a hidden paint layer and entry 3 a start marker, neither of which can take the
    // merged paint. The bottom layer is the one visible paint layer, so it must keep its place,
    // UID and paint, and become active. A fresh list per round keeps the first merge out of the
    // second.
    for (int32_t asked : {1, 3}) {
        SCOPED_TRACE(asked);
        CLayerManager layers;
        ASSERT_EQ(layers.Create(kSide, kSide), kErrNone);
        for (int32_t i = 0; i < 4; ++i)
            ASSERT_EQ(layers.AddLayerNoUndo(i, Entries{P, P, E, S}[size_t(i)]), kErrNone);
        layers.Layer(1)->m_fVisible = 0;
        layers.RebuildLayerGroupInfo();
        CPaintCell cell{0xFF0000FF, 0, 0, 0};
        CPaintCellNav(&static_cast<CLayer*>(layers.Layer(0))->m_Cells, nullptr).SetRandomCell(2, 2, &cell);
        const uint32_t bottom = layers.LayerUID(0);
        ASSERT_EQ(layers.MergeVisible(asked, 0), kErrNone);
        ASSERT_EQ(layers.LayerCount(), 4);
        const int32_t merged = layers.LayerIndexByUID(bottom);
        ASSERT_EQ(merged, 0);
        EXPECT_EQ(layers.ActiveIndex(), 0);
        CPaintCellNav nav(&static_cast<CLayer*>(layers.Layer(0))->m_Cells, nullptr);
        ASSERT_NE(nav.PeekCell(2, 2), nullptr);
        EXPECT_EQ(nav.PeekCell(2, 2)->m_nColour, 0xFF0000FFu);
    }
}

// The one layer is both what is merged and what remains, so its paint must survive the layer being
// its own destination.
TEST_F(LayerMerge, MergingTheVisibleLayersOfAOneLayerPaintingKeepsItsPaint)
{
    Build({P});
    Fill(0, 0xFF123456, 0, 3);
    const uint32_t uid = m_Layers.LayerUID(0);
    EXPECT_EQ(m_Layers.MergeVisible(0, 0), kErrNone);
    ASSERT_EQ(m_Layers.LayerCount(), 1);
    EXPECT_EQ(m_Layers.LayerUID(0), uid);
    ASSERT_NE(Cell(0, 1, 1), nullptr);
    EXPECT_EQ(Cell(0, 1, 1)->m_nColour, 0xFF123456u);
}

} // namespace

namespace {

// Entry 4 is the start marker of the group holding entries 2 and 3, so the text layers at 0 and 5
// lie outside it and must stay text. An index of -1 then takes in the whole list. Converted layers
// keep their UID, and markers keep their type.
TEST_F(LayerMerge, RasterizingAGroupTurnsOnlyItsTextAndStickerLayersIntoPaint)
{
    constexpr int32_t T = CLayerBase::kText, K = CLayerBase::kSticker;
    Build({T, E, T, K, S, T});
    const uint32_t text = m_Layers.LayerUID(2);
    EXPECT_EQ(m_Layers.RasterizeLayers(4), kErrNone);
    EXPECT_EQ(m_Layers.Layer(2)->LayerType(), P);
    EXPECT_EQ(m_Layers.Layer(3)->LayerType(), P);
    EXPECT_EQ(m_Layers.LayerUID(2), text);
    EXPECT_EQ(m_Layers.Layer(0)->LayerType(), T);
    EXPECT_EQ(m_Layers.Layer(5)->LayerType(), T);
    EXPECT_EQ(m_Layers.RasterizeLayers(-1), kErrNone);
    for (int32_t i : {0, 5})
        EXPECT_EQ(m_Layers.Layer(i)->LayerType(), P);
    EXPECT_EQ(m_Layers.Layer(4)->LayerType(), S);
}

// The locked layer comes first in the list, so a loop that stopped at it would leave entry 1 as
// text. The returned code is left open; the test fixes the types alone.
TEST_F(LayerMerge, ALockedTextLayerStaysAndTheOthersAreStillRasterized)
{
    constexpr int32_t T = CLayerBase::kText;
    Build({T, T});
    m_Layers.Layer(0)->m_fLockAll = 1;
    (void)m_Layers.RasterizeLayers(-1);
    EXPECT_EQ(m_Layers.Layer(0)->LayerType(), T);
    EXPECT_EQ(m_Layers.Layer(1)->LayerType(), P);
}

} // namespace
