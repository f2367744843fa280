// The tools that never paint, as the backbone makes and serves them.
#include "app/CHFMBackbone.h"
#include "brushes/CBrushParts.h"
#include "tools/CMoveTool.h"
#include "tools/CPerspectiveTool.h"
#include "tools/CRotateTool.h"
#include "tools/CSampleTool.h"
#include "tools/CZoomTool.h"
#include <gtest/gtest.h>

namespace {

// The literal doesn't fit a signed int, so the cast keeps its 32 bits and the id comes out
// negative.
constexpr int kIdTransformMode = int(0xFF0011AB);

class ViewToolParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backbone is registered before it starts. If the start fails, the test body is
        // skipped but TearDown still runs.
        gCCmdTarget::SetBackboneModule(&backbone);
        ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    }
    // The backbone member is destroyed only after this, so the static target has to let go of it
    // first.
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }
    CHFMBackbone backbone{std::make_unique<CBrushParts>()};
};

TEST_F(ViewToolParts, TheBackboneMakesEachTool)
{
    EXPECT_NE(dynamic_cast<CSampleTool*>(backbone.GetTool(CSampleTool::kType, 1)), nullptr);
    EXPECT_NE(dynamic_cast<CMoveTool*>(backbone.GetTool(CMoveTool::kType, 1)), nullptr);
    EXPECT_NE(dynamic_cast<CRotateTool*>(backbone.GetTool(CRotateTool::kType, 1)), nullptr);
    EXPECT_NE(dynamic_cast<CZoomTool*>(backbone.GetTool(CZoomTool::kType, 1)), nullptr);
    EXPECT_NE(dynamic_cast<CPerspectiveTool*>(backbone.GetTool(CPerspectiveTool::kType, 1)), nullptr);
}

TEST_F(ViewToolParts, TheBackboneServesTheMoveToolsTransformMode)
{
    auto* move = dynamic_cast<CMoveTool*>(backbone.GetTool(CMoveTool::kType, 1));
    ASSERT_NE(move, nullptr);
    int32_t mode = 1;
    // The value goes in through the static target and has to reach the very tool object that
    // GetTool returned.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(kIdTransformMode, &mode, sizeof mode), kErrNone);
    EXPECT_EQ(move->m_nTransformMode, 1u);
    // With -1 here, the 1 below can only come from the read.
    mode = -1;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(kIdTransformMode, &mode, sizeof mode), kErrNone);
    EXPECT_EQ(mode, 1);
}

} // namespace
