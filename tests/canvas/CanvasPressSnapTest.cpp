// A press on a canvas whose painting has drawing aids to snap to: the stroke
// starts with the last one's snap forgotten and its first point snapped.
#include "CanvasPressFixture.h"
#include "canvas/CCanvasSnap.h"
#include <cmath>

namespace {

// Snaps to a grid of 8 pixels and writes down what it is asked, in the
// tools' log so that the order shows.
class CLoggingSnap : public CCanvasSnap {
public:
    explicit CLoggingSnap(std::vector<std::string>& log) : m_Log(log) {}
    void ResetCurrentSnapPoint() override { m_Log.push_back("snap reset"); }
    void GridSnap(gCRPoint& point) override
    {
        m_Log.push_back("snap " + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
        point = {std::round(point.x / 8) * 8, std::round(point.y / 8) * 8};
    }
    int SketchSnap(CLayerNavs*, CStrokeTool*, CTabletPoint&) override
    {
        m_Log.push_back("sketch");
        return kErrNone;
    }

private:
    std::vector<std::string>& m_Log;
};

using Log = std::vector<std::string>;

class CanvasPressSnapTest : public CanvasPressFixture {};

} // namespace

TEST_F(CanvasPressSnapTest, TheFirstPointOfAStrokeSnapsAfterTheLastSnapIsForgotten)
{
    CLoggingSnap snap(m_aLog);
    m_Canvas.SetSnap(&snap);
    m_Canvas.SetScale(2.0f, 0); // widget (20, 20) is canvas (10, 10)
    m_Canvas.SetVirtualCanvasPos(0, 0, 0);
    ThenRelease(62, 52, Pen(0.5));
    EXPECT_EQ(Press(62, 52, Pen(0.5)), 0);
    // The tool snaps the points it moves to itself; this one only records them.
    EXPECT_EQ(m_aLog, (Log{"snap reset", "snap 11,11", "4902 down 8,8", "4902 move1 11,11", "4902 up 11,11"}));
    m_Canvas.SetSnap(nullptr);
}
