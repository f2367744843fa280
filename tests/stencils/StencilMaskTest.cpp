// A stencil's coverage written into the stencil byte of the canvas mask:
// rulers as soft-edged bars, image stencils sampled through their transform.
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImNav8Row.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A mask of the size whose every pixel holds the value.
std::unique_ptr<CImage16> Mask(int32_t w, int32_t h, uint16_t value)
{
    auto mask = std::make_unique<CImage16>(w, h);
    CImNav16 nav(mask.get());
    nav.Fill(value);
    return mask;
}

uint16_t At(CImage16& mask, int32_t x, int32_t y)
{
    CImNav16 nav(&mask);
    return nav.Row(y)[x];
}

// A ruler of the length at the rotation, its centre at (100, 100) of a 200 x 200 mask.
std::unique_ptr<CFrisketWidget> Ruler(float length, float turns)
{
    auto ruler = std::make_unique<CFrisketWidget>();
    EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), 0);
    EXPECT_EQ(ruler->SetRulerLength(length, 0), 0);
    EXPECT_EQ(ruler->SetRotation(turns, 0, 0), 0);
    return ruler;
}

const gCRect kWhole{0, 0, 200, 200};

} // namespace

TEST(StencilMask, RulerCoversItsBarAndRampsOverItsOutermostPixels)
{
    auto ruler = Ruler(100, 0);
    // 100 x 65 canvas pixels around (100, 100): x 50..150, y 67.5..132.5.
    auto mask = Mask(200, 200, 0x4200);
    ASSERT_EQ(ruler->CreateMask(mask.get(), kWhole), 0);
    const struct {
        int32_t x, y;
        uint16_t value;
    } kCases[] = {
        {100, 100, 0x42FF}, {51, 100, 0x42FF}, {149, 100, 0x42FF}, // inside, full
        {50, 100, 0x4200},  {150, 100, 0x4200},                    // the ramp's outer ends
        {49, 100, 0x4200},  {151, 100, 0x4200}, {100, 60, 0x4200},  // outside, untouched
        {100, 67, 0x427E},  {100, 132, 0x427F},                    // half-covered end rows
    };
    for (const auto& c : kCases)
        EXPECT_EQ(At(*mask, c.x, c.y), c.value) << c.x << "," << c.y;
}

TEST(StencilMask, RulerTurnedByHalfATurnMasksAlikeAndSlantedEdgesRampWider)
{
    auto upright = Mask(200, 200, 0), turned = Mask(200, 200, 0), slanted = Mask(200, 200, 0);
    ASSERT_EQ(Ruler(120, 0)->CreateMask(upright.get(), kWhole), 0);
    ASSERT_EQ(Ruler(120, 0.5f)->CreateMask(turned.get(), kWhole), 0);
    ASSERT_EQ(Ruler(120, 0.125f)->CreateMask(slanted.get(), kWhole), 0);
    CImNav16 a(upright.get()), b(turned.get()), s(slanted.get());
    int32_t partial = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << "," << y;
            const uint16_t v = s.Row(y)[x];
            partial += v > 0 && v < 255 && y > 90 && y < 110 ? 1 : 0;
        }
    // Across the middle rows each slanted edge ramps over about two pixels.
    EXPECT_GE(partial, 19 * 2);
    EXPECT_EQ(s.Row(100)[100], 255);
}

TEST(StencilMask, CoverageIsNeverLoweredAndTheRectangleBoundsTheWrite)
{
    auto ruler = Ruler(100, 0);
    auto mask = Mask(200, 200, 0x00FF);
    ASSERT_EQ(ruler->CreateMask(mask.get(), kWhole), 0);
    EXPECT_EQ(At(*mask, 50, 100), 0x00FF);
    EXPECT_EQ(At(*mask, 10, 10), 0x00FF);

    auto part = Mask(200, 200, 0);
    ASSERT_EQ(ruler->CreateMask(part.get(), gCRect{100, 0, 200, 200}), 0);
    EXPECT_EQ(At(*part, 99, 100), 0);
    EXPECT_EQ(At(*part, 100, 100), 255);
    ASSERT_EQ(ruler->CreateMask(part.get(), gCRect{0, 0, 20, 20}), 0);
    EXPECT_EQ(At(*part, 10, 10), 0);
}

TEST(StencilMask, InvertedImageCoversItsFrameButTheShapeAndOuterBorder)
{
    // A 40 x 40 image with a covering 10 x 10 square in its middle.
    auto image = std::make_unique<CImage8>(40, 40);
    {
        CImNav8 nav(image.get());
        nav.Fill(0);
        for (int32_t y = 15; y < 25; ++y)
            for (int32_t x = 15; x < 25; ++x)
                nav.Row(y)[x] = 255;
    }
    CFrisketWidget stencil;
    ASSERT_EQ(stencil.SetImage(std::move(image)), 0);
    EXPECT_EQ(stencil.LevelCount(), 4); // 40, 20, 10, 5
    auto plain = Mask(200, 200, 0), inverted = Mask(200, 200, 0);
    ASSERT_EQ(stencil.CreateMask(plain.get(), kWhole), 0);
    ASSERT_EQ(stencil.SetInvert(1, 0), 0);
    ASSERT_EQ(stencil.CreateMask(inverted.get(), kWhole), 0);
    // The image's pixel (i, j) lies on mask pixel (80 + i, 80 + j).
    EXPECT_EQ(At(*plain, 100, 100), 255);
    EXPECT_EQ(At(*plain, 85, 85), 0);
    EXPECT_EQ(At(*inverted, 100, 100), 0);
    EXPECT_EQ(At(*inverted, 85, 85), 255);
    EXPECT_EQ(At(*inverted, 80, 90), 0);  // the outermost column
    EXPECT_EQ(At(*inverted, 70, 90), 0);  // outside the image
}

TEST(StencilMask, SmallMasksAndLooseKindsMaskNothing)
{
    auto mask = Mask(200, 200, 0);
    CFrisketWidget thin;
    ASSERT_EQ(thin.SetImage(std::make_unique<CImage8>(7, 300)), 0);
    EXPECT_EQ(thin.LevelCount(), 1);
    CFrisketWidget circle;
    ASSERT_EQ(circle.SetType(CFrisketWidget::kKindCircle), 0);
    EXPECT_EQ(circle.SetType(CFrisketWidget::kKindImage), 6);
    for (const CFrisketWidget* stencil : {&thin, &circle})
        ASSERT_EQ(stencil->CreateMask(mask.get(), kWhole), 0);
    CImNav16 nav(mask.get());
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            ASSERT_EQ(nav.Row(y)[x], 0);
}

TEST(StencilMask, TransformSettersWrapAndClamp)
{
    CFrisketWidget stencil;
    ASSERT_EQ(stencil.SetImage(std::make_unique<CImage8>(400, 100)), 0);
    const struct {
        float turns, stored;
    } kTurns[] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {1.0f, 0.0f}};
    for (const auto& t : kTurns) {
        ASSERT_EQ(stencil.SetRotation(t.turns, 0, 0), 0);
        EXPECT_FLOAT_EQ(stencil.Rotation(), t.stored);
    }
    ASSERT_EQ(stencil.SetScale(0.001f, 0, 0), 0);
    EXPECT_FLOAT_EQ(stencil.Scale(), 0.05f);
    ASSERT_EQ(stencil.SetAspect(20, 0), 0);
    EXPECT_FLOAT_EQ(stencil.Aspect(), 10);
    ASSERT_EQ(stencil.SetAspect(0, 0), 0);
    EXPECT_FLOAT_EQ(stencil.Aspect(), 0.1f);
    ASSERT_EQ(stencil.SetRotation(0.25f, 0, 0), 0);
    ASSERT_EQ(stencil.SetFlipX(1, 0), 0);
    EXPECT_FLOAT_EQ(stencil.Rotation(), -0.25f);
}

// The sampler the image stencils use inside the mask gives what the
// navigator's own sampler gives, at the edges and beyond them too.
TEST(StencilMask, TheStencilsSamplerIsTheNavigatorsBilinearSample)
{
    auto image = std::make_unique<CImage8>(7, 5);
    CImNav8 nav(image.get());
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            nav.Row(y)[x] = uint8_t(37 * x + 91 * y + x * y * 13);
    constexpr int32_t kStep = 9876, kCount = 13 * 65536 / kStep;
    uint8_t row[kCount];
    for (int32_t y = -3 * 65536; y < 8 * 65536; y += 12345) {
        ImNav8Row::SubSample(nav, -3 * 65536, y, kStep, 0, row, kCount);
        for (int32_t i = 0; i < kCount; ++i)
            ASSERT_EQ(row[i], nav.SubSample(-3 * 65536 + i * kStep, y)) << i << ", " << y;
    }
}
