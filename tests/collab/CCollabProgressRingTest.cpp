// The transfer ring over a preview: a dark disc with a soft rim whose
// white band runs from the bottom round by the left with the share done.
#include "collab/CCollabProgressRing.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using Ring = CCollabProgressRing;

} // namespace

TEST(CCollabProgressRingTest, TheDiscIsHalfDarkAndItsBandWhiteUpToTheShareDone)
{
    struct SCase {
        float fraction, dx, dy;
        uint32_t pixel;
    };
    // Left of the centre is a quarter turn from the bottom, the top half a
    // turn, the right three quarters.
    for (const SCase& c : std::vector<SCase>{{0.5f, 0, 0, 0x80000000},     // the centre
                                             {0.5f, -9, 0, 0x80FFFFFF},    // the band at the left, done
                                             {0.2f, -9, 0, 0x80000000},    // not yet
                                             {0.6f, 0, -9, 0x80FFFFFF},    // the top
                                             {0.4f, 0, -9, 0x80000000},
                                             {0.8f, 9, 0, 0x80FFFFFF},     // the right
                                             {0.7f, 9, 0, 0x80000000},
                                             {1.0f, -0.01f, 9, 0x80FFFFFF}, // all done: the band is whole
                                             {0.0f, -9, 0, 0x80000000},    // none: no band
                                             {1.0f, -6.5f, 0, 0x80808080}, // the band's soft inner edge
                                             {1.0f, -11.5f, 0, 0x80808080}, // and outer edge
                                             {1.0f, -13, 0, 0x80000000},   // dark beyond the band
                                             {1.0f, -15.5f, 0, 0x40000000}, // the soft rim
                                             {1.0f, -16.5f, 0, 0x00000000}, // nothing outside it
                                             {1.0f, 12, 12, 0x00000000}})
        EXPECT_EQ(Ring::Pixel(c.fraction, c.dx, c.dy).m_nValue, c.pixel)
            << c.fraction << " at " << c.dx << ", " << c.dy;
}

TEST(CCollabProgressRingTest, TheBandsEndIsSoftOverAFewThousandthsOfATurn)
{
    // At the left (a quarter turn) the end's half-width is 0.008 / e^(9/16).
    const float w = 0.008f / std::exp(9.0f / 16.0f);
    EXPECT_EQ(Ring::Pixel(0.25f + w * 1.01f, -9, 0).m_nValue, 0x80FFFFFFu);
    EXPECT_EQ(Ring::Pixel(0.25f - w * 1.01f, -9, 0).m_nValue, 0x80000000u);
    const uint32_t half = Ring::Pixel(0.25f, -9, 0).m_nValue;
    EXPECT_EQ(half >> 24, 0x80u);
    EXPECT_NEAR(int(half & 0xFF), 128, 1);
}

TEST(CCollabProgressRingTest, TheRingFillsItsSquareAtEveryScale)
{
    for (const float scale : {1.0f, 2.0f}) {
        const int32_t side = int32_t(float(Ring::kSide) * scale);
        CImage image(side, side);
        ASSERT_EQ(Ring::Draw(image, 0.5f, scale), 0);
        CImNav nav(&image);
        // The middle is dark, the corners clear, the band white at the left
        // and dark at the right.
        EXPECT_EQ(nav.Row(side / 2)[side / 2].m_nValue, 0x80000000u) << scale;
        EXPECT_EQ(nav.Row(0)[0].m_nValue, 0u) << scale;
        EXPECT_EQ(nav.Row(side - 1)[side - 1].m_nValue, 0u) << scale;
        EXPECT_EQ(nav.Row(side / 2)[int32_t(8 * scale)].m_nValue, 0x80FFFFFFu) << scale;
        EXPECT_EQ(nav.Row(side / 2)[side - int32_t(8 * scale)].m_nValue, 0x80000000u) << scale;
    }
}

TEST(CCollabProgressRingTest, ARingSizedAfterItBeganToFollowShowsItsDiscAtOnce)
{
    // Placed over a preview, the ring follows its transfer before layout
    // gives it its image.
    Ring ring;
    ring.Follow({1, 1}, 0.5f);
    ASSERT_EQ(ring.SetSize(Ring::kSide, Ring::kSide, 0), 0);
    ASSERT_TRUE(ring.Image());
    CImNav nav(ring.Image());
    EXPECT_EQ(nav.Row(Ring::kSide / 2)[Ring::kSide / 2].m_nValue, 0x80000000u) << "the dark middle";
    EXPECT_EQ(nav.Row(Ring::kSide / 2)[8].m_nValue, 0x80FFFFFFu) << "the band at the left, done";
}
