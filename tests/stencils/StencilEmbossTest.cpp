// An image stencil as it shows: lit from the upper left (lighter along its
// upper-left edges, darker along its lower-right ones, its mode's colour on
// flat parts), with the coverage it masks with as its alpha.
#include "base/CPixel.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilRaster.h"
#include "stencils/CStencilView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kSide = 48;

// A 20-pixel square in a 40-pixel mask, drawn level at zoom 1 with its
// centre at the image's centre (the square covers columns and rows 14 to 33).
struct SDrawn {
    CFrisketWidget stencil;
    CImage image{kSide, kSide};

    explicit SDrawn(int32_t mode)
    {
        auto mask = std::make_unique<CImage8>(40, 40);
        CImNav8 nav(mask.get());
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                nav.Row(y)[x] = x >= 10 && x < 30 && y >= 10 && y < 30 ? 255 : 0;
        nav.Unlock();
        EXPECT_EQ(stencil.SetImage(std::move(mask)), 0);
        stencil.SetModeBase(mode);
        EXPECT_EQ(stencil.MakeSourceImage(image, CStencilView(kSide, kSide), gCPoint{-kSide / 2, -kSide / 2}), 0);
    }
    CPixel At(int32_t x, int32_t y) { return CImNav(&image).Row(y)[x]; }
};

// The mode's colour on row y: moved 48/256 of the way toward a grey that
// darkens from white at the top to black at the bottom.
uint32_t Channel(uint32_t colour, int shift, int32_t y)
{
    const uint32_t c = (colour >> shift) & 0xFF, g = 255 - uint32_t(y * 255 / kSide);
    return g >= c ? c + (((g - c) * 48 + 127) >> 8) : c - (((c - g) * 48 + 127) >> 8);
}

} // namespace

TEST(StencilEmboss, AlphaIsTheCoverageTheStencilMasksWith)
{
    SDrawn drawn(CFrisketWidget::kModeMask);
    std::vector<uint8_t> coverage(size_t(kSide * kSide));
    const auto sink = [&coverage](int32_t y, const uint8_t* c) {
        std::copy(c, c + kSide, coverage.begin() + y * kSide);
    };
    ASSERT_EQ(CStencilRaster::Image(drawn.stencil.ImageIn({kSide / 2.0f, kSide / 2.0f}, 1, 0),
                                    gCRect{0, 0, kSide, kSide}, sink),
              0);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            ASSERT_EQ(drawn.At(x, y).Alpha(), coverage[size_t(y * kSide + x)]) << x << "," << y;
}

TEST(StencilEmboss, LitFromTheUpperLeftInTheModesColour)
{
    struct Case {
        int32_t mode;
        // The lit edge moves toward white, or toward grey for a white stencil.
        uint32_t base;
    };
    for (const Case c : {Case{CFrisketWidget::kModeMask, 0xFFu}, Case{CFrisketWidget::kModeMaskAndGuide, 0x80u},
                         Case{CFrisketWidget::kModeGuide, 0xFFu}}) {
        SDrawn drawn(c.mode);
        const uint32_t colour = drawn.stencil.ModeColour();
        for (int shift : {0, 8, 16}) {
            const uint32_t flat = Channel(colour, shift, 24);
            EXPECT_EQ((drawn.At(24, 24).m_nValue >> shift) & 0xFF, flat) << "flat parts keep the colour";
            const uint32_t lit = (drawn.At(14, 24).m_nValue >> shift) & 0xFF;
            const uint32_t dark = (drawn.At(33, 24).m_nValue >> shift) & 0xFF;
            if (flat != c.base)
                EXPECT_TRUE(c.base > flat ? lit > flat && lit <= c.base : lit < flat && lit >= c.base)
                    << "mode " << c.mode << ": lit toward the base, " << lit << " from " << flat;
            if (flat > 0)
                EXPECT_LT(dark, flat) << "mode " << c.mode << ": the lower-right edge is in shade";
        }
        EXPECT_EQ(drawn.At(0, 0).m_nValue, 0u) << "clear outside the shape";
    }
}
