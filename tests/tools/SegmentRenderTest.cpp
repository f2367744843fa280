/*
 * Checks how a stroke segment becomes painted cells, first at the raster and then through a whole
 * tool. SRasterRun points a CSegmentRaster target at an SRenderSurface, runs the rows as one band
 * on the calling thread and logs every paint call, while CRangeSink gathers the area reported for
 * rendering. ToolRenderTest sets up an application and sends segments through RenderSegment,
 * mostly comparing a run set to one processor with a run set to eight. These comparisons need the
 * same starting cells, grain and mask on both surfaces, since results are matched byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "RenderTestSurface.h"
#include "app/CHFMApp.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRenderRangeSink.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/CPaperGrain.h"
#include "tools/CPaperRangeBands.h"
#include "tools/CPaperRangeScan.h"
#include "tools/CSegmentQuad.h"
#include "tools/CSegmentRaster.h"

namespace {

// Notes every cell painted and what it was handed.
struct SPainted {
    std::map<std::pair<int32_t, int32_t>, uint32_t> m_Coverage; // by (x, y)
    // The set is sorted, so its first and last entries are the top and bottom painted rows.
    std::set<int32_t> Rows() const
    {
        std::set<int32_t> rows;
        for (const auto& [at, coverage] : m_Coverage)
            rows.insert(at.second);
        return rows;
    }
};

// The render range as the canvas would keep it: columns by row, and rows.
struct CRangeSink : CRenderRangeSink {
    void SetStartEndColumn(int32_t y, int32_t x0, int32_t x1) override
    {
        // try_emplace stores the columns only when the row is new; otherwise the range is widened.
        // A row reported as 9..12 and then 11..30 ends as 9..30.
        auto [it, fNew] = m_Rows.try_emplace(y, x0, x1);
        if (!fNew)
            it->second = {std::min(it->second.first, x0), std::max(it->second.second, x1)};
    }
    void AddMinMaxX(int32_t x0, int32_t x1) override
    {
        m_nMinX = std::min(m_nMinX, x0);
        m_nMaxX = std::max(m_nMaxX, x1);
    }
    void SetStartEndRow(int32_t y0, int32_t y1) override
    {
        m_nFirstRow = std::min(m_nFirstRow, y0);
        m_nLastRow = std::max(m_nLastRow, y1);
    }
    std::map<int32_t, std::pair<int32_t, int32_t>> m_Rows;
    // The starting values lie beyond any real cell, so the first report replaces them in both the
    // minimum and the maximum.
    int32_t m_nMinX = INT32_MAX, m_nMaxX = -1, m_nFirstRow = INT32_MAX, m_nLastRow = -1;
};

// Runs a segment's rows on the calling thread, painting TestPaint and
// noting each cell.
struct SRasterRun {
    // The target keeps pointers to the surface and to this object's own mutex and sink, so the
    // surface must outlive the run and the run must stay where it was built.
    explicit SRasterRun(SRenderSurface& surface) : m_Surface(surface)
    {
        m_Target.m_pCells = &surface.m_Cells;
        m_Target.m_pMutex = &m_Mutex;
        m_Target.m_pSink = &m_Sink;
        m_Target.m_pUser = this;
        // The lambda captures nothing so that it can be stored as a plain function pointer; the
        // run comes back through pUser.
        m_Target.m_pPut = [](void* pUser, CPaintCell& cell, int32_t nPaper, const gCRPoint& vu, float rWidth,
                             uint32_t nCoverage) {
            auto* pRun = static_cast<SRasterRun*>(pUser);
            pRun->m_aPapers.insert(nPaper);
            pRun->m_Calls.push_back({vu, nCoverage});
            cell = pRun->m_fLowerAlpha ? CPaintCell{0x40FF0000u, 9000, 0, 0} : TestPaint(nPaper, vu, rWidth, nCoverage);
        };
        // The mask is picked up here once, so AddMask must be called on the surface before the run
        // is built.
        if (surface.m_pMaskCells) {
            m_Target.m_pMaskCells = surface.m_pMaskCells.get();
            m_Target.m_pMask = surface.m_pMaskNav.get();
        }
    }

    int Run(const CSegmentQuad& quad, int32_t nMode = CSegmentQuad::kModeWhole, gCRPoint ptCrossing = {})
    {
        int32_t nFirst = 0, nEnd = 0;
        // Rows limits the range to the map's height, so a quad reaching past the top or bottom
        // still gives a band inside the map.
        quad.Rows(m_Surface.m_Cells.Height(), nFirst, nEnd);
        return CSegmentRaster(m_Target, quad, nMode, ptCrossing).Band(nFirst, nEnd);
    }

    SPainted Painted() const
    {
        SPainted painted;
        // A height of 1000 or more marks a cell as painted, because TestPaint adds at least that
        // much and the tests fill their surfaces with lower heights. The coverage comes from the
        // low colour byte, so full coverage reads as 0.
        for (int32_t y = 0; y < m_Surface.m_Cells.Height(); ++y)
            for (int32_t x = 0; x < m_Surface.m_Cells.Width(); ++x)
                if (m_Surface.Cell(x, y).m_nHeight >= 1000)
                    painted.m_Coverage[{x, y}] = m_Surface.Cell(x, y).m_nColour & 0xFF;
        return painted;
    }

    struct SCall {
        gCRPoint vu;
        uint32_t nCoverage;
    };
    SRenderSurface& m_Surface;
    CMutex m_Mutex;
    CRangeSink m_Sink;
    CSegmentRaster::STarget m_Target;
    // This set and m_Calls grow over successive runs, as Run does not clear them.
    std::set<int32_t> m_aPapers;
    std::vector<SCall> m_Calls;
    bool m_fLowerAlpha = false;
};

// An upright rectangle from x 10 to 30 (start edge at x 10) and y 10 to 20.
const CSegmentQuad kBox({10, 10}, {10, 20}, {30, 10}, {30, 20});

} // namespace

TEST(SegmentQuadTest, FlatTopAndBottomSidesLeaveTheirRowsUnpainted)
{
    SRenderSurface surface(64, 64);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(kBox), kErrNone);
    // The flat sides lie exactly on rows 10 and 20, and both rows are left out, so 11 to 19
    // remain.
    const std::set<int32_t> rows = run.Painted().Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 11);
    EXPECT_EQ(*rows.rbegin(), 19);
    // A side that is flat but off the cell rows keeps every row inside it.
    int32_t nFirst = 0, nEnd = 0;
    CSegmentQuad({10, 10.6f}, {10, 20.4f}, {30, 10.6f}, {30, 20.4f}).Rows(64, nFirst, nEnd);
    // The first whole row below 10.6 is 11 and the last above 20.4 is 20; the end is one past it.
    EXPECT_EQ(nFirst, 11);
    EXPECT_EQ(nEnd, 21);
}

TEST(SegmentQuadTest, ARowThroughACornerIsPaintedLikeItsNeighbours)
{
    // Corners on rows 30, 40, 60 and 70: rows 40 and 60 pass through a
    // corner where an edge and a side meet; the span still runs to the
    // other side.
    SRenderSurface surface(300, 100);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(CSegmentQuad({160, 30}, {165, 40}, {280, 60}, {275, 70})), kErrNone);
    const SPainted painted = run.Painted();
    // Rows 30 and 70 are left out since the quad narrows to a point there. Row 40 should reach
    // from the corner at x 165 to the opposite side at x 200; a span that stopped at the corner
    // would fail the count below.
    for (int32_t y = 31; y < 70; ++y) {
        int32_t nCells = 0;
        for (int32_t x = 0; x < 300; ++x)
            nCells += painted.m_Coverage.count({x, y}) ? 1 : 0;
        EXPECT_GT(nCells, 3) << "row " << y;
    }
}

TEST(SegmentQuadTest, PositionsWidthAndCoverageAcrossAnUprightBox)
{
    SRenderSurface surface(64, 64);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(kBox), kErrNone);
    // Row 15 runs from the start edge (v 0) to the end edge (v 1), cells 10..29.
    const CPaintCell first = surface.Cell(10, 15);
    const CPaintCell last = surface.Cell(29, 15);
    // TestPaint puts vu.x in the third byte and vu.y in the second. At x 29 the position is 19 /
    // 20 of the way, stored as 242; row 15 is halfway between the sides, stored as 127.
    EXPECT_EQ((first.m_nColour >> 16) & 0xFF, 0u);
    EXPECT_EQ((last.m_nColour >> 16) & 0xFF, uint32_t(19.0f / 20 * 255));
    EXPECT_EQ((first.m_nColour >> 8) & 0xFF, uint32_t(0.5f * 255));
    EXPECT_EQ(first.m_nMetallic, 10) << "the width between the sides";
    EXPECT_EQ(surface.Cell(30, 15).m_nHeight, 0) << "the end edge's own cell is not covered";
    EXPECT_EQ(surface.Cell(9, 15).m_nHeight, 0);
    for (const auto& [at, coverage] : run.Painted().m_Coverage)
        EXPECT_EQ(coverage, 0u) << "full coverage (256) in the low byte: " << at.first << "," << at.second;
}

TEST(SegmentQuadTest, SlantedSidesRampTheCoverage)
{
    SRenderSurface surface(64, 64);
    SRasterRun run(surface);
    // Start edge along the top, end edge along the bottom; the sides slant.
    ASSERT_EQ(run.Run(CSegmentQuad({10, 5}, {40, 5}, {20, 40}, {50, 40})), kErrNone);
    bool fRamped = false, fFull = false;
    // The logged calls are used rather than the cells, because a cell's low byte cannot tell
    // coverage 256 from 0.
    for (const SRasterRun::SCall& call : run.m_Calls) {
        EXPECT_LE(call.nCoverage, 256u);
        EXPECT_GE(call.vu.x, 0.0f);
        EXPECT_LE(call.vu.x, 1.0f);
        EXPECT_GE(call.vu.y, 0.0f);
        EXPECT_LE(call.vu.y, 1.0f);
        fRamped |= call.nCoverage > 0 && call.nCoverage < 256;
        fFull |= call.nCoverage == 256;
    }
    EXPECT_TRUE(fRamped);
    EXPECT_TRUE(fFull);
}

TEST(SegmentQuadTest, AFoldedSegmentFillsOneTriangle)
{
    // The edges cross at (20, 20): a bow tie whose triangles meet there.
    const CSegmentQuad quad({10, 10}, {30, 30}, {30, 10}, {10, 30});
    gCRPoint ptCrossing;
    const int32_t nMode = quad.FoldMode({1, 0}, {0, 1}, ptCrossing);
    EXPECT_TRUE(nMode == CSegmentQuad::kModeLeft || nMode == CSegmentQuad::kModeRight);
    EXPECT_FLOAT_EQ(ptCrossing.x, 20);
    EXPECT_FLOAT_EQ(ptCrossing.y, 20);
    // FoldMode names one triangle for a given direction, so both modes are run here by hand to
    // check each half.
    for (const int32_t nSide : {CSegmentQuad::kModeLeft, CSegmentQuad::kModeRight}) {
        SRenderSurface surface(64, 64);
        SRasterRun run(surface);
        ASSERT_EQ(run.Run(quad, nSide, ptCrossing), kErrNone);
        const std::set<int32_t> rows = run.Painted().Rows();
        ASSERT_FALSE(rows.empty());
        // The first corner of each edge lies on row 10 and the second on row 30, so left means the
        // upper triangle here. Row 20 holds the crossing and is allowed in both.
        if (nSide == CSegmentQuad::kModeLeft) {
            EXPECT_LE(*rows.rbegin(), 20) << "only the triangle on the left corners' side";
        } else {
            EXPECT_GE(*rows.begin(), 20) << "only the triangle on the right corners' side";
        }
    }
    // Without a crossing the whole quadrilateral is filled.
    EXPECT_EQ(kBox.FoldMode({1, 0}, {0, 1}, ptCrossing), CSegmentQuad::kModeWhole);
}

TEST(SegmentQuadTest, ASegmentOverTheBorderPaintsInsideTheMapOnly)
{
    SRenderSurface surface(40, 30);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(CSegmentQuad({-15, -10}, {-15, 50}, {60, -10}, {60, 50})), kErrNone);
    const SPainted painted = run.Painted();
    EXPECT_EQ(painted.m_Coverage.size(), size_t(40 * 30)) << "every cell of the map, none beyond";
    // The map above shows that each cell was reached; the equal number of calls shows that none
    // was painted twice.
    EXPECT_EQ(run.m_Calls.size(), size_t(40 * 30));
}

TEST(SegmentQuadTest, VectorSpanRowsEqualCellByCell)
{
    const CSegmentQuad quads[] = {CSegmentQuad({10.3f, 5.1f}, {40.7f, 9.2f}, {20.2f, 140.9f}, {75.5f, 120.4f}),
                                  CSegmentQuad({100, 3}, {3, 100}, {120, 30}, {30, 120}), kBox};
    for (const CSegmentQuad& quad : quads) {
        for (int32_t y = 0; y < 150; ++y) {
            CSegmentQuad::SSpan span;
            // Rows that miss the quad have no span to compare. The 150 rows go past the lowest
            // corner of these quads, at 140.9.
            if (!quad.Span(y, CSegmentQuad::kModeWhole, {}, 200, span))
                continue;
            const int32_t n = span.m_nEnd - span.m_nFirst;
            const size_t nCells = static_cast<size_t>(n);
            std::vector<float> v(nCells), u(nCells), w(nCells), rv(nCells), ru(nCells), rw(nCells);
            quad.SpanRow(span, n, v.data(), u.data(), w.data());
            quad.SpanRowScalar(span, 0, n, rv.data(), ru.data(), rw.data());
            // Comparing bytes demands equal bits, so even a last-digit rounding difference between
            // the two versions fails. The 4 is the size of a float.
            ASSERT_EQ(std::memcmp(v.data(), rv.data(), v.size() * 4), 0) << y;
            ASSERT_EQ(std::memcmp(u.data(), ru.data(), u.size() * 4), 0) << y;
            ASSERT_EQ(std::memcmp(w.data(), rw.data(), w.size() * 4), 0) << y;
        }
    }
}

TEST(SegmentRasterTest, MaskedCellsAreSkippedAndAPartlyMaskedTileIsCopiedOnce)
{
    SRenderSurface surface(64, 64);
    // A mask value of 0xFFFF blocks painting altogether, while 0x8000 lets it through and requires
    // the old cells to be kept first.
    surface.AddMask(0xFFFF, 64, 64);
    surface.SetMaskRows(32, 64, 0x8000); // partly masked below row 32
    const CPaintCell before{0xFF112233u, 7, 0, 0};
    surface.m_pCellNav->Fill(before);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(CSegmentQuad({0, 0}, {0, 64}, {64, 0}, {64, 64})), kErrNone);
    for (int32_t y = 0; y < 32; ++y)
        ASSERT_EQ(surface.Cell(5, y), before) << "fully masked row " << y;
    EXPECT_GE(surface.Cell(5, 40).m_nHeight, 1000) << "a partly masked cell is painted";
    const CPaintCellMap::CPaintCellTile* pCopy = surface.m_pMaskCells->PeekTile(0);
    ASSERT_NE(pCopy, nullptr);
    // Tiles are 128 cells wide, so row 40, column 5 is entry 5125. The 64 by 64 map lies within
    // tile 0.
    EXPECT_EQ(pCopy->Cells()[40 * 128 + 5], before) << "the copy holds the cell as it was before painting";
    // The next segment over the same tile leaves the copy alone.
    ASSERT_EQ(run.Run(CSegmentQuad({0, 0}, {0, 64}, {64, 0}, {64, 64})), kErrNone);
    // By now the surface itself holds painted cells with heights of 1000 or more, so a second copy
    // would have replaced the original values here.
    EXPECT_EQ(surface.m_pMaskCells->PeekTile(0)->Cells()[40 * 128 + 5], before);
}

TEST(SegmentRasterTest, PaperValuesFollowTheDepth)
{
    struct SCase {
        int32_t nDepth;
        int32_t nPaper;
    };
    // With an even grain of 100, depth 256 hands on the value unchanged and 512 doubles it to 200.
    // A negative depth turns the grain round first: 255 - 100 = 155. Depth 0 gives 0 whatever the
    // grain.
    for (const SCase c : {SCase{0, 0}, SCase{256, 100}, SCase{-256, 155}, SCase{512, 200}}) {
        SRenderSurface surface(32, 32, 100);
        SRasterRun run(surface);
        const CPaperGrain grain(CPaperGrain::SView{surface.m_pPaperNav->Row(0), 16, 16, surface.m_pPaperNav->m_nRowBytes},
                                32, 32, {}, 65536);
        run.m_Target.m_pGrain = &grain;
        run.m_Target.m_nPaperDepth = c.nDepth;
        ASSERT_EQ(run.Run(kBox), kErrNone);
        // An even grain must yield one value for all cells, so the whole set is compared, not just
        // its first entry.
        EXPECT_EQ(run.m_aPapers, std::set<int32_t>{c.nPaper}) << "depth " << c.nDepth;
    }
}

TEST(SegmentRasterTest, PreservedTransparencyTurnsLostOpacityIntoPaperColour)
{
    SRenderSurface surface(64, 64);
    surface.m_pCellNav->Fill(CPaintCell{0xC0000000u, 100, 0, 0});
    SRasterRun run(surface);
    run.m_Target.m_fPreserveTransparency = 1;
    run.m_Target.m_pxPaper = CPixel(0xFF00FF00u);
    run.m_fLowerAlpha = true; // paints 0x40FF0000 with height 9000
    ASSERT_EQ(run.Run(kBox), kErrNone);
    const CPaintCell cell = surface.Cell(15, 15);
    EXPECT_EQ(cell.Alpha(), 0xC0u) << "the alpha stays";
    // The paper carries (192 - 64) * 255 / 191 = 170 of alpha under the paint's 64.
    CPixel expected(0xAA00FF00u);
    // The paint is blended over the paper colour with its own alpha, 64, as weight. Only the three
    // colour bytes are compared below, since the cell's alpha was checked on its own.
    expected.AlphaBlend255(0x40, CPixel(0x40FF0000u));
    EXPECT_EQ(cell.m_nColour & 0xFFFFFF, expected.m_nValue & 0xFFFFFF);
    // The height moves by alpha 192 of 256 (193) toward 9000.
    EXPECT_EQ(cell.m_nHeight, 100 + ((8900u * ((0xC0u * 0x810101u) >> 23) + 127) >> 8));
}

TEST(SegmentRasterTest, ChangedCellsMarkTheirNeighbourhoodForRendering)
{
    SRenderSurface surface(64, 64);
    SRasterRun run(surface);
    ASSERT_EQ(run.Run(kBox), kErrNone);
    // Cells 10..29 of rows 11..19 changed: rows 10..20 render columns 9..30.
    EXPECT_EQ(run.m_Sink.m_nFirstRow, 10);
    EXPECT_EQ(run.m_Sink.m_nLastRow, 20);
    // Nine rows changed, and one more on each side makes 11.
    ASSERT_EQ(run.m_Sink.m_Rows.size(), 11u);
    for (const auto& [y, columns] : run.m_Sink.m_Rows)
        EXPECT_EQ(columns, std::make_pair(9, 30)) << "row " << y;
    EXPECT_EQ(run.m_Sink.m_nMinX, 9);
    EXPECT_EQ(run.m_Sink.m_nMaxX, 30);
    // Painting the same again changes nothing and marks nothing.
    run.m_Sink = CRangeSink{};
    // The sink was reset in place, so the target's pointer to it still holds. TestPaint depends
    // only on its arguments, so the second run writes the values already there.
    ASSERT_EQ(run.Run(kBox), kErrNone);
    EXPECT_TRUE(run.m_Sink.m_Rows.empty());
}

// Rendering through the tool, on the application's worker threads.
class ToolRenderTest : public ::testing::Test {
protected:
    ToolRenderTest()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
    }
    ~ToolRenderTest() override
    {
        // These settings are static and would otherwise carry the 1 or 8 processors of one test
        // into the next.
        CAppBase::m_nProcessorCount = m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
    }

    // A slanted 200-row segment on a varied grain, painted with the given
    // processor count.
    int Paint(SRenderSurface& surface, int32_t nProcessors)
    {
        CAppBase::m_nProcessorCount = nProcessors;
        surface.VariedGrain();
        surface.m_Navs.m_nPaperDepth = -300;
        surface.m_Navs.m_nPaperScaleStep = 50000;
        // A new tool for every call, so no earlier edge, stroke length or paper range affects the
        // result.
        CRenderTestTool tool;
        tool.Place({20.3f, 10.2f}, {60.7f, 14.9f}, {100.1f, 205.4f}, {150.6f, 190.2f});
        gCRect rect;
        return tool.RenderSegment(&surface.m_Navs, rect);
    }

    std::unique_ptr<CHFMApp> m_pApp;
    // Member defaults are evaluated before the constructor's body, so both settings are saved
    // before the application object is created.
    int32_t m_nProcessors = CAppBase::m_nProcessorCount;
    int32_t m_fMulti = CAppBase::m_fMultiThreadEnabled;
};

TEST_F(ToolRenderTest, BandsPaintTheSameBytesAsOneThread)
{
    SRenderSurface single(256, 256), banded(256, 256);
    ASSERT_EQ(Paint(single, 1), kErrNone);
    ASSERT_EQ(Paint(banded, 8), kErrNone);
    const std::vector<CPaintCell> cells = single.AllCells();
    // Two blank surfaces would also compare equal, so this makes sure that the segment really
    // painted a large area.
    EXPECT_GT(std::count_if(cells.begin(), cells.end(), [](const CPaintCell& c) { return c.m_nHeight != 0; }), 5000);
    EXPECT_TRUE(cells == banded.AllCells());
}

// The paper range read in bands on the workers while one of them folds is
// the one pass's, run after run (whoever takes the fold and the bands), for
// many bands, one and none.
TEST_F(ToolRenderTest, PaperRangeFoldedWhileItsBandsAreReadIsTheOnePassRange)
{
    CAppBase::m_nProcessorCount = 8;
    CAppBase::m_fMultiThreadEnabled = 1;
    std::vector<uint8_t> bits(64 * 64);
    // The division comes before the product with 91, so that term depends on the row. Entry 65 is
    // 2405 + 91 + 54925 = 57421, stored as 77.
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t((i * 37 + i / 64 * 91 + i * i * 13) & 0xFF);
    const CPaperGrain grain({bits.data(), 64, 64, 64}, 512, 512, {3, 1}, 50000);
    CPaperRangeScan scan;
    CPaperRangeBands bands;
    for (int trial = 0; trial < 60; ++trial) {
        // The diameter climbs in steps of 7 from 30 to 324 and then starts again at 31 in trial
        // 43, so small and large areas are both covered.
        const float rDiameter = 30.0f + float(trial * 7 % 300);
        const gCRect rc{trial % 5, trial % 3, 20 + int32_t(rDiameter), 10 + int32_t(rDiameter)};
        scan.Plan(rc, 0, rc.bottom - rc.top, rDiameter, {float(rc.right) / 2 + 0.3f, float(rc.bottom) / 2 - 0.6f});
        // The reference: all rows are read in one go on this thread and then folded, before the
        // workers see the same plan.
        scan.ReadRows(grain, -300, true, 0, scan.Rows());
        const SPaperRange one = scan.Fold(CToolBase::m_rGaussLut);
        // An empty range on both sides would make the comparisons below meaningless.
        ASSERT_NE(one.m_nHigh, 0) << trial;
        // Every third trial uses bands of 3 rows and the others 5 to 12, which moves the band
        // borders about.
        const int32_t nRows = trial % 3 == 0 ? 3 : 4 + trial % 9;
        std::vector<CRenderBands::SBand> cut;
        // A band names its last row, not the one after it. With 40 rows and 12 to a band the cuts
        // are 0..11, 12..23, 24..35 and 36..39.
        for (int32_t y = 0; y < scan.Rows(); y += nRows)
            cut.push_back({y, std::min(y + nRows, scan.Rows()) - 1});
        EXPECT_EQ(bands.Measure(scan, grain, -300, true, cut, CToolBase::m_rGaussLut), one) << trial;
        const std::vector<CRenderBands::SBand> whole{{0, scan.Rows() - 1}};
        EXPECT_EQ(bands.Measure(scan, grain, -300, true, whole, CToolBase::m_rGaussLut), one) << trial;
    }
    EXPECT_EQ(bands.Measure(scan, grain, -300, true, {}, CToolBase::m_rGaussLut), SPaperRange{});
}

TEST_F(ToolRenderTest, MaskedBandsPaintTheSameBytesAsOneThread)
{
    // Partly masked everywhere but fully masked in a stripe: every band
    // copies tiles it shares with its neighbours before painting them.
    SRenderSurface single(256, 256), banded(256, 256);
    for (SRenderSurface* pSurface : {&single, &banded}) {
        // Both surfaces start from the same known cell, so a kept copy can be told from painted
        // cells.
        pSurface->m_pCellNav->Fill(CPaintCell{0xFF445566u, 3, 0, 0});
        pSurface->AddMask(0x4020, 256, 256);
        pSurface->SetMaskRows(100, 110, 0xFFFF);
    }
    ASSERT_EQ(Paint(single, 1), kErrNone);
    ASSERT_EQ(Paint(banded, 8), kErrNone);
    EXPECT_TRUE(single.AllCells() == banded.AllCells());
    // On row 105 the segment runs from about x 59 to x 107, so column 80 would have been painted
    // without the mask.
    EXPECT_EQ(single.Cell(80, 105), (CPaintCell{0xFF445566u, 3, 0, 0})) << "the fully masked stripe is untouched";
    for (int32_t nSlot = 0; nSlot < single.m_Cells.SlotCount(); ++nSlot) {
        const CPaintCellMap::CPaintCellTile* pOne = single.m_pMaskCells->PeekTile(nSlot);
        const CPaintCellMap::CPaintCellTile* pMany = banded.m_pMaskCells->PeekTile(nSlot);
        // The same tiles must have been copied in both runs, whichever band reached them first.
        ASSERT_EQ(pOne != nullptr, pMany != nullptr) << "slot " << nSlot;
        if (pOne) {
            // The whole tile is compared: if a band painted before its neighbour had copied the
            // shared tile, painted cells would turn up in the copy.
            EXPECT_EQ(std::memcmp(pOne->Cells(), pMany->Cells(), CPaintCellMap::kTileBytes), 0)
                << "the copies hold the cells from before painting, slot " << nSlot;
        }
    }
}

TEST_F(ToolRenderTest, ABandThatFailsFailsTheSegment)
{
    // The error has to come back both from a run with one processor and from one with eight, where
    // the failing rows may be a worker's.
    for (const int32_t nProcessors : {1, 8}) {
        SRenderSurface surface(256, 256);
        // The mask cell map has room for the top tiles only: copies of the
        // partly masked tiles further down cannot be made.
        surface.AddMask(0x8000, 256, 100);
        EXPECT_EQ(Paint(surface, nProcessors), kErrBadParam) << nProcessors << " processors";
    }
}

TEST_F(ToolRenderTest, TheRectangleIsWidenedRoundedAndClamped)
{
    SRenderSurface surface(100, 80);
    CRenderTestTool tool;
    // The corners span x 5.4 to 97.5 and y -3 to 60, and the area grows by 2 on every side, so the
    // bottom is 60 + 2 = 62.
    tool.Place({5.4f, -3}, {5.4f, 30}, {97.5f, 10.5f}, {97.5f, 60});
    gCRect rect;
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    EXPECT_EQ(rect.left, 3);   // 3.4
    EXPECT_EQ(rect.top, 0);    // -5, clamped
    EXPECT_EQ(rect.right, 100); // 99.5 rounds away to 100
    EXPECT_EQ(rect.bottom, 62);
    EXPECT_EQ(tool.m_aStartEdge[0].x, 97.5f) << "the start edge moves on to the end edge";
    // Only marking the area returns at once.
    tool.m_fInvalidateOnly = 1;
    tool.Place({200, 200}, {200, 210}, {220, 200}, {220, 210});
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    // The left side is 200 - 2 = 198 and is not pulled back to the canvas, while the right side is
    // held at its width of 100. Left beyond right is how an empty area shows.
    EXPECT_EQ(rect.left, 198);
    EXPECT_EQ(rect.right, 100) << "an area off the canvas is empty";
    EXPECT_EQ(tool.m_aStartEdge[0].x, 200.0f) << "the start edge stays";
}

TEST_F(ToolRenderTest, PaperRangesOfTheFirstSegmentAndWithoutDepth)
{
    SRenderSurface surface(64, 64, 100);
    CRenderTestTool tool;
    tool.Place({10, 10}, {10, 30}, {20, 10}, {20, 30});
    gCRect rect;
    surface.m_Navs.m_nPaperDepth = 256;
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    EXPECT_EQ(tool.m_aPaperRange[0], 100);
    EXPECT_EQ(tool.m_aPaperRange[1], 100);
    EXPECT_EQ(tool.m_aPrevPaperRange[0], 100) << "the first segment's previous range is its own";
    EXPECT_EQ(tool.m_aPrevPaperRange[1], 100);
    surface.m_Navs.m_nPaperDepth = 0;
    // The second segment must take over the earlier range of 100 as its previous one before
    // storing its own, which is 0 without depth.
    tool.Place({20, 10}, {20, 30}, {30, 10}, {30, 30});
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    EXPECT_EQ(tool.m_aPaperRange[0], 0);
    EXPECT_EQ(tool.m_aPaperRange[1], 0);
    EXPECT_EQ(tool.m_aPrevPaperRange[0], 100);
    EXPECT_EQ(surface.Cell(25, 20).m_nHeight, 1000 + 256) << "paper value 0 without depth";
}

TEST_F(ToolRenderTest, TheStrokeLengthGrowsByTheDistanceBetweenEndEdgeMiddles)
{
    SRenderSurface surface(64, 64);
    CRenderTestTool tool;
    gCRect rect;
    tool.Place({10, 10}, {10, 30}, {20, 10}, {20, 30});
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    EXPECT_FLOAT_EQ(tool.m_rStrokeLength, 0) << "the first segment has no earlier anchor";
    // The end edge's middle moves from (20, 20) to (23, 24), that is 3 across and 4 down, a
    // distance of 5.
    tool.Place({20, 10}, {20, 30}, {23, 14}, {23, 34});
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    EXPECT_FLOAT_EQ(tool.m_rSegmentLength, 5);
    EXPECT_FLOAT_EQ(tool.m_rStrokeLength, 5);
}

TEST_F(ToolRenderTest, AFoldedSegmentThroughTheToolFillsOneTriangle)
{
    SRenderSurface surface(64, 64);
    CRenderTestTool tool;
    tool.Place({10, 10}, {30, 30}, {30, 10}, {10, 30});
    gCRect rect;
    ASSERT_EQ(tool.RenderSegment(&surface.m_Navs, rect), kErrNone);
    int32_t nTop = 0, nBottom = 0;
    // Row 20 passes through the crossing and may belong to either triangle, so its cells add 0 to
    // the count.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (surface.Cell(x, y).m_nHeight != 0)
                (y < 20 ? nTop : nBottom) += y != 20;
    // Exactly one count may be above zero; both would mean the bow tie was filled whole, and
    // neither that nothing was painted.
    EXPECT_TRUE((nTop > 0) != (nBottom > 0)) << nTop << " above, " << nBottom << " below";
}
