#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCFTypeList.h"
#include "formats/ImageTestSupport.h"
#include "formats/PngTestFiles.h"
#include "formats/gCImageIO.h"

namespace {

const gCImageIO::CParamsForWriteImage kParams = gCImageIO::m_sDefaultSaveParams;
// How far a JPEG at the default quality may move a channel of a smooth image.
constexpr int kJpegTolerance = 6;

// 7 x 5 pixels of every alpha and many colours.
std::vector<uint32_t> Painted()
{
    std::vector<uint32_t> v;
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x)
            v.push_back((x * 40 + y * 3) << 24 | (x * 37 & 0xFF) << 16 | (y * 51) << 8 | ((x * y * 23) & 0xFF));
    return v;
}

// Opaque pixels of a few colours and some fully transparent ones: what a
// GIF holds exactly.
std::vector<uint32_t> Indexed()
{
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < 35; ++i)
        v.push_back(i % 6 == 0 ? 0 : 0xFF000000u | (i % 4) * 0x3F1020u);
    return v;
}

// An opaque smooth gradient, which JPEG keeps closely.
std::vector<uint32_t> Smooth()
{
    std::vector<uint32_t> v;
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x)
            v.push_back(0xFF000000u | (100 + x * 4) << 16 | (80 + y * 5) << 8 | 120);
    return v;
}

std::vector<uint8_t> GreyRamp()
{
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < 35; ++i)
        v.push_back(uint8_t(i * 7));
    return v;
}

std::string Encode(CImageBase& image, const char* format, const gCImageIO::CParamsForWriteImage& params = kParams)
{
    gCMemFile f;
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text(format), params), 0) << format;
    EXPECT_EQ(f.GetFilePos(), f.Length()) << format;
    return BytesOf(f);
}

std::string Encode32(const std::vector<uint32_t>& pixels, const char* format)
{
    CImage image(7, 5);
    SetPixels(image, pixels);
    return Encode(image, format);
}

template <class Image>
int Decode(const std::string& bytes, Image& image, gCImageIO::CParamsForReadImage* pParams = nullptr)
{
    gCMemFile f;
    if (!bytes.empty())
        Load(f, bytes);
    return gCImageIO::ReadImage(f, image, pParams);
}

int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int nMax = a.size() == b.size() ? 0 : 1000;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            nMax = std::max(nMax, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return nMax;
}

// Each format written and read back: the lossless ones exactly, in both
// depths; JPEG within a small tolerance.
TEST(ImageIO, RoundTripsThroughEveryFormat)
{
    struct Case {
        const char* format;
        std::vector<uint32_t> pixels;
        int nTolerance;
    };
    const Case cases[] = {
        {"PNG", Painted(), 0}, {"TIFF", Painted(), 0}, {"BMP", Painted(), 0},
        {"GIF", Indexed(), 0}, {"JPG", Smooth(), kJpegTolerance},
    };
    for (const Case& c : cases) {
        CImage back;
        ASSERT_EQ(Decode(Encode32(c.pixels, c.format), back), 0) << c.format;
        EXPECT_EQ(back.Width(), 7) << c.format;
        EXPECT_EQ(back.Height(), 5) << c.format;
        EXPECT_LE(MaxDifference(Pixels(back), c.pixels), c.nTolerance) << c.format;

        CImage8 grey(7, 5);
        SetPixels(grey, GreyRamp());
        CImage8 greyBack;
        ASSERT_EQ(Decode(Encode(grey, c.format), greyBack), 0) << c.format;
        const std::vector<uint8_t> got = Pixels(greyBack), want = GreyRamp();
        ASSERT_EQ(got.size(), want.size()) << c.format;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_LE(std::abs(int(got[i]) - int(want[i])), c.nTolerance + (c.nTolerance ? 2 : 0)) << c.format << i;
    }
}

// A colour file read into an 8-bit image gives luminance over black.
TEST(ImageIO, ColourFilesReadIntoGreyImagesAsLuminanceOverBlack)
{
    const std::vector<uint32_t> pixels(35, 0x80FF0000);
    for (const char* format : {"TIFF", "BMP"}) {
        CImage8 grey;
        ASSERT_EQ(Decode(Encode32(pixels, format), grey), 0) << format;
        EXPECT_EQ(Pixels(grey), std::vector<uint8_t>(35, 39)) << format; // 77 * 255 >> 8 = 77, half of it
    }
}

// More than 255 colours: the GIF writer falls back to a median-cut palette.
TEST(ImageIO, GifOfManyColoursIsQuantised)
{
    CImage image(32, 32);
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 1024; ++i)
        pixels.push_back(0xFF000000u | (i * 8 & 0xFF) << 16 | (i / 4) << 8 | 0x40);
    SetPixels(image, pixels);
    CImage back;
    ASSERT_EQ(Decode(Encode(image, "GIF"), back), 0);
    EXPECT_LE(MaxDifference(Pixels(back), pixels), 48);
}

// The resolution goes into the file and comes back where the format holds
// it; GIF, which has none, leaves the caller's values.
TEST(ImageIO, ResolutionIsKeptWhereTheFormatHasIt)
{
    const gCImageIO::CParamsForWriteImage params{85, 300, 150};
    for (const char* format : {"PNG", "JPG", "TIFF", "BMP", "GIF"}) {
        CImage image(7, 5);
        SetPixels(image, Smooth());
        gCImageIO::CParamsForReadImage read{1, 2};
        CImage back;
        ASSERT_EQ(Decode(Encode(image, format, params), back, &read), 0) << format;
        const bool fHasResolution = std::string(format) != "GIF";
        EXPECT_EQ(read.m_nXDPI, fHasResolution ? 300 : 1) << format;
        EXPECT_EQ(read.m_nYDPI, fHasResolution ? 150 : 2) << format;
    }
}

std::string PhysicalSize(uint32_t nX, uint32_t nY, uint8_t nUnit)
{
    const std::string words = PngWords({uint16_t(nX >> 16), uint16_t(nX), uint16_t(nY >> 16), uint16_t(nY)});
    return PngChunk("pHYs", words + std::string(1, char(nUnit)));
}

// Resolutions are rounded half away from zero: 2815 pixels per metre is
// 71.501 dpi and gives 72, 2811 is 71.399 and gives 71. A size without a
// unit states no resolution.
TEST(ImageIO, ResolutionIsRoundedHalfAwayFromZero)
{
    const std::string png = MakePng(PNG_FORMAT_GRAY, 2, 1, {0, 200});
    struct Case {
        std::string chunk;
        int32_t nX, nY;
    };
    const Case cases[] = {
        {PhysicalSize(2815, 2811, 1), 72, 71},
        {PhysicalSize(2815, 2811, 0), 5, 6},
    };
    for (const Case& c : cases) {
        gCImageIO::CParamsForReadImage read{5, 6};
        CImage image;
        ASSERT_EQ(Decode(WithChunkAfterHeader(png, c.chunk), image, &read), 0);
        EXPECT_EQ(read.m_nXDPI, c.nX);
        EXPECT_EQ(read.m_nYDPI, c.nY);
    }
}

TEST(ImageIO, JpegQualityChangesTheFileAndNothingElse)
{
    CImage image(64, 64);
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 64 * 64; ++i)
        pixels.push_back(0xFF000000u | (i * 2654435761u >> 8 & 0xFFFFFF));
    SetPixels(image, pixels);
    EXPECT_LT(Encode(image, "JPG", {10, 72, 72}).size(), Encode(image, "JPG", {95, 72, 72}).size());
    EXPECT_EQ(Encode(image, "PNG", {10, 72, 72}), Encode(image, "PNG", {95, 72, 72}));
}

// --- Types ---

class ImageTypes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(gCFTypeList::InitOSImageTypeList(), kErrNone); }
    void TearDown() override { gCFTypeList::ClearOSImageTypeList(); }

    static int ReadTypeOf(const char* mime)
    {
        gCFTypeList::sCustomFileType desc;
        return gCFTypeList::GetImageReadListByMimeType(Text(mime), desc) ? -1 : desc.m_nID;
    }
};

// Types are recognised at the stream's position, which is left where it was,
// so that a file found inside other data reads right afterwards.
TEST_F(ImageTypes, TypesAreRecognisedWithoutMovingTheStream)
{
    struct Case {
        const char* format;
        const char* mime;
    };
    const Case cases[] = {
        {"PNG", "image/png"}, {"JPG", "image/jpeg"}, {"TIFF", "image/tiff"}, {"GIF", "image/gif"}, {"BMP", "image/bmp"},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, "front" + Encode32(Smooth(), c.format));
        ASSERT_EQ(f.SetFilePos(5), 0);
        EXPECT_GE(ReadTypeOf(c.mime), gCFTypeList::kOSImageReadBase) << c.format;
        EXPECT_EQ(gCImageIO::GetImageType(f), ReadTypeOf(c.mime)) << c.format;
        EXPECT_EQ(gCImageIO::IsImage(f), 1) << c.format;
        EXPECT_EQ(f.GetFilePos(), 5) << c.format;
        CImage image;
        EXPECT_EQ(gCImageIO::ReadImage(f, image, nullptr), 0) << c.format;
        EXPECT_LE(MaxDifference(Pixels(image), Smooth()), kJpegTolerance) << c.format;
    }
    {
        gCMemFile f;
        Load(f, "8BPS layered");
        EXPECT_EQ(gCImageIO::GetImageType(f), gCImageIO::kTypePSD);
        EXPECT_EQ(f.GetFilePos(), 0);
    }
    for (const char* bytes : {"", "not an image at all"}) {
        gCMemFile f;
        if (*bytes)
            Load(f, bytes);
        EXPECT_EQ(gCImageIO::GetImageType(f), gCImageIO::kTypeNone) << bytes;
        EXPECT_EQ(gCImageIO::IsImage(f), 0) << bytes;
    }
}

TEST(ImageIO, FileIsJPGLooksAtTheFirstFourBytesOnly)
{
    struct Case {
        std::string bytes;
        int nExpect;
    };
    const Case cases[] = {
        {"\xFF\xD8\xFF\xE1", 1}, {"\xFF\xD8\xFF\xE0", 1}, {"\xFF\xD8\xFF\xFE", 1},
        {"\xFF\xD8\xFF\xDB", 0}, {"\xFF\xD8\xFF", 0},     {"\xFF\xD9\xFF\xE0", 0},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, "ab" + c.bytes);
        ASSERT_EQ(f.SetFilePos(2), 0);
        EXPECT_EQ(gCImageIO::FileIsJPG(f), c.nExpect) << c.bytes.size();
        EXPECT_EQ(f.GetFilePos(), 2);
    }
}

// --- Writing ---

TEST_F(ImageTypes, WritersRefuseWhatTheyCannotWrite)
{
    CImage image(2, 2);
    CImage zeroWide(0, 10);
    CImage compressed(4, 4);
    ASSERT_EQ(compressed.Compress(), 0);
    gCMemFile f;
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, eFTPainting, kParams), kErrBadParam);
    gCMemFile psd;
    EXPECT_EQ(gCImageIO::WriteImage(psd, &image, eFTPSD, kParams), kErrNone);
    EXPECT_EQ(gCImageIO::WriteImage(psd, &image, Text("PSD"), kParams), kErrNone);
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, 0x7777, kParams), kErrBadParam);
    EXPECT_EQ(gCImageIO::WriteImage(f, &zeroWide, Text("PNG"), kParams), kErrBadParam);
    if (compressed.IsCompressed()) {
        EXPECT_EQ(gCImageIO::WriteImage(f, &compressed, Text("PNG"), kParams), kErrBadParam);
    }
    EXPECT_EQ(f.Length(), 0);
    gCFTypeList::sCustomFileType png;
    ASSERT_EQ(gCFTypeList::GetImageWriteListByName(Text("png"), png), 0);
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, png.m_nID, kParams), 0);
    EXPECT_GT(f.Length(), 0);
}

TEST(ImageIO, MemoryBlocksHoldExactlyTheFile)
{
    CImage image(7, 5);
    SetPixels(image, Painted());
    CMemBlock block;
    ASSERT_EQ(gCImageIO::WriteImage(block, &image, Text("BMP"), kParams), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.m_pData), block.m_nCount), Encode(image, "BMP"));
    CImage back;
    ASSERT_EQ(gCImageIO::ReadImage(block, &back, nullptr), 0);
    EXPECT_EQ(Pixels(back), Painted());
}

// --- Damaged files ---

void Put(std::string& s, size_t at, uint32_t v, int nBytes, bool fBigEndian = false)
{
    for (int i = 0; i < nBytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * (fBigEndian ? nBytes - 1 - i : i)));
}

uint32_t Get(const std::string& s, size_t at, int nBytes)
{
    uint32_t v = 0;
    for (int i = nBytes; i-- > 0;)
        v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}

std::string Patched(std::string s, size_t at, uint32_t v, int nBytes, bool fBigEndian = false)
{
    Put(s, at, v, nBytes, fBigEndian);
    return s;
}

// The value field of a tag in the first directory of a little-endian TIFF,
// made a 32-bit value.
std::string WithTiffTag(std::string tiff, uint16_t nTag, uint32_t nValue)
{
    const size_t nDir = Get(tiff, 4, 4);
    for (size_t i = 0; i < Get(tiff, nDir, 2); ++i) {
        const size_t at = nDir + 2 + i * 12;
        if (Get(tiff, at, 2) == nTag) {
            Put(tiff, at + 2, 4, 2);
            Put(tiff, at + 8, nValue, 4);
        }
    }
    return tiff;
}

// The start of a JPEG frame header (SOF0) for its sizes.
size_t FrameHeader(const std::string& jpeg) { return jpeg.find("\xFF\xC0"); }

// Truncated and damaged files of every format give kErrInvalidFile, leave
// the image empty and read nothing out of bounds; sizes too large are refused
// before anything is allocated.
TEST(ImageIO, DamagedFilesAreRefused)
{
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (const char* format : {"PNG", "JPG", "TIFF", "GIF", "BMP"}) {
        const std::string good = Encode32(format == std::string("GIF") ? Indexed() : Painted(), format);
        cases.push_back({std::string(format) + " cut in half", good.substr(0, good.size() / 2)});
        cases.push_back({std::string(format) + " header only", good.substr(0, 12)});
        cases.push_back({std::string(format) + " end missing", good.substr(0, good.size() - 10)});
    }
    const std::string jpeg = Encode32(Smooth(), "JPG");
    const size_t sof = FrameHeader(jpeg);
    ASSERT_NE(sof, std::string::npos);
    cases.push_back({"JPEG too large", Patched(Patched(jpeg, sof + 5, 0xFFFF, 2, true), sof + 7, 0xFFFF, 2, true)});
    cases.push_back({"JPEG of no rows", Patched(jpeg, sof + 5, 0, 2, true)});
    cases.push_back({"JPEG of 9 components", Patched(jpeg, sof + 9, 9, 1)});

    const std::string gif = Encode32(Indexed(), "GIF");
    cases.push_back({"GIF screen too large", Patched(Patched(gif, 6, 0xFFFF, 2), 8, 0xFFFF, 2)});
    cases.push_back({"GIF screen empty", Patched(gif, 6, 0, 2)});
    cases.push_back({"GIF without colours", Patched(gif, 10, uint8_t(gif[10]) & 0x7F, 1)});

    const std::string tiff = Encode32(Painted(), "TIFF");
    cases.push_back({"TIFF too wide", WithTiffTag(tiff, 256, 0x10000000)});
    cases.push_back({"TIFF more pixels than a read may have", WithTiffTag(WithTiffTag(tiff, 256, 8193), 257, 8193)});
    cases.push_back({"TIFF directory past the end", Patched(tiff, 4, 0x7FFFFF00, 4)});
    cases.push_back({"TIFF strips past the end", WithTiffTag(tiff, 273, 0x7FFFFF00)});

    const std::string bmp = Encode32(Painted(), "BMP");
    cases.push_back({"BMP too wide", Patched(bmp, 18, 0x10000000, 4)});
    cases.push_back({"BMP more pixels than a read may have", Patched(Patched(bmp, 18, 8193, 4), 22, 8193, 4)});
    cases.push_back({"BMP negative width", Patched(bmp, 18, 0xFFFFFFF0, 4)});
    cases.push_back({"BMP of 7 bits", Patched(bmp, 28, 7, 2)});
    cases.push_back({"BMP run-length", Patched(bmp, 30, 1, 4)});
    cases.push_back({"BMP unknown header", Patched(bmp, 14, 99, 4)});
    cases.push_back({"BMP data past the end", Patched(bmp, 10, 0xFFFFFF00, 4)});
    cases.push_back({"BMP without masks", Patched(bmp, 54, 0, 4)});

    for (const Case& c : cases) {
        CImage image(2, 2);
        CImage8 grey(2, 2);
        EXPECT_EQ(Decode(c.bytes, image), kErrInvalidFile) << c.name;
        EXPECT_EQ(Decode(c.bytes, grey), kErrInvalidFile) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
        EXPECT_FALSE(grey.IsValid()) << c.name;
    }
}

// A TIFF whose alpha is premultiplied is un-premultiplied on reading:
// alpha 128 with red 50 gives red 99 (50 * 255 / 128, truncated); alpha 0
// and 255 stay as they are.
TEST(ImageIO, PremultipliedTiffAlphaIsUndone)
{
    const std::vector<uint32_t> pixels{0x80320000, 0x00320000, 0xFF320000, 0x01010203};
    CImage image(4, 1);
    SetPixels(image, pixels);
    const std::string associated = WithTiffTag(Encode(image, "TIFF"), 338, 1);
    CImage back;
    ASSERT_EQ(Decode(associated, back), 0);
    EXPECT_EQ(Pixels(back), (std::vector<uint32_t>{0x80630000, 0x00320000, 0xFF320000, 0x01FFFEFD}));
}

} // namespace

// A reading for a picture fitted into a box: a JPEG is decoded at the least
// reduction that still covers its fitted size, the others whole; every file
// tells its own size back. A box of 0 reads the file whole.
TEST(ImageIO, AFittedReadingDecodesAJpegOnlyAsLargeAsThePictureNeeds)
{
    struct Case {
        const char* format;
        int32_t nWidth, nHeight, nBoxWidth, nBoxHeight;
        int32_t nDecodedWidth, nDecodedHeight;
    };
    const Case cases[] = {
        {"JPG", 400, 100, 100, 100, 100, 25},  // 2/8 covers 100 x 25 exactly
        {"JPG", 400, 100, 60, 60, 100, 25},    // 60 x 15 needs 2/8 too (1/8 gives 50 x 13)
        {"JPG", 200, 160, 10, 10, 25, 20},     // the least reduction the library has
        {"JPG", 40, 30, 400, 400, 40, 30},     // never larger than the file
        {"JPG", 400, 100, 0, 0, 400, 100},     // no box: whole
        {"PNG", 400, 100, 100, 100, 400, 100}, // no reduced decoding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.nWidth) + " in " + std::to_string(c.nBoxWidth));
        CImage image(c.nWidth, c.nHeight);
        std::vector<uint32_t> grey(size_t(c.nWidth) * size_t(c.nHeight), 0xFF808080u);
        SetPixels(image, grey);
        gCImageIO::CParamsForReadImage params;
        params.m_nFitWidth = c.nBoxWidth;
        params.m_nFitHeight = c.nBoxHeight;
        CImage back;
        ASSERT_EQ(Decode(Encode(image, c.format), back, &params), 0);
        EXPECT_EQ(back.Width(), c.nDecodedWidth);
        EXPECT_EQ(back.Height(), c.nDecodedHeight);
        EXPECT_EQ(params.m_nFileWidth, c.nWidth);
        EXPECT_EQ(params.m_nFileHeight, c.nHeight);
        const std::vector<uint32_t> pixels = Pixels(back);
        ASSERT_FALSE(pixels.empty());
        EXPECT_LE(MaxDifference({pixels[pixels.size() / 2]}, {0xFF808080u}), kJpegTolerance);
    }
}
