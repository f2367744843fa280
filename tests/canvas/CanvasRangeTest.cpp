// The canvas's pending render range, which the tools widen as they paint.
#include "canvas/NewPainting.h"
#include "canvas/CCanvas.h"
#include <gtest/gtest.h>

namespace {

// Checks how a canvas of 10 by 8 pixels gathers the area that waits to be rendered: an overall
// first and last row, an overall smallest and largest column, and a column span for each row.
// SetUp makes the painting anew, a test then widens, forces or resets the range, and ExpectRow and
// ExpectEmpty read it back. The stored ends are inclusive, while the rectangles handed in exclude
// their right and bottom edges.
class CanvasRangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(NewPainting(m_Canvas, 10, 8), 0); }
    void ExpectRow(int32_t row, int32_t start, int32_t end)
    {
        int32_t s = 0, e = 0;
        m_Canvas.RowSpan(row, s, e);
        EXPECT_EQ(s, start) << row;
        EXPECT_EQ(e, end) << row;
    }
    void ExpectEmpty()
    {
        EXPECT_GT(m_Canvas.FirstRow(), m_Canvas.LastRow());
        EXPECT_GT(m_Canvas.MinColumn(), m_Canvas.MaxColumn());
        for (int32_t row = 0; row < 8; ++row)
            ExpectRow(row, 0x7FFFFFFF, -1);
    }
    CCanvas m_Canvas;
};

TEST_F(CanvasRangeTest, AnAreaPartlyOffTheCanvasPendsItsPartOnIt)
{
    ExpectEmpty();
    gCRect area{-5, -5, 3, 2};
    // The area is clamped to 0,0 to 3,2. Its right and bottom edges are exclusive, so rows 0 to 1
    // and columns 0 to 2 become pending.
    m_Canvas.AddRenderInvalidationArea(area);
    EXPECT_EQ(area.left, 0) << "clamped in place";
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(m_Canvas.FirstRow(), 0);
    EXPECT_EQ(m_Canvas.LastRow(), 1);
    EXPECT_EQ(m_Canvas.MinColumn(), 0);
    EXPECT_EQ(m_Canvas.MaxColumn(), 2);
    ExpectRow(0, 0, 2);
    ExpectRow(1, 0, 2);
    ExpectRow(2, 0x7FFFFFFF, -1);
    m_Canvas.ResetInvLut();
    ExpectEmpty();
}

TEST_F(CanvasRangeTest, SpansOnlyWidenAndStayOnTheCanvas)
{
    m_Canvas.SetStartEndColumn(3, 4, 6);
    m_Canvas.SetStartEndColumn(3, 5, 5);
    ExpectRow(3, 4, 6);
    m_Canvas.SetStartEndColumn(30, -7, 70);
    ExpectRow(7, 0, 9); // row and columns clamped
    m_Canvas.SetStartEndRow(-3, 2);
    m_Canvas.SetStartEndRow(5, 40);
    EXPECT_EQ(m_Canvas.FirstRow(), 0);
    EXPECT_EQ(m_Canvas.LastRow(), 7);
    // Each bound is clamped by itself: 12 becomes 9 and -2 becomes 0, so the pair stays inverted.
    // The full-width span set on row 7 above did not touch these overall columns, or the minimum
    // would already be 0.
    m_Canvas.AddMinMaxX(12, -2);
    EXPECT_EQ(m_Canvas.MinColumn(), 9);
    EXPECT_EQ(m_Canvas.MaxColumn(), 0);
}

TEST_F(CanvasRangeTest, AForcedSpanIsSetNotWidened)
{
    m_Canvas.SetStartEndColumn(0, 0, 9);
    m_Canvas.ForceStartEndColumn(0, 5, 2);
    ExpectRow(0, 5, 5); // the end is held at the start
    m_Canvas.ForceStartEndColumn(1, -4, 20);
    ExpectRow(1, 0, 9);
    // Row 8 is dropped here, whereas SetStartEndColumn moves row 30 onto row 7.
    m_Canvas.ForceStartEndColumn(8, 1, 2);
    ExpectRow(7, 0x7FFFFFFF, -1); // a row off the canvas is ignored
}

TEST_F(CanvasRangeTest, AnEmptyOrMissingAreaPendsNothing)
{
    gCRect flat{2, 3, 2, 6};
    m_Canvas.AddRenderInvalidationArea(flat);
    gCRect outside{20, 20, 30, 30};
    m_Canvas.AddRenderInvalidationArea(outside);
    ExpectEmpty();
}

} // namespace
