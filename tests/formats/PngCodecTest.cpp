/*
 * Tests the PNG side of the image I/O module, for 32-bit and 8-bit images. Sample files are
 * encoded by libpng through MakePng, and other helpers then alter them by changing the size in the
 * header, inserting chunks or cutting bytes off. Each file is loaded into a memory file and read
 * with gCImageIO, and the pixels are compared with exact values. Further tests cover writing, the
 * refusal of bad files, and the agreement between the two depths.
 */
#include "formats/ImageTestSupport.h"
#include "formats/PngTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/ImageCodecSupport.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace {

// Every colour type, read into both depths: 32-bit words are straight
// 0xAARRGGBB; 8-bit values are the luminance laid over black by the alpha.
TEST(PngCodec, ReadsEveryColourTypeIntoBothDepths)
{
    struct Case {
        const char* name;
        uint32_t format;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> colourMap;
        std::vector<uint32_t> expect32;
        std::vector<uint8_t> expect8;
    };
    // The 8-bit values fit the usual luminance weights 0.299, 0.587 and 0.114, rounded. For 10,
    // 20, 30 that is 2.99 + 11.74 + 3.42 = 18.15, so 18, where a plain average would be 20. Red at
    // alpha 64 gives 76 * 64 / 255, so 19. In the palette case index 1 comes first and picks the
    // clear entry 9, 8, 7, whose colour survives in the 32-bit word although its alpha is 0.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, {0xFF000000, 0xFFC8C8C8}, {0, 200}},
        {"grey+alpha", PNG_FORMAT_GA, {100, 128, 7, 0}, {}, {0x80646464, 0x00070707}, {50, 0}},
        {"rgb", PNG_FORMAT_RGB, {10, 20, 30, 255, 255, 255}, {}, {0xFF0A141E, 0xFFFFFFFF}, {18, 255}},
        {"rgba", PNG_FORMAT_RGBA, {255, 0, 0, 64, 0, 0, 255, 255}, {}, {0x40FF0000, 0xFF0000FF}, {19, 29}},
        {"palette", PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {1, 2, 3, 255, 9, 8, 7, 0}, {0x00090807, 0xFF010203}, {0, 2}},
    };
    for (const Case& c : cases) {
        const std::string png = MakePng(c.format, 2, 1, c.pixels, c.colourMap);
        ASSERT_FALSE(png.empty()) << c.name;
        gCMemFile f32, f8;
        Load(f32, png);
        Load(f8, png);
        CImage image;
        CImage8 mask;
        ASSERT_EQ(gCImageIO::ReadImage(f32, image, nullptr), 0) << c.name;
        ASSERT_EQ(gCImageIO::ReadImage(f8, mask, nullptr), 0) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name;
        EXPECT_EQ(image.Height(), 1) << c.name;
        EXPECT_EQ(Pixels(image), c.expect32) << c.name;
        EXPECT_EQ(Pixels(mask), c.expect8) << c.name;
    }
}

TEST(PngCodec, WriteThenReadGivesThePixelsBack)
{
    CImage image(3, 2);
    void* p = nullptr;
    ASSERT_EQ(image.Lock(p), 0);
    const std::vector<uint32_t> words{0xFF102030, 0x80FFEEDD, 0x00123456, 0x01000000, 0xFFFFFFFF, 0x7F000000};
    // Both rows are copied in one go, which is right only while a row of three pixels takes
    // exactly 12 bytes. The words include a clear pixel with a colour and one of alpha 1; they
    // come back unchanged only if the colour is stored straight and not multiplied by the alpha.
    std::memcpy(p, words.data(), words.size() * 4);

    gCMemFile f;
    ASSERT_EQ(gCImageIO::WriteImage(f, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), 0);
    EXPECT_EQ(f.GetFilePos(), f.Length());
    ASSERT_GT(f.Length(), 8);
    EXPECT_EQ(std::memcmp(f.Data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // Writing leaves the position at the end of the file, so it has to go back to the start before
    // reading.
    ASSERT_EQ(f.Rewind(), 0);
    CImage back;
    ASSERT_EQ(gCImageIO::ReadImage(f, back, nullptr), 0);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(Pixels(back), words);
}

TEST(PngCodec, WriteRefusesWhatItCannotEncode)
{
    CImage image(2, 2);
    CImage empty;
    CImage8 mask(2, 2);
    gCMemFile f;
    const auto& params = gCImageIO::m_sDefaultSaveParams;
    EXPECT_EQ(gCImageIO::WriteImage(f, nullptr, Text("PNG"), params), kErrBadParam);
    EXPECT_EQ(gCImageIO::WriteImage(f, &empty, Text("PNG"), params), kErrBadParam);
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text("no such format"), params), kErrBadParam);
    // The three refusals must come before any output, so that a failed write leaves the file
    // empty.
    EXPECT_EQ(f.Length(), 0);
    // A format can be named by its short name in either case or by its long description, and an
    // 8-bit image is accepted as well.
    EXPECT_EQ(gCImageIO::WriteImage(f, &mask, Text("png"), params), 0);
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text("JPEG image"), params), 0);
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text("Portable Network Graphics image"), params), 0);
}

// Damaged, truncated, foreign and oversized files give kErrInvalidFile and leave the
// image empty; nothing is read past what the sizes allow.
TEST(PngCodec, BadFilesAreRefused)
{
    const std::string good = MakePng(PNG_FORMAT_RGBA, 4, 4, std::vector<uint8_t>(64, 0x55));
    ASSERT_FALSE(good.empty());
    std::string damaged = good;
    // The last 20 bytes are the 12-byte end chunk, the 4-byte CRC of the image data and the final
    // 4 bytes of that data, so this offset is the first of those 4.
    damaged[damaged.size() - 20] ^= 0x5A; // inside the image data: its CRC no longer matches
    struct Case {
        const char* name;
        std::string bytes;
    };
    // WithPngSize makes the header's CRC right again, so the files with altered sizes cannot be
    // refused for a wrong checksum. Cutting off 12 bytes removes just the end chunk: a file with
    // all its pixels but no end is refused too. The cut at 20 bytes falls inside the header chunk,
    // right after the width.
    const Case cases[] = {
        {"damaged data", damaged},
        {"truncated in the data", good.substr(0, good.size() - 20)},
        {"truncated in the header", good.substr(0, 20)},
        {"end missing", good.substr(0, good.size() - 12)},
        {"empty", ""},
        {"not a PNG", "GIF89a not a png at all"},
        {"too wide", WithPngSize(good, CImageBase::kMaxSide + 1, 4)},
        {"the largest sides", WithPngSize(good, CImageBase::kMaxSide, CImageBase::kMaxSide)},
        {"more pixels than an image read may have", WithPngSize(good, 8193, 8193)},
        {"too high", WithPngSize(good, 4, 0x7FFFFFFF)},
        {"zero width", WithPngSize(good, 0, 4)},
    };
    for (const Case& c : cases) {
        gCMemFile f32, f8;
        // For the case without bytes nothing is written, and the reader gets a new, empty memory
        // file.
        if (!c.bytes.empty()) {
            Load(f32, c.bytes);
            Load(f8, c.bytes);
        }
        // Both images start out valid at 2 x 2, so the IsValid checks below show that a failed
        // read discards the old contents.
        CImage image(2, 2);
        CImage8 mask(2, 2);
        EXPECT_EQ(gCImageIO::ReadImage(f32, image, nullptr), kErrInvalidFile) << c.name;
        EXPECT_EQ(gCImageIO::ReadImage(f8, mask, nullptr), kErrInvalidFile) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
        EXPECT_FALSE(mask.IsValid()) << c.name;
    }
}

// Chunks the reader has no use for are skipped unread, however long they
// claim to be: a 41-byte file whose sCAL chunk claims 2 GiB is simply cut
// short, and a long comment in a sound file costs nothing.
TEST(PngCodec, UnusedChunksAreSkippedUnread)
{
    const std::string good = MakePng(PNG_FORMAT_GRAY, 2, 1, {0, 200});
    ASSERT_FALSE(good.empty());
    const std::string header = good.substr(0, 33);
    // The first 33 bytes are the signature (8) and the header chunk (25). Only the length and type
    // of the sCAL chunk follow, 8 bytes more, so none of the 2147483647 bytes it claims are there.
    const std::string scal = header + PngChunk("sCAL", "", 0x7FFFFFFF).substr(0, 8);
    ASSERT_EQ(scal.size(), 41u);
    // The zero byte that ends the keyword is added as a one-character string, because a literal
    // would stop at it. The comment text is 3 MiB long, and PngChunk gives the chunk a correct
    // length and CRC.
    const std::string comment = WithChunkAfterHeader(good, PngChunk("tEXt", "Comment" + std::string(1, '\0') +
                                                                             std::string(3 << 20, 'x')));
    gCMemFile bad, commented;
    Load(bad, scal);
    Load(commented, comment);
    CImage image;
    EXPECT_EQ(gCImageIO::ReadImage(bad, image, nullptr), kErrInvalidFile);
    // The same image is used again after the failed read, which must not hinder a good one.
    ASSERT_EQ(gCImageIO::ReadImage(commented, image, nullptr), 0);
    EXPECT_EQ(Pixels(image), (std::vector<uint32_t>{0xFF000000, 0xFFC8C8C8}));
}

// A colour key (tRNS) makes the pixels that equal it transparent; a key
// outside what the bit depth can hold equals no pixel.
TEST(PngCodec, ColourKeyOutsideTheBitDepthMatchesNothing)
{
    const std::string grey = MakePng(PNG_FORMAT_GRAY, 2, 1, {0, 200});
    const std::string rgb = MakePng(PNG_FORMAT_RGB, 2, 1, {10, 20, 30, 255, 255, 255});
    struct Case {
        const char* name;
        std::string png;
        std::vector<uint32_t> expect;
    };
    // The keys out of range are chosen so that their low byte equals a real sample: 0x1C8 ends in
    // 0xC8, which is 200, and 0x10A ends in 0x0A, which is 10. A reader that cut the key down to 8
    // bits would wrongly make those pixels clear. A matching pixel loses its alpha but keeps its
    // colour, as in 0x00C8C8C8.
    const Case cases[] = {
        {"grey key", WithChunkAfterHeader(grey, PngChunk("tRNS", PngWords({200}))), {0xFF000000, 0x00C8C8C8}},
        {"grey key above 255", WithChunkAfterHeader(grey, PngChunk("tRNS", PngWords({0x1C8}))),
         {0xFF000000, 0xFFC8C8C8}},
        {"colour key", WithChunkAfterHeader(rgb, PngChunk("tRNS", PngWords({10, 20, 30}))),
         {0x000A141E, 0xFFFFFFFF}},
        {"colour key with red above 255", WithChunkAfterHeader(rgb, PngChunk("tRNS", PngWords({0x10A, 20, 30}))),
         {0xFF0A141E, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.png);
        CImage image;
        ASSERT_EQ(gCImageIO::ReadImage(f, image, nullptr), 0) << c.name;
        EXPECT_EQ(Pixels(image), c.expect) << c.name;
    }
}

// Grey files are decoded into grey rows directly: every file read into an
// 8-bit image gives the grey values of its 32-bit reading, at odd widths too.
TEST(PngCodec, GreyReadingsEqualTheReducedColourReading)
{
    // The step 37 is odd, so the 21 values are all different modulo 256. The grey key below,
    // ramp[4] = 4 * 37 + 5 = 153, therefore matches exactly one pixel.
    std::vector<uint8_t> ramp(7 * 3);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = uint8_t(i * 37 + 5);
    // Two bytes per pixel, which serve both as 16-bit grey samples and as pairs of grey and alpha.
    std::vector<uint8_t> wide(7 * 3 * 2);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = uint8_t(i * 101 + 3);
    const std::string grey = MakePng(PNG_FORMAT_GRAY, 7, 3, ramp);
    const std::pair<const char*, std::string> files[] = {
        {"grey", grey},
        {"grey 16-bit", MakePng(PNG_FORMAT_GRAY | PNG_FORMAT_FLAG_LINEAR, 7, 3, wide)},
        {"grey key", WithChunkAfterHeader(grey, PngChunk("tRNS", PngWords({ramp[4]})))},
        {"grey+alpha", MakePng(PNG_FORMAT_GA, 7, 3, wide)},
        {"rgb", MakePng(PNG_FORMAT_RGB, 7, 1, ramp)},
    };
    for (const auto& [name, png] : files) {
        ASSERT_FALSE(png.empty()) << name;
        gCMemFile f32, f8;
        Load(f32, png);
        Load(f8, png);
        CImage image;
        CImage8 mask;
        ASSERT_EQ(gCImageIO::ReadImage(f32, image, nullptr), 0) << name;
        ASSERT_EQ(gCImageIO::ReadImage(f8, mask, nullptr), 0) << name;
        std::vector<uint8_t> reduced;
        // The expected values are computed from the 32-bit reading, so this test checks that the
        // two ways of decoding agree; the absolute values are covered by the first test. The pixel
        // that matches the grey key is clear, and over black it has to become 0.
        for (uint32_t pixel : Pixels(image))
            reduced.push_back(GreyOverBlack(CPixel(pixel)));
        EXPECT_EQ(Pixels(mask), reduced) << name;
        EXPECT_EQ(mask.Width(), image.Width()) << name;
    }
}

} // namespace
