// The selection mask's operations on small masks: what each does to the
// masking bytes, the stencil bytes it keeps, the has-selection flag and the
// undo steps it writes.
#include "SelectionFixture.h"
#include "base/gCMemFile.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Rows = std::vector<std::vector<int>>;
// The log of exactly one complete undo step: opened under number 600, one record of the 4 x 3
// mask, then closed. Comparing whole logs also catches a second step or one left open.
const std::vector<std::string> kOneStep{"start 600", "mask 4x3", "end"};

// The flag and the mask bytes are given separately, because the operations treat the same bytes
// differently depending on the flag. An empty undo list means that no step may be opened.
struct SOperationCase {
    const char* name;
    int32_t hasBefore;
    Rows before;
    std::function<int(CCanvas*)> operation;
    Rows after;
    int32_t hasAfter;
    std::vector<std::string> undo;
};

} // namespace

class SelectionOperationTest : public SelectionFixture {
protected:
    // A 4 x 3 painting and its first paint layer.
    CLayer* PaintWithLayer(CCanvas& canvas)
    {
        Paint(canvas, 4, 3);
        // The cast gives null when the active layer is not a CLayer, so callers assert on the
        // result before they touch its cells.
        return dynamic_cast<CLayer*>(canvas.LayerManager().ActiveLayer());
    }
};

// In a masking byte 0 is fully selected and 255 is not selected at all, so coverage is 255 - m. An
// all-zero mask is therefore a full selection, not an empty one.
TEST_F(SelectionOperationTest, WholeMaskOperationsTable)
{
    // Holds both extremes, both sides of the half-way value and a near-extreme 1, so an inversion
    // that is off by one shows up.
    const Rows mixed{{0, 40, 255, 255}, {128, 127, 255, 1}, {255, 255, 255, 255}};
    const Rows none{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    const Rows all{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // Binds the second argument to null, so that SelectAll fits the one-argument signature of the
    // table.
    const auto selectAll = [](CCanvas* c) { return CSelectionUtils::SelectAll(c, nullptr); };
    // The flag does not simply follow the bytes: select all and deselect both end with zeros, but
    // the first leaves the flag at 1 and the second at 0. Deselect without a selection in force
    // changes nothing, while invert still works on the bytes. Invert maps m to 255 - m, so 40
    // becomes 215 and 1 becomes 254; when the result is all zeros the flag drops to 0.
    const std::vector<SOperationCase> cases{
        {"select all on a blank canvas", 0, none, selectAll, all, 1, kOneStep},
        {"select all over a selection", 1, mixed, selectAll, all, 1, kOneStep},
        {"deselect selects every pixel, with no selection in force", 1, mixed, CSelectionUtils::DeselectAll, all, 0, kOneStep},
        {"deselect with nothing in force", 0, mixed, CSelectionUtils::DeselectAll, mixed, 0, {}},
        {"invert", 1, mixed, CSelectionUtils::InvertSelection,
         Rows{{255, 215, 0, 0}, {127, 128, 0, 254}, {0, 0, 0, 0}}, 1, kOneStep},
        {"invert of nothing selected selects all", 1, none, CSelectionUtils::InvertSelection, all, 0, kOneStep},
        {"invert with none in force", 0, all, CSelectionUtils::InvertSelection, none, 1, kOneStep},
    };
    for (const SOperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        Paint(canvas, 4, 3);
        SetMasking(canvas, c.before);
        // Set after the mask is filled, so the case's own flag value is the one the operation
        // meets.
        canvas.m_fHasSelectionMask = c.hasBefore;
        // Drops whatever the preparation logged, so the comparison below sees the operation's
        // steps alone.
        m_Undo.m_aLog.clear();
        EXPECT_EQ(c.operation(&canvas), kErrNone);
        EXPECT_EQ(Masking(canvas), c.after);
        // Masking and stencil share one 16-bit mask pixel, so an operation that writes whole
        // pixels instead of the high byte would fail here.
        EXPECT_TRUE(StencilKept(canvas));
        EXPECT_EQ(canvas.m_fHasSelectionMask, c.hasAfter);
        EXPECT_EQ(m_Undo.m_aLog, c.undo);
    }
}

// Each call must return without an error and without opening an undo step.
TEST_F(SelectionOperationTest, NullCanvasDoesNothing)
{
    EXPECT_EQ(CSelectionUtils::SelectAll(nullptr, nullptr), kErrNone);
    EXPECT_EQ(CSelectionUtils::InvertSelection(nullptr), kErrNone);
    EXPECT_EQ(CSelectionUtils::CopyAlphaToSelection(nullptr, nullptr), kErrNone);
    const gCRect none = CSelectionUtils::SelectionExtents(nullptr, 0);
    // The OR of the four edges is 0 only if each of them is 0. A null canvas thus gives a zero
    // rectangle, unlike the -1 edges of a canvas with no selection.
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
    EXPECT_TRUE(m_Undo.m_aLog.empty());
}

// The masking byte becomes 255 - alpha: 0xFF gives 0, 0x64 (100) gives 155 and 0 gives 255.
TEST_F(SelectionOperationTest, LayerAlphaBecomesTheSelection)
{
    CCanvas canvas;
    CLayer* layer = PaintWithLayer(canvas);
    ASSERT_NE(layer, nullptr);
    {
        CPaintCellNav cells(&layer->m_Cells, nullptr);
        CPaintCell opaque{}, half{}, clear{};
        opaque.m_nColour = 0xFF102030u;
        half.m_nColour = 0x64102030u;
        clear.m_nColour = 0x00000000u;
        cells.SetRandomCell(0, 0, &opaque);
        cells.SetRandomCell(1, 0, &half);
        cells.SetRandomCell(2, 0, &clear);
    }
    // Starts from a full selection, so every 255 expected below must have been written by the
    // operation.
    FillMasking(canvas, 0);
    EXPECT_EQ(CSelectionUtils::CopyAlphaToSelection(&canvas, layer), kErrNone);
    // Cells of the painted tile that were never painted count as clear.
    EXPECT_EQ(Masking(canvas), (Rows{{0, 155, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}));
    EXPECT_TRUE(StencilKept(canvas));
    EXPECT_EQ(canvas.m_fHasSelectionMask, 1);
    EXPECT_EQ(m_Undo.m_aLog, kOneStep);
}

// An all-zero mask made from alpha counts as no restriction, so the flag ends at 0, although
// SelectAll leaves it at 1 over the same bytes.
TEST_F(SelectionOperationTest, FullyOpaqueLayerLeavesNoSelectionInForce)
{
    CCanvas canvas;
    CLayer* layer = PaintWithLayer(canvas);
    ASSERT_NE(layer, nullptr);
    {
        CPaintCellNav cells(&layer->m_Cells, nullptr);
        CPaintCell opaque{};
        opaque.m_nColour = 0xFF000000u;
        // Every cell has to be opaque; a single unpainted one would count as clear and give a 255
        // in the mask.
        cells.Fill(opaque);
    }
    EXPECT_EQ(CSelectionUtils::CopyAlphaToSelection(&canvas, layer), kErrNone);
    EXPECT_EQ(Masking(canvas), (Rows{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(canvas.m_fHasSelectionMask, 0);
}

// A pixel counts when its coverage is strictly above the threshold, and the right and bottom edges
// are exclusive.
TEST_F(SelectionOperationTest, ExtentsFollowTheThreshold)
{
    CCanvas canvas;
    Paint(canvas, 4, 3);
    // Coverage 127 (m 128) at (0, 1); coverage 128 (m 127) at (1, 1); 1 at (3, 2).
    SetMasking(canvas, Rows{{255, 255, 255, 255}, {128, 127, 255, 255}, {255, 255, 255, 254}});
    canvas.m_fHasSelectionMask = 1;
    // Threshold 0 takes in (0, 1), (1, 1) and (3, 2), which gives 0, 1, 4, 3. Threshold 127 drops
    // the pixel whose coverage is exactly 127 and leaves just (1, 1). When no pixel passes, as for
    // 1000, which no byte can exceed, all four edges are -1.
    struct {
        uint32_t threshold;
        gCRect expected;
    } const cases[] = {
        {0, {0, 1, 4, 3}},
        {127, {1, 1, 2, 2}},
        {128, {-1, -1, -1, -1}},
        {1000, {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        const gCRect r = CSelectionUtils::SelectionExtents(&canvas, c.threshold);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    }
    // The mask still holds selected pixels here; the flag alone makes the extents empty.
    canvas.m_fHasSelectionMask = 0;
    EXPECT_EQ(CSelectionUtils::SelectionExtents(&canvas, 0).left, -1) << "no selection in force";
}

// The map is the selection's extents widened by the border on each side, holding coverage instead
// of masking bytes.
TEST_F(SelectionOperationTest, AlphaMapHasTheBorderAround)
{
    CCanvas canvas;
    Paint(canvas, 24, 16);
    FillMasking(canvas, 255);
    {
        // Selects columns 7 to 16 of rows 5 to 10, a 10 x 6 block. The masking value sits in the
        // high byte, so 0x4000 is masking 0x40, a partly selected left column.
        CImNav16 nav(canvas.MaskImage());
        for (int32_t y = 5; y < 11; ++y)
            for (int32_t x = 7; x < 17; ++x)
                nav.Row(y)[x] = uint16_t(x == 7 ? 0x4000 : 0x0000);
    }
    canvas.m_fHasSelectionMask = 1;
    gCPoint origin{0, 0};
    // The caller owns the returned image, hence the unique_ptr.
    std::unique_ptr<CImage8> map(CSelectionUtils::CreateAlphaMapFromSelection(&canvas, 4, origin));
    ASSERT_NE(map, nullptr);
    // 10 + 2 * 4 = 18 wide and 6 + 2 * 4 = 14 high. The origin is the canvas place of the map's
    // first pixel: (7 - 4, 5 - 4) = (3, 1).
    EXPECT_EQ(map->Width(), 18);
    EXPECT_EQ(map->Height(), 14);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 1);
    CImNav8 nav(map.get());
    EXPECT_EQ(nav.Row(3)[4], 0) << "the border is empty";
    // Map (4, 4) is canvas (7, 5), the partly selected corner, so coverage is 255 - 64 = 191. Map
    // (13, 9) is canvas (16, 10), the last selected pixel, and the row below it is already border.
    EXPECT_EQ(nav.Row(4)[4], 255 - 0x40);
    EXPECT_EQ(nav.Row(4)[5], 255);
    EXPECT_EQ(nav.Row(9)[13], 255);
    EXPECT_EQ(nav.Row(10)[13], 0);

    // The flag stays 1, so it is the empty mask that leads to the null result; callers must be
    // ready for it.
    FillMasking(canvas, 255);
    EXPECT_EQ(CSelectionUtils::CreateAlphaMapFromSelection(&canvas, 4, origin), nullptr) << "nothing selected";
}

// The stored bytes are masking values and are taken over without inversion. Canvas pixels beyond
// the 3 x 2 image become 0, which means selected.
TEST_F(SelectionOperationTest, StoredSelectionSmallerThanTheCanvas)
{
    CImage8 stored(3, 2);
    {
        CImNav8 nav(&stored);
        const uint8_t values[2][3] = {{0, 200, 255}, {255, 0, 9}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                nav.Row(y)[x] = values[y][x];
    }
    gCMemFile file;
    gCString png;
    png = u"PNG";
    ASSERT_EQ(gCImageCodec::Write(file, &stored, png), kErrNone);
    ASSERT_EQ(file.Rewind(), kErrNone);
    CCanvas canvas;
    Paint(canvas, 4, 3);
    // A value that appears neither in the image nor in the expected fill, so a pixel left
    // unwritten would be seen.
    FillMasking(canvas, 77);
    m_Undo.m_aLog.clear();
    EXPECT_EQ(CSelectionUtils::SetSelectionFromFile(&canvas, file), kErrNone);
    EXPECT_EQ(Masking(canvas), (Rows{{0, 200, 255, 0}, {255, 0, 9, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(StencilKept(canvas));
    EXPECT_EQ(canvas.m_fHasSelectionMask, 1);
    EXPECT_TRUE(m_Undo.m_aLog.empty()) << "a stored selection writes no undo step";
}

// Covers no data, a PNG signature with a broken body, and plain text. A failed load must leave the
// mask as it was, not half written.
TEST_F(SelectionOperationTest, BadStoredSelectionLeavesTheMask)
{
    const char* inputs[] = {"", "\x89PNG\r\n\x1a\n broken", "not an image at all"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        gCMemFile file;
        // strlen stops at the first zero byte, so an input added to the list must not contain one.
        ASSERT_EQ(file.WriteBlock(input, int64_t(std::strlen(input))), kErrNone);
        ASSERT_EQ(file.Rewind(), kErrNone);
        CCanvas canvas;
        Paint(canvas, 4, 3);
        FillMasking(canvas, 77);
        EXPECT_NE(CSelectionUtils::SetSelectionFromFile(&canvas, file), kErrNone);
        EXPECT_EQ(Masking(canvas), (Rows(3, std::vector<int>(4, 77))));
        EXPECT_TRUE(StencilKept(canvas));
    }
}

// --- Moving the selection ---

class SelectionPanTest : public SelectionFixture {
protected:
    // The fixture is built anew for each test, so every pan test begins with the selected pixel at
    // (2, 1).
    void SetUp() override
    {
        SelectionFixture::SetUp();
        OnePixelSelected(m_Canvas);
    }
    // An 8 x 4 painting with one selected pixel at (2, 1).
    void OnePixelSelected(CCanvas& canvas)
    {
        Paint(canvas, 8, 4);
        FillMasking(canvas, 255);
        CImNav16 nav(canvas.MaskImage());
        // Clears the high byte, which selects the pixel fully, and keeps the low stencil byte.
        nav.Row(1)[2] = uint16_t(nav.Row(1)[2] & 0xFF);
        canvas.m_fHasSelectionMask = 1;
        m_Undo.m_aLog.clear();
    }
    int Pan(float dx, float dy, int keyboard)
    {
        return CSelectionUtils::PanSelection(&m_Canvas, m_pBackdrop, gCRPoint{dx, dy}, keyboard, 0);
    }
    // Steps are counted by their opening lines; rfind with position 0 matches only at the
    // beginning of the line.
    int StepsOpened() const
    {
        int n = 0;
        for (const std::string& line : m_Undo.m_aLog)
            n += line.rfind("start", 0) == 0;
        return n;
    }
    CCanvas m_Canvas;
};

// Whether a key move joins the open step depends on the time since the previous one: one second
// joins, four seconds do not.
TEST_F(SelectionPanTest, KeyMovesInQuickSuccessionShareOneStep)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Pan(1, 0, 1), kErrNone);
        // The clock counts microseconds. It also advances after the third move, so the three
        // seconds added below make four in total.
        m_Clock.Advance(1000000);
    }
    EXPECT_EQ(StepsOpened(), 1);
    // Key moves open their step under 601, drags under 600.
    EXPECT_EQ(m_Undo.m_aLog.front(), "start 601");
    m_Clock.Advance(3000000);
    ASSERT_EQ(Pan(1, 0, 1), kErrNone);
    EXPECT_EQ(StepsOpened(), 2) << "four seconds later the move is a step of its own";
    // Four moves of one pixel take the selection from x = 2 to x = 6, so joining steps loses no
    // movement.
    EXPECT_EQ(Masking(m_Canvas)[1][6], 0);
    EXPECT_TRUE(StencilKept(m_Canvas));
}

// No time passes between the two moves, yet they stay separate: joining is for key moves alone.
TEST_F(SelectionPanTest, DragMovesEachOpenTheirOwnStep)
{
    ASSERT_EQ(Pan(1, 0, 0), kErrNone);
    ASSERT_EQ(Pan(1, 0, 0), kErrNone);
    EXPECT_EQ(m_Undo.m_aLog, (std::vector<std::string>{"start 600", "mask 8x4", "end", "start 600", "mask 8x4", "end"}));
}

TEST_F(SelectionPanTest, NoMoveAndNoSelectionDoNothing)
{
    EXPECT_EQ(Pan(0, 0, 1), kErrNone);
    // The second refusal rests on the flag, since the selected pixel is still in the mask.
    m_Canvas.m_fHasSelectionMask = 0;
    EXPECT_EQ(Pan(3, 0, 1), kErrNone);
    EXPECT_TRUE(m_Undo.m_aLog.empty());
    EXPECT_EQ(Masking(m_Canvas)[1][2], 0);
}

// With snapping on, 0.5 is rounded up to a whole pixel: the selection leaves x = 2 completely and
// stays sharp at x = 3.
TEST_F(SelectionPanTest, HalfPixelSnapsToWholePixel)
{
    ASSERT_EQ(Pan(0.5f, 0, 1), kErrNone);
    const Rows after = Masking(m_Canvas);
    EXPECT_EQ(after[1][2], 255);
    EXPECT_EQ(after[1][3], 0);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
}

// The pixel is now shared between x = 2 and x = 3. The checks only bracket the values, so they do
// not fix the filter's weights, but x = 4 must stay unselected.
TEST_F(SelectionPanTest, HalfPixelWithoutSnappingResamplesTheEdges)
{
    m_Snap.m_fSnap = 0;
    ASSERT_EQ(Pan(0.5f, 0, 1), kErrNone);
    const Rows after = Masking(m_Canvas);
    EXPECT_GT(after[1][2], 0);
    EXPECT_LT(after[1][2], 255);
    EXPECT_GT(after[1][3], 0);
    EXPECT_LT(after[1][3], 255);
    EXPECT_EQ(after[1][4], 255);
    EXPECT_TRUE(StencilKept(m_Canvas));
}

// Offsets are given in view pixels and are taken back through the view's zoom, turn and mirroring
// before the mask moves.
TEST_F(SelectionPanTest, MovesFollowTheViewTurnZoomAndMirror)
{
    // From (2, 1), an offset of 4 at zoom 2 moves 2 canvas pixels, to (4, 1). Under a quarter turn
    // (0, -2) becomes two pixels left, to (0, 1), and mirroring turns 2 right into 2 left. The
    // last case ends in the top row, at (2, 0).
    struct {
        const char* name;
        float scale, turns;
        int mirrorH;
        gCRPoint offset;
        int x, y;
    } const cases[] = {
        {"zoom 2 halves the move", 2.0f, 0, 0, {4, 0}, 4, 1},
        {"a quarter turn turns the move", 1.0f, 0.25f, 0, {0, -2}, 0, 1},
        {"mirrored moves left", 1.0f, 0, 1, {2, 0}, 0, 1},
        {"up and out of the mask", 1.0f, 0, 0, {0, -1}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas;
        // Each case gets its own canvas, so neither moves nor view settings add up.
        OnePixelSelected(canvas);
        canvas.SetScale(c.scale, 0);
        canvas.SetRotation(c.turns, 0);
        canvas.SetMirrors(c.mirrorH, 0);
        ASSERT_EQ(CSelectionUtils::PanSelection(&canvas, m_pBackdrop, c.offset, 0, 0), kErrNone);
        EXPECT_EQ(Masking(canvas)[size_t(c.y)][size_t(c.x)], 0);
    }
}

TEST_F(SelectionPanTest, OffsetsThatAreNoNumbersAreRefused)
{
    EXPECT_EQ(Pan(std::nanf(""), 0, 1), kErrBadParam);
    // 1e30 is a finite float but far beyond any 32-bit pixel coordinate, so it is refused like
    // NaN, before an undo step is opened.
    EXPECT_EQ(Pan(0, 1e30f, 1), kErrBadParam);
    EXPECT_TRUE(m_Undo.m_aLog.empty());
}

TEST_F(SelectionPanTest, ChatWithoutContactSendsNothing)
{
    EXPECT_EQ(CSelectionUtils::SendAssetToChatContact(&m_Canvas, 0), kErrNone);
    EXPECT_EQ(Masking(m_Canvas)[1][2], 0);
}
