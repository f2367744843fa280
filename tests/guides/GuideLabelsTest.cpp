// The guides' position labels: where each goes along the view's edges, and
// what one looks like.
#include "base/ErrorCodes.h"
#include "framework/CAppMac.h"
#include "guides/CGuideLabels.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <gtest/gtest.h>

// A 30 × 13 label in a view whose left 20 and top 50 the frame covers.
TEST(GuideLabels, ALabelSitsWhereItsLineMeetsTheEdgeKeptAgainstIt)
{
    const gCRect clip{20, 50, 800, 600};
    const gCPoint size{30, 13};
    const struct {
        const char* what;
        gCRPoint a, b;
        bool across, placed;
        gCRect box;
    } kCases[] = {
        {"across: at the left edge", {-9000, 300}, {9000, 300}, true, true, {18, 294, 48, 307}},
        {"down: at the top edge", {400, -9000}, {400, 9000}, false, true, {385, 48, 415, 61}},
        {"down near the right: kept inside", {795, -9000}, {795, 9000}, false, true, {772, 48, 802, 61}},
        {"across near the bottom: kept inside", {-9000, 598}, {9000, 598}, true, true, {18, 589, 48, 602}},
        // On a turned view a line across that meets the right edge only.
        {"across, steep: the right edge", {700, 2000}, {900, -1000}, true, true, {772, 494, 802, 507}},
        {"across, steeper: the top edge", {700, 2000}, {900, -2000}, true, true, {772, 48, 802, 61}},
        {"across, above the view: no label", {-9000, 10}, {9000, 10}, true, false, {}},
        {"down, left of the view: no label", {5, -9000}, {5, 9000}, false, false, {}},
    };
    for (const auto& c : kCases) {
        gCRect box{};
        ASSERT_EQ(CGuideLabels::Place(c.a, c.b, c.across, clip, size, box), c.placed) << c.what;
        if (!c.placed)
            continue;
        EXPECT_EQ(box.left, c.box.left) << c.what;
        EXPECT_EQ(box.top, c.box.top) << c.what;
        EXPECT_EQ(box.right, c.box.right) << c.what;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
    }
}

// A label is as high as the scale asks and wider than its digits' margins;
// its digits are dark, ringed by white that fades out towards its edges.
TEST(GuideLabels, ALabelIsDarkDigitsOnAWhiteHalo)
{
    CApp app; // the font pool's owner
    for (float scale : {1.0f, 2.0f}) {
        CImage label;
        ASSERT_EQ(CGuideLabels::Build(250, scale, label), kErrNone);
        EXPECT_EQ(label.Height(), int32_t(13 * scale));
        EXPECT_GT(label.Width(), int32_t(6 * scale + 10 * scale));
        CImNav nav(&label);
        ASSERT_TRUE(nav.m_fLocked);
        int dark = 0, white = 0;
        for (int32_t y = 0; y < label.Height(); ++y)
            for (int32_t x = 0; x < label.Width(); ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(nav.RowAddress(y))[x];
                const uint32_t alpha = p >> 24, red = (p >> 16) & 0xFF;
                dark += alpha > 200 && red < 80;
                white += alpha > 100 && red > 240;
            }
        EXPECT_GT(dark, 10) << "no digits at scale " << scale;
        EXPECT_GT(white, dark) << "no halo at scale " << scale;
        const uint32_t corner = reinterpret_cast<const uint32_t*>(nav.RowAddress(0))[0];
        EXPECT_LT(corner >> 24, 200u) << "the halo does not fade at scale " << scale;
    }
}
