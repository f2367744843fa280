// The points a stroke's moves hand the tool first keep to the painting's
// drawing aids: the grid snap, then the sketch snap, for the tool the user
// holds only.
#include "StrokeFixture.h"
#include "canvas/CCanvasSnap.h"
#include <string>
#include <vector>

namespace {

// Moves every point to y = 30 and writes down what it is asked.
class CLevelSnap : public CCanvasSnap {
public:
    void ResetCurrentSnapPoint() override { m_aLog.push_back("reset"); }
    void GridSnap(gCRPoint& point) override
    {
        m_aLog.push_back("grid");
        point.y = 30;
    }
    int SketchSnap(CLayerNavs*, CStrokeTool* tool, CTabletPoint& point) override
    {
        m_aLog.push_back(tool && point.y == 30 ? "sketch after grid" : "sketch");
        return m_nResult;
    }
    std::vector<std::string> m_aLog;
    int m_nResult = kErrNone;
};

class StrokeSnapTest : public StrokeTest {
protected:
    void SetUp() override
    {
        StrokeTest::SetUp();
        m_Canvas.SetSnap(&m_Snap);
    }
    void TearDown() override
    {
        m_Canvas.SetSnap(nullptr);
        StrokeTest::TearDown();
    }
    CLevelSnap m_Snap;
};

} // namespace

TEST_F(StrokeSnapTest, EachMoveSnapsToTheGridThenToTheSketchDirection)
{
    ASSERT_EQ(Down(2, 30), kErrNone);
    for (int x = 4; x <= 40; x += 2)
        ASSERT_EQ(Move(float(x), 30 + float(x % 5)), kErrNone);
    EXPECT_EQ(m_Snap.m_aLog.size(), 2u * 19u);
    for (size_t i = 0; i + 1 < m_Snap.m_aLog.size(); i += 2) {
        EXPECT_EQ(m_Snap.m_aLog[i], "grid");
        EXPECT_EQ(m_Snap.m_aLog[i + 1], "sketch after grid");
    }
    ASSERT_FALSE(m_pTool->m_aSeen.empty());
    for (const auto& seen : m_pTool->m_aSeen)
        EXPECT_FLOAT_EQ(seen.endPoint.y, 30.0f) << "the tool paints the snapped points";
}

TEST_F(StrokeSnapTest, ASymmetryCopyFollowsItsPointsUnsnapped)
{
    m_pTool->m_nSymmetryCopy = 1;
    ASSERT_EQ(Down(2, 30), kErrNone);
    ASSERT_EQ(Move(6, 33), kErrNone);
    EXPECT_TRUE(m_Snap.m_aLog.empty());
}

TEST_F(StrokeSnapTest, AFailedRedrawEndsTheMove)
{
    m_Snap.m_nResult = kErrCancelled;
    ASSERT_EQ(Down(2, 30), kErrNone);
    EXPECT_EQ(Move(12, 30), kErrCancelled);
}
