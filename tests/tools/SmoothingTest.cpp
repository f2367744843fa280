#include "StrokeTestTool.h"
#include "tools/StrokeMaths.h"
#include <gtest/gtest.h>

namespace {

CToolBase::CStrokePoint At(float x, float y, float pressure = 1.0f)
{
    CToolBase::CStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    return p;
}

void Pend(CStrokeTestTool& tool, std::initializer_list<CToolBase::CStrokePoint> points)
{
    tool.m_aPending.RemoveAll();
    for (const auto& p : points)
        tool.m_aPending.Add(p);
    tool.m_rSplinePos = 0;
    tool.m_rSpacing = 0;
}

} // namespace

TEST(Smoothing, FewerThanFourPendingGiveNoPoint)
{
    CStrokeTestTool tool;
    Pend(tool, {At(0, 0), At(5, 0), At(10, 0)});
    EXPECT_EQ(tool.GenSmoothPoint(nullptr), 0);
}
