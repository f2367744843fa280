/*
 * Tests the reading of painting files from memory: finding the first block behind the header,
 * walking the blocks for a picture and a background colour, fitting sizes, and turning the result
 * into a thumbnail PNG. PaintingBytes writes the input files, with a damaged byte or a false block
 * length where a case needs one. The stages build on each other, so the early tests check offsets
 * and raw payloads and the later ones decode the finished PNG and look at its pixels.
 */
#include "PaintingBytes.h"
#include "thumbnailer/PaintingPreview.h"
#include "thumbnailer/Thumbnail.h"
#include <gtest/gtest.h>

using namespace thumb;

namespace {

// A refused header is expected as firstBlock -1 together with format 0.
struct SHeaderCase {
    const char* name;
    std::string version;
    int damagedByte;  // -1: the header as written
    int64_t firstBlock;
    int format;
};

TEST(PaintingPreview, HeaderAndVersionTextPlaceTheFirstBlock) {
    // The offset is 29 header characters, 2 bytes, the version text, 2 bytes and 4 bytes. "Pictova
    // 2" has 9 characters, so 29 + 2 + 9 + 2 + 4 = 46; "Hueframe" has 8, giving 45. "Pictova 3"
    // counts as the 7 characters of plain "Pictova", hence 44 and format 1.
    const SHeaderCase cases[] = {
        {"format 2", "Pictova 2", -1, 46, 2},
        {"other Pictova version", "Pictova 3", -1, 44, 1},
        {"plain Pictova", "Pictova", -1, 44, 1},
        {"older maker", "Hueframe", -1, 45, 1},
        {"unknown maker", "Artworks!", -1, -1, 0},
        {"first header byte", "Pictova 2", 0, -1, 0},
        {"header's final blank", "Pictova 2", 28, -1, 0},
    };
    for (const SHeaderCase& c : cases) {
        std::vector<uint8_t> bytes = PaintingBytes(c.version, {{kTagOther, {1, 2, 3}}});
        // Flipping the lowest bit is sure to change the byte. Index 28 is the blank that ends the
        // header text.
        if (c.damagedByte >= 0)
            bytes[size_t(c.damagedByte)] ^= 0x01;
        const CMemorySource file(bytes.data(), bytes.size());
        int format = 0;
        EXPECT_EQ(FirstBlockOffset(file, format), c.firstBlock) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
    const std::vector<uint8_t> cut = PaintingBytes("Pictova 2", {});
    int format = 0;
    // 20 bytes stop inside the 29 character header.
    EXPECT_EQ(FirstBlockOffset(CMemorySource(cut.data(), 20), format), -1);
}

// Payloads are told apart by their first byte: 'T' the thumbnail, 'L' the
// larger preview; "" no picture.
struct SWalkCase {
    const char* name;
    std::string version;
    std::vector<SBlockBytes> blocks;
    // Chooses between the two pictures: 600 takes the larger preview when it directly follows the
    // thumbnail, 256.9 stays with the thumbnail.
    double wantedWidth;
    std::string picture;
    uint32_t colour;
};

const std::vector<uint8_t> kThumb = {'T', 1, 2};
const std::vector<uint8_t> kLarge = {'L', 3, 4, 5};

TEST(PaintingPreview, BlockWalkFindsThePictureAndColour) {
    const uint32_t def = kDefaultBackground;
    // A thumbnail counts only when another block follows it, and a zero-length block ends the walk
    // before it is reached. The preview stored as 5 bytes has 4, so it passes the end of the file,
    // and the result is no picture at all, not the thumbnail. Colours are read in format 1 only,
    // and the one after the thumbnail changes nothing. Bytes 10 20 30 00 are little-endian, giving
    // 0x00302010.
    const SWalkCase cases[] = {
        {"larger preview behind thumbnail", "Pictova 2",
         {{kTagOther, {9}}, {kTagThumbnailV2, kThumb}, {kTagLargePreview, kLarge}}, 600, "L", def},
        {"small wanted width keeps thumbnail", "Pictova 2",
         {{kTagThumbnailV2, kThumb}, {kTagLargePreview, kLarge}}, 256.9, "T", def},
        {"other block behind thumbnail", "Pictova 2", {{kTagThumbnailV2, kThumb}, {kTagOther, {1}}}, 600, "T", def},
        {"thumbnail as last block", "Pictova 2", {{kTagThumbnailV2, kThumb}}, 600, "", def},
        {"zero-length block before", "Pictova 2",
         {{kTagOther, {}}, {kTagThumbnailV2, kThumb}, {kTagOther, {1}}}, 600, "", def},
        {"format 1 thumbnail tag in format 2", "Pictova 2",
         {{kTagThumbnailV1, kThumb}, {kTagOther, {1}}}, 600, "", def},
        {"format 1 thumbnail", "Hueframe", {{kTagThumbnailV1, kThumb}, {kTagOther, {1}}}, 600, "T", def},
        {"format 2 ignores the colour", "Pictova 2",
         {{kTagBackground, {1, 2, 3, 4}}, {kTagThumbnailV2, kThumb}, {kTagOther, {1}}}, 600, "T", def},
        {"last colour before thumbnail wins", "Pictova",
         {{kTagBackground, {1, 2, 3, 4}}, {kTagBackground, {0x10, 0x20, 0x30, 0x00}},
          {kTagThumbnailV1, kThumb}, {kTagBackground, {7, 7, 7, 7}}},
         600, "T", 0x00302010},
        {"preview passing the end of the file", "Pictova 2",
         {{kTagThumbnailV2, kThumb}, {kTagLargePreview, kLarge, 5, true}}, 600, "", def},
        {"length beyond the file", "Pictova 2",
         {{kTagOther, {1}, uint64_t(1) << 62, true}, {kTagThumbnailV2, kThumb}}, 600, "", def},
        {"no thumbnail", "Pictova 2", {{kTagOther, {1}}, {kTagLargePreview, kLarge}}, 600, "", def},
    };
    for (const SWalkCase& c : cases) {
        const std::vector<uint8_t> bytes = PaintingBytes(c.version, c.blocks);
        uint32_t colour = kDefaultBackground;
        const SPicture picture = GeneratePreviewBase(CMemorySource(bytes.data(), bytes.size()), colour, c.wantedWidth);
        // An empty picture is told by its size, so its data is not touched.
        const std::string first = picture.m_nSize ? std::string(1, char(picture.m_pData[0])) : "";
        EXPECT_EQ(first, c.picture) << c.name;
        const std::vector<uint8_t>& expected = c.picture == "L" ? kLarge : kThumb;
        if (!c.picture.empty()) {
            EXPECT_EQ(std::vector<uint8_t>(picture.m_pData.get(), picture.m_pData.get() + picture.m_nSize), expected)
                << c.name;
        }
        EXPECT_EQ(colour, c.colour) << c.name;
    }
}

TEST(PaintingPreview, FittingNeverEnlarges) {
    struct SCase {
        int width, height, maxWidth, maxHeight, fittedWidth, fittedHeight;
    };
    // 1200x2000 is limited by its height: 800 / 2000 = 0.4 gives 480x800. Fractions are cut off,
    // so 480x800 into 128 gives 76 from 76.8. A side never drops to 0: 5000x2 scales by 0.12 to
    // 0.24, which becomes 1.
    const SCase cases[] = {
        {1200, 2000, 600, 800, 480, 800}, {2000, 1000, 600, 800, 600, 300}, {500, 300, 600, 800, 500, 300},
        {600, 800, 600, 800, 600, 800},   {480, 800, 128, 128, 76, 128},    {5000, 2, 600, 800, 600, 1},
    };
    for (const SCase& c : cases) {
        int width = c.width, height = c.height;
        FitInside(width, height, c.maxWidth, c.maxHeight);
        EXPECT_EQ(width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.fittedHeight) << c.width << "x" << c.height;
    }
}

SImage DecodeThumbnail(const std::vector<uint8_t>& painting, int side) {
    std::vector<uint8_t> png;
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_EQ(MakeThumbnail(CMemorySource(painting.data(), painting.size()), side, png), kThumbnailDone);
    SImage image;
    EXPECT_TRUE(DecodePng(png.data(), png.size(), image));
    return image;
}

// A picture half opaque red, half see-through, over a colour whose alpha
// byte is 0: the fill is opaque all the same.
TEST(PaintingPreview, ThumbnailIsThePictureOverTheBackground) {
    SImage picture;
    picture.m_nWidth = 1200;
    picture.m_nHeight = 2000;
    picture.m_aPixels.resize(size_t(1200) * 2000 * 4);
    // resize filled the picture with zeros, so pixels left alone are fully transparent. i / 4 is
    // the pixel number and its remainder by 1200 the column; columns below 600 turn red.
    for (size_t i = 0; i < picture.m_aPixels.size(); i += 4)
        if ((i / 4) % 1200 < 600)
            picture.m_aPixels[i] = picture.m_aPixels[i + 3] = 255;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePngRGBA(picture, png));
    const std::vector<uint8_t> painting =
        PaintingBytes("Pictova", {{kTagBackground, {0x30, 0x20, 0x10, 0x00}}, {kTagThumbnailV1, png}, {kTagOther, {1}}});
    // A side of 1000 still gives 480x800, the size that fitting into 600x800 yields.
    const SImage big = DecodeThumbnail(painting, 1000);
    ASSERT_EQ(big.m_nWidth, 480);
    ASSERT_EQ(big.m_nHeight, 800);
    const SImage small = DecodeThumbnail(painting, 128);
    ASSERT_EQ(small.m_nWidth, 76);
    ASSERT_EQ(small.m_nHeight, 128);
    // The first and last pixels are opposite corners, far from the red edge in the middle where
    // scaling could mix colours. The stored colour bytes run blue, green, red, so 30 20 10 comes
    // out as 10 20 30.
    const uint8_t* left = &big.m_aPixels[0];
    const uint8_t* right = &big.m_aPixels[big.m_aPixels.size() - 4];
    EXPECT_EQ(std::vector<uint8_t>(left, left + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(right, right + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 255}));
}

TEST(PaintingPreview, BrokenPicturesGiveNoThumbnail) {
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<uint8_t> png = SolidPng(4, 4, red);
    png.resize(png.size() / 2);
    // Both files have a block behind the thumbnail, so the walk does find a picture and the
    // failure comes from decoding it: one is no PNG, the other is cut in half.
    const std::vector<std::vector<uint8_t>> paintings = {
        PaintingBytes("Pictova 2", {{kTagThumbnailV2, {'n', 'o', 't'}}, {kTagOther, {1}}}),
        PaintingBytes("Pictova 2", {{kTagThumbnailV2, png}, {kTagOther, {1}}}),
    };
    for (const auto& painting : paintings) {
        std::vector<uint8_t> out;
        EXPECT_EQ(MakeThumbnail(CMemorySource(painting.data(), painting.size()), 128, out), kThumbnailBadPicture);
    }
}

} // namespace
