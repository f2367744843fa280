// The pressure that a mouse sample stands for.
#include "canvas/CMousePressure.h"
#include "canvas/CStrokeTool.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct SCurveCase {
    int32_t toolType;
    int firstPoint;
    float local;
    float expected;
};

// With the global weight 0.5 the effective weight a is the local weight.
class MousePressureCurve : public ::testing::TestWithParam<SCurveCase> {};

TEST_P(MousePressureCurve, FollowsTheToolTypesCurve)
{
    const SCurveCase& c = GetParam();
    EXPECT_NEAR(MousePressure(c.toolType, c.firstPoint, 0.5f, c.local), c.expected, 1e-6f)
        << c.toolType << " " << c.firstPoint << " " << c.local;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, MousePressureCurve,
    ::testing::Values(
        // Any other tool: 1.9a + 0.05 first, 1.96a + 0.02 after; above a = 0.5 the steep rise to 1.224.
        SCurveCase{CStrokeTool::kTypeEraser, 1, 0.25f, 0.525f}, SCurveCase{CStrokeTool::kTypeEraser, 0, 0.25f, 0.51f},
        SCurveCase{CStrokeTool::kTypeEraser, 1, 0.5f, 1.0f}, SCurveCase{CStrokeTool::kTypeEraser, 0, 0.55f, 1.224f},
        SCurveCase{CStrokeTool::kTypeEraser, 0, 0.52f, 1.1096f},
        // The oil brush: 1.4a + 0.05, then 0.25 (2a - 1) + 0.75 up to 1.
        SCurveCase{CStrokeTool::kTypeOil, 1, 0.25f, 0.4f}, SCurveCase{CStrokeTool::kTypeOil, 0, 0.25f, 0.4f},
        SCurveCase{CStrokeTool::kTypeOil, 0, 0.75f, 0.875f},
        // The pencil: 1.8a + 0.075, then 0.274 (2a - 1) + 0.975 up to 1.224.
        SCurveCase{CStrokeTool::kTypePencil, 0, 0.25f, 0.525f}, SCurveCase{CStrokeTool::kTypePencil, 1, 0.75f, 1.112f},
        // The airbrush and the clone brush: 1.2a + 0.05, then 0.35 (2a - 1) + 0.65 up to 1.
        SCurveCase{CStrokeTool::kTypeAirbrush, 1, 0.25f, 0.35f}, SCurveCase{CStrokeTool::kTypeClone, 0, 0.75f, 0.825f}));

TEST(MousePressureEdges, NoWeightGivesAnUndefinedOrEndlessPressure)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float weights[] = {0.0f, 1.0f, -0.5f, 1.5f, 0.5f, nan, inf, -inf};
    const int32_t tools[] = {CStrokeTool::kTypeOil, CStrokeTool::kTypePencil, CStrokeTool::kTypeAirbrush, 4902};
    for (int32_t tool : tools)
        for (float g : weights)
            for (float l : weights)
                for (int first = 0; first < 2; ++first) {
                    const float p = MousePressure(tool, first, g, l);
                    EXPECT_TRUE(std::isfinite(p)) << tool << " " << g << " " << l;
                    EXPECT_GE(p, 0.0f) << tool << " " << g << " " << l;
                    EXPECT_LE(p, 1.224f) << tool << " " << g << " " << l;
                }
}

TEST(MousePressureEdges, WeightsAtTheirEndsGiveTheCurvesEnds)
{
    // G = 1 with L = 0, and G = 0 with L = 1, are 0 / 0 taken literally:
    // they meet in the middle of the curve, a = 0.5.
    EXPECT_NEAR(MousePressure(4902, 1, 1.0f, 0.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(MousePressure(4902, 1, 0.0f, 1.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(MousePressure(CStrokeTool::kTypeOil, 0, 1.0f, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(MousePressure(CStrokeTool::kTypeOil, 0, 0.0f, 0.0f), 0.05f, 1e-2f);
}

} // namespace
