// The fill tool: settings, local data, colour match, the flood and its gap
// rule, masking, slow fill with Escape and its replay, and the soft composite.
#include "StrokeFixture.h"
#include "support/ScratchFolder.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppMac.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "tools/CFillTool.h"
#include "tools/CStrokeRecorder.h"
#include "tools/IFillSources.h"
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Colours are packed with alpha in the top byte, then red, green and blue, so kBlack is an opaque
// cell while 0 is an empty one.
constexpr uint32_t kRed = 0xFFFF0000u, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// A recorder that records the stopped floods and plays back a span count.
class CFillRecorder : public CStrokeRecorder {
public:
    // Recording and playing are plain flags, so one recorder can take down a stopped flood and
    // then, with the flags swapped, hand the same numbers to the next flood.
    int Recording() const override { return m_fRecording; }
    int Playing() const override { return m_fPlaying; }
    int RecordStrokeEventStart(const CStrokeHeaderInfo&) override { return kErrNone; }
    int RecordStrokeEventMove(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    void ScriptToolResetFirstUse(CToolBase*) override {}
    // Keeps the two numbers that RecordedFillSpans and RecordedFillDelay give back during
    // playback. A test may also set them by hand and play a flood that was never recorded.
    void ScriptFillSpanInterrupted(int32_t spans, float delay) override
    {
        m_nSpans = spans;
        m_rDelay = delay;
    }
    int32_t RecordedFillSpans() const override { return m_nSpans; }
    float RecordedFillDelay() const override { return m_rDelay; }
    int PacesSlowFill() const override { return m_fPaces; }
    int m_fRecording = 0, m_fPlaying = 0, m_fPaces = 0;
    int32_t m_nSpans = 0;
    float m_rDelay = 0;
};

// The application whose message pump moves the clock on and, at the given
// pump, holds Escape down.
class CEscapeApp : public CApp {
public:
    // escapeAt counts pumps from 1. A number larger than the pumps of the flood leaves the key up.
    CEscapeApp(platform::ManualClock& clock, int escapeAt) : m_Clock(clock), m_nEscapeAt(escapeAt) {}
    // A manual clock moves only when told to, so a wait that pumps messages until a time is
    // reached ends because of the step made here, with no real time spent.
    int PumpMessage() override
    {
        m_Clock.Advance(100000);
        // The count is raised before the comparison, so the key goes down once, at pump number
        // m_nEscapeAt, and stays down. Whoever runs another flood afterwards has to release it
        // first.
        if (++m_nPumps == m_nEscapeAt)
            platform::PlatformBackend::Get().Input().SetKey(9, 27, true);
        return kErrNone;
    }
    platform::ManualClock& m_Clock;
    int m_nEscapeAt;
    int m_nPumps = 0;
};

// The fill tool with a current colour of the test's choosing.
class CColourFill : public CFillTool {
public:
    CPixel CurrentColour() override { return m_nColour; }
    CPixel m_nColour{kBlack};
};

class FillToolTest : public StrokeTest {
protected:
    // The active layer is the reference for the flood unless a test sets this to 0. The base
    // fixture goes first.
    void SetUp() override
    {
        StrokeTest::SetUp();
        m_Fill.m_fActiveLayerOnly = 1;
    }
    // The recorder pointer is static and the recorders are locals of the tests, so it must not
    // outlive them. The key state belongs to the one platform backend and would otherwise still be
    // down for the next test.
    void TearDown() override
    {
        CToolBase::m_pRecorder = nullptr;
        platform::PlatformBackend::Get().Input().SetKey(9, 27, false);
        StrokeTest::TearDown();
    }
    // Replaces the whole cell, not just its colour: the other three members become 0, so what was
    // painted there before has no influence on the flood.
    void Paint(int32_t x, int32_t y, uint32_t colour)
    {
        CPaintCellNav nav(&m_Layer.m_Cells, nullptr);
        const CPaintCell cell{colour, 0, 0, 0};
        nav.SetRandomCell(x, y, &cell);
    }
    // A closed box outline of the colour, from (l, t) to (r, b) inclusive.
    void Box(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour)
    {
        for (int32_t x = l; x <= r; ++x)
            Paint(x, t, colour), Paint(x, b, colour);
        for (int32_t y = t; y <= b; ++y)
            Paint(l, y, colour), Paint(r, y, colour);
    }
    // The pixel reader takes 16.16 fixed-point positions, hence the shift: cell 5 is passed as
    // 327680. Callers keep x and y inside the canvas.
    uint32_t Colour(int32_t x, int32_t y) { return m_Layer.m_Cells.SubSamplePixelFastUnsafe(x << 16, y << 16).m_nValue; }
    // Finds the tile that holds the cell, then the cell within its 128 by 128 values, stored row
    // by row: cell (130, 5) is value 5 x 128 + 2 = 642 of its tile. A slot without a tile counts
    // as no coverage.
    uint16_t Coverage(int32_t x, int32_t y)
    {
        CTransitTile* tile = m_Layer.m_Cells.GetTransitTile(m_Layer.m_Cells.SlotOf(x, y), 1);
        return tile ? tile->Values()[(y & 127) * 128 + (x & 127)] : 0;
    }
    // One flood at the cell, its coverage left in the transit tiles.
    int FloodAt(float x, float y)
    {
        // Sets the press position by hand and calls StrokeMain directly. ToolUp does not run, so a
        // hard fill is not merged into the layer and its coverage can still be counted.
        m_Fill.m_pCanvas = &m_Canvas;
        m_Fill.m_ptCurrent.x = x;
        m_Fill.m_ptCurrent.y = y;
        gCRect rect{};
        m_rcLast = {};
        const int rc = m_Fill.StrokeMain(&m_Navs, rect);
        m_rcLast = rect;
        return rc;
    }
    // Counts cells with any coverage at all, so a partly covered cell weighs as much as a full
    // one. It reads transit tiles, so it has to run before they are merged or zeroed.
    int Covered()
    {
        int n = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                n += Coverage(x, y) != 0;
        return n;
    }
    // Runs the whole press and release, including the merge that FloodAt leaves out. The point is
    // built again for ToolUp, so nothing ToolDown may have done to it carries over.
    int PressAt(float x, float y)
    {
        CTabletPoint pt = Pt(x, y);
        if (int rc = m_Fill.ToolDown(&m_Canvas, &m_Navs, pt))
            return rc;
        pt = Pt(x, y);
        return m_Fill.ToolUp(&m_Canvas, &m_Navs, pt);
    }

    CColourFill m_Fill;
    // The area reported by the latest FloodAt, with right and bottom one past the last cell.
    gCRect m_rcLast{};
};

} // namespace

TEST_F(FillToolTest, DefaultsAndReset)
{
    EXPECT_EQ(m_Fill.Type(), 4921);
    // These four settings are moved off their defaults first, so that the checks below show
    // ResetTool at work and not just the values of a new tool.
    m_Fill.m_nGapSize = 40;
    m_Fill.m_rTolerance = 0.2f;
    m_Fill.m_fSoftEdges = 0;
    m_Fill.m_nFillMode = 2;
    m_Fill.ResetTool();
    EXPECT_EQ(m_Fill.m_nFillMode, 0);
    EXPECT_FLOAT_EQ(m_Fill.m_rTolerance, 0.99f);
    EXPECT_EQ(m_Fill.m_fSoftEdges, 1);
    EXPECT_EQ(m_Fill.m_nGapSize, 1);
    EXPECT_EQ(m_Fill.m_nBorderColour.m_nValue, 0xff000000u);
    EXPECT_FLOAT_EQ(m_Fill.m_rTextureScale, 4.0f / 19.0f);
    EXPECT_EQ(m_Fill.ToolAdvance(3), 1e20f);
    EXPECT_EQ(m_Fill.ContinuousFlowRegulation(), 1);
}

TEST_F(FillToolTest, SettingsByIdRoundTrip)
{
    // Each row gives the value handed in and the value read back. Gap size stops at 2, a flag
    // turns any non-zero number into 1, fill mode 1.4 becomes 1, and an unknown id is accepted
    // without error but reads as 0.
    struct SCase {
        int id;
        float set, get;
    };
    const SCase cases[] = {
        {CFillTool::kPropGapSize, 0.5f, 0.5f},       {CFillTool::kPropGapSize, 9.0f, 2.0f},
        {CFillTool::kPropTolerance, 0.25f, 0.25f},   {CFillTool::kPropSoftEdges, 0.3f, 1.0f},
        {CFillTool::kPropActiveLayerOnly, 0, 0},     {CFillTool::kPropBorderMode, 1, 1},
        {CFillTool::kPropSlowFill, 0.5f, 0.5f},      {CFillTool::kPropTextureScale, 3.0f, 1.0f},
        {CFillTool::kPropFlipX, 1, 1},               {CFillTool::kPropUseTextureScale, 0, 0},
        {CFillTool::kPropOpacity, 0.4f, 0.4f},       {CFillTool::kPropFillMode, 1.4f, 1.0f},
        {CFillTool::kPropGradientType, 3, 3},        {12345, 1, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_Fill.SetLocalToolProperty(c.id, c.set), kErrNone);
        EXPECT_FLOAT_EQ(m_Fill.GetLocalToolProperty(c.id), c.get) << c.id << " " << c.set;
    }
    // By now the table has switched to mode 1 and set a gradient type. The flag matters when
    // saving, because the current gradient then goes along with the tool's data.
    EXPECT_EQ(m_Fill.m_fGradientUsed, 1);
    // The setting is not in cells: 0.5 stands for a gap of 25. It is set again because the table
    // left it at its upper end of 2.
    m_Fill.SetLocalToolProperty(CFillTool::kPropGapSize, 0.5f);
    EXPECT_EQ(m_Fill.m_nGapSize, 25);
}

TEST_F(FillToolTest, PropertyListFollowsTheMode)
{
    // A last of -1 means that the final entry is not checked. Border mode leaves the count at 12
    // because the border colour takes the place of the tolerance.
    struct SCase {
        int32_t mode, border, count, last;
    };
    const SCase cases[] = {
        {0, 0, 12, CFillTool::kPropSlowFill}, {0, 1, 12, CFillTool::kPropSlowFill},
        {1, 0, 9, CFillTool::kPropGradientSmoothing}, {2, 0, 11, CFillTool::kPropFlipY}, {3, 0, 4, -1},
    };
    for (const SCase& c : cases) {
        m_Fill.m_nFillMode = c.mode;
        m_Fill.m_fFillToBorder = c.border;
        gCArray<CToolProperty*> list;
        ASSERT_EQ(m_Fill.GetPropertyList(&list), kErrNone);
        EXPECT_EQ(list.GetSize(), c.count) << c.mode;
        if (c.last != -1) {
            EXPECT_EQ(list[list.GetSize() - 1]->m_nId, c.last);
        }
        bool border = false, tolerance = false;
        for (int i = 0; i < list.GetSize(); ++i) {
            border |= list[i]->m_nId == CFillTool::kPropBorderColour;
            tolerance |= list[i]->m_nId == CFillTool::kPropTolerance;
        }
        // Border colour and tolerance exclude each other and both belong to mode 0, so modes 1 to
        // 3 must show neither, whatever m_fFillToBorder holds.
        EXPECT_EQ(border, c.mode == 0 && c.border == 1);
        EXPECT_EQ(tolerance, c.mode == 0 && c.border == 0);
        // The caller owns the properties in the list and has to free them before the array goes
        // out of scope.
        CToolProperty::FreeList(list);
    }
}

TEST_F(FillToolTest, LocalDataRoundTrip)
{
    m_Fill.m_rTolerance = 0.3f;
    m_Fill.m_fSoftEdges = 0;
    m_Fill.m_nStrokeBlendMode = 5;
    m_Fill.m_nFillMode = 2;
    m_Fill.m_nGradientType = 4;
    m_Fill.m_rTextureScale = 0.7f;
    m_Fill.m_fFlipTextureY = 1;
    m_Fill.m_nGapSize = 33;
    m_Fill.m_nBorderColour = CPixel(0x80112233u);
    m_Fill.m_fFillToBorder = 1;
    gCMemFile file;
    ASSERT_EQ(m_Fill.SaveLocalToolData(file), kErrNone);
    const long long length = file.GetFilePos();
    // A value after the saved data stands for whatever follows in a real file. Loading must stop
    // at length and leave it unread, which the file position check proves.
    ASSERT_EQ(file.WriteInt32(0x5A5A5A5A), kErrNone);
    file.SetFilePos(0);
    CFillTool copy;
    ASSERT_EQ(copy.LoadLocalToolData(file, length), kErrNone);
    EXPECT_EQ(file.GetFilePos(), length);
    EXPECT_FLOAT_EQ(copy.m_rTolerance, 0.3f);
    EXPECT_EQ(copy.m_fSoftEdges, 0);
    EXPECT_EQ(copy.m_nStrokeBlendMode, 5);
    EXPECT_EQ(copy.m_nFillMode, 2);
    // Never set above: the flag follows from fill mode 2, the texture mode.
    EXPECT_EQ(copy.m_fTextureUsed, 1);
    EXPECT_EQ(copy.m_nGradientType, 4);
    EXPECT_FLOAT_EQ(copy.m_rTextureScale, 0.7f);
    EXPECT_EQ(copy.m_fFlipTextureY, 1);
    EXPECT_EQ(copy.m_nGapSize, 33);
    EXPECT_EQ(copy.m_nBorderColour.m_nValue, 0x80112233u);
    EXPECT_EQ(copy.m_fFillToBorder, 1);
}

TEST_F(FillToolTest, LocalDataValuesAreClampedAndShortBlocksKeepTheRest)
{
    gCMemFile file;
    file.WriteReal(5.0f);   // tolerance
    file.WriteInt32(7);     // soft
    file.WriteInt32(-1);    // active layer only
    file.WriteInt32(99);    // blend mode
    file.WriteReal(-2.0f);  // opacity
    // Marks the end of a shorter block that stops before the fill mode. The values after it are in
    // the file but outside the length given to the first load.
    const long long first = file.GetFilePos();
    file.WriteInt32(-3);    // fill mode
    file.WriteInt32(9);     // gradient type
    file.WriteInt32(0);
    file.SetFilePos(0);
    CFillTool tool;
    // Both values differ from what the rest of the file holds or a reset would give, so a setting
    // that the short block does not reach is seen to keep its value.
    tool.m_nFillMode = 1;
    tool.m_fScaleTexture = 0;
    ASSERT_EQ(tool.LoadLocalToolData(file, first), kErrNone);
    EXPECT_FLOAT_EQ(tool.m_rTolerance, 1.0f);
    EXPECT_EQ(tool.m_fSoftEdges, 1);
    EXPECT_EQ(tool.m_fActiveLayerOnly, 1);
    // An unknown blend mode falls back to 0 instead of being pulled to the nearest valid one,
    // unlike the tolerance, where 5 becomes 1.
    EXPECT_EQ(tool.m_nStrokeBlendMode, 0);
    EXPECT_FLOAT_EQ(tool.m_aStrokeBlendParams[0], 0.0f);
    EXPECT_EQ(tool.m_nFillMode, 1);
    EXPECT_EQ(tool.m_fScaleTexture, 0);
    file.SetFilePos(0);
    // Twelve more bytes take in the three integers: fill mode -3 becomes 0 and gradient type 9
    // becomes 4, the highest type.
    ASSERT_EQ(tool.LoadLocalToolData(file, first + 12), kErrNone);
    EXPECT_EQ(tool.m_nFillMode, 0);
    EXPECT_EQ(tool.m_nGradientType, 4);
    file.SetFilePos(0);
    // A length that runs past the end of the file is a read error, not a short block.
    EXPECT_EQ(tool.LoadLocalToolData(file, first + 100), kErrFileReadWrite);
}

TEST_F(FillToolTest, TaggedBlocksAreCheckedSkippedOrEndTheLoop)
{
    gCMemFile file;
    // Twelve four-byte zeros fill the fixed fields. The tagged blocks start only after them.
    for (int i = 0; i < 12; ++i)
        file.WriteInt32(0);
    // A block is a tag, a 64-bit length and then its payload. The length is what lets a reader
    // step over a tag it does not know.
    const auto block = [&](uint32_t tag, long long length, int32_t value) {
        file.WriteInt32(int(tag));
        file.WriteInt64(length);
        file.WriteInt32(value);
    };
    block(0xff00ffffu, 4, 77);                   // unknown: skipped
    block(CFillTool::kTagGapSize, 4, 1000);      // capped to 100
    block(CFillTool::kTagBorderMode, 4, -8);     // a flag
    block(CFillTool::kTagBorderColour, 400, 5);  // runs past the block: ends the loop
    const long long length = file.GetFilePos();
    file.SetFilePos(0);
    CFillTool tool;
    ASSERT_EQ(tool.LoadLocalToolData(file, length), kErrNone);
    // Even when a bad block ends the loop early, the position moves to the end of the data, so the
    // next reader starts in the right place. The colour of the bad block is not taken and stays at
    // its default.
    EXPECT_EQ(file.GetFilePos(), length);
    EXPECT_EQ(tool.m_nGapSize, 100);
    EXPECT_EQ(tool.m_fFillToBorder, 1);
    EXPECT_EQ(tool.m_nBorderColour.m_nValue, 0xff000000u);
}

TEST_F(FillToolTest, BorderColourMessage)
{
    // The colour travels as a raw 32-bit value behind its id. A float setting has 24 bits of
    // precision and could not carry every colour.
    struct {
        uint32_t id, value;
    } record{CFillTool::kPropBorderColour, 0x12345678u};
    m_Fill.ProcessData(CFillTool::kIdSettingValue, &record, int64_t(sizeof record), 1);
    EXPECT_EQ(m_Fill.m_nBorderColour.m_nValue, 0x12345678u);
    // Cleared so that the value checked next can only have come from the tool. The last argument
    // chooses the direction: 1 sets the colour, 0 reads it back into the record.
    record.value = 0;
    m_Fill.ProcessData(CFillTool::kIdSettingValue, &record, int64_t(sizeof record), 0);
    EXPECT_EQ(record.value, 0x12345678u);
    // A record cut short is not read.
    EXPECT_EQ(m_Fill.ProcessData(CFillTool::kIdSettingValue, &record, 4, 0), kErrNone);
}

TEST_F(FillToolTest, TransparentSeedStopsAtAlpha253)
{
    m_Fill.m_fSoftEdges = 0;
    // The limit 64880 is the default tolerance 0.99 x 65535 = 64879.65, rounded. Alpha is widened
    // to 16 bits by 257 before it is compared.
    Box(10, 10, 20, 20, 0xFD000000u);  // alpha 253: 253 x 257 >= 64880
    Paint(15, 12, 0xFC000000u);        // alpha 252 inside: 64764 < 64880
    ASSERT_EQ(FloodAt(15, 15), kErrHandled);
    EXPECT_NE(Coverage(15, 12), 0);
    EXPECT_EQ(Coverage(10, 15), 0);
    EXPECT_EQ(Coverage(5, 5), 0);
    // The outline runs from 10 to 20 inclusive, which leaves 11 to 19, nine cells each way. The
    // cell of alpha 252 is one of them.
    EXPECT_EQ(Covered(), 9 * 9);
    EXPECT_EQ(m_rcLast.left, 11);
    EXPECT_EQ(m_rcLast.right, 20);
    EXPECT_EQ(m_rcLast.bottom, 20);
}

TEST_F(FillToolTest, GenAlphaWorkedValues)
{
    m_Fill.m_ubMatch = m_Fill.MatchFor(CPixel(0u));
    // A hard match gives all or nothing. A soft one falls as alpha rises: 16842495 is 257 x 65535,
    // so alpha 252 gives 4244308740 / 64880 = 65417 and a coverage of 65535 - 65417 = 118. The
    // product still fits in 32 unsigned bits.
    for (const auto& [alpha, soft, expected] :
         {std::tuple{0u, 0, 65535}, {252u, 0, 65535}, {253u, 0, 0}, {252u, 1, int(65535 - 252u * 16842495u / 64880u)}}) {
        Paint(1, 1, alpha << 24);
        m_Fill.m_ubMatch.m_fSoft = soft;
        EXPECT_EQ(m_Fill.GenAlpha(1, 1, m_Layer.m_Cells, nullptr), expected) << alpha << " " << soft;
    }
    // A cell outside the map counts as not matching, so the flood ends at the canvas edge.
    EXPECT_EQ(m_Fill.GenAlpha(-1, 1, m_Layer.m_Cells, nullptr), 0);
}

TEST_F(FillToolTest, OpaqueSeedNeverFillsTransparentCells)
{
    m_Fill.m_fSoftEdges = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < 30; ++x)
            Paint(x, y, kWhite);
    ASSERT_EQ(FloodAt(5, 5), kErrHandled);
    // The 30 white columns fill and the flood stops where the empty cells begin, although the
    // default tolerance of 0.99 is nearly the widest.
    EXPECT_EQ(Covered(), 30 * kSide);
    EXPECT_EQ(Coverage(30, 5), 0);
}

TEST_F(FillToolTest, ToleranceZeroFillsTheExactColourOnly)
{
    m_Fill.m_fSoftEdges = 0;
    m_Fill.m_rTolerance = 0;
    // The second colour is one step of red away from the seed. Rows 2 and 4 are empty, so the
    // flood can only run along row 3 and covers its first 10 cells.
    for (int32_t x = 0; x < kSide; ++x)
        Paint(x, 3, x < 10 ? kRed : 0xFFFE0000u);
    ASSERT_EQ(FloodAt(2, 3), kErrHandled);
    EXPECT_EQ(Covered(), 10);
}

TEST_F(FillToolTest, BorderModeTolerance)
{
    m_Fill.m_fFillToBorder = 1;
    m_Fill.m_rTolerance = 0.4f;
    m_Fill.m_nBorderColour = CPixel(0x00FFFFFFu);  // transparent border: the slider's value
    EXPECT_FLOAT_EQ(m_Fill.MatchFor(CPixel(kRed)).m_rTolerance, 0.4f);
    // In border mode the alpha of the border colour decides the tolerance: 0x80 gives 128 / 255,
    // about 0.502, and an opaque border gives 1. The slider counts only when that alpha is 0.
    m_Fill.m_nBorderColour = CPixel(0x80000000u);
    EXPECT_FLOAT_EQ(m_Fill.MatchFor(CPixel(0u)).m_rTolerance, 128.0f / 255.0f);
    m_Fill.m_nBorderColour = CPixel(kBlack);
    EXPECT_FLOAT_EQ(m_Fill.MatchFor(CPixel(kRed)).m_rTolerance, 1.0f);
}

TEST_F(FillToolTest, MaskedSeedIsDoneWithNothingChanged)
{
    CImage16 mask(kSide, kSide);
    CImNav16 nav(&mask);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            nav.Row(y)[x] = x < 8 ? 0xFF00 : 0;
    m_Navs.m_pMaskNav = &nav;
    m_Fill.m_fSoftEdges = 0;
    EXPECT_EQ(FloodAt(3, 3), kErrHandled);
    EXPECT_EQ(Covered(), 0);
    // A closed seed returns before any transit tile is put to use, yet still reports the press as
    // handled.
    EXPECT_EQ(m_Layer.m_Cells.m_fTransitUsed.load(), 0);
    ASSERT_EQ(FloodAt(20, 3), kErrHandled);
    EXPECT_EQ(Covered(), (kSide - 8) * kSide);
    // The navigator is a local of this test while m_Navs belongs to the fixture, so the pointer is
    // dropped before nav goes away.
    m_Navs.m_pMaskNav = nullptr;
}

TEST_F(FillToolTest, OutsideThePressDoesNothing)
{
    // One column before the canvas and one row past it. The result is kErrNone rather than
    // kErrHandled, which tells these presses from one on a closed cell.
    EXPECT_EQ(FloodAt(-1, 3), kErrNone);
    EXPECT_EQ(FloodAt(3, kSide), kErrNone);
    EXPECT_EQ(Covered(), 0);
}

// A wall across the canvas at 20 with a one-cell opening at 30: upright
// (the scan along a row meets the opening) and lying (the push from one row
// to the next meets it).
TEST_F(FillToolTest, OneCellGapRuleHoldsAtAnOpening)
{
    m_Fill.m_fSoftEdges = 0;
    m_Fill.m_rTolerance = 0.5f;
    for (const bool upright : {true, false}) {
        // Removes the wall of the previous direction. Inside the inner loop only the coverage is
        // cleared, since both gap sizes use the same wall.
        m_Layer.m_Cells.Zero();
        for (int32_t i = 0; i < kSide; ++i)
            if (i != 30)
                upright ? Paint(20, i, kBlack) : Paint(i, 20, kBlack);
        for (const auto& [gap, leaks] : {std::pair{0, true}, {1, false}}) {
            m_Fill.m_nGapSize = gap;
            m_Layer.m_Cells.ZeroTransit();
            ASSERT_EQ(FloodAt(5, 5), kErrHandled);
            // Looks at the far side of the wall, (40, 5) or (5, 40). Gap 0 lets the fill through
            // the opening and gap 1 holds it back.
            EXPECT_EQ(Coverage(upright ? 40 : 5, upright ? 5 : 40) != 0, leaks) << gap << upright;
            // The cell just before the opening is filled in both cases, so a gap size of 1 stops
            // the fill at the opening and not short of it.
            EXPECT_NE(Coverage(upright ? 19 : 30, upright ? 30 : 19), 0) << gap << upright;
        }
    }
}

// An anti-aliased edge cell, half line colour and half seed colour, keeps
// its line colour under the fill: it becomes a mix of the fill and black,
// not a washed-out grey.
TEST_F(FillToolTest, SoftFillKeepsAntiAliasedEdges)
{
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            Paint(x, y, x < 20 ? kWhite : x == 20 ? 0xFFBABABAu : kBlack);
    m_Fill.m_fSoftEdges = 1;
    m_Fill.m_rTolerance = 0.99f;
    m_Fill.m_nColour = CPixel(kRed);
    ASSERT_EQ(FloodAt(5, 5), kErrHandled);
    // Read from the layer and not from the transit tiles, because a soft fill is composited before
    // FloodAt returns.
    const CPixel inside(Colour(5, 5)), edge(Colour(20, 5));
    EXPECT_EQ(inside.m_nValue, kRed) << "the current colour fills the inside";
    EXPECT_EQ(edge.Alpha(), 255u);
    EXPECT_GT(edge.Red(), edge.Green()) << "the fill reaches the edge";
    EXPECT_LT(edge.Green(), 0x80u) << "the line's black stays in the edge";
    EXPECT_EQ(Colour(21, 5), kBlack);
}

TEST_F(FillToolTest, OneLayerMakesNoMergedReference)
{
    // The canvas has one layer of its own: the active layer of the press is the reference.
    m_Fill.m_fActiveLayerOnly = 0;
    m_Fill.m_fSoftEdges = 0;
    // Guards the premise: with a second layer the reference could be a merged image, and the count
    // below would no longer speak for this case.
    ASSERT_EQ(m_Canvas.LayerManager().LayerCount(), 1);
    Box(10, 10, 20, 20, kBlack);
    ASSERT_EQ(FloodAt(15, 15), kErrHandled);
    EXPECT_EQ(Covered(), 9 * 9);
}

TEST_F(FillToolTest, SoftFillCompositesAtOnceAndBandsAgree)
{
    std::vector<uint32_t> cells[2];
    for (int run = 0; run < 2; ++run) {
        // The first run uses one processor without threads, the second four with threads. Both
        // settings are static, so they are put back below before the results are compared.
        CAppBase::m_nProcessorCount = run ? 4 : 1;
        CAppBase::m_fMultiThreadEnabled = run;
        m_Layer.m_Cells.Zero();
        Box(4, 4, 50, 60, 0xFF202020u);
        Paint(10, 10, 0x80202020u);
        m_Fill.m_fSoftEdges = 1;
        m_Fill.m_rTolerance = 0.5f;
        ASSERT_EQ(FloodAt(20, 20), kErrHandled);
        EXPECT_EQ(m_Layer.m_Cells.m_fTransitUsed.load(), 0);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                cells[run].push_back(Colour(x, y));
    }
    CAppBase::m_nProcessorCount = 1;
    CAppBase::m_fMultiThreadEnabled = 0;
    EXPECT_EQ(cells[0], cells[1]);
    // Cells are stored row by row, so (20, 20) is at 20 x kSide + 20. The three checks take a
    // filled cell, a corner of the box and a cell outside it, to rule out two runs that agree on a
    // wrong picture.
    EXPECT_EQ(cells[0][20 * kSide + 20] >> 24, 0xFFu);
    EXPECT_EQ(cells[0][4 * kSide + 4], 0xFF202020u);
    EXPECT_EQ(cells[0][2 * kSide + 2], 0u);
}

TEST_F(FillToolTest, HardFillWaitsForThePenUpMerge)
{
    m_Fill.m_fSoftEdges = 0;
    Box(4, 4, 12, 12, kBlack);
    ASSERT_EQ(PressAt(8, 8), kErrNone);
    // The merge at ToolUp has moved the coverage into the layer and released the transit tiles, so
    // the result has to be read as colours.
    EXPECT_EQ(m_Layer.m_Cells.m_fTransitUsed.load(), 0);
    EXPECT_EQ(Colour(8, 8) >> 24, 0xFFu);
    EXPECT_EQ(Colour(2, 2), 0u);
}

TEST_F(FillToolTest, EscapeDuringSlowFillIsRecordedAndReplayedToTheSameSpan)
{
    for (int32_t y = 0; y < kSide; ++y)
        Paint(y % 7 == 3 ? 30 : 31, y, kBlack);  // spans of two lengths, so that the spans differ
    m_Fill.m_fSoftEdges = 0;
    // A slow fill waits between steps, and those waits pump the messages through which CEscapeApp
    // raises the key.
    m_Fill.m_rSlowFill = 0.5f;
    CFillRecorder recorder;
    recorder.m_fRecording = 1;
    CToolBase::m_pRecorder = &recorder;
    int covered = 0;
    {
        CEscapeApp app(m_Clock, 10);
        ASSERT_EQ(FloodAt(5, 5), kErrHandled);
        covered = Covered();
    }
    // The replay has to stop by its span count, so the key must be up before it starts.
    platform::PlatformBackend::Get().Input().SetKey(9, 27, false);
    EXPECT_EQ(recorder.m_nSpans, m_Fill.m_nSpanCount);
    EXPECT_FLOAT_EQ(recorder.m_rDelay, 0.5f);
    EXPECT_GT(covered, 0);
    // A finished flood would cover at least 30 cells in each row, so a smaller count proves that
    // Escape cut it short.
    EXPECT_LT(covered, 30 * kSide);
    // Playback without pacing: no waits, and the flood stops after the same spans.
    recorder.m_fRecording = 0;
    recorder.m_fPlaying = 1;
    // With the tool's own delay at 0 as well, the stopping place depends on the recorded spans
    // alone. The transit tiles are cleared so that only the replay is counted.
    m_Fill.m_rSlowFill = 0;
    m_Layer.m_Cells.ZeroTransit();
    ASSERT_EQ(FloodAt(5, 5), kErrHandled);
    EXPECT_EQ(Covered(), covered);
    EXPECT_EQ(m_Fill.m_nSpanCount, recorder.m_nSpans);
}

TEST_F(FillToolTest, ReplayedNumbersFromAScriptAreBounded)
{
    CFillRecorder recorder;
    recorder.m_fPlaying = 1;
    // This playback does keep the recorded pace, so the recorded delay really reaches the waits.
    recorder.m_fPaces = 1;
    recorder.m_nSpans = 1000000;
    recorder.m_rDelay = 1e30f;  // a hostile delay: at most the slider's 80 ms a step
    CToolBase::m_pRecorder = &recorder;
    CEscapeApp app(m_Clock, 1000000);
    m_Fill.m_fSoftEdges = 0;
    Box(2, 2, 6, 6, kBlack);
    ASSERT_EQ(FloodAt(4, 4), kErrHandled);
    // The box leaves 3 x 3 cells inside. The recorded span count is only an upper limit: the flood
    // ends when there is nothing left to fill.
    EXPECT_EQ(Covered(), 9);
    EXPECT_EQ(CFillTool::SlowFillStepMs(1e30f), 80u);
    // Half the slider gives 20 ms, a quarter of the 80 ms at the top and not a half.
    EXPECT_EQ(CFillTool::SlowFillStepMs(0.5f), 20u);
}

TEST_F(FillToolTest, DragModesRunAsALine)
{
    // Modes 1 and 2, gradient and texture, need a press and a release to define their direction.
    // The other two do not run as a line.
    for (const auto& [mode, line] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 0}}) {
        m_Fill.m_nFillMode = mode;
        EXPECT_EQ(m_Fill.DrawsLineOnPress(), line) << mode;
    }
}

// Two open areas joined by a passage 3 cells wide and 4 long: the level map
// of gap 10 keeps the fill out of the far area, no gap closing lets it in.
TEST_F(FillToolTest, GapClosingStopsAtANarrowPassage)
{
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 30; x < 34; ++x)
            if (y < 30 || y > 32)
                Paint(x, y, kBlack);
    m_Fill.m_fSoftEdges = 0;
    m_Fill.m_rTolerance = 0.5f;
    for (const auto& [gap, leaks] : {std::pair{0, true}, {10, false}}) {
        m_Fill.m_nGapSize = gap;
        m_Layer.m_Cells.ZeroTransit();
        ASSERT_EQ(FloodAt(5, 5), kErrHandled) << gap;
        // The near area is filled up to the height of the passage with either gap size, so the
        // closing of the gap does not hold back the fill as a whole.
        EXPECT_NE(Coverage(10, 31), 0) << gap;
        EXPECT_EQ(Coverage(50, 5) != 0, leaks) << gap;
    }
}

TEST_F(FillToolTest, GapClosingEscapeEndsTheFillWithNothingPainted)
{
    CApp app;
    // The key is down before the fill starts. Unlike a slow fill, which keeps the spans laid so
    // far, a stop while the gaps are being closed leaves nothing behind and returns kErrNone.
    platform::PlatformBackend::Get().Input().SetKey(9, 27, true);
    m_Fill.m_nGapSize = 10;
    m_Fill.m_fSoftEdges = 0;
    Box(10, 10, 20, 20, kBlack);
    EXPECT_EQ(FloodAt(15, 15), kErrNone);
    EXPECT_EQ(Covered(), 0);
}

// A linear gradient fill through the tool: the press and release of the
// drag lay the current gradient over the whole layer.
TEST_F(FillToolTest, GradientModeFillsAlongTheDrag)
{
    m_Fill.m_nFillMode = CFillTool::kModeGradient;
    // FloodAt does not go through ToolDown, so both ends of the drag are set here. The drag runs
    // straight down column 10 over the height of the canvas.
    m_Fill.m_tpPress = Pt(10, 0);
    m_Fill.m_tpRelease = Pt(10, kSide - 1);
    ASSERT_EQ(FloodAt(10, kSide - 1), kErrHandled);
    EXPECT_NE(Colour(5, 1), 0u);
    EXPECT_NE(Colour(5, 1), Colour(5, kSide - 2)) << "the gradient runs from top to bottom";
    EXPECT_EQ(Colour(5, 1), Colour(40, 1)) << "rows are even";
}

// The current gradient travels in the tool's data once the gradient mode was used.
TEST_F(FillToolTest, LocalDataCarriesTheCurrentGradient)
{
    m_Fill.SetLocalToolProperty(CFillTool::kPropFillMode, 1);
    m_Fill.SetLocalToolProperty(CFillTool::kPropGradientSmoothing, 0.25f);
    gCMemFile file;
    ASSERT_EQ(m_Fill.SaveLocalToolData(file), kErrNone);
    const long long length = file.GetFilePos();
    // Puts the smoothing back to 0, so the 0.25 found after loading must have come from the file.
    m_Fill.ResetTool();
    EXPECT_FLOAT_EQ(m_Fill.GetLocalToolProperty(CFillTool::kPropGradientSmoothing), 0.0f);
    file.SetFilePos(0);
    CFillTool copy;
    ASSERT_EQ(copy.LoadLocalToolData(file, length), kErrNone);
    EXPECT_EQ(copy.m_fGradientUsed, 1);
    EXPECT_FLOAT_EQ(copy.GetLocalToolProperty(CFillTool::kPropGradientSmoothing), 0.25f);
    // Clears the loaded smoothing again, so that it does not stay behind in the current gradient.
    m_Fill.ResetTool();
}

// A texture file that is not an image is refused with a notice and leaves
// the current texture; a missing file gives the open error.
TEST_F(FillToolTest, TextureFilesThatAreNoImagesAreRefused)
{
    ScratchFolder folder;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the tool opens the file.
    std::ofstream(folder / "notes.png") << "not an image at all";
    const auto ref = [&](const std::string& name) {
        gCString path;
        path.CopyStringUtf8(folder / name);
        return gCFRef(path);
    };
    gCFRef text = ref("notes.png"), missing = ref("missing.png");
    // The message carries the address of the file reference as an integer, so the reference must
    // be a live object for the whole call.
    const auto send = [&](gCFRef& ref) {
        return m_Fill.ProcessLocalData(CFillTool::kIdLoadTexture, nullptr, int64_t(reinterpret_cast<intptr_t>(&ref)), 1);
    };
    EXPECT_EQ(send(text), kErrNone);
    EXPECT_EQ(IFillSources::Current().CurrentTexture(), nullptr);
    EXPECT_EQ(send(missing), kErrFileOpen);
    m_Fill.m_nSymmetryCopy = 1;
    // The same missing file now gives no error, which shows that a copy returns before it tries to
    // open anything.
    EXPECT_EQ(send(missing), kErrNone) << "a symmetry copy leaves files to the tool itself";
    m_Fill.m_nSymmetryCopy = 0;
}
