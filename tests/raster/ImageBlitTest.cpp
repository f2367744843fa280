#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RLETestKit.h"
#include "raster/CImage.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"

using namespace rletest;

namespace {

uint32_t Pixel(CImage& image, int32_t x, int32_t y) { return CImNav(&image).Row(y)[x].m_nValue; }

// Two images with equal pixels, the second compressed.
template <class TImage, class FFill>
void MakePair(TImage& plain, TImage& packed, FFill fnFill)
{
    fnFill(plain, 11);
    fnFill(packed, 11);
    ASSERT_EQ(packed.Compress(), 0);
    ASSERT_EQ(packed.IsCompressed(), 1);
}

// The largest channel difference of two pixels of the same depth.
int Difference(uint32_t a, uint32_t b)
{
    int n = 0;
    for (int nShift = 0; nShift < 32; nShift += 8)
        n = std::max(n, std::abs(int(CPixel::ChannelAt(a, nShift)) - int(CPixel::ChannelAt(b, nShift))));
    return n;
}

// Compares two destinations pixel by pixel: equal, except that after a
// bilinear stretch of a 32-bit source of width nSourceWidth (0: no slack) the
// columns clamped to the source's edge may differ by one step: the navigator
// form blends their two rows with LerpPixel256, the run-length form with Blerp.
void ExpectSame(CImageBase& a, CImageBase& b, int32_t nSourceWidth)
{
    CImNavBase na(&a, nullptr), nb(&b, nullptr);
    const int64_t fx = nSourceWidth ? (int64_t(nSourceWidth) << 16) / na.m_nWidth : 0;
    const int64_t nOffset = fx < 0x8000 ? 0x8000 : 0x10000 - fx;
    for (int32_t y = 0; y < na.m_nHeight; ++y) {
        for (int32_t x = 0; x < na.m_nWidth; ++x) {
            uint32_t va = 0, vb = 0;
            std::memcpy(&va, na.RowAddress(y) + x * na.m_nBytesPerPixel, size_t(na.m_nBytesPerPixel));
            std::memcpy(&vb, nb.RowAddress(y) + x * nb.m_nBytesPerPixel, size_t(nb.m_nBytesPerPixel));
            const int64_t sx = x * fx - nOffset;
            const bool fEdge = nSourceWidth && (sx < 0 || (sx >> 16) >= nSourceWidth - 1);
            ASSERT_LE(Difference(va, vb), fEdge ? 1 : 0) << x << "," << y;
        }
    }
}

} // namespace

TEST(ImageBlitTest, CompressKeepsTheRunFormOnlyWhenItSavesAFifth)
{
    CImage image(10, 10);
    CImNav(&image).Fill(CPixel(0xFF336699));
    ASSERT_EQ(image.Compress(), 0);
    EXPECT_EQ(image.IsCompressed(), 1);
    EXPECT_TRUE(image.IsValid());
    void* p = &image;
    EXPECT_EQ(image.Lock(p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(image.Compress(), 0);
    EXPECT_EQ(image.RLE()->m_nCount, 31u);
    ASSERT_EQ(image.Decompress(), 0);
    EXPECT_EQ(image.IsCompressed(), 0);
    EXPECT_EQ(Pixel(image, 9, 9), 0xFF336699u);

    // 10 table words, five literal rows of 11, three rows of one repeat run
    // and two of two: 79 words plus the end word is 80 of 100, not below.
    CImNav nav(&image);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            nav.Row(y)[x] = CPixel(y < 5 ? 0xFF000000u + uint32_t(x) : y < 8 ? 0xFF000000u : 0xFF000000u + (x < 5));
    nav.Unlock();
    EXPECT_EQ(image.Compress(), 0);
    EXPECT_EQ(image.IsCompressed(), 0);
    CImNav last(&image);
    for (int32_t x = 0; x < 5; ++x)
        last.Row(9)[x] = CPixel(0xFF000000u);
    last.Unlock();
    EXPECT_EQ(image.Compress(), 0);
    EXPECT_EQ(image.IsCompressed(), 1);

    // Create drops the run form; platform images never compress.
    EXPECT_EQ(image.Create(12, 12), 0);
    EXPECT_EQ(image.IsCompressed(), 0);
    EXPECT_EQ(Pixel(image, 11, 11), 0u);
    CImage platform(1);
    ASSERT_EQ(platform.CreatePlatformImage(20, 20), 0);
    EXPECT_EQ(platform.Compress(), 0);
    EXPECT_EQ(platform.IsCompressed(), 0);

    // The 8-bit image counts bytes.
    CImage8 mask(12, 10);
    FillBytes(mask, 3);
    CImage8 copy(12, 10);
    FillBytes(copy, 3);
    ASSERT_EQ(mask.Compress(), 0);
    ASSERT_EQ(mask.Decompress(), 0);
    CImNav8 a(&mask), b(&copy);
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(std::memcmp(a.Row(y), b.Row(y), 12), 0);
}

TEST(ImageBlitTest, TransparentRunsComeBackWithTheFirstColour)
{
    CImage image(12, 12);
    CImNav nav(&image);
    nav.Fill(CPixel(0xFF000000));
    for (int32_t x = 0; x < 12; ++x)
        nav.Row(3)[x] = CPixel(0x00000100u * uint32_t(x + 1));
    nav.Unlock();
    ASSERT_EQ(image.Compress(), 0);
    ASSERT_EQ(image.Decompress(), 0);
    for (int32_t x = 0; x < 12; ++x)
        EXPECT_EQ(Pixel(image, x, 3), 0x00000100u);
}

// An 8-bit source, compressed or not, copied into a 32-bit image becomes
// opaque greys; it is never read as 32-bit words.
TEST(ImageBlitTest, CompressedEightBitCopiesConvert)
{
    CImage8 plain(40, 30), packed(40, 30);
    MakePair(plain, packed, FillBytes);
    CImage copy;
    ASSERT_EQ(copy.Copy(&packed), 0);
    CImage converted(&packed);
    ASSERT_EQ(copy.Width(), 40);
    CImNav8 grey(&plain);
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const uint32_t v = grey.Row(y)[x];
            ASSERT_EQ(Pixel(copy, x, y), 0xFF000000u | v * 0x010101u);
            ASSERT_EQ(Pixel(converted, x, y), Pixel(copy, x, y));
        }
    }
    EXPECT_EQ(packed.IsCompressed(), 1);

    // And back: a compressed 32-bit source into an 8-bit image gives grey8.
    CImage8 back(40, 30);
    ASSERT_EQ(CStretcher::Blit(&back, &copy), 0);
    ASSERT_EQ(copy.Compress(), 0);
    CImage8 backPacked(40, 30);
    ASSERT_EQ(CStretcher::Blit(&backPacked, &copy), 0);
    ExpectSame(back, backPacked, 0);
    ExpectSame(back, plain, 0);

    // Copy from an invalid image or itself.
    CImage invalid;
    EXPECT_EQ(copy.Copy(&invalid), 0);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(converted.Copy(&converted), 0);
    EXPECT_TRUE(converted.IsValid());
}

TEST(ImageBlitTest, ImageBlitCopiesTheCommonAreaAndRepacksADestination)
{
    CImage source(30, 12);
    FillPixels(source, 8);
    CImage dest(20, 20);
    CImNav(&dest).Fill(CPixel(0xFF445566));
    ASSERT_EQ(dest.Compress(), 0);
    ASSERT_EQ(dest.IsCompressed(), 1);
    ASSERT_EQ(CStretcher::Blit(&dest, &source), 0);
    ASSERT_EQ(dest.Decompress(), 0);
    EXPECT_EQ(Pixel(dest, 19, 11), Pixel(source, 19, 11));
    EXPECT_EQ(Pixel(dest, 0, 0), Pixel(source, 0, 0));
    EXPECT_EQ(Pixel(dest, 19, 12), 0xFF445566u);
    CImage invalid;
    EXPECT_EQ(CStretcher::Blit(&dest, &invalid), 0);
    EXPECT_EQ(CStretcher::Blit(nullptr, &dest), 0);

    // A compressed source into a 2-byte navigator writes nothing.
    CImage packed(30, 12);
    FillPixels(packed, 8);
    ASSERT_EQ(packed.Compress(), 0);
    CImage16 deep(30, 12);
    CImNav16 navDeep(&deep);
    navDeep.Fill(0x1234);
    EXPECT_EQ(CStretcher::BlitCompressed(&navDeep, &packed), 0);
    EXPECT_EQ(navDeep.Row(5)[5], 0x1234);
    EXPECT_EQ(CStretcher::BlitCompressed(nullptr, &packed), kErrBadParam);
}

// Stretching a compressed source gives what stretching the plain one gives,
// on the same grid and switching to boxes at the same steps.
TEST(ImageBlitTest, CompressedStretchesMatchThePlainSource)
{
    CImage plain(37, 29), packed(37, 29);
    MakePair(plain, packed, FillPixels);
    CImage8 plain8(37, 29), packed8(37, 29);
    MakePair(plain8, packed8, FillBytes);
    struct SSize {
        int32_t w, h;
    };
    for (SSize size : {SSize{37, 29}, SSize{80, 61}, SSize{20, 50}, SSize{12, 9}, SSize{5, 4}}) {
        for (int nDepth : {1, 4}) {
            auto make = [&]() -> std::unique_ptr<CImageBase> {
                if (nDepth == 4)
                    return std::make_unique<CImage>(size.w, size.h);
                return std::make_unique<CImage8>(size.w, size.h);
            };
            for (int fAllow : {0, 1}) {
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " bytes " << nDepth << " box " << fAllow);
                auto a = make(), b = make(), a8 = make(), b8 = make();
                ASSERT_EQ(CStretcher::StretchBlit(a.get(), &plain, fAllow), 0);
                ASSERT_EQ(CStretcher::StretchBlit(b.get(), &packed, fAllow), 0);
                ExpectSame(*a, *b, 37);
                ASSERT_EQ(CStretcher::StretchBlit(a8.get(), &plain8, fAllow), 0);
                ASSERT_EQ(CStretcher::StretchBlit(b8.get(), &packed8, fAllow), 0);
                ExpectSame(*a8, *b8, 0);
            }
            auto a = make(), b = make();
            ASSERT_EQ(CStretcher::StretchPointSample(a.get(), &plain), 0);
            ASSERT_EQ(CStretcher::StretchPointSample(b.get(), &packed), 0);
            ExpectSame(*a, *b, 0);
            ASSERT_EQ(CStretcher::StretchPointSample(a.get(), &plain8), 0);
            ASSERT_EQ(CStretcher::StretchPointSample(b.get(), &packed8), 0);
            ExpectSame(*a, *b, 0);
        }
    }
}

TEST(ImageBlitTest, DamagedRunDataIsRefused)
{
    CImage packed(30, 20);
    FillPixels(packed, 9);
    ASSERT_EQ(packed.Compress(), 0);
    CRLE& rle = *packed.RLE();
    rle.m_pData[rle.m_pData[7]] = 0x8FFFFFFF;
    CImage dest(30, 20);
    EXPECT_EQ(CStretcher::Blit(&dest, &packed), kErrBadParam);
    EXPECT_EQ(CStretcher::StretchBlit(&dest, &packed, 1), kErrBadParam);
    EXPECT_EQ(CStretcher::StretchPointSample(&dest, &packed), kErrBadParam);
    CImage small(10, 6);
    EXPECT_EQ(CStretcher::StretchBlit(&small, &packed, 1), kErrBadParam);
    EXPECT_EQ(packed.Decompress(), kErrBadParam);
    EXPECT_EQ(packed.IsCompressed(), 1);
    CImage copy;
    EXPECT_EQ(copy.Copy(&packed), kErrBadParam);
}
