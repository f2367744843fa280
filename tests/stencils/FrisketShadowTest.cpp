// A stencil's drop shadow: its area and margins for the resting and the
// quick shadow, its blur against the cascade it stands for, and the pixels
// of shadow and widget drawn together against the rule for each pixel.
#include "StencilManagerFixture.h"
#include "base/CPixel.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLE8.h"
#include "stencils/CWidgetEffectFrisketShadow.h"
#include "widgets/CImWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Expected shadows are worked out here in plain integer arithmetic and compared exactly with what
// the effect makes. Attach hangs the effect on a small painted widget, ShadowAt reads its mask as
// the resting or quick shadow does, and Cascade repeats the blur step by step on a byte array. The
// drawing test joins these into one expected image, pixel by pixel. The last two tests use a real
// ruler from the stencil manager instead, to see when the shadow and the opacity change.
std::string Text(const gCRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Moves from p towards q by f/256. The two branches keep the unsigned difference from wrapping,
// and the rounding goes by the distance: with f = 128, 0 to 255 gives 127, but 255 to 0 gives 128.
uint32_t Lerp(uint32_t p, uint32_t q, uint32_t f)
{
    return q >= p ? p + (((q - p) * f + 127) >> 8) : p - (((p - q) * f + 127) >> 8);
}

// A 13 x 11 widget: an opaque block with a soft edge and a half-covered
// corner, clear around it, in a colour that changes from pixel to pixel.
class FrisketShadow : public ::testing::Test {
protected:
    // Tests that run several cases also call this themselves, so that each case starts from a
    // freshly painted widget.
    void SetUp() override
    {
        m_Widget.SetSize(13, 11, 0);
        CImNav nav(m_Widget.Image());
        ASSERT_TRUE(nav.m_fLocked);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x) {
                const bool inside = x >= 3 && x < 10 && y >= 2 && y < 8;
                const uint32_t a = inside ? (x == 9 ? 128u : 255u) : (x == 2 && y == 5 ? 60u : 0u);
                // Clear pixels carry a colour too, so drawing that ignored alpha would show. The
                // largest products, 12 * 19 = 228 and 10 * 23 = 230, still fit their bytes.
                nav.Row(y)[x] = CPixel(a << 24 | uint32_t(x * 19) << 16 | uint32_t(y * 23) << 8 | 0x40u);
            }
    }

    // The shadow as a stencil gets it, resting (A) or quick (B).
    CWidgetEffectFrisketShadow* Attach(bool useB)
    {
        // Radii, offsets and opacity are all set before the effect is attached. The tests never
        // delete it themselves; DestroyEffectU takes it off the widget.
        auto* shadow = new CWidgetEffectFrisketShadow;
        shadow->SetShadowRadiusA(1.5f, 0);
        shadow->SetShadowOffsetA(gCPoint{1, 1}, 0);
        shadow->SetShadowRadiusB(4.0f, 0);
        shadow->SetShadowOffsetB(gCPoint{3, 3}, 0);
        shadow->SetOpacity(148, 0);
        shadow->SetDoB(useB ? 1 : 0, 0);
        EXPECT_EQ(m_Widget.AddEffectU(shadow, 0, 0), 0);
        return shadow;
    }

    // The shadow value under widget pixel (x, y) by the rule of each shadow.
    static uint32_t ShadowAt(const CWidgetEffectFrisketShadow& e, int32_t x, int32_t y)
    {
        const CRLE8& m = *e.Shadow();
        const auto at = [&m](int32_t px, int32_t py) { return uint32_t(m.m_pData[py * m.m_nWidth + px]); };
        // The resting mask has one value per pixel and starts 4 pixels outside the widget, moved
        // by the offset of 1: widget pixel 3, 2 reads mask value 6, 5.
        if (!e.DoB()) {
            const int32_t sx = x + 4 - 1, sy = y + 4 - 1;
            return sx < 0 || sy < 0 || sx >= m.m_nWidth || sy >= m.m_nHeight ? 0 : at(sx, sy);
        }
        // One mask cell covers 4 pixels; the margin is 10, the offset 3, and a further cell is
        // taken off. Negative positions need their own test because -3 / 4 is 0 in C++ and would
        // pass for the first cell. The last cell is left out since blending needs a neighbour
        // after it.
        const int32_t sx = x + 10 - 3 - 4, sy = y + 10 - 3 - 4;
        if (sx < 0 || sy < 0 || sx / 4 >= m.m_nWidth - 1 || sy / 4 >= m.m_nHeight - 1)
            return 0;
        // The remainder becomes a fraction of 256: x = 6 gives sx = 9, so cell 2 with fx = 64, a
        // quarter of the way to cell 3.
        const int32_t mx = sx / 4, my = sy / 4, fx = (sx % 4) * 64, fy = (sy % 4) * 64;
        return Lerp(Lerp(at(mx, my), at(mx + 1, my), fx), Lerp(at(mx, my + 1), at(mx + 1, my + 1), fx), fy);
    }

    CImWidget m_Widget;
};

} // namespace

TEST_F(FrisketShadow, AreaIsTheWidgetGrownByTheMarginAndMovedByTheOffset)
{
    // The resting area runs from 0 - 4 + 1 = -3 to 13 + 4 + 1 = 18 across, and its mask is 13 + 8
    // = 21 wide. The quick one runs from -7 to 26, and its 33 x 31 pixels divided by 4, fractions
    // dropped, give 8 x 7.
    struct Case {
        bool useB;
        int32_t margin;
        std::string area;
        int32_t maskWidth, maskHeight;
    };
    // A: radius 1.5 reaches 4 pixels, full size; B: radius 4 reaches 10, a quarter.
    const Case cases[] = {{false, 4, "-3,-3,18,16", 21, 19}, {true, 10, "-7,-7,26,24", 8, 7}};
    for (const Case& c : cases) {
        SetUp();
        CWidgetEffectFrisketShadow* shadow = Attach(c.useB);
        EXPECT_EQ(shadow->Margin(), c.margin);
        EXPECT_EQ(Text(shadow->Area()), c.area);
        ASSERT_NE(shadow->Shadow(), nullptr);
        EXPECT_EQ(shadow->Shadow()->m_nWidth, c.maskWidth);
        EXPECT_EQ(shadow->Shadow()->m_nHeight, c.maskHeight);
        EXPECT_EQ(Text(m_Widget.TotalArea()), c.area) << "the widget's drawn area takes in its shadow";
        // Without this the next Attach would add a second effect to the same widget. The pointer
        // is not used again afterwards.
        m_Widget.DestroyEffectU(0);
    }
    CWidgetEffectFrisketShadow* shadow = Attach(false);
    const std::string rest = Text(shadow->Area());
    ASSERT_EQ(shadow->SetDoB(1, 0), 0);
    ASSERT_EQ(shadow->SetDoB(0, 0), 0);
    EXPECT_EQ(Text(shadow->Area()), rest) << "switching to the quick shadow and back";
    // With radius 0 there is no margin, so the shadow alone would be 2,-1,15,10; the area joins it
    // with the widget's 0,0,13,11.
    ASSERT_EQ(shadow->SetShadowRadiusA(0, 0), 0);
    ASSERT_EQ(shadow->SetShadowOffsetA(gCPoint{2, -1}, 0), 0);
    EXPECT_EQ(Text(shadow->Area()), "0,-1,15,11") << "an unblurred shadow moved aside still leaves the widget drawn";
}

TEST_F(FrisketShadow, AnEmptyWidgetGetsNoShadow)
{
    CImWidget empty;
    empty.SetSize(0, 8, 0);
    auto* shadow = new CWidgetEffectFrisketShadow;
    ASSERT_EQ(empty.AddEffectU(shadow, 0, 0), 0);
    // One side of 0 is enough for there to be no mask, so users of Shadow() must expect null. The
    // area stays empty too, not grown by the margin.
    EXPECT_EQ(shadow->Shadow(), nullptr);
    EXPECT_EQ(Text(shadow->Area()), "0,0,0,0");
}

// The cascade the blur stands for, written out: a weighted pass at the
// widest stride, then [1, 2, 1] / 4 at each half, rows rounding and columns
// truncating, the line's first and last values standing in outside.
static void Cascade(std::vector<uint8_t>& m, int32_t w, int32_t h, float r)
{
    if (r < 1e-6f)
        return;
    // This is log2(r) + 1; below 1 the radius is first squeezed into 0.5..1, so q runs from 0 and
    // both forms meet at q = 1 for r = 1. The whole part picks the widest stride, the fraction its
    // weight: r = 3 gives q of about 2.585, a stride of 4 and a weight of about 9584 in 65536.
    const float q = std::log(r >= 1 ? r : 0.5f * r + 0.5f) / 0.6931472f + 1.0f;
    const int32_t n = int32_t(q);
    const uint32_t weight = uint32_t(double(q - float(n)) * 65536.0) >> 2;
    // A stride longer than the line is halved until it fits, and the first pass then takes the
    // full quarter weight, 16384, like the passes after it. For a line of 5 values, 64 comes down
    // to 4.
    const auto line = [&](int32_t first, int32_t step, int32_t length, uint32_t bias) {
        int32_t c = 1 << n;
        uint32_t wgt = weight;
        while (c > length)
            c >>= 1, wgt = 16384;
        std::vector<uint32_t> v(static_cast<size_t>(length));
        for (int32_t i = 0; i < length; ++i)
            v[size_t(i)] = m[size_t(first + i * step)];
        // Outside, the line's end values as they were before the first pass.
        const uint32_t head = v.front(), tail = v.back();
        // v is captured by reference and so follows each pass, while head and tail are copies that
        // keep the original end values through all of them.
        const auto at = [&v, length, head, tail](int32_t i) {
            return i < 0 ? head : i >= length ? tail : v[size_t(i)];
        };
        std::vector<uint32_t> out(v);
        // This pass truncates for rows and columns alike; the bias counts only in the halving
        // passes below.
        for (int32_t i = 0; i < length; ++i)
            out[size_t(i)] = (at(i) * (65536 - 2 * wgt) + wgt * (at(i - c) + at(i + c))) >> 16;
        // Each pass reads a copy of the previous result, so values already written do not feed
        // their neighbours.
        for (int32_t s = c / 2; s >= 1; s /= 2) {
            v = out;
            for (int32_t i = 0; i < length; ++i)
                out[size_t(i)] = (at(i - s) + 2 * at(i) + at(i + s) + bias) >> 2;
        }
        for (int32_t i = 0; i < length; ++i)
            m[size_t(first + i * step)] = uint8_t(out[size_t(i)]);
    };
    // Columns work on the finished rows. As each line is cut back to whole bytes, swapping the two
    // loops could change the result.
    for (int32_t y = 0; y < h; ++y)
        line(y * w, 1, w, 2);
    for (int32_t x = 0; x < w; ++x)
        line(x, w, h, 0);
}

TEST_F(FrisketShadow, BlurIsTheCascadeOnBytes)
{
    std::mt19937 rng(4);
    // Radius 0 must leave the bytes alone, 1 gives the first pass a weight of 0, and 40 asks for a
    // stride of 64, longer than any side here.
    for (float radius : {0.0f, 0.5f, 1.0f, 1.7f, 3.0f, 40.0f})
        for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{13, 29}, std::pair{37, 3}}) {
            CRLE8 mask;
            ASSERT_EQ(mask.CreateUncompressedBlank(w, h), 0);
            for (int32_t i = 0; i < w * h; ++i)
                mask.m_pData[i] = rng() % 4 == 0 ? 0 : uint8_t(rng());
            // The copy has to be taken first, because the blur overwrites the mask.
            std::vector<uint8_t> expected(mask.m_pData, mask.m_pData + w * h);
            Cascade(expected, w, h, radius);
            // Success is nonzero here, unlike the calls around it that return 0.
            ASSERT_NE(CWidgetEffectFrisketShadow::GaussianBlur(&mask, radius), 0);
            EXPECT_EQ(std::vector<uint8_t>(mask.m_pData, mask.m_pData + w * h), expected)
                << "radius " << radius << " size " << w << " x " << h;
        }
    CImage8 flat(64, 64);
    CImNav8(&flat).Fill(uint8_t(0));
    CRLE8 runs;
    ASSERT_EQ(runs.CreateFromImage(&flat), 0);
    ASSERT_TRUE(runs.m_fCompressed);
    EXPECT_EQ(CWidgetEffectFrisketShadow::GaussianBlur(&runs, 2.0f), 0) << "runs cannot be blurred in place";
}

TEST_F(FrisketShadow, DrawsShadowAndWidgetByThePixelRule)
{
    struct Case {
        bool useB;
        uint32_t opacity; // the widget's opacity times the shadow's, as passed
    };
    const Case cases[] = {{false, 104}, {true, 104}, {false, 148}, {true, 30}, {false, 255}};
    for (const Case& c : cases) {
        SetUp();
        CWidgetEffectFrisketShadow* shadow = Attach(c.useB);
        const gCRect area = shadow->Area();
        CImage target(48, 48), expected(48, 48);
        // Widget pixel 0, 0 lands on 16, 16 of the target. The expected image has no origin set,
        // so its index adds the 16 by hand.
        target.SetOrigin(gCPoint{16, 16});
        for (CImage* image : {&target, &expected}) {
            CImNav nav(image);
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 48; ++x)
                    nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 3) << 8 | 0x80u);
        }
        ASSERT_EQ(shadow->RenderEffect(area, &target, c.opacity), 0);
        // The opacity passed in already contains the shadow's 148, so dividing it out gives back
        // the widget's own: 104 gives 179 + 1 = 180 of 256, while 148 and above give the full 256.
        const uint32_t k = std::min(255u, c.opacity * 256 / 148) + 1;
        CImNav want(&expected), got(&target), widget(m_Widget.Image());
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) {
                CPixel& p = want.Row(y + 16)[x + 16];
                const uint32_t s = ShadowAt(*shadow, x, y);
                // Over the widget's rectangle, shadow and widget are first laid into one pixel,
                // which is then faded and blended once. Fading them separately would let the
                // shadow show through a half-faded opaque widget.
                if (x >= 0 && y >= 0 && x < 13 && y < 11) {
                    CPixel laid((s * 148) >> 8 << 24);
                    const CPixel w = widget.Row(y)[x];
                    laid.AlphaBlend255(w.Alpha(), w);
                    CPixel::BlendProc(&p, CPixel(((laid.Alpha() * k) >> 8) << 24 | (laid.m_nValue & 0xFFFFFFu)));
                } else {
                    // Beside the widget the black shadow is blended alone, by the combined
                    // opacity: s = 255 at 104 gives 104.
                    CPixel::Blend255Proc(&p, int((s * (c.opacity + 1)) >> 8), CPixel(0xFF000000u));
                }
            }
        // The whole image is compared, so a pixel drawn outside the area fails as well.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
                ASSERT_EQ(got.Row(y)[x].m_nValue, want.Row(y)[x].m_nValue)
                    << (c.useB ? "B" : "A") << " at " << c.opacity << ", pixel " << x - 16 << "," << y - 16;
    }
}

TEST_F(FrisketShadow, OpaquePixelsHideTheShadowAndClearOnesShowOnlyIt)
{
    CWidgetEffectFrisketShadow* shadow = Attach(false);
    CImage target(48, 48);
    target.SetOrigin(gCPoint{16, 16});
    CImNav(&target).Fill(CPixel(0xFFFFFFFFu));
    // A widget at full opacity under the shadow's own 148.
    ASSERT_EQ(shadow->RenderEffect(shadow->Area(), &target, 148), 0);
    CImNav got(&target), widget(m_Widget.Image());
    EXPECT_EQ(got.Row(16 + 4)[16 + 5].m_nValue, widget.Row(4)[5].m_nValue)
        << "an opaque pixel replaces what is under it";
    // Pixel 11, 9 is clear and lies just past the block's shadow, which ends at 10, 8 before
    // blurring, so what darkens it is the blur.
    const CPixel beside = got.Row(16 + 9)[16 + 11];
    EXPECT_EQ(beside.Red(), beside.Blue()) << "a clear pixel shows only the black shadow";
    EXPECT_LT(beside.Red(), 255u) << "the shadow falls down and right of the shape";
    // Radius 1.5 blurs with strides 2 and 1, a reach of 3 pixels, and the moved block starts at x
    // = 4.
    EXPECT_EQ(got.Row(16 + 0)[16 + 0].m_nValue, 0xFFFFFFFFu) << "nothing above and left of the shape";

    CImNav(&target).Fill(CPixel(0xFFFFFFFFu));
    // The view made earlier looks at the target's own pixels, so it sees the refill and would see
    // anything drawn now.
    ASSERT_EQ(shadow->RenderEffect(shadow->Area(), &target, 0), 0);
    EXPECT_EQ(got.Row(16 + 4)[16 + 5].m_nValue, 0xFFFFFFFFu) << "a hidden widget draws nothing";
}

TEST_F(StencilManagerTest, AStencilRestsOnItsFullShadowAndDragsOnTheQuickOne)
{
    CFrisketWidget* ruler = Ruler();
    CWidgetEffectFrisketShadow* shadow = ruler->ShadowEffect();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Opacity(), 148);
    EXPECT_EQ(shadow->DoB(), 0);
    EXPECT_EQ(shadow->Margin(), 4);
    ASSERT_NE(shadow->Shadow(), nullptr) << "made from the ruler's image as it was drawn";
    // The resting margin of 4 on both sides makes the 8.
    EXPECT_EQ(shadow->Shadow()->m_nWidth, ruler->Width() + 8);
    CXFormOverlayManager::CXFormParams params;
    params.m_ptOffset = {150, 100};
    params.m_rScaleX = params.m_rScaleY = 1;
    // The two calls differ only in their state, so the state alone switches the shadow.
    ASSERT_EQ(m_Manager.XFormChange(0, params, CXFormOverlayManager::kStateDragging), 0);
    EXPECT_EQ(shadow->DoB(), 1) << "the overlay drags the stencil";
    EXPECT_EQ(shadow->Margin(), 10);
    ASSERT_EQ(m_Manager.XFormChange(0, params, CXFormOverlayManager::kStateDragEnd), 0);
    EXPECT_EQ(shadow->DoB(), 0);
}

TEST_F(StencilManagerTest, AnActivatedStencilFlashesOpaqueOrTakesItsModesOpacity)
{
    CFrisketWidget* ruler = Ruler();
    EXPECT_EQ(ruler->Opacity(), 180u);
    ruler->MakeActive(1);
    EXPECT_EQ(ruler->Opacity(), 255u) << "the flash starts beyond opaque";
    ruler->SetModeBase(CFrisketWidget::kModeMaskAndGuide);
    // This follows a flash that is still running; the heartbeat below shows that it was ended and
    // not merely covered up.
    ruler->MakeActive(0);
    EXPECT_EQ(ruler->Opacity(), 200u) << "without the flash, the mode's opacity at once";
    EXPECT_EQ(ruler->Heartbeat(), 0);
    EXPECT_EQ(ruler->Opacity(), 200u) << "and no flash left running";
}
