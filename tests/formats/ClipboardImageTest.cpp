#include "framework/ClipboardFixtures.h"
#include "framework/TestApp.h"
#include "platform/PlatformClipboard.h"
#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include <gtest/gtest.h>

namespace {

// The clipboard's images, with the image codec installed (InstalledCodec.cpp).
class ClipboardImageTest : public ::testing::Test {
protected:
    platform::HeadlessBackend& m_Backend = UseHeadlessBackend();
    TestApp m_App;
};

uint32_t FirstPixel(CImage& image) {
    void* p = nullptr;
    image.Lock(p);
    uint32_t value = p ? *static_cast<uint32_t*>(p) : 0;
    image.Unlock();
    return value;
}

TEST_F(ClipboardImageTest, ImageRoundTripsThroughPng) {
    CImage image(3, 2);
    void* p = nullptr;
    image.Lock(p);
    static_cast<uint32_t*>(p)[0] = 0x80FF0000;
    image.Unlock();
    EXPECT_EQ(m_App.OSCopy(&image), 0);
    ASSERT_EQ(m_Backend.Clipboard().Offered().size(), 1u);
    EXPECT_EQ(m_Backend.Clipboard().Offered()[0].first, "image/png");
    CImage pasted;
    EXPECT_EQ(m_App.OSPaste(&pasted), 0);
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(pasted.Height(), 2);
    EXPECT_EQ(FirstPixel(pasted), 0x80FF0000u);
}

TEST_F(ClipboardImageTest, ImageCopyRefusesNothingToCopy) {
    CImage empty;
    EXPECT_EQ(m_App.OSCopy(static_cast<CImage*>(nullptr)), kErrHandled);
    EXPECT_EQ(m_App.OSCopy(&empty), kErrHandled);
    EXPECT_EQ(m_App.OSPaste(static_cast<CImage*>(nullptr)), kErrHandled);
}

// Pasted images are read by the program's own image reader: the first offer
// in the clipboard's order of preference (TIFF, PNG, JPEG, GIF, BMP) that it
// reads is taken, offers it cannot read are passed over, and a paste that
// reads nothing leaves the image as it was.
TEST_F(ClipboardImageTest, ImagePasteTakesTheFirstOfferTheImageReaderReads) {
    m_Backend.Clipboard().Offer("image/bmp", EncodedImage("bmp", 2, 2, 0x0000FF));
    m_Backend.Clipboard().Offer("image/png", EncodedImage("png", 3, 3, 0x0000FF));
    m_Backend.Clipboard().Offer("image/tiff", EncodedImage("tiff", 4, 4, 0x00FF00));
    CImage image;
    EXPECT_EQ(m_App.OSPaste(&image), 0);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(FirstPixel(image), 0xFF00FF00u);

    m_Backend.Clipboard().Clear();
    m_Backend.Clipboard().Offer("image/tiff", {1, 2, 3});
    m_Backend.Clipboard().Offer("image/bmp", EncodedImage("bmp", 3, 3, 0x0000FF));
    EXPECT_EQ(m_App.OSPaste(&image), 0);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(FirstPixel(image), 0xFF0000FFu);

    m_Backend.Clipboard().Clear();
    m_Backend.Clipboard().Offer("image/png", {1, 2, 3});
    m_Backend.Clipboard().Offer("image/gif", {'G', 'I', 'F', '8', '9', 'a'});
    EXPECT_EQ(m_App.OSPaste(&image), 2);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(FirstPixel(image), 0xFF0000FFu);
}

// Another program's data must not make the paste allocate what its header
// claims: the clipboard shares the image reader's limits on sides and
// pixels, and the encoded bytes are limited too.
TEST_F(ClipboardImageTest, OversizedImageIsRefusedBeforeDecoding) {
    // A 68-byte BMP whose header claims 32767 x 32767 pixels.
    std::vector<uint8_t> bmp = {'B', 'M', 68, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                0xFF, 0x7F, 0, 0, 0xFF, 0x7F, 0, 0, 1, 0, 32, 0};
    bmp.resize(68, 0);
    for (const std::vector<uint8_t>& bytes : {HugePngHeader(60000), HugePngHeader(CImageBase::kMaxSide),
                                              HugePngHeader(8193), bmp}) {
        m_Backend.Clipboard().Clear();
        m_Backend.Clipboard().Offer(bytes[0] == 'B' ? "image/bmp" : "image/png", bytes);
        CImage image(2, 2);
        EXPECT_EQ(m_App.OSPaste(&image), kErrHandled);
        EXPECT_EQ(image.Width(), 2);
    }
    m_Backend.Clipboard().Clear();
    std::vector<uint8_t> huge = EncodedImage("png", 2, 2, 0x0000FF);
    huge.resize(platform::kClipboardMaxEncodedBytes + 1);
    m_Backend.Clipboard().Offer("image/png", std::move(huge));
    CImage image(1, 1);
    EXPECT_EQ(m_App.OSPaste(&image), kErrHandled);
    EXPECT_EQ(image.Width(), 1);
}

} // namespace
