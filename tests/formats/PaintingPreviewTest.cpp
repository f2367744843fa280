/*
 * Tests reading the preview image out of painting files, and writing such files. The helpers build
 * files byte by byte: Header makes the fixed start, Block appends a tagged block with its length,
 * and Png encodes the pixels that serve as a preview. The tests load these bytes into a memory
 * file and check the version found, the block chosen as the preview, the blending over a
 * background and the errors. The last test goes the other way, from the writer through the image
 * I/O module.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "formats/ImageTestSupport.h"
#include "formats/gCImageIO.h"
#include "formats/gCPVPtgIO.h"

namespace {

std::string Le(uint64_t v, int nBytes)
{
    std::string s;
    // Lowest byte first: Le(7, 4) gives 07 00 00 00. nBytes must not exceed 8, as a shift by 64
    // bits or more is undefined.
    for (int i = 0; i < nBytes; ++i)
        s.push_back(char(v >> (8 * i)));
    return s;
}

// The fixed header of a painting file with the given version text.
std::string Header(const std::string& version)
{
    // The maker text is 29 bytes, so "Pictova 2" gives 29 + 2 + 9 + 2 + 4 = 46 bytes, and the
    // shorter "Pictova" gives 44. Blocks begin right after that.
    return std::string(gCPVPtgIO::csCorvaneHeader) + std::string(2, '\0') + version + std::string(2, '\0') +
           Le(7, 4);
}

std::string Block(uint32_t nTag, const std::string& payload, int64_t nLengthOverride = -1)
{
    // A block is a 4-byte tag, an 8-byte length and the payload. Any override from 0 up replaces
    // the true length, while the payload stays as it is; that is how the tests make damaged
    // lengths.
    return Le(nTag, 4) + Le(uint64_t(nLengthOverride < 0 ? int64_t(payload.size()) : nLengthOverride), 8) + payload;
}

// A one-row PNG of the pixels.
std::string Png(const std::vector<uint32_t>& pixels)
{
    CImage image(int32_t(pixels.size()), 1);
    SetPixels(image, pixels);
    gCMemFile f;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), 0);
    return BytesOf(f);
}

// One preview has one pixel and the other has two, so the pixels read back tell which block was
// used.
const std::string kPreviewA = Png({0xFF112233});
const std::string kPreviewB = Png({0xFF445566, 0x80778899});
// Both backgrounds are red and differ in alpha: 0 here, 255 in the next.
const std::string kBackgroundClear = Block(gCPVPtgIO::kTagBackground, Le(0x00FF0000, 4));
const std::string kBackgroundRed = Block(gCPVPtgIO::kTagBackground, Le(0xFFFF0000, 4));

TEST(PaintingPreview, FileVersionsFromTheHeader)
{
    const std::string maker(gCPVPtgIO::csCorvaneHeader);
    struct Case {
        const char* name;
        std::string bytes;
        int nVersion;
        long long nPosAfter;
    };
    // The result is -2 when the maker text differs or nothing follows it, and -1 when the maker
    // matches but the version text is not a known one. A position of -1 means that the position
    // after the call is not checked.
    const Case cases[] = {
        {"version 2", Header("Pictova 2") + Block(1, "x"), 2, 46},
        {"version 1", Header("Pictova") + Block(1, "x"), 1, 44},
        {"older version 1", Header("Hueframe") + Block(1, "x"), 1, 45},
        {"version text unknown", Header("Pictura 9") + Block(1, "x"), -1, -1},
        {"29 bytes", maker, -2, -1},
        {"36 bytes", maker + std::string(7, 'P'), -1, -1},
        {"40 bytes", maker + std::string(11, 'P'), -1, -1},
        {"other maker", "Corvane Studio Project file! " + std::string(20, ' '), -2, -1},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.bytes);
        EXPECT_EQ(gCPVPtgIO::TypeOf(f), c.nVersion > 0 ? 1 : 0) << c.name;
        // TypeOf must put the position back, since ReadFileVersion starts from it in the next
        // check.
        EXPECT_EQ(f.GetFilePos(), 0) << c.name;
        EXPECT_EQ(gCPVPtgIO::ReadFileVersion(f), c.nVersion) << c.name;
        EXPECT_EQ(f.Length(), (long long)c.bytes.size()) << c.name;
        if (c.nPosAfter >= 0) {
            EXPECT_EQ(f.GetFilePos(), c.nPosAfter) << c.name;
        }
    }
}

// Which block is the preview, and what becomes of the image when there is
// none or a block length is damaged (success, image untouched).
TEST(PaintingPreview, ThePreviewBlockIsChosenByVersionAndOrder)
{
    // The image holds this pixel before each read, so finding it afterwards shows that the reader
    // wrote nothing.
    const std::vector<uint32_t> untouched{0xDEADBEEF};
    const std::vector<uint32_t> a{0xFF112233}, b{0xFF445566, 0x80778899};
    const std::string v2 = Header("Pictova 2"), v1 = Header("Pictova");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> expect;
    };
    // In version 2 the small preview gives way to a larger one just when that is the very next
    // block; a background in between settles it for the small one. A larger preview with a damaged
    // length leaves the image untouched, even though a sound small one came before it. A block of
    // length 0 ends the search, so the preview behind it is not reached. A background counts only
    // if it comes before the preview.
    const Case cases[] = {
        {"small preview then the larger",
         v2 + Block(gCPVPtgIO::kTagSmallPreview, kPreviewA) + Block(gCPVPtgIO::kTagPreview, kPreviewB), b},
        {"small preview then something else",
         v2 + Block(gCPVPtgIO::kTagSmallPreview, kPreviewA) + kBackgroundClear + Block(gCPVPtgIO::kTagPreview, kPreviewB),
         a},
        {"version-1 preview in a version-2 file", v2 + Block(gCPVPtgIO::kTagPreviewV1, kPreviewA), untouched},
        {"version-2 previews in a version-1 file",
         v1 + Block(gCPVPtgIO::kTagSmallPreview, kPreviewB) + Block(gCPVPtgIO::kTagPreview, kPreviewB) +
             Block(gCPVPtgIO::kTagPreviewV1, kPreviewA),
         a},
        {"other blocks skipped", v2 + Block(0xFF001234, "settings") + Block(gCPVPtgIO::kTagPreview, kPreviewA), a},
        {"background after the preview", v2 + Block(gCPVPtgIO::kTagPreview, kPreviewB) + kBackgroundRed, b},
        {"clear background", v2 + kBackgroundClear + Block(gCPVPtgIO::kTagPreview, kPreviewB), b},
        {"no preview", v2 + Block(0xFF001234, "settings"), untouched},
        {"length 0", v2 + Block(0xFF001234, "", 0) + Block(gCPVPtgIO::kTagPreview, kPreviewA), untouched},
        {"length past the end", v2 + Block(gCPVPtgIO::kTagPreview, kPreviewA, 1 << 20), untouched},
        {"larger preview of a damaged length",
         v2 + Block(gCPVPtgIO::kTagSmallPreview, kPreviewA) + Block(gCPVPtgIO::kTagPreview, kPreviewB, 1 << 20),
         untouched},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.bytes);
        CImage image(1, 1);
        SetPixels(image, untouched);
        gCPVPtgIO reader;
        EXPECT_EQ(reader.ReadImage(f, &image), 0) << c.name;
        EXPECT_EQ(Pixels(image), c.expect) << c.name;
    }
}

// Over an opaque background: 32-bit targets get the preview composited over
// it; 8-bit targets the average of the channels of the blended colour, where
// a clear pixel or one of the background's colour is the background.
TEST(PaintingPreview, PreviewIsLaidOverAnOpaqueBackground)
{
    // Over white, the half-clear black pixel 0x80000000 keeps 255 - 128 = 127 of the background in
    // each channel, hence 0xFF7F7F7F, and 127 in the 8-bit image.
    const std::string file = Header("Pictova 2") + Block(gCPVPtgIO::kTagBackground, Le(0xFFFFFFFF, 4)) +
                             Block(gCPVPtgIO::kTagPreview, Png({0x00000000, 0xFF000000, 0x80000000, 0x80FFFFFF}));
    // Reading moves the file position, so each depth gets its own copy of the file.
    gCMemFile f32, f8;
    Load(f32, file);
    Load(f8, file);
    CImage image;
    CImage8 grey;
    gCPVPtgIO reader;
    ASSERT_EQ(reader.ReadImage(f32, &image), 0);
    ASSERT_EQ(reader.ReadImage(f8, &grey), 0);
    EXPECT_EQ(Pixels(image), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF}));
    EXPECT_EQ(Pixels(grey), (std::vector<uint8_t>{255, 0, 127, 255}));
}

TEST(PaintingPreview, WhatIsNotAReadablePaintingFileIsRefused)
{
    const std::string v2 = Header("Pictova 2");
    // The outer header and block are well formed, and so is the inner file. It is refused because
    // a preview may not itself be a painting file, which also keeps the reader from descending
    // through nested files.
    const std::string nested = v2 + Block(gCPVPtgIO::kTagPreview, v2 + Block(gCPVPtgIO::kTagPreview, kPreviewA));
    struct Case {
        const char* name;
        std::string bytes;
        int nExpect;
    };
    // A block header that breaks off after 8 of its 12 bytes is a read error. Contrast this with a
    // complete header whose length is wrong, which the earlier test expects to succeed with the
    // image untouched.
    const Case cases[] = {
        {"not a painting file", kPreviewA, kErrInvalidFile},
        {"a painting file as its own preview", nested, kErrInvalidFile},
        {"preview not an image", v2 + Block(gCPVPtgIO::kTagPreview, "not an image"), kErrInvalidFile},
        {"preview cut short", v2 + Block(gCPVPtgIO::kTagPreview, kPreviewA.substr(0, 30)), kErrInvalidFile},
        {"block header cut short", v2 + Le(gCPVPtgIO::kTagPreview, 4) + Le(3, 4), kErrFileReadWrite},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.bytes);
        CImage image;
        gCPVPtgIO reader;
        EXPECT_EQ(reader.ReadImage(f, &image), c.nExpect) << c.name;
    }
    gCMemFile f;
    Load(f, nested);
    gCPVPtgIO reader;
    EXPECT_EQ(reader.ReadImage(f, nullptr), kErrBadParam);
}

// A painting file written here reads back through the image I/O module,
// which recognises it by its header.
TEST(PaintingPreview, WrittenFilesReadBackThroughTheImageModule)
{
    CImage image(2, 1);
    SetPixels(image, std::vector<uint32_t>{0xFF445566, 0x80778899});
    gCMemFile f;
    gCPVPtgIO writer;
    ASSERT_EQ(writer.WriteImage(f, &image), 0);
    ASSERT_EQ(f.Rewind(), 0);
    // The writer's header equals the hand-built one for 42 bytes and then holds 2 where Header
    // puts 7. The preview block's 12-byte header ends at 58, and its length reaches exactly to the
    // end of the file, so it is the only block.
    EXPECT_EQ(BytesOf(f).substr(0, 46 + 12), Header("Pictova 2").substr(0, 42) + Le(2, 4) +
                                                 Le(gCPVPtgIO::kTagPreview, 4) + Le(uint64_t(f.Length() - 58), 8));
    // No rewind separates these two checks from ReadImage, which reads from the current position,
    // so both must leave the file at its start.
    EXPECT_EQ(gCImageIO::GetImageType(f), gCImageIO::kTypePainting);
    EXPECT_EQ(gCImageIO::IsImage(f), 1);
    CImage back;
    ASSERT_EQ(gCImageIO::ReadImage(f, back, nullptr), 0);
    EXPECT_EQ(Pixels(back), Pixels(image));
}

} // namespace
