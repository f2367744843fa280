#include <gtest/gtest.h>

#include <limits>

#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav24.h"
#include "raster/CImNav64.h"
#include "raster/CImNav8.h"
#include "raster/CImNavCMYK.h"

namespace {

struct LockCase {
    gCPoint origin;
    bool fRect;
    gCRect rect;
    gCRect expected;
};

// Writes x + 40 * y into every pixel of a 40 x 40 image, so that the value
// at a navigator's (0, 0) tells which image pixel it addresses.
void Number(CImage& image)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(uint32_t(x + 40 * y));
}

TEST(NavigatorTest, LocksTheClippedRectangleThroughTheOrigin)
{
    const LockCase cases[] = {
        {{-10, -20}, true, {10, 20, 30, 40}, {0, 0, 20, 20}},
        {{-10, -20}, false, {}, {0, 0, 40, 40}},
        {{0, 0}, true, {-5, -7, 10, 10}, {0, 0, 10, 10}},
        {{0, 0}, true, {30, 35, 50, 60}, {30, 35, 40, 40}},
        {{5, 6}, true, {0, 0, 3, 3}, {5, 6, 8, 9}},
        {{0, 0}, true, {50, 50, 60, 60}, {0, 0, 0, 0}},
        {{0, 0}, true, {-20, 5, -10, 8}, {0, 0, 0, 0}},
    };
    CImage image(40, 40);
    Number(image);
    for (const LockCase& c : cases) {
        image.SetOrigin(c.origin);
        CImNav nav(&image, c.fRect ? &c.rect : nullptr);
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.left << "," << c.rect.top);
        ASSERT_EQ(nav.m_fLocked, 1);
        EXPECT_EQ(nav.m_rcLock.left, c.expected.left);
        EXPECT_EQ(nav.m_rcLock.top, c.expected.top);
        EXPECT_EQ(nav.m_rcLock.right, c.expected.right);
        EXPECT_EQ(nav.m_rcLock.bottom, c.expected.bottom);
        EXPECT_EQ(nav.m_nWidth, c.expected.right - c.expected.left);
        EXPECT_EQ(nav.m_nHeight, c.expected.bottom - c.expected.top);
        EXPECT_EQ(nav.m_pLockRect, c.fRect ? &nav.m_rcLock : nullptr);
        EXPECT_EQ(nav.m_nRowPixels, 40);
        if (nav.m_nWidth > 0) {
            EXPECT_EQ(nav.Row(0)[0].m_nValue, uint32_t(c.expected.left + 40 * c.expected.top));
        }
    }
}

TEST(NavigatorTest, MissingOrInvalidImagesStayUnlocked)
{
    CImage empty;
    CImNav navNull(nullptr);
    CImNav navEmpty(&empty);
    for (const CImNav* pNav : {&navNull, &navEmpty}) {
        EXPECT_EQ(pNav->m_fLocked, 0);
        EXPECT_EQ(pNav->m_pData, nullptr);
        EXPECT_EQ(pNav->m_nWidth, 0);
        EXPECT_EQ(pNav->m_nHeight, 0);
        EXPECT_EQ(pNav->HasTransparency(), 0);
        EXPECT_EQ(pNav->SubSampleWrap(0, 0).m_nValue, 0u);
    }
    navEmpty.Fill(CPixel(1));
    navEmpty.SetAlpha(0);

    CImage image(2, 2);
    CImNav nav(&image);
    EXPECT_EQ(nav.Unlock(), 0);
    EXPECT_EQ(nav.Unlock(), 0);
    EXPECT_EQ(nav.m_fLocked, 0);
    EXPECT_EQ(nav.m_pData, nullptr);
}

TEST(NavigatorTest, FillsStayInsideTheRectangle)
{
    const gCRect rect{1, 1, 4, 3};
    CImage24 image24(5, 4);  // rows padded to 16 bytes
    CImNav24(&image24, &rect).Fill(CPixel24{1, 2, 3});
    CImage8 image8(5, 4);
    CImNav8(&image8, &rect).Fill(7);
    CImageCMYK imageCMYK(5, 4);
    CImNavCMYK(&imageCMYK, &rect).Fill(CPixelCMYK{{9, 9, 9, 9, 9}});

    CImNav24 nav24(&image24);
    CImNav8 nav8(&image8);
    CImNavCMYK navCMYK(&imageCMYK);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const bool fInside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(nav24.Row(y)[x].m_nRed, fInside ? 3 : 0) << x << "," << y;
            EXPECT_EQ(nav8.Row(y)[x], fInside ? 7 : 0) << x << "," << y;
            EXPECT_EQ(navCMYK.Row(y)[x].m_aComponent[4], fInside ? 9 : 0) << x << "," << y;
        }
    }
    // A rectangle wholly outside locks 0 x 0 and fills nothing.
    const gCRect outside{10, 10, 20, 20};
    CImNav8 navOutside(&image8, &outside);
    EXPECT_EQ(navOutside.m_fLocked, 1);
    navOutside.Fill(0xEE);
    EXPECT_EQ(nav8.Row(0)[0], 0);
}

TEST(NavigatorTest, AlphaAndTransparency)
{
    CImage image(3, 2);
    CImNav nav(&image);
    nav.Fill(CPixel(0xFF123456));
    EXPECT_EQ(nav.HasTransparency(), 0);
    nav.Row(1)[2] = CPixel(0xFE123456);
    EXPECT_EQ(nav.HasTransparency(), 1);
    const gCRect outside{5, 5, 8, 8};
    EXPECT_EQ(CImNav(&image, &outside).HasTransparency(), 0);
    nav.SetAlpha(0x80);
    EXPECT_EQ(nav.Row(1)[2].m_nValue, 0x80123456u);
    EXPECT_EQ(nav.HasTransparency(), 1);

    CImage64 image64(2, 1);
    CImNav64 nav64(&image64);
    nav64.Fill(CPixel64{0x1111222233334444ull});
    nav64.SetAlpha(0xABCD);
    EXPECT_EQ(nav64.Row(0)[1].m_nValue, 0xABCD222233334444ull);
}

// 4 x 3 image of opaque pixels 0xFF00yyxx.
struct NavigatorSampling32 : testing::Test {
    CImage image{4, 3};
    CImNav nav{&image};
    void SetUp() override
    {
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(y << 8) | uint32_t(x * 16 + 1));
    }
};

TEST_F(NavigatorSampling32, WholePositionsReturnThePixel)
{
    EXPECT_EQ(nav.SubSample(2 << 16, 2 << 16).m_nValue, nav.Row(2)[2].m_nValue);
    EXPECT_EQ(nav.SubSample(3 << 16, 2 << 16).m_nValue, nav.Row(2)[3].m_nValue);
    EXPECT_EQ(nav.SubSample(1.0f, 1.0f).m_nValue, nav.Row(1)[1].m_nValue);
}

TEST_F(NavigatorSampling32, EdgesFadeAlphaAndFarPositionsGiveZero)
{
    // Half a pixel left of column 0: the colour stays, the alpha halves.
    EXPECT_EQ(nav.SubSample(-0x8000, 0).m_nValue, 0x80000001u);
    EXPECT_EQ(nav.SubSample(-0.5f, 0.0f).m_nValue, 0x80000001u);
    EXPECT_EQ(nav.SubSample(0, -0x8000).m_nValue, 0x80000001u);
    EXPECT_EQ(nav.SubSample(-0x10001, 0).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(4 << 16, 0).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(0, 3 << 16).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(1e20f, 0.0f).m_nValue, 0u);
    EXPECT_EQ(nav.SubSample(std::numeric_limits<float>::quiet_NaN(), 0.0f).m_nValue, 0u);
    // Float and 16.16 forms agree.
    EXPECT_EQ(nav.SubSample(1.5f, 0.25f).m_nValue, nav.SubSample(0x18000, 0x4000).m_nValue);
}

TEST_F(NavigatorSampling32, WrapRepeatsTheRectangle)
{
    // Between the last and the first column, and between columns 0 and 1.
    const CPixel between30 = nav.SubSampleWrap(-0x8000, 0);
    EXPECT_EQ(between30.m_nValue, 0xFF000019u);
    EXPECT_EQ(nav.SubSampleWrap((4 << 16) + 0x8000, 0).m_nValue, nav.SubSample(0x8000, 0).m_nValue);
    EXPECT_EQ(nav.SubSampleWrap(-0.5f, 3.0f).m_nValue, between30.m_nValue);
    EXPECT_EQ(nav.SubSampleWrap(0, (2 << 16) + 0x8000).m_nValue, 0xFF000101u);
}

TEST_F(NavigatorSampling32, TheRectangleNotTheImageBoundsTheSample)
{
    // Column 0 of the image lies outside this navigator, so it lends nothing.
    const gCRect rect{1, 0, 3, 1};
    CImNav inner(&image, &rect);
    EXPECT_EQ(inner.SubSample(-0x8000, 0).m_nValue, 0x80000011u);
}

TEST(NavigatorTest, SamplesOfOtherDepths)
{
    // A ramp of 10, 20, 30, 40 in one row: lerps at half a pixel round up.
    CImage8 image8(4, 1);
    CImNav8 nav8(&image8);
    for (int32_t x = 0; x < 4; ++x)
        nav8.Row(0)[x] = uint8_t(10 * (x + 1));
    EXPECT_EQ(nav8.SubSample(0x8000, 0), 15);
    EXPECT_EQ(nav8.SubSample(0.5f, 0.0f), 15);
    EXPECT_EQ(nav8.SubSample(-0x8000, 0), 5);
    EXPECT_EQ(nav8.SubSampleWrap((4 << 16) + 0x8000, 0), 15);
    EXPECT_EQ(nav8.SubSampleWrap(-0x8000, 0), 25);
    EXPECT_EQ(nav8.SubSampleWrap(-0.5f, 7.0f), 25);

    CImage16 image16(2, 1);
    CImNav16 nav16(&image16);
    nav16.Row(0)[0] = 0x1234;
    nav16.Row(0)[1] = 0x5678;
    EXPECT_EQ(nav16.SubSample(0x8000, 0, 1), 0x34);
    EXPECT_EQ(nav16.SubSample(0x8000, 0, 0), 0x56);
    EXPECT_EQ(nav16.SubSample(0.5f, 0.0f, 1), 0x34);
    EXPECT_EQ(nav16.SubSampleDual(0x8000, 0), 0x3456);
    EXPECT_EQ(nav16.SubSample(0x8000, 0), 0x3456);
    EXPECT_EQ(nav16.SubSampleWrap(-0x8000, 0), 0x3456);
    uint16_t tl, tr, bl, br;
    nav16.GetBlerpNeighbours(tl, tr, bl, br, -1, -1);
    EXPECT_EQ(tl + tr + bl, 0);
    EXPECT_EQ(br, 0x1234);
    nav16.GetBlerpNeighbours(tl, tr, bl, br, -2, 0);
    EXPECT_EQ(tl + tr + bl + br, 0);

    // Width 5: the last pixel of each row sits against the row padding.
    CImage24 image24(5, 3);
    CImNav24 nav24(&image24);
    nav24.Fill(CPixel24{1, 2, 3});
    nav24.Row(2)[4] = CPixel24{0x30, 0x20, 0x10};
    EXPECT_EQ(nav24.SubSample(4 << 16, 2 << 16), 0x102030u);
    EXPECT_EQ(nav24.SubSampleWrap(-0x8000, 2 << 16), 0x0A1119u);
}

TEST(NavigatorTest, EmptyNavigatorsSampleZero)
{
    CImage8 image8(4, 4);
    CImNav8(&image8).Fill(200);
    const gCRect none{9, 9, 9, 9};
    CImNav8 nav8(&image8, &none);
    EXPECT_EQ(nav8.SubSample(0, 0), 0);
    EXPECT_EQ(nav8.SubSampleWrap(0, 0), 0);
    EXPECT_EQ(nav8.SubSampleWrap(0.5f, 0.5f), 0);
    CImage16 image16(4, 4);
    CImNav16 nav16(&image16, &none);
    EXPECT_EQ(nav16.SubSampleWrap(0x8000, 0), 0);
    CImage24 image24(4, 4);
    EXPECT_EQ(CImNav24(&image24, &none).SubSampleWrap(0, 0), 0u);
}

} // namespace
