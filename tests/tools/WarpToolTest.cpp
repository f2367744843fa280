#include "MessageLog.h"
#include "support/ThreadingSwitches.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CUICommandHost.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/NewPainting.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "tools/CWarpAdjustInfo.h"
#include "tools/CWarpRow.h"
#include "tools/CWarpTool.h"
#include "tools/CWarpToolPanel.h"
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// An undo that keeps the warp records it is handed and, at the moment of
// each, one cell of the layer.
class CWarpUndo : public CCanvasUndo {
public:
    // These overrides report success and store nothing, so that a stroke can run its course while
    // just the warp records are collected.
    int StartProtect(int) override { return kErrNone; }
    int EndProtect() override { return kErrNone; }
    int ProtectArea(CLayerNavs*, const gCRect&) override { return kErrNone; }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
    int ProtectAdjustedLayerWarp(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                                 const void* pExtra, int32_t nExtra) override
    {
        SRecord r;
        r.nIndex = nIndex;
        r.nId = nId;
        // A fixed number of bytes is read, so the caller's parameter block must be at least
        // kParamBytes long. Both blocks are copied so that a record can still be read after the
        // edit has closed.
        std::memcpy(r.params, pParams, sizeof r.params);
        r.extra.assign(static_cast<const uint8_t*>(pExtra), static_cast<const uint8_t*>(pExtra) + nExtra);
        CPaintCellNav nav(pLayer->CellMap(), nullptr);
        // Reading the cell during the call shows which paint the layer held at the moment the undo
        // was recorded, which cannot be told once the call is over. A cell without a tile counts
        // as a default cell.
        const CPaintCell* p = nav.PeekCell(m_ptProbe.x, m_ptProbe.y);
        r.probe = p ? *p : CPaintCell{};
        m_aRecords.push_back(r);
        return kErrNone;
    }
    struct SRecord {
        int32_t nIndex = 0;
        uint32_t nId = 0;
        uint8_t params[CWarpAdjustInfo::kParamBytes] = {};
        std::vector<uint8_t> extra;
        CPaintCell probe{};
    };
    std::vector<SRecord> m_aRecords;
    // (20, 20) lies inside the dabs of the tests that look at the probe, so untouched and warped
    // paint can be told apart there.
    gCPoint m_ptProbe{20, 20};
};

// A painting whose active layer holds a pattern of distinct cells, and a
// warp tool on it with every setting at full strength.
class WarpTool : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 48;

    void SetUp() override
    {
        ASSERT_EQ(NewPainting(canvas, kSide, kSide), kErrNone);
        canvas.SetUndo(&undo);
        Paint(Layer());
        // Taken after painting, as the reference for what a cancel or an undo has to bring back.
        original = Cells();
        tool.m_pCanvas = &canvas;
        // Pressure is cut off from strength and size, so a dab's result depends just on the
        // settings and the movement the test gives.
        tool.SetInputEffect(CToolBase::kInputPressure, CToolBase::kPropWeight, CToolBase::kNotDriven);
        tool.SetInputEffect(CToolBase::kInputPressure, CToolBase::kPropSize, CToolBase::kNotDriven);
        // The diameter is 1 + 149 x size, so 19/149 gives 1 + 19 = 20 cells and a radius of 10.
        tool.SetToolSize(19.0f / 149.0f); // a diameter of 20 cells
        cellNav = std::make_unique<CPaintCellNav>(&Layer().m_Cells, nullptr);
        navs.m_pLayer = &Layer();
        navs.m_pCellNav = cellNav.get();
    }
    CLayer& Layer() { return *static_cast<CLayer*>(canvas.LayerManager().ActiveLayer()); }
    static void Paint(CLayer& layer)
    {
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        // With sides up to 48 no field overflows: 47 x 5 = 235 fits in a byte and 100 x 47 + 47 =
        // 4747 in 16 bits. Cell (20, 20) gets the colour 0xFF646428. The pattern depends on the
        // position alone, so painting again restores the original cells.
        for (int32_t y = 0; y < layer.m_Cells.Height(); ++y)
            for (int32_t x = 0; x < layer.m_Cells.Width(); ++x) {
                const CPaintCell cell{0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | uint32_t(x + y),
                                      uint16_t(100 * x + y), uint8_t(2 * (x & 7)), uint8_t(y)};
                nav.SetRandomCell(x, y, &cell);
            }
    }
    std::vector<CPaintCell> Cells()
    {
        // Cells are gathered row by row, so cell (x, y) is found at y * kSide + x. Missing cells
        // are entered as default ones to keep that index valid.
        CPaintCellNav nav(&Layer().m_Cells, nullptr);
        std::vector<CPaintCell> cells;
        for (int32_t y = 0; y < Layer().m_Cells.Height(); ++y)
            for (int32_t x = 0; x < Layer().m_Cells.Width(); ++x) {
                const CPaintCell* p = nav.PeekCell(x, y);
                cells.push_back(p ? *p : CPaintCell{});
            }
        return cells;
    }
    gCRPoint Vector(int32_t x, int32_t y)
    {
        // Offsets are stored as fractions of the layer's width or height less one; multiplying by
        // 47 turns them into cells here. A point that cannot be reached reads as no displacement.
        CTileMapNavBase<gCRPoint> nav(&tool.m_tmVectorMap, nullptr);
        const gCRPoint* p = nav.MoveTo(x, y, 1);
        return p ? *p : gCRPoint{};
    }
    // One dab from (x0, y0) to (x1, y1) at full pressure.
    int Dab(float x0, float y0, float x1, float y1)
    {
        // The segment is written straight into the tool, so exactly one dab is made and the stroke
        // spacing plays no part. StrokeStart has to have run before.
        tool.m_ptSegStart.x = x0, tool.m_ptSegStart.y = y0;
        tool.m_ptSegEnd.x = x1, tool.m_ptSegEnd.y = y1;
        gCRect rect;
        return tool.StrokeMain(&navs, rect);
    }
    int Stroke(float x0, float y0, float x1, float y1)
    {
        gCRect rect;
        // A failed start is returned at once, so the caller's check for kErrHandled reports it and
        // no dab is made.
        if (const int rc = tool.StrokeStart(&navs, rect))
            return rc;
        return Dab(x0, y0, x1, y1);
    }

    // Members are destroyed in reverse order, so the tool goes before the canvas it points to, and
    // the canvas before its undo and the logs.
    SBusLogs bus;
    CWarpUndo undo;
    CCanvas canvas;
    CWarpTool tool;
    std::unique_ptr<CPaintCellNav> cellNav;
    CLayerNavs navs;
    std::vector<CPaintCell> original;
};

TEST_F(WarpTool, SettingsReadBackAsTheirControlsShowThem)
{
    tool.ResetTool();
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropMove), 0.5f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropExpand), 0.5f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropSwirl), 0.5f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropHardness), 0.5f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropRestore), 0.0f);
    // Setting and reading use different scales for this property: it is stored from -1 to 1 and
    // shown from 0 to 1. A stored 0.5 reads as (0.5 + 1) / 2 = 0.75, and the reset value 0 reads
    // as 0.5.
    tool.SetLocalToolProperty(CWarpTool::kPropExpand, 0.5f);
    EXPECT_EQ(tool.m_rExpand, 0.5f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropExpand), 0.75f);
    tool.SetLocalToolProperty(CWarpTool::kPropRestore, 2.0f);
    EXPECT_EQ(tool.GetLocalToolProperty(CWarpTool::kPropRestore), 1.0f);
    tool.SetLocalToolProperty(12345, 1.0f);
    EXPECT_EQ(tool.GetLocalToolProperty(12345), 0.0f);
}

TEST_F(WarpTool, LocalDataRoundTripsAndIsClampedOnLoad)
{
    // These values are exact in binary, so the round trip can be compared without a tolerance.
    tool.m_rMove = -0.25f, tool.m_rSwirl = 0.75f, tool.m_rExpand = -1.0f, tool.m_rHardness = 0.125f;
    tool.m_fRestore = 1;
    gCMemFile saved;
    ASSERT_EQ(tool.SaveLocalToolData(saved), kErrNone);
    CWarpTool copy;
    saved.Rewind();
    ASSERT_EQ(copy.LoadLocalToolData(saved, saved.Length()), kErrNone);
    EXPECT_EQ(copy.m_rMove, -0.25f);
    EXPECT_EQ(copy.m_rSwirl, 0.75f);
    EXPECT_EQ(copy.m_rExpand, -1.0f);
    EXPECT_EQ(copy.m_rHardness, 0.125f);
    EXPECT_EQ(copy.m_fRestore, 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    gCMemFile wild;
    // The items are read as move, swirl, expand and hardness, then the restore flag. So 3 is
    // clamped to 1, -7 to -1, 2 to 1, and the 9 becomes 1. A NaN compares false with everything
    // and could slip through a plain clamp; it has to come out as 0.
    for (float v : {3.0f, nan, -7.0f, 2.0f})
        wild.WriteReal(v);
    wild.WriteInt32(9);
    wild.Rewind();
    ASSERT_EQ(copy.LoadLocalToolData(wild, wild.Length()), kErrNone);
    EXPECT_EQ(copy.m_rMove, 1.0f);
    EXPECT_EQ(copy.m_rSwirl, 0.0f);
    EXPECT_EQ(copy.m_rExpand, -1.0f);
    EXPECT_EQ(copy.m_rHardness, 1.0f);
    EXPECT_EQ(copy.m_fRestore, 1);

    // A block too short for all five items changes nothing.
    gCMemFile shortBlock;
    // The 0 differs from the move value of 1 now held, so an item applied before the missing ones
    // were noticed would show up.
    shortBlock.WriteReal(0.0f);
    shortBlock.Rewind();
    EXPECT_NE(copy.LoadLocalToolData(shortBlock, shortBlock.Length()), kErrNone);
    EXPECT_EQ(copy.m_rMove, 1.0f);
}

TEST_F(WarpTool, SpacingFollowsHardnessAndSmallDabsAreWeakened)
{
    // Set directly, because no stroke runs here to work it out. For the same size of 32, the
    // softest dab is spaced three times as far as the hardest.
    tool.m_rEffectiveHardness = 0;
    EXPECT_FLOAT_EQ(tool.ToolAdvance(32), 3.0f);
    tool.m_rEffectiveHardness = 1;
    EXPECT_FLOAT_EQ(tool.ToolAdvance(32), 1.0f);

    // The smallest size gives a diameter of 1 + 149 x size, below 3.
    CTabletPoint pt;
    tool.SetToolSize(0);
    // The size handed to the stroke code is held at 3 or more, while the true diameter is kept in
    // m_rDabSize. DabStrength divides that by 3, so this call has to come first.
    EXPECT_EQ(tool.ToolPixelSize(pt), 3.0f);
    // ToolSize is read back because a setting of 0 need not be held as 0.
    EXPECT_FLOAT_EQ(tool.m_rDabSize, 1.0f + 149.0f * tool.ToolSize());
    ASSERT_LT(tool.m_rDabSize, 3.0f);
    EXPECT_FLOAT_EQ(tool.DabStrength(1.0f), tool.m_rDabSize / 3.0f);
    tool.SetToolSize(1);
    EXPECT_EQ(tool.ToolPixelSize(pt), 150.0f);
    EXPECT_EQ(tool.DabStrength(1.0f), 1.0f);
}

TEST_F(WarpTool, OpeningTheEditNeedsACanvasAndAContentLayer)
{
    tool.m_pCanvas = nullptr;
    EXPECT_EQ(tool.ToolSelected(), kErrInvalidObject);
    tool.m_pCanvas = &canvas;
    Layer().m_nLayerType = 3;
    // A refused opening leaves no copy behind, so the tool can simply be selected again once the
    // layer is suitable.
    EXPECT_EQ(tool.ToolSelected(), kErrBadParam);
    EXPECT_FALSE(tool.m_pSourceCells);
    Layer().m_nLayerType = 0;
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_TRUE(tool.m_pSourceCells);
    EXPECT_EQ(tool.m_tmVectorMap.Width(), kSide);
    EXPECT_EQ(tool.ToolUnselected(), kErrNone);
    // With the edit closed there is no copy and the offset map has shrunk to one point, which also
    // releases the memory for a full layer.
    EXPECT_FALSE(tool.m_pSourceCells);
    EXPECT_EQ(tool.m_tmVectorMap.Width(), 1);
}

TEST_F(WarpTool, ADefaultDabPushesTheSourceByFourTenthsOfTheMovementFallingOff)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(20, 20, 24, 20), kErrHandled);
    const float wd = float(kSide - 1);
    // At the centre a = 1: the source lies 0.4 x 4 cells back along the stroke.
    EXPECT_NEAR(Vector(24, 20).x * wd, -1.6f, 1e-5f);
    EXPECT_NEAR(Vector(24, 20).y, 0.0f, 1e-7f);
    // Half the radius out (hardness 0.5 keeps 1 - r^2/R^2): a = 0.75.
    EXPECT_NEAR(Vector(24, 15).x * wd, -1.2f, 1e-5f);
    EXPECT_NEAR(Vector(24, 15).y * wd, 0.0f, 1e-5f);
    // Outside the radius nothing moves.
    EXPECT_EQ(Vector(24, 31).x, 0.0f);
    // The centre cell took the copy's paint from x = 22.4.
    const int32_t sx = WarpSourceFixed(24, Vector(24, 20).x, wd);
    // Source positions are fixed point with 16 fraction bits: 24 - 1.6 = 22.4 cells, times 65536.
    // The tolerance of 4 is in those units, far less than a thousandth of a cell.
    EXPECT_NEAR(double(sx), 22.4 * 65536.0, 4.0);
    CPaintCellNav copy(tool.m_pSourceCells.get(), nullptr);
    const CPaintCell expected = copy.SubSample(sx, 20 << 16);
    CPaintCellNav layer(&Layer().m_Cells, nullptr);
    EXPECT_EQ(*layer.PeekCell(24, 20), expected);
    // Guards the check above: if the sampled paint equalled the old paint, a dab that did nothing
    // would pass as well.
    EXPECT_NE(expected, original[size_t(20 * kSide + 24)]);
}

TEST_F(WarpTool, DabsBelowThreeCellsPushLessByTheirDiameterOverThree)
{
    tool.SetToolSize(0);
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(20, 20, 24, 20), kErrHandled);
    ASSERT_LT(tool.m_rDabSize, 3.0f);
    // The push shrinks in proportion: a diameter of 1.5 cells would give half of 1.6, that is 0.8.
    EXPECT_NEAR(Vector(24, 20).x * float(kSide - 1), -1.6f * tool.m_rDabSize / 3.0f, 1e-5f);
}

TEST_F(WarpTool, RestoreModeDecaysTheOffsetsTowardsTheUntouchedPaint)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(20, 20, 24, 20), kErrHandled);
    const float before = Vector(24, 20).x;
    tool.m_fRestore = 1;
    // Start and end coincide, so the change comes from restoring and not from movement. At the
    // centre one dab keeps nine tenths of the offset.
    ASSERT_EQ(Stroke(24, 20, 24, 20), kErrHandled);
    EXPECT_FLOAT_EQ(Vector(24, 20).x, before * 0.9f);
    // 0.9 to the power 300 is about 2e-14, which takes the 1.6 cells far below the 1/65536 cell
    // that sampling can resolve. The source position is then the cell itself, and its paint
    // returns exactly.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Dab(24, 20, 24, 20), kErrHandled);
    EXPECT_EQ(Cells()[size_t(20 * kSide + 24)], original[size_t(20 * kSide + 24)]);
}

TEST_F(WarpTool, UndoInsideTheEditTogglesTheLastStroke)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(20, 20, 26, 22), kErrHandled);
    const std::vector<CPaintCell> first = Cells();
    tool.m_rSwirl = 1;
    ASSERT_EQ(Stroke(30, 30, 34, 28), kErrHandled);
    const std::vector<CPaintCell> second = Cells();
    ASSERT_NE(first, second);
    // The command number travels in the size argument with no data. kErrHandled tells the sender
    // that the tool has dealt with it; an unrelated number such as 42 gives kErrNone.
    EXPECT_EQ(tool.ProcessData(CWarpTool::kIdCommand, nullptr, int64_t(CUICommandHost::kCmdUndo), 1), kErrHandled);
    EXPECT_EQ(Cells(), first);
    EXPECT_EQ(tool.ProcessData(CWarpTool::kIdCommand, nullptr, int64_t(CUICommandHost::kCmdRedo), 1), kErrHandled);
    EXPECT_EQ(Cells(), second);
    EXPECT_EQ(tool.ProcessData(CWarpTool::kIdCommand, nullptr, 42, 1), kErrNone);
    EXPECT_FALSE(bus.backbone.Of(CLayer::kDataLayerChanged).empty());
}

TEST_F(WarpTool, CancelPutsTheLayerBackExactly)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    tool.m_rSwirl = -1, tool.m_rExpand = 1;
    ASSERT_EQ(Stroke(10, 10, 30, 35), kErrHandled);
    // A second dab without a new StrokeStart extends the same stroke, so the cancel has to clear
    // more than one repainted area.
    ASSERT_EQ(Dab(30, 35, 40, 5), kErrHandled);
    ASSERT_NE(Cells(), original);
    EXPECT_EQ(tool.ProcessOK(0), kErrNone);
    EXPECT_EQ(Cells(), original);
    EXPECT_FALSE(tool.m_pSourceCells);
    // A cancelled edit leaves the layer as it was, so there is nothing for the document's undo to
    // hold.
    EXPECT_TRUE(undo.m_aRecords.empty());
}

// Sticker layers hold paint cells too: a warp opened on one is cancelled
// and kept like a paint layer's, never left holding its copy.
TEST_F(WarpTool, AStickerLayerIsCancelledAndKeptLikeAPaintLayer)
{
    Layer().m_nLayerType = CLayerBase::kSticker;
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(10, 10, 30, 35), kErrHandled);
    ASSERT_NE(Cells(), original);
    EXPECT_EQ(tool.ProcessOK(0), kErrNone);
    EXPECT_EQ(Cells(), original);
    EXPECT_FALSE(tool.m_pSourceCells);
    // The cancel dropped the copy, so the edit has to be opened anew before the next stroke.
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(10, 10, 30, 35), kErrHandled);
    EXPECT_EQ(tool.ProcessOK(1), kErrNone);
    EXPECT_FALSE(tool.m_pSourceCells);
    EXPECT_EQ(undo.m_aRecords.size(), 1u);
}

TEST_F(WarpTool, OkKeepsTheWarpWithOneUndoRecordOfTheUntouchedLayer)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(16, 20, 24, 20), kErrHandled);
    const std::vector<CPaintCell> warped = Cells();
    EXPECT_EQ(tool.ProcessOK(1), kErrNone);
    EXPECT_EQ(Cells(), warped);
    ASSERT_EQ(undo.m_aRecords.size(), 1u);
    const CWarpUndo::SRecord& r = undo.m_aRecords[0];
    EXPECT_EQ(r.nId, uint32_t(CWarpTool::kIdUnscriptWarp));
    // The layer shows warped paint before and after ProcessOK, yet the probe found the untouched
    // paint. The layer must therefore hold its old cells while the undo records it, or a later
    // undo would bring back the warp.
    EXPECT_EQ(r.probe, original[size_t(20 * kSide + 20)]);
    CWarpAdjustInfo info;
    info.UnpackParams(r.params);
    EXPECT_EQ(info.m_nLayerIndex, canvas.LayerManager().ClampedActiveIndex());
    EXPECT_EQ(info.m_nKind, CWarpAdjustInfo::kKindWarp);
    EXPECT_EQ(info.m_nMapWidth, kSide);
    EXPECT_EQ(info.m_rBrushSize, 40.0f);
    // One tile: header, one presence byte and 128 x 128 points.
    EXPECT_EQ(r.extra.size(), size_t(20 + 1 + 131072));
    EXPECT_FALSE(tool.m_pSourceCells);
    EXPECT_EQ(tool.m_tmVectorMap.Width(), 1);
}

// The record an undo manager keeps for a redo: its fixed fields and a block
// that stays the manager's.
struct SKeptRecord {
    explicit SKeptRecord(const CWarpUndo::SRecord& r)
    {
        info.UnpackParams(r.params);
        block.WriteBlock(r.extra.data(), int64_t(r.extra.size()));
        // The info points into this same object, so a kept record must not be copied or moved.
        // Copies of the info alone borrow the block and must not outlive it.
        info.m_pData = &block;
        // With 1 the replay adds no undo record, as the manager already has one; with 0 it records
        // its own.
        info.m_fAlreadyRecorded = 1;
    }
    gCMemFile block;
    CWarpAdjustInfo info;
};

TEST_F(WarpTool, ReplayOutsideAnEditRedoesTheWarpAndLeavesTheBlockToItsOwner)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(16, 20, 24, 26), kErrHandled);
    const std::vector<CPaintCell> warped = Cells();
    ASSERT_EQ(tool.ProcessOK(1), kErrNone);
    ASSERT_EQ(undo.m_aRecords.size(), 1u);
    SKeptRecord kept(undo.m_aRecords[0]);
    tool.m_nReturnTool = -1;
    // The second pass succeeds only if the replay starts reading at the beginning of the block and
    // leaves it intact. The block is a member, not a heap object, so it must not be deleted
    // either.
    for (int pass = 0; pass < 2; ++pass) {
        Paint(Layer());
        ASSERT_EQ(Cells(), original);
        EXPECT_EQ(tool.ProcessData(CWarpTool::kIdUnscriptWarp, &kept.info, sizeof kept.info, 1), kErrNone);
        EXPECT_EQ(Cells(), warped) << pass;
    }
    EXPECT_EQ(undo.m_aRecords.size(), 1u);
    EXPECT_FALSE(tool.m_pSourceCells);
    EXPECT_EQ(bus.backbone.Of(int(kCanvasToolChanged)).size(), 2u);
}

TEST_F(WarpTool, ReplayOfAScriptedWarpRecordsItsUndo)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(16, 20, 24, 26), kErrHandled);
    ASSERT_EQ(tool.ProcessOK(1), kErrNone);
    SKeptRecord kept(undo.m_aRecords[0]);
    kept.info.m_fAlreadyRecorded = 0;
    // An index of -1 is accepted, and the replay works on the active layer.
    kept.info.m_nLayerIndex = -1;
    Paint(Layer());
    EXPECT_EQ(tool.UnscriptWarpData(kept.info), kErrNone);
    ASSERT_EQ(undo.m_aRecords.size(), 2u);
    // The new record was made while the freshly painted cells were still in place, before the
    // replayed warp changed them.
    EXPECT_EQ(undo.m_aRecords[1].probe, original[size_t(20 * kSide + 20)]);
}

TEST_F(WarpTool, RecordedMapsAreCheckedBeforeUse)
{
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(16, 20, 24, 26), kErrHandled);
    ASSERT_EQ(tool.ProcessOK(1), kErrNone);
    SKeptRecord kept(undo.m_aRecords[0]);
    Paint(Layer());

    CWarpAdjustInfo wrongSize = kept.info;
    // The map has to match the layer exactly: 49 columns for a layer of 48 are refused, since
    // offsets are fractions of the layer's own size.
    wrongSize.m_nMapWidth = kSide + 1;
    EXPECT_EQ(tool.UnscriptWarpData(wrongSize), kErrBadParam);
    CWarpAdjustInfo noBlock = kept.info;
    noBlock.m_pData = nullptr;
    EXPECT_EQ(tool.UnscriptWarpData(noBlock), kErrBadParam);
    CWarpAdjustInfo beyond = kept.info;
    beyond.m_nLayerIndex = 99;
    EXPECT_EQ(tool.UnscriptWarpData(beyond), kErrBadParam);
    gCMemFile cut;
    // The first 1000 bytes hold the header and the start of the tile's points but not the rest, so
    // the loss shows only while the points are being read.
    cut.WriteBlock(undo.m_aRecords[0].extra.data(), 1000);
    CWarpAdjustInfo truncated = kept.info;
    truncated.m_pData = &cut;
    EXPECT_EQ(tool.UnscriptWarpData(truncated), kErrBadParam);
    // Checked after the four refusals together: a replay has to validate its whole record before
    // it touches a cell.
    EXPECT_EQ(Cells(), original);

    // Displacements that are not numbers or reach past the layer are tamed.
    std::vector<uint8_t> wild = undo.m_aRecords[0].extra;
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -std::numeric_limits<float>::infinity()};
    // The points begin after the 20 byte header and one presence byte. Two floats make a point and
    // three values take turns, so x and y both meet each kind: the first point gets minus infinity
    // and NaN, the second starts with 1e30. The offset 21 is not aligned for floats, hence the
    // memcpy.
    for (size_t i = 21; i + 4 <= wild.size(); i += 4)
        std::memcpy(&wild[i], &values[(i / 4) % 3], 4);
    gCMemFile wildBlock;
    wildBlock.WriteBlock(wild.data(), int64_t(wild.size()));
    CWarpAdjustInfo tamed = kept.info;
    tamed.m_pData = &wildBlock;
    EXPECT_EQ(tool.UnscriptWarpData(tamed), kErrNone);

    tool.m_pCanvas = nullptr;
    EXPECT_EQ(tool.UnscriptWarpData(kept.info), kErrInvalidObject);
}

TEST_F(WarpTool, BandsOnWorkerThreadsGiveTheSingleThreadedResult)
{
    std::vector<CPaintCell> results[2];
    for (int threaded = 0; threaded < 2; ++threaded) {
        // The first pass uses one thread and the second four. The object is local to the loop
        // body, so its setting is tied to a single pass.
        ThreadingSwitches threads(threaded ? 4 : 1, threaded);
        Paint(Layer());
        ASSERT_EQ(tool.ToolSelected(), kErrNone);
        // A diameter of 150 cells covers the whole 48 by 48 layer, so each row has work and the
        // bands meet inside the dab.
        tool.SetToolSize(1);
        tool.m_rSwirl = 0.5f, tool.m_rExpand = -0.5f;
        ASSERT_EQ(Stroke(10, 12, 30, 40), kErrHandled);
        ASSERT_EQ(Dab(30, 40, 35, 20), kErrHandled);
        // The first call takes the stroke back and the second brings it in again, so the
        // repainting done by undo is compared across threads too.
        tool.ProcessUndo();
        tool.ProcessUndo();
        results[threaded] = Cells();
        // Closes the edit so that the next pass can open one on freshly painted cells.
        ASSERT_EQ(tool.ProcessOK(0), kErrNone);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(WarpTool, OneCellWideLayersWarpWithoutDividingByZero)
{
    CCanvas thin;
    ASSERT_EQ(NewPainting(thin, 1, 40), kErrNone);
    auto& layer = *static_cast<CLayer*>(thin.LayerManager().ActiveLayer());
    Paint(layer);
    // The horizontal scale is the width less one, which is 0 for this layer; dividing by it would
    // give infinities or NaN that spread into the offset map.
    tool.m_pCanvas = &thin;
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(0, 10, 0, 16), kErrHandled);
    CTileMapNavBase<gCRPoint> vectors(&tool.m_tmVectorMap, nullptr);
    const gCRPoint* p = vectors.MoveTo(0, 16, 1);
    ASSERT_TRUE(p);
    EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
    // Vertically the scale is 40 - 1 = 39, and a movement of 6 cells pushes the source back by 0.4
    // x 6 = 2.4.
    EXPECT_NEAR(p->y * 39.0f, -0.4f * 6.0f, 1e-4f);
}

TEST_F(WarpTool, MessagesSetTheReturnToolAndIgnoreOthers)
{
    EXPECT_EQ(tool.ProcessData(CWarpTool::kIdReturnTool, nullptr, 4910, 1), kErrNone);
    EXPECT_EQ(tool.m_nReturnTool, 4910);
    // A replay message without a record is ignored instead of being dereferenced.
    EXPECT_EQ(tool.ProcessData(CWarpTool::kIdUnscriptWarp, nullptr, 0, 1), kErrNone);
}

// The vector form of a dab's row equals the cell-by-cell form bit for bit.
TEST(WarpRow, VectorRowsEqualTheScalarReference)
{
    // The seed is fixed, so a failing trial number names the same case on the next run of the same
    // build.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 200; ++trial) {
        SWarpDab dab;
        // Lengths from 1 to 97 include rows shorter than a vector register and rows with a
        // remainder after the last full one.
        const int32_t n = 1 + int32_t(rng() % 97);
        const int32_t x0 = int32_t(rng() % 400), y = int32_t(rng() % 400);
        dab.cx = float(x0) + float(n) * 0.5f + unit(rng) * 3, dab.cy = float(y) + unit(rng) * 20;
        const float r = 1.5f + float(rng() % 75);
        dab.r2 = r * r;
        dab.strength = (unit(rng) + 1) / 2;
        // Keeps v between 0.005 and 0.995 so the division below stays finite. The bias then runs
        // from 198 down to about -0.995, and v = 0.5 gives 0.
        const float v = (unit(rng) + 1) / 2 * 0.99f + 0.005f;
        dab.bias = 1.0f / v - 2.0f;
        dab.px = unit(rng) * 8, dab.py = unit(rng) * 8;
        dab.expand = unit(rng) / -20, dab.twist = unit(rng) / -20;
        dab.wd = float(400 + rng() % 2000), dab.hd = float(1 + rng() % 3000);
        dab.fRestore = trial % 3 == 0;
        const size_t count = size_t(n);
        std::vector<float> vx(count), vy(count);
        std::vector<uint8_t> open(count);
        for (int32_t i = 0; i < n; ++i) {
            vx[size_t(i)] = unit(rng) * 0.01f, vy[size_t(i)] = unit(rng) * 0.01f;
            open[size_t(i)] = uint8_t(rng() % 4 != 0);
        }
        // Even trials pass no mask at all and odd ones a mask with about a quarter of the cells
        // closed, so both forms of the call are compared.
        const uint8_t* pOpen = trial % 2 ? open.data() : nullptr;
        // Both functions update the offsets in place, so each needs its own copy of the same
        // input.
        std::vector<float> ax = vx, ay = vy, bx = vx, by = vy;
        std::vector<int32_t> asx(count), asy(count), bsx(count), bsy(count);
        std::vector<uint8_t> ac(count), bc(count);
        WarpRow(dab, y, x0, n, ax.data(), ay.data(), pOpen, asx.data(), asy.data(), ac.data());
        WarpRowScalar(dab, y, x0, n, bx.data(), by.data(), pOpen, bsx.data(), bsy.data(), bc.data());
        ASSERT_EQ(ac, bc) << trial;
        for (int32_t i = 0; i < n; ++i) {
            // Comparing bits is stricter than comparing floats: 0 and -0 count as different, and a
            // NaN matches only the same NaN.
            ASSERT_EQ(std::bit_cast<uint32_t>(ax[size_t(i)]), std::bit_cast<uint32_t>(bx[size_t(i)])) << trial;
            ASSERT_EQ(std::bit_cast<uint32_t>(ay[size_t(i)]), std::bit_cast<uint32_t>(by[size_t(i)])) << trial;
            // Source positions are compared just for cells flagged in the output; for the others
            // they are not part of the contract checked here.
            if (ac[size_t(i)]) {
                ASSERT_EQ(asx[size_t(i)], bsx[size_t(i)]) << trial;
                ASSERT_EQ(asy[size_t(i)], bsy[size_t(i)]) << trial;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(WarpTool, ThePanelKeepsTheWarpOnlyForItsConfirmResult)
{
    // One pass ends with the confirming result and the other with a different number, which has to
    // cancel.
    for (int32_t result : {CWarpToolPanel::kConfirm, 1001}) {
        Paint(Layer());
        ASSERT_EQ(tool.ToolSelected(), kErrNone);
        ASSERT_EQ(Stroke(16, 20, 24, 20), kErrHandled);
        const std::vector<CPaintCell> warped = Cells();
        CWarpToolPanel panel(tool);
        EXPECT_EQ(panel.Close(result), kErrNone); // not open: nothing happens
        // The copy still being there shows that closing an unopened panel left the edit running,
        // so the real Close below has something to end.
        EXPECT_TRUE(tool.m_pSourceCells);
        panel.Open();
        EXPECT_EQ(panel.Close(result), kErrNone);
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_EQ(Cells(), result == CWarpToolPanel::kConfirm ? warped : original) << result;
    }
    // One record for two passes: the confirmed one. The cancelled pass added none.
    EXPECT_EQ(undo.m_aRecords.size(), 1u);
    // A pane that goes away open cancels.
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(16, 20, 24, 20), kErrHandled);
    {
        // The inner scope destroys the panel while it is open, so its destructor has to end the
        // edit and put the paint back.
        CWarpToolPanel panel(tool);
        panel.Open();
    }
    EXPECT_EQ(Cells(), original);
}

} // namespace

namespace {

// Under a mask, closed cells keep their paint and offsets; a partly masked
// cell's tile is first kept in the mask cell map.
TEST_F(WarpTool, ClosedCellsOfTheMaskStayAndPartlyMaskedTilesAreKept)
{
    CImage16 mask(kSide, kSide);
    CImNav16 maskNav(&mask);
    // Higher values close a cell: columns below 24 are shut at 0xFF00, columns 24 and 25 are half
    // masked at 0x8000, and the rest are open.
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            maskNav.Row(y)[x] = uint16_t(x < 24 ? 0xFF00 : x < 26 ? 0x8000 : 0);
    CPaintCellMap maskCells(kSide, kSide);
    CPaintCellNav maskCellNav(&maskCells, nullptr);
    navs.m_pMaskNav = &maskNav;
    navs.m_pMaskCellNav = &maskCellNav;
    ASSERT_EQ(tool.ToolSelected(), kErrNone);
    ASSERT_EQ(Stroke(20, 20, 26, 20), kErrHandled);
    const std::vector<CPaintCell> cells = Cells();
    // These columns lie on the closed side, most of them within the 10 cell radius around x = 26,
    // so without the mask the dab would have moved them.
    for (int32_t x = 14; x < 24; ++x) {
        EXPECT_EQ(cells[size_t(20 * kSide + x)], original[size_t(20 * kSide + x)]) << x;
        EXPECT_EQ(Vector(x, 20).x, 0.0f) << x;
    }
    // A half masked cell still takes an offset, just as the open cell at 28 does.
    EXPECT_NE(Vector(24, 20).x, 0.0f);
    EXPECT_NE(Vector(28, 20).x, 0.0f);
    ASSERT_TRUE(maskCells.PeekTile(0));
    CPaintCellNav kept(&maskCells, nullptr);
    // The kept tile holds the paint from before the dab, so the copy has to be made before the
    // cell is repainted; made later, it would hold warped paint.
    EXPECT_EQ(*kept.PeekCell(25, 20), original[size_t(20 * kSide + 25)]);
}

} // namespace
