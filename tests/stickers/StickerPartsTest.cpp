#include "app/CHFMBackbone.h"
#include "stickers/CBitmapBrush.h"
#include "stickers/CStickerParts.h"
#include <gtest/gtest.h>

namespace {

// Selects a tool through the backbone's data id, as the tool commands do.
int Select(int32_t type) { return gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type); }

TEST(StickerParts, TheBackbonePaintsWithTheCustomBrushOnceItIsChosen)
{
    CHFMBackbone backbone(std::make_unique<CStickerParts>());
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(backbone.InitBackbone(), kErrNone);
    EXPECT_NE(dynamic_cast<CBitmapBrush*>(backbone.GetTool(CBitmapBrush::kType, 0)), nullptr);
    ASSERT_EQ(Select(CBitmapBrush::kType), kErrNone);
    ASSERT_NE(backbone.CurrentTool(), nullptr);
    EXPECT_EQ(backbone.CurrentTool()->Type(), CBitmapBrush::kType);
    // The other brushes are still made by the parts below.
    ASSERT_EQ(Select(4900), kErrNone);
    EXPECT_EQ(backbone.CurrentTool()->Type(), 4900);
    gCCmdTarget::SetBackboneModule(nullptr);
}

} // namespace
