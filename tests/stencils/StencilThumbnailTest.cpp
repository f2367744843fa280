// A stencil's picture for the stencil pane's tile: the shape as it lies on
// the painting, mirrored and turned with the stencil, fitted into the room.
#include "base/ErrorCodes.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilThumbnail.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A stencil 40 × 20 covering its left half only.
std::unique_ptr<CFrisketWidget> LeftHalf()
{
    auto mask = std::make_unique<CImage8>(40, 20);
    CImNav8 nav(mask.get());
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            nav.Row(y)[x] = x < 20 ? 255 : 0;
    auto stencil = std::make_unique<CFrisketWidget>();
    EXPECT_EQ(stencil->SetImage(std::move(mask)), kErrNone);
    return stencil;
}

uint8_t At(CImage8& picture, float fx, float fy)
{
    CImNav8 nav(&picture);
    return nav.Row(int32_t(fy * float(picture.Height())))[int32_t(fx * float(picture.Width()))];
}

} // namespace

TEST(StencilThumbnail, ThePictureMirrorsAndTurnsWithTheStencil)
{
    struct SCase {
        int32_t flipX, flipY;
        float turns;
        bool wide;
        // Coverage at the middle of the picture's first and second half
        // along its longer side (left and right, or top and bottom).
        uint8_t first, second;
    };
    // A quarter turn clockwise brings the covered left half to the top.
    for (const SCase c : {SCase{0, 0, 0, true, 255, 0}, SCase{1, 0, 0, true, 0, 255}, SCase{0, 1, 0, true, 255, 0},
                          SCase{0, 0, 0.25f, false, 255, 0}, SCase{0, 0, 0.75f, false, 0, 255},
                          SCase{0, 0, 0.5f, true, 0, 255}, SCase{1, 0, 0.25f, false, 0, 255}}) {
        std::unique_ptr<CFrisketWidget> stencil = LeftHalf();
        ASSERT_EQ(stencil->SetFlipX(c.flipX, 0), kErrNone);
        ASSERT_EQ(stencil->SetFlipY(c.flipY, 0), kErrNone);
        ASSERT_EQ(stencil->SetRotation(c.turns, 0, 0), kErrNone);
        std::unique_ptr<CImage8> picture = CStencilThumbnail::Draw(*stencil, {64, 56});
        ASSERT_NE(picture, nullptr);
        const std::string at = "flips " + std::to_string(c.flipX) + std::to_string(c.flipY) + " turns " +
                               std::to_string(c.turns);
        EXPECT_LE(picture->Width(), 64) << at;
        EXPECT_LE(picture->Height(), 56) << at;
        EXPECT_EQ(picture->Width() > picture->Height(), c.wide) << at;
        EXPECT_TRUE(picture->Width() == 64 || picture->Height() == 56) << "not fitted to the room: " << at;
        EXPECT_EQ(c.wide ? At(*picture, 0.3f, 0.5f) : At(*picture, 0.5f, 0.3f), c.first) << at;
        EXPECT_EQ(c.wide ? At(*picture, 0.7f, 0.5f) : At(*picture, 0.5f, 0.7f), c.second) << at;
    }
}

TEST(StencilThumbnail, ARulerLiesAlongItsTurnAndAShapelessStencilHasNoPicture)
{
    CFrisketWidget ruler;
    ASSERT_EQ(ruler.SetType(CFrisketWidget::kKindRuler), kErrNone);
    for (const float turns : {0.0f, 0.25f}) {
        ASSERT_EQ(ruler.SetRotation(turns, 0, 0), kErrNone);
        std::unique_ptr<CImage8> picture = CStencilThumbnail::Draw(ruler, {64, 56});
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width() > picture->Height(), turns == 0.0f) << turns;
        EXPECT_EQ(At(*picture, 0.5f, 0.5f), 255) << turns;
    }
    CFrisketWidget none;
    EXPECT_EQ(CStencilThumbnail::Draw(none, {64, 56}), nullptr);
    EXPECT_EQ(CStencilThumbnail::Draw(*LeftHalf(), {0, 56}), nullptr);
}
