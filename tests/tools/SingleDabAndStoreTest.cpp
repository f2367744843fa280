// A single dab's turn, and finding a tool in the backbone's store.
#include "StrokeTestTool.h"
#include "tools/CToolStore.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265f;

struct SDabCase {
    float tilt, direction;
    gCRPoint endDir;
    float radians;
};

// Tilt and direction go in through the tablet point, while the stroke's end direction is state of
// the tool.
class SingleDabRotation : public ::testing::TestWithParam<SDabCase> {};

TEST_P(SingleDabRotation, FollowsTheLeanOrUprightTheStrokesDirection)
{
    const SDabCase c = GetParam();
    CStrokeTestTool tool;
    tool.m_ptEndDir = c.endDir;
    CTabletPoint point;
    point.tilt = c.tilt;
    point.direction = c.direction;
    EXPECT_NEAR(tool.SingleDabRotation(point), c.radians, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleDabRotation,
    ::testing::Values(
        // Leaning: (1.5 - direction) turns, whatever the stroke did.
        SDabCase{0.5f, 0.25f, {1, 0}, 2.5f * kPi}, SDabCase{0.95f, 0.0f, {0, 1}, 3.0f * kPi},
        // Upright: the end direction's angle in turns plus a quarter.
        SDabCase{0.96f, 0.25f, {1, 0}, 2.5f * kPi}, SDabCase{1.0f, 0.9f, {0, 1}, 2.0f * kPi},
        SDabCase{1.0f, 0.0f, {-1, 0}, 1.5f * kPi}));

// Two tools share type 4909, and comparing addresses shows that the earlier one is returned. An
// unknown type or an empty list gives null.
TEST(ToolStore, FindsTheFirstToolOfTheType)
{
    CToolBase::CToolStore::Tools tools;
    tools.push_back(std::make_unique<CStrokeTestTool>(4900));
    tools.push_back(std::make_unique<CStrokeTestTool>(4909));
    tools.push_back(std::make_unique<CStrokeTestTool>(4909));
    const CToolBase::CToolStore store(tools);
    EXPECT_EQ(store.FindByType(4909), tools[1].get());
    EXPECT_EQ(store.FindByType(4900), tools[0].get());
    EXPECT_EQ(store.FindByType(4926), nullptr);
    const CToolBase::CToolStore::Tools none;
    EXPECT_EQ(CToolBase::CToolStore(none).FindByType(4909), nullptr);
}

} // namespace
