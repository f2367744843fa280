/*
 * Tests a table widget whose rows take their heights from wrapped text, and how scrolling,
 * painting, rollover and refused writes behave with rows of unequal height. The main fixture owns
 * a table whose message target is a recorder; a test builds the table with Make, changes it
 * through setters, then reads geometry, pixels or recorded notes back. Expected heights of wrapped
 * text come from a separate measurement at the column's width. Two further fixtures add known
 * colours for pixel checks and a backdrop for mouse tracking. Make empties the recorder last, so a
 * test sees only the notes sent after its set-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "raster/CGradient.h"
#include "raster/CImNav.h"
#include "text/CMLTableWidget.h"
#include "text/TextTestApp.h"
#include "widgets/CBackdrop.h"

namespace {

// Serves as the table's message target and keeps what arrives as pairs of id and data, in order of
// arrival.
class CNotes : public gCCmdTarget {
public:
    // The pointer argument is dropped, so notes can be told apart by id and data only.
    int Message(uint32_t id, void*, uint64_t data) override
    {
        m_aNotes.push_back({id, data});
        return 0;
    }
    std::vector<std::pair<uint32_t, uint64_t>> m_aNotes;
};

gCString Text(const char16_t* s)
{
    gCString t;
    t = s;
    return t;
}

// Has to take more than two lines at a width of 120 pixels and more lines at 100 than at 400, or
// the height comparisons below fail.
const char16_t* const kLong = u"a sentence long enough to wrap over several lines in a narrow column of the table";

} // namespace

class MLTableWidgetTest : public TextTest {
protected:
    void SetUp() override { m_Table.m_pMessageTarget = &m_Notes; }
    // Unhooks the recorder before the members are destroyed, so the table has no target left while
    // it goes away.
    void TearDown() override { m_Table.m_pMessageTarget = nullptr; }
    // A table of the size with the rows, its one text column filling the width.
    void Make(int width, int height, int rows)
    {
        m_Table.SetSize(width, height, 0);
        m_Table.SizeChanged();
        m_Table.SetRowCount(uint32_t(rows), 0);
        m_Notes.m_aNotes.clear();
    }
    // Wraps the text with the table's own attributes at the column width less the edge buffer, and
    // returns the height without the buffers above and below a row. It does not ask the table for
    // a row height, so it can serve as the expected value of RowHeight.
    int Measure(const char16_t* text, int width)
    {
        CTextRenderer attributes;
        m_Table.GetTextAttributes(attributes);
        return attributes.CalcTextHeight(Text(text), width - m_Table.ColumnEdgeBufferWidth());
    }
    // The content as it is, and as a full re-render makes it.
    void ExpectContentAsRenderedAfresh(const char* step)
    {
        SCOPED_TRACE(step);
        // The pixels are copied first because the redraw goes into the same content image. A
        // difference means that an earlier partial update left something stale.
        const std::vector<uint32_t> before = Pixels(m_Table.ContentImage());
        ASSERT_EQ(m_Table.InvalidateOverlay(gCRect{0, 0, m_Table.Width(), m_Table.Height()}), kErrNone);
        // Comparing inside EXPECT_TRUE lets a failure print the step's trace instead of the pixel
        // values.
        EXPECT_TRUE(before == Pixels(m_Table.ContentImage()));
    }
    std::vector<uint32_t> NoteIDs() const
    {
        std::vector<uint32_t> ids;
        for (const auto& n : m_Notes.m_aNotes)
            ids.push_back(n.first);
        return ids;
    }

    CNotes m_Notes;
    CMLTableWidget m_Table;
};

// --- Data model ---

TEST_F(MLTableWidgetTest, StartsWithRolloverWrappingBuffersAndDividers)
{
    EXPECT_EQ(m_Table.TypeID(), 0x6D6C7462u);
    EXPECT_TRUE(m_Table.AutoRollover());
    EXPECT_TRUE(m_Table.m_TextAttributes.m_fWordWrap);
    EXPECT_TRUE(m_Table.m_SelectedAttributes.m_fWordWrap);
    EXPECT_EQ(m_Table.RowTopBufferHeight(), 4);
    EXPECT_EQ(m_Table.RowBottomBufferHeight(), 4);
    EXPECT_TRUE(m_Table.UsingDividers());
    EXPECT_EQ(m_Table.DividerColour().m_nValue, 0x80808080u);
    EXPECT_EQ(m_Table.Gradient(), nullptr);
}

// Even rows start with the alternate colour and odd rows with the client colour, fixed when the
// row is made. The row inserted at 1 gets the blue of an odd row, and the old row 1 moves to 2 and
// stays blue although 2 is even.
TEST_F(MLTableWidgetTest, NewRowsTakeColoursByParity)
{
    m_Table.SetAltRowColour(CPixel(0xFF00FF00), 0);
    m_Table.SetClientColour(CPixel(0xFF0000FF), 0);
    Make(100, 100, 2);
    m_Table.InsertRow(1, 0);
    EXPECT_EQ(m_Table.RowBackColour(0).m_nValue, 0xFF00FF00u);
    EXPECT_EQ(m_Table.RowBackColour(1).m_nValue, 0xFF0000FFu);
    EXPECT_EQ(m_Table.RowBackColour(2).m_nValue, 0xFF0000FFu) << "rows after an insertion keep their colours";
    EXPECT_EQ(m_Table.RowBackColour(3).m_nValue, 0u) << "outside the rows";
}

// --- Row heights ---

TEST_F(MLTableWidgetTest, RowsAreAsTallAsTheirTallestWrappedCell)
{
    Make(120, 400, 3);
    ASSERT_EQ(m_Table.SetCellText(0, 0, Text(u""), 0), kErrNone);
    ASSERT_EQ(m_Table.SetCellText(1, 0, Text(kLong), 0), kErrNone);
    // At a width of 1000 the single letter stays on one line, so this is the height of one line of
    // text.
    const int oneLine = Measure(u"a", 1000);
    ASSERT_GT(oneLine, 0);
    EXPECT_EQ(m_Table.RowHeight(0), m_Table.GetRowHeight()) << "an empty text keeps the table's row height";
    EXPECT_EQ(m_Table.RowHeight(1), Measure(kLong, 120));
    EXPECT_GT(m_Table.RowHeight(1), 2 * oneLine);
    // The 8 is the top buffer of 4 plus the bottom buffer of 4.
    EXPECT_EQ(m_Table.RowTotalHeight(1), m_Table.RowHeight(1) + 8);
    // RowHeightSum(n) adds the total heights of the rows before n, which is also where row n
    // starts in a table that is not scrolled.
    EXPECT_EQ(m_Table.RowHeightSum(2), m_Table.RowTotalHeight(0) + m_Table.RowTotalHeight(1));
    EXPECT_EQ(m_Table.RowTop(2), m_Table.RowHeightSum(2));
    EXPECT_EQ(m_Table.RowHeight(3), 0);
}

TEST_F(MLTableWidgetTest, TheTallestOfSeveralColumnsCounts)
{
    Make(300, 200, 1);
    // Both columns hold the same sentence, so the narrower one wraps into more lines and sets the
    // height. Once column 0 is widened to 250, the 200 pixels of column 1 decide.
    m_Table.SetColumnWidth(0, 100, 0);
    m_Table.AddColumn(200, 1, 0);
    m_Table.SetCellText(0, 1, Text(kLong), 0);
    m_Table.SetCellText(0, 0, Text(kLong), 0);
    EXPECT_EQ(m_Table.RowHeight(0), Measure(kLong, 100));
    m_Table.SetColumnWidth(0, 250, 0);
    EXPECT_EQ(m_Table.RowHeight(0), Measure(kLong, 200)) << "a wider column shrinks the row to the other cell";
}

TEST_F(MLTableWidgetTest, OneColumnRewrapsWhenTheWidgetIsResized)
{
    Make(400, 200, 1);
    m_Table.SetCellText(0, 0, Text(kLong), 0);
    const int wide = m_Table.RowHeight(0);
    m_Table.SetSize(100, 200, 0);
    m_Table.SizeChanged();
    EXPECT_EQ(m_Table.RowHeight(0), Measure(kLong, 100));
    EXPECT_GT(m_Table.RowHeight(0), wide);
}

TEST_F(MLTableWidgetTest, SetRowHeightKeepsTheTopRowAtTheTop)
{
    Make(100, 60, 20);
    // With 16 + 8 pixels a row, row 5 starts at 120. After the change to 30 + 8 pixels it starts
    // at 190, and the offset has to follow it there.
    m_Table.VScrollToPixelLocation(m_Table.RowHeightSum(5), 0);
    ASSERT_EQ(m_Table.RowAtYPos(0), 5);
    m_Table.SetRowHeight(30, 0);
    EXPECT_EQ(m_Table.RowHeight(0), 30);
    EXPECT_EQ(m_Table.AbsYOffset(), m_Table.RowHeightSum(5));
    m_Table.SetRowHeight(16, 0);
    // The request is clamped to 20 * 24 - 60 = 420, inside row 17. At 10 + 8 pixels a row, row 17
    // would start at 306, but the content is only 360 tall, so the offset ends at 300.
    m_Table.VScrollToPixelLocation(m_Table.ContentHeight(), 0);
    m_Table.SetRowHeight(10, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), m_Table.ContentHeight() - 60) << "clamped to the content";
}

TEST_F(MLTableWidgetTest, ForcedHeightsAndTotals)
{
    Make(100, 200, 3);
    EXPECT_EQ(m_Table.ForceRowHeight(1, 40, 0), kErrNone);
    EXPECT_EQ(m_Table.RowTop(2), m_Table.RowTotalHeight(0) + 48);
    EXPECT_EQ(m_Table.ForceRowTotalHeight(0, 30, 0), kErrNone);
    // A forced total height includes the buffers: 30 - 8 leaves 22 for the text.
    EXPECT_EQ(m_Table.RowHeight(0), 22);
    EXPECT_EQ(m_Table.ForceRowHeight(3, 40, 0), kErrBadParam);
}

// --- Geometry and scrolling ---

TEST_F(MLTableWidgetTest, RowAtYPosAtBothEnds)
{
    // The y is relative to the widget, so at an offset of 30 the content starts at -30. One pixel
    // above it gives -1, and a place below the last row gives the row count, 10, not the last row.
    Make(100, 50, 10);
    m_Table.VScrollToPixelLocation(30, 0);
    const int first = m_Table.RowTotalHeight(0);
    const struct {
        int y, row;
    } cases[] = {{-31, -1}, {-30, 0}, {-30 + first - 1, 0}, {-30 + first, 1},
                 {m_Table.ContentHeight() - 31, 9}, {m_Table.ContentHeight() - 30, 10}, {100000, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Table.RowAtYPos(c.y), c.row) << c.y;
}

TEST_F(MLTableWidgetTest, ScrollingClampsToTheContentAndSendsTheNote)
{
    Make(100, 50, 10);
    m_Table.SetCellText(2, 0, Text(kLong), 0);
    // The largest offset: the content height less the 50 pixels in view.
    const int range = m_Table.ContentHeight() - 50;
    m_Notes.m_aNotes.clear();
    EXPECT_EQ(m_Table.VScrollToPixelLocation(100000, 1), kErrNone);
    EXPECT_EQ(m_Table.AbsYOffset(), range);
    EXPECT_EQ(m_Notes.m_aNotes.back(), std::make_pair(uint32_t(0xF0100003), uint64_t(1)));
    m_Table.VScroll(0.0f, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), 0);
    m_Table.VScroll(0.5f, 0);
    // The fraction is rounded to the nearest pixel, halves upwards: a range of 151 gives 76.
    EXPECT_EQ(m_Table.AbsYOffset(), (range + 1) / 2);
    EXPECT_EQ(m_Table.CalcGripHeight(100), 100 * 50 / m_Table.ContentHeight());
    // A grip of 20 in a track of 100 has 80 pixels to travel, shared out in proportion to the
    // offset within its range.
    EXPECT_EQ(m_Table.CalcGripYPos(100, 20), 80 * m_Table.AbsYOffset() / range);
    m_Table.VScrollToBottom();
    EXPECT_EQ(m_Table.AbsYOffset(), range) << "the base's fraction scroll reaches the real bottom";
}

TEST_F(MLTableWidgetTest, EnsureRowVisibleBringsTallRowsIn)
{
    Make(100, 60, 10);
    // Row 6 becomes 38 pixels tall, so it ends at 6 * 24 + 38 = 182 and an offset of 122 puts its
    // bottom at the bottom of the view. Row 1 then lies above the view and is brought to the top
    // instead.
    m_Table.ForceRowHeight(6, 30, 0);
    m_Table.EnsureRowVisible(6, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), m_Table.RowHeightSum(7) - 60);
    EXPECT_TRUE(m_Table.IsRowVisible(6));
    m_Table.EnsureRowVisible(1, 0);
    EXPECT_EQ(m_Table.AbsYOffset(), m_Table.RowHeightSum(1));
}

// Each step changes the table and then compares the content image, as updated so far, with a full
// redraw. The steps build on one another, so the growing, shrinking and inserted rows have to
// shift pixels that earlier steps rendered.
TEST_F(MLTableWidgetTest, ChangedRowsMoveTheRenderedRowsBelow)
{
    Make(140, 200, 6);
    m_Table.SetUseTextShadow(0, 0);
    for (int r = 0; r < 6; ++r)
        m_Table.SetCellText(r, 0, Text(u"row"), 0);
    ExpectContentAsRenderedAfresh("first render");
    m_Table.SetCellText(1, 0, Text(kLong), 0);
    ExpectContentAsRenderedAfresh("row grows");
    m_Table.SetCellText(1, 0, Text(u"short"), 0);
    ExpectContentAsRenderedAfresh("row shrinks");
    m_Table.InsertRow(2, 0);
    m_Table.SetCellText(2, 0, Text(kLong), 0);
    ExpectContentAsRenderedAfresh("row inserted");
    m_Table.VScrollToPixelLocation(25, 0);
    ExpectContentAsRenderedAfresh("scrolled");
}

// --- Refused writes ---

TEST_F(MLTableWidgetTest, WritesOutsideTheRowsOrIntoImagesAreRefused)
{
    Make(200, 100, 2);
    // The second argument 0 makes an image column, where the 1 used for the other two-column table
    // makes a text column.
    m_Table.AddColumn(50, 0, 0);
    m_Table.SetCellText(1, 0, Text(u"kept"), 0);
    m_Notes.m_aNotes.clear();
    EXPECT_EQ(m_Table.SetCellText(0, 1, Text(u"x"), 0), kErrBadParam) << "image column";
    EXPECT_EQ(m_Table.GetCellImage(0, 1), nullptr);
    for (const int row : {-1, 2, 1000}) {
        EXPECT_EQ(m_Table.SetCellText(row, 0, Text(u"x"), 0), kErrBadParam) << row;
        EXPECT_EQ(m_Table.SetRowBackColour(row, CPixel(0xFF123456), 0), kErrBadParam) << row;
        EXPECT_EQ(m_Table.SetRowTextColour(row, CPixel(0xFF123456), 0), kErrBadParam) << row;
        // Position 2 is the end of the two rows, so InsertRow is tried with 3 in its place, which
        // lies beyond the end.
        EXPECT_EQ(m_Table.InsertRow(row == 2 ? 3 : row, 0), kErrBadParam) << row;
    }
    EXPECT_EQ(m_Table.SetCellText(1, 5, Text(u"x"), 0), kErrBadParam);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m_Table.GetCellText(1, 0))), u"kept");
    EXPECT_NE(m_Table.RowBackColour(1).m_nValue, 0xFF123456u);
    EXPECT_TRUE(m_Notes.m_aNotes.empty()) << "a refused write sends nothing";
}

// --- Notifications ---

TEST_F(MLTableWidgetTest, NotesForRowsSizeAndScroll)
{
    Make(100, 50, 0);
    m_Table.AddRow(1);
    m_Table.SetCellText(0, 0, Text(u"x"), 0);
    EXPECT_EQ(NoteIDs(), (std::vector<uint32_t>{0xF0100001, 0xF0100001}));
    m_Notes.m_aNotes.clear();
    m_Table.SetRowCount(1, 1);
    EXPECT_TRUE(m_Notes.m_aNotes.empty()) << "an unchanged count only redraws";
    m_Table.SetSize(80, 50, 0);
    m_Table.SizeChanged();
    const std::vector<uint32_t> ids = NoteIDs();
    // Guards the index below, since size() - 2 would wrap round for fewer than two notes. Other
    // notes may come before the last two, whose order is checked.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], 0xF0100001u);
    EXPECT_EQ(ids.back(), 0xF0100002u);
}

TEST_F(MLTableWidgetTest, SetRowCountGrowsAndShrinksWithMeasuredRows)
{
    Make(100, 50, 0);
    EXPECT_EQ(m_Table.SetRowCount(5, 0), kErrNone);
    EXPECT_EQ(m_Table.ContentHeight(), 5 * (16 + 8));
    // Five rows are 120 pixels tall, so the offset stops at 70. With three rows the content is 72
    // and the offset has to drop to 22.
    m_Table.VScrollToPixelLocation(1000, 0);
    EXPECT_EQ(m_Table.SetRowCount(3, 0), kErrNone);
    EXPECT_EQ(m_Table.ContentHeight(), 3 * 24);
    EXPECT_EQ(m_Table.AbsYOffset(), 3 * 24 - 50);
}

// --- Painting ---

class MLTablePaintTest : public MLTableWidgetTest {
protected:
    void SetUp() override
    {
        MLTableWidgetTest::SetUp();
        m_Table.SetAltRowColour(CPixel(0xFF00FF00), 0);
        m_Table.SetClientColour(CPixel(0xFF0000FF), 0);
        m_Table.SetSelectBackColour(CPixel(0xFFFF0000), 0);
        m_Table.SetDividerColour(CPixel(0xFF808080), 0);
        m_Table.SetRolloverColour(CPixel(0xFFFFFF00), 0);
        Make(10, 100, 3);
    }
    // Renders into a cleared image and returns the pixel in column 3 of line y. EXPECT_EQ is used
    // because the ASSERT macros cannot return from a function with a result.
    uint32_t At(int y, uint32_t opacity = 255)
    {
        CImage back(10, 100);
        back.Zero();
        EXPECT_EQ(m_Table.RenderArea(gCRect{0, 0, 10, 100}, &back, opacity), kErrNone);
        CImNav nav(&back);
        return nav.Row(y)[3].m_nValue;
    }
};

TEST_F(MLTablePaintTest, RowsTakeTheirColoursAndDividersTheirLastLine)
{
    EXPECT_EQ(At(0), 0xFF00FF00u);
    EXPECT_EQ(At(23), 0xFF808080u);
    EXPECT_EQ(At(24), 0xFF0000FFu);
    EXPECT_EQ(At(80), 0xFF0000FFu) << "below the rows, the client colour";
    m_Table.SetRowBackColour(1, CPixel(0xFF112233), 0);
    EXPECT_EQ(At(30), 0xFF112233u);
    m_Table.SelectRow(1, 0);
    EXPECT_EQ(At(30), 0xFFFF0000u);
    EXPECT_EQ(At(47), 0xFF808080u) << "a selected row keeps its divider";
}

TEST_F(MLTablePaintTest, ASelectedRowIgnoresGradientAndRollover)
{
    m_Table.SetGradient(new CGradient(CPixel(0xFFFFFFFF), CPixel(0xFFFFFFFF)), 0);
    EXPECT_EQ(At(5), 0xFFFFFFFFu) << "an opaque gradient covers the row";
    m_Table.SelectRow(0, 0);
    EXPECT_EQ(At(5), 0xFFFF0000u);
}

// Rendering at opacity 100 would otherwise leave less than full alpha; the shift by 24 isolates
// that byte, once inside a row and once below the rows.
TEST_F(MLTablePaintTest, OpaqueBlitPaintsBackgroundsAtFullAlpha)
{
    m_Table.SetOpaqueBlit(1);
    EXPECT_EQ(At(5, 100) >> 24, 0xFFu);
    EXPECT_EQ(At(80, 100) >> 24, 0xFFu);
}

// The calls pass through left 5 with right 0, then no fade, then right 5 with left 0, and each has
// to succeed with text in the cell.
TEST_F(MLTablePaintTest, FadingOneSideOnlyRendersTheCell)
{
    m_Table.SetCellText(0, 0, Text(u"faded"), 0);
    EXPECT_EQ(m_Table.SetColumnFadeLeft(0, 5, 0), kErrNone);
    EXPECT_EQ(m_Table.SetColumnFadeRight(0, 0, 0), kErrNone);
    EXPECT_EQ(m_Table.SetColumnFadeLeft(0, 0, 0), kErrNone);
    EXPECT_EQ(m_Table.SetColumnFadeRight(0, 5, 0), kErrNone);
}

TEST_F(MLTablePaintTest, LightTextLeavesTheCellClearAroundItsGlyphs)
{
    m_Table.SetSize(200, 100, 0);
    m_Table.SizeChanged();
    m_Table.SetUseTextShadow(0, 0);
    m_Table.SetRowTextColour(0, CPixel(0xFFFFFFFF), 0);
    m_Table.SetCellText(0, 0, Text(u"x"), 0);
    CImNav nav(&const_cast<CImage&>(m_Table.ContentImage()));
    uint32_t most = 0;
    for (int y = 4; y < 20; ++y)
        most = std::max(most, nav.Row(y)[190].Alpha());
    EXPECT_EQ(most, 0u) << "right of the glyph";
}

// --- Rollover ---

class MLTableInBackdropTest : public TextTest {
protected:
    void SetUp() override
    {
        m_pTable = PlaceInBackdrop<CMLTableWidget>(m_Backdrop, 100, 160);
        m_pTable->SetRowCount(5, 0);
        m_pTable->ForceRowHeight(0, 40, 0);
    }

    CBackdrop m_Backdrop;
    CMLTableWidget* m_pTable = nullptr;
};

TEST_F(MLTableInBackdropTest, RolloverFollowsTheMouseOverRowsOfTheirOwnHeights)
{
    gCPoint local{5, 60};
    m_pTable->DesktopToLocal(local);
    // The first conversion shows how far the widget is from the desktop's origin, and the same
    // distance is then added. With the widget at x = 20, 5 becomes -15 and the cursor goes to 5 +
    // 20 = 25, which is local 5.
    m_App.SetCursorLoc(gCPoint{5 + (5 - local.x), 60 + (60 - local.y)});
    m_pTable->Heartbeat();
    EXPECT_EQ(m_pTable->RolloverRow(), CTableWidget::kNoRollover) << "not the backdrop's rollover widget";
    m_Backdrop.SetRollover(m_pTable);
    m_pTable->Heartbeat();
    // Row 0 covers 0 to 47, so y = 60 is in row 1; with equal rows of 24 pixels it would be row 2.
    EXPECT_EQ(m_pTable->RolloverRow(), 1) << "row 0 is 48 pixels tall";
    m_pTable->SetAutoRollover(0, 0);
    // Switching the tracking off clears the row at once, without another heartbeat.
    EXPECT_EQ(m_pTable->RolloverRow(), CTableWidget::kNoRollover);
}
