#include "brushes/CBrushParts.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include <gtest/gtest.h>

namespace {

// The backbone's tool factory makes the crayon, eraser, tube and roller by
// their types, each with its size limits.
TEST(BrushTypes, TheFactoryMakesEachBrushOfItsType)
{
    struct SCase {
        int32_t type;
        float low, high;
    };
    const SCase cases[] = {{4902, 2.5f, 75}, {4906, 1, 100}, {4908, 4, 75}, {4915, 3, 400}, {4921, 1, 1}};
    CBrushParts parts;
    for (const SCase& c : cases) {
        std::unique_ptr<CBackboneTool> tool = parts.NewTool(c.type);
        auto* brush = dynamic_cast<CToolBase*>(tool.get());
        ASSERT_NE(brush, nullptr) << c.type;
        EXPECT_EQ(brush->Type(), c.type);
        EXPECT_EQ(brush->SizeLowLimit(), c.low);
        EXPECT_EQ(brush->SizeHighLimit(), c.high);
    }
}

} // namespace
