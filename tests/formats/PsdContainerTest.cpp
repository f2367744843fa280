/*
 * Exercises the reading and writing of PSD files: the header, the merged image, the layer records,
 * the resources and the PackBits coder. Write and Read carry an image through gCImageIO and an
 * in-memory file, while Merged, LayerInfo and Block put input together byte by byte, so that a
 * test can hold a damaged or unusual file. Be16, Be32 and MergedAt look into the written bytes by
 * offset. Tests of single pieces call gCPsdIO directly on a gCMemFile placed where the piece
 * begins. gCPsdIO::m_ResInfo outlives a test, so the resource test sets it back to its default.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "formats/ImageTestSupport.h"
#include "formats/PsdTestSupport.h"
#include "formats/gCImageIO.h"
#include "formats/gCPsdIO.h"
#include "raster/CImNav.h"
#include "support/ReferenceImage.h"

namespace {

// The PSD files of other writers kept under formats/data/psd.
const char* const kOtherWritersFiles[] = {"magick-rgb16-packbits", "magick-grey16-packbits", "gimp-rgb16-packbits",
                                          "gimp-grey16-packbits"};

using Records = gCArray<gCPsdIO::CLayerRecord*>;

// ReadLayerRecords fills the array with pointers that the caller has to delete. A failing ASSERT
// returns from the test at once, so the deletion sits in a destructor, which still runs then.
struct OwnedRecords {
    Records a;
    ~OwnedRecords()
    {
        for (int i = 0; i < a.GetSize(); ++i)
            delete a[i];
    }
};

std::string Write(CImageBase& image)
{
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void.
    // After a failed write the caller still gets whatever bytes reached the file.
    gCMemFile f;
    EXPECT_EQ(gCImageIO::WriteImage(f, &image, Text("PSD"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    return BytesOf(f);
}

template <class Image>
int Read(const std::string& bytes, Image& image)
{
    gCMemFile f;
    Load(f, bytes);
    return gCImageIO::ReadImage(f, image, nullptr);
}

// The casts to uint8_t keep bytes above 127 from being sign-extended where char is signed. The
// offset is not checked, so the string must reach at least to at + 1 (at + 3 for Be32).
uint32_t Be16(const std::string& s, size_t at) { return uint32_t(uint8_t(s[at])) << 8 | uint8_t(s[at + 1]); }
uint32_t Be32(const std::string& s, size_t at) { return Be16(s, at) << 16 | Be16(s, at + 2); }

// Where the merged image data of a written file starts.
size_t MergedAt(const std::string& file)
{
    // Skips the 26-byte header and the length field of the colour mode data, which is taken to be
    // empty. Each later step adds a 4-byte length field and the length it holds: resources of 40
    // bytes and an empty layer section give 30 + 44 + 4 = 78.
    size_t at = 26 + 4;
    at += 4 + Be32(file, at);
    return at + 4 + Be32(file, at);
}

// Random pixels, opaque or of random alpha.
std::vector<uint32_t> Noise(size_t n, bool fOpaque)
{
    // The seed is fixed, so each run sees the same pixels and a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint32_t> v(n);
    for (uint32_t& p : v)
        p = uint32_t(random()) | (fOpaque ? 0xFF000000u : 0);
    return v;
}

// A file of the given pixel rows, written as raw samples or as PackBits of
// literal packets (one per row, counting bytes), with an optional negative
// layer count.
std::string Merged(uint32_t nMode, uint32_t nDepth, const std::vector<std::vector<uint8_t>>& channelRows,
                   uint32_t nChannels, uint32_t w, uint32_t h, bool fPacked, bool fTransparency)
{
    // channelRows holds the rows channel after channel: h rows of the first channel, then h rows
    // of the second. The values are 8-bit at both depths.
    PsdBytes p = PsdHeader(nChannels, h, w, nDepth, nMode);
    p.section("").section("");
    if (fTransparency) {
        PsdBytes layers;
        // 0xFFFF is -1 as a signed count: one layer, and the sign says that the merged data
        // carries transparency. The record has an empty rectangle and no channels, and it stops at
        // a signature that isn't 8BIM, which the reader takes as the end of the records and not as
        // an error.
        layers.u16(0xFFFF);
        layers.u32(0).u32(0).u32(0).u32(0).u16(0).code("XXXX");
        PsdBytes info;
        // Two lengths are nested here: the inner one covers the layer info, the outer one the
        // whole section. The 24 bytes of layers make a section of 28.
        info.section(layers.b);
        p.section(info.b);
    } else {
        p.section("");
    }
    p.u16(fPacked ? 1 : 0);
    const uint32_t nBytes = nDepth / 8;
    if (fPacked) {
        // The table of packed row sizes comes before all row data, with one 16-bit entry per row
        // and channel. A row is one header byte and its literals, so 3 pixels of 16 bits give 1 +
        // 3 * 2 = 7.
        for (size_t r = 0; r < channelRows.size(); ++r)
            p.u16(1 + w * nBytes);
        // Rows the caller left out get size 0, so that the table still has nChannels * h entries.
        for (size_t r = channelRows.size(); r < size_t(nChannels) * h; ++r)
            p.u16(0);
    }
    for (const std::vector<uint8_t>& row : channelRows) {
        // A literal header is the byte count less one: 5 for six bytes. A single packet holds 128
        // bytes at most, so w * nBytes must not go beyond that.
        if (fPacked)
            p.u8(w * nBytes - 1);
        for (uint8_t v : row) {
            p.u8(v);
            // The low byte is a fixed 0x5A, so a reader that took it instead of the high byte
            // would give the wrong pixels.
            if (nBytes == 2)
                p.u8(0x5A);
        }
    }
    return p.b;
}

TEST(PsdContainer, TypeOfLooksAtFourBytesAndKeepsThePosition)
{
    // The type test must leave the position alone, because GetImageType and then the reader use
    // the same file afterwards. A file shorter than the signature gives 0, the answer for another
    // type.
    gCMemFile f;
    Load(f, "8BPS....");
    EXPECT_EQ(gCPsdIO::TypeOf(f), 1);
    EXPECT_EQ(f.GetFilePos(), 0);
    EXPECT_EQ(gCImageIO::GetImageType(f), gCImageIO::kTypePSD);
    gCMemFile g;
    Load(g, "8BP");
    EXPECT_EQ(gCPsdIO::TypeOf(g), 0);
}

TEST(PsdContainer, OpaqueImagesRoundTripAsThreeChannels)
{
    // The flat image packs far below its raw size: a row of 37 equal bytes takes one 2-byte run
    // and its 2-byte table entry. The noise has hardly any runs and has to be stored raw.
    for (bool fFlat : {true, false}) {
        CImage image(37, 11);
        const std::vector<uint32_t> px = fFlat ? std::vector<uint32_t>(37 * 11, 0xFF336699u) : Noise(37 * 11, true);
        SetPixels(image, px);
        const std::string file = Write(image);
        EXPECT_EQ(Be16(file, 12), 3u);
        // MergedAt - 4 is the section's length field only when that length is 0; otherwise it
        // would fall inside the section.
        EXPECT_EQ(Be32(file, MergedAt(file) - 4), 0u) << "no layer section";
        EXPECT_EQ(Be16(file, MergedAt(file)), fFlat ? 1u : 0u) << "PackBits only when strictly smaller";
        CImage back;
        ASSERT_EQ(Read(file, back), kErrNone);
        EXPECT_EQ(Pixels(back), px);
    }
}

TEST(PsdContainer, TransparentImagesCarryABackgroundLayerAndTheirAlpha)
{
    for (bool fFlat : {true, false}) {
        CImage image(20, 9);
        const std::vector<uint32_t> px = fFlat ? std::vector<uint32_t>(20 * 9, 0x80FF0000u) : Noise(20 * 9, false);
        SetPixels(image, px);
        const std::string file = Write(image);
        EXPECT_EQ(Be16(file, 12), 4u);
        EXPECT_NE(file.find("Background "), std::string::npos);
        CImage back;
        ASSERT_EQ(Read(file, back), kErrNone);
        EXPECT_EQ(Pixels(back), px);

        gCMemFile f;
        Load(f, file);
        // Walks past the header, the colour mode length and the resources to the layer section.
        // The further 8 bytes are the lengths of the section and of the layer info, which leaves
        // the file at the layer count, where ReadLayerRecords starts.
        size_t at = 26 + 4;
        at += 4 + Be32(file, at);
        ASSERT_EQ(f.SetFilePos((long long)(at + 8)), 0);
        OwnedRecords records;
        // Starts at 0, so the 1 expected below can only come from the negative layer count.
        int fTransparency = 0;
        ASSERT_EQ(gCPsdIO::ReadLayerRecords(f, records.a, 3, fTransparency), kErrNone);
        EXPECT_EQ(fTransparency, 1);
        ASSERT_EQ(records.a.GetSize(), 1);
        const gCPsdIO::CLayerRecord& r = *records.a[0];
        EXPECT_EQ(r.m_sName.Utf8(), "Background ");
        EXPECT_EQ(r.m_rcBounds.right, 20);
        EXPECT_EQ(r.m_rcBounds.bottom, 9);
        ASSERT_EQ(r.m_aChannels.GetSize(), 4);
        // The IDs run from -1 for alpha through 0, 1 and 2 for the colours, so alpha is stored
        // first.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.m_aChannels[i].m_nChannelID, i - 1);
    }
}

TEST(PsdContainer, GreyImagesRoundTripAsOneChannel)
{
    for (bool fFlat : {true, false}) {
        CImage8 grey(13, 6);
        std::vector<uint8_t> px(13 * 6, 0x44);
        // 37 is odd, so its multiples modulo 256 are all different over the 78 pixels, and there
        // is no run to pack.
        if (!fFlat)
            for (size_t i = 0; i < px.size(); ++i)
                px[i] = uint8_t(i * 37);
        SetPixels(grey, px);
        const std::string file = Write(grey);
        EXPECT_EQ(Be16(file, 12), 1u);
        EXPECT_EQ(Be16(file, 24), 1u);
        CImage8 back;
        ASSERT_EQ(Read(file, back), kErrNone);
        EXPECT_EQ(Pixels(back), px);
        // The same grey file read into a 32-bit image repeats the value in the three colours with
        // full alpha: px[1] is 37 in the uneven case, which gives 0xFF252525.
        CImage deep;
        ASSERT_EQ(Read(file, deep), kErrNone);
        EXPECT_EQ(Pixels(deep)[1], 0xFF000000u | uint32_t(px[1]) * 0x010101u);
    }
}

TEST(PsdContainer, ReadsGreyAndRgbOf8And16BitsRawAndPacked)
{
    // The first pixel of the colour image is 10, 40, 70, or 0xFF0A2846. The alpha 255, 128, 0
    // becomes the top byte, and the last pixel must keep its colour even at alpha 0.
    const std::vector<uint8_t> r{10, 20, 30}, g{40, 50, 60}, b{70, 80, 90}, a{255, 128, 0};
    for (uint32_t nDepth : {8u, 16u}) {
        for (bool fPacked : {false, true}) {
            CImage rgb;
            ASSERT_EQ(Read(Merged(3, nDepth, {r, g, b}, 3, 3, 1, fPacked, false), rgb), kErrNone);
            EXPECT_EQ(Pixels(rgb), (std::vector<uint32_t>{0xFF0A2846, 0xFF143250, 0xFF1E3C5A}));
            CImage rgba;
            ASSERT_EQ(Read(Merged(3, nDepth, {r, g, b, a}, 4, 3, 1, fPacked, true), rgba), kErrNone);
            EXPECT_EQ(Pixels(rgba), (std::vector<uint32_t>{0xFF0A2846, 0x80143250, 0x001E3C5A}));
            CImage greyDeep;
            ASSERT_EQ(Read(Merged(1, nDepth, {r, a}, 2, 3, 1, fPacked, true), greyDeep), kErrNone);
            EXPECT_EQ(Pixels(greyDeep), (std::vector<uint32_t>{0xFF0A0A0A, 0x80141414, 0x001E1E1E}));
            // Read into an 8-bit image, colours become the mean of their three channels: (10 + 40
            // + 70) / 3 = 40.
            CImage8 average;
            ASSERT_EQ(Read(Merged(3, nDepth, {r, g, b}, 3, 3, 1, fPacked, false), average), kErrNone);
            EXPECT_EQ(Pixels(average), (std::vector<uint8_t>{40, 50, 60}));
        }
    }
}

// A raw row one pixel wide takes fewer bytes than a packed row's table entry.
TEST(PsdContainer, OnePixelWideRawFilesAreRead)
{
    // The rows are one byte each, two per channel. The 8-bit grey image thus has 2 bytes of
    // samples, where a table for two packed rows would need 4, so a size check that assumed the
    // table would turn the file away.
    struct Case {
        const char* name;
        uint32_t nMode, nDepth, nChannels;
        std::vector<std::vector<uint8_t>> rows;
        uint32_t pixel;
    } cases[] = {
        {"grey", 1, 8, 1, {{128}, {128}}, 0xFF808080},
        {"RGB", 3, 8, 3, {{10}, {10}, {20}, {20}, {30}, {30}}, 0xFF0A141E},
        {"grey, 16 bits", 1, 16, 1, {{128}, {128}}, 0xFF808080},
        {"RGB, 16 bits", 3, 16, 3, {{10}, {10}, {20}, {20}, {30}, {30}}, 0xFF0A141E},
    };
    for (const Case& c : cases) {
        CImage image;
        ASSERT_EQ(Read(Merged(c.nMode, c.nDepth, c.rows, c.nChannels, 1, 2, false, false), image), kErrNone) << c.name;
        EXPECT_EQ(Pixels(image), (std::vector<uint32_t>{c.pixel, c.pixel})) << c.name;
    }
}

// Files of other writers, whose 16-bit PackBits rows are packed byte by
// byte, against ImageMagick's decode of them (the high byte of each sample).
TEST(PsdContainer, SixteenBitPackedFilesOfOtherWritersReadAsTheirDecode)
{
    for (const char* name : kOtherWritersFiles) {
        SCOPED_TRACE(name);
        const std::string folder = std::string("formats/data/psd/") + name;
        const std::string file = ReadTestFile(folder + ".psd");
        const SReferenceImage merged = ReadReferencePam(folder + ".0.pam.gz");
        // A reference file that can't be found must fail here, and not pass as an empty comparison
        // or show up as a decoding error.
        ASSERT_FALSE(file.empty());
        ASSERT_FALSE(merged.pixels.empty());
        CImage image;
        ASSERT_EQ(Read(file, image), kErrNone);
        ASSERT_EQ(image.Width(), merged.width);
        ASSERT_EQ(image.Height(), merged.height);
        EXPECT_EQ(Pixels(image), merged.pixels);
    }
}

TEST(PsdContainer, HeaderChecksComeInOrderAndBeforeTheImageIsResized)
{
    // PsdHeader takes the height before the width. The first row breaks two rules at once: 40000
    // is too large, yet the unsupported mode has to decide the code, so the mode must be checked
    // first.
    struct Case {
        PsdBytes header;
        int rc;
    } cases[] = {
        {PsdHeader(3, 40000, 40000, 8, 4), kErrNotImplemented}, // CMYK before any size
        {PsdHeader(3, 4, 4, 8, 2), kErrNotImplemented},         // indexed
        {PsdHeader(3, 4, 4, 32, 3), kErrNotImplemented},
        {PsdHeader(3, 30001, 4, 8, 3), kErrInvalidFile},
        {PsdHeader(3, 4, 30001, 8, 3), kErrInvalidFile},
        {PsdHeader(3, 0, 4, 8, 3), kErrNotImplemented},
        {PsdHeader(25, 4, 4, 8, 3), kErrInvalidFile},
        {PsdHeader(3, 4, 4, 8, 3, 2), kErrInvalidFile}, // large document format
        {PsdHeader(3, 20000, 20000, 8, 3), kErrInvalidFile}, // more pixels than a file may bring
        {PsdHeader(3, 8000, 8000, 8, 3), kErrInvalidFile},   // no bytes to back it
    };
    for (Case& c : cases) {
        // The zeros read as empty sections and raw data, so a header that slipped through would
        // get further into the reader. They come nowhere near the 192 million bytes that 8000 x
        // 8000 pixels of three channels need.
        c.header.raw(std::string(64, '\0'));
        // Starts at 2 x 2, a size no header here asks for, so that a resize before the checks
        // would show.
        CImage image(2, 2);
        EXPECT_EQ(Read(c.header.b, image), c.rc);
        EXPECT_EQ(image.Width(), 2) << "resized before the checks";
    }
}

// Damaged files give a code, never a crash, a hang or a read past the end.
TEST(PsdContainer, DamagedFilesGiveTheirCodes)
{
    const std::vector<uint8_t> row{1, 2, 3};
    PsdBytes hugeLayers = PsdHeader(4, 1, 3, 8, 3);
    hugeLayers.section("").section("").u32(100).u32(90).u16(0x8001).raw(std::string(84, '\0'));
    PsdBytes manyChannels = PsdHeader(4, 1, 3, 8, 3);
    // One layer of one pixel claims 1001 channels. At 6 bytes for an ID and a length, the 80 bytes
    // that follow could describe only 13 of them.
    manyChannels.section("").section("").u32(100).u32(90).u16(1).u32(0).u32(0).u32(1).u32(1).u16(1001);
    manyChannels.raw(std::string(80, '\0'));
    PsdBytes longChannel = PsdHeader(4, 1, 3, 8, 3);
    // The channel's own length of 0x7FFFFFFF goes far past the 80 bytes left, although the layer
    // count and the rectangle are sound.
    longChannel.section("").section("").u32(100).u32(90).u16(1).u32(0).u32(0).u32(1).u32(1).u16(1).u16(0);
    longChannel.u32(0x7FFFFFFF).raw(std::string(80, '\0'));
    PsdBytes pastEnd = PsdHeader(3, 1, 3, 8, 3);
    pastEnd.u32(0x10000000).raw(std::string(40, '\0'));
    PsdBytes overflow = PsdHeader(1, 1, 3, 8, 1);
    // Data of type 1 with one row of 2 packed bytes. The header 0x81 means 257 - 129 = 128 copies,
    // so the row's 3 bytes must be checked against the count before anything is copied.
    overflow.section("").section("").section("").u16(1).u16(2).u8(0x81).u8(9); // a run of 128 into 3
    PsdBytes shortPacked = PsdHeader(1, 1, 3, 8, 1);
    // The table promises 60 packed bytes but only 2 follow, and the literal header 2 asks for
    // three samples where one is there.
    shortPacked.section("").section("").section("").u16(1).u16(60).u8(2).u8(1);
    struct Case {
        const char* name;
        std::string bytes;
        int rc;
    } cases[] = {
        {"alpha the header lacks", Merged(1, 8, {row, row}, 1, 3, 1, false, true), kErrInvalidFile},
        {"huge layer count", hugeLayers.b, kErrInvalidFile},
        {"1001 channels", manyChannels.b, kErrInvalidFile},
        {"channel past the end", longChannel.b, kErrInvalidFile},
        {"section past the end", pastEnd.b, kErrInvalidFile},
        {"run past the row", overflow.b, kErrFileReadWrite},
        {"packed row past the end", shortPacked.b, kErrFileReadWrite},
    };
    for (const Case& c : cases) {
        CImage image;
        EXPECT_EQ(Read(c.bytes, image), c.rc) << c.name;
    }
}

TEST(PsdContainer, EveryTruncationOfAWrittenFileEndsWithACode)
{
    CImage image(9, 5);
    SetPixels(image, Noise(45, false));
    const std::string file = Write(image);
    // Steps byte by byte through the first 200 bytes and by 7 after that, which keeps the test
    // quick. The full length is left out, so each prefix lacks at least one byte and has to fail,
    // the empty one included.
    for (size_t n = 0; n < file.size(); n += (n < 200 ? 1 : 7)) {
        CImage back;
        EXPECT_NE(Read(file.substr(0, n), back), kErrNone) << n;
    }
}

TEST(PsdContainer, MergedZipDataGivesOpaqueBlack)
{
    PsdBytes p = PsdHeader(3, 1, 2, 8, 3);
    // Compression type 2 is not decoded, yet the read succeeds: the pixels come out opaque black
    // and the 0x55 filler must not show in them.
    p.section("").section("").section("").u16(2).raw(std::string(20, '\x55'));
    CImage image;
    ASSERT_EQ(Read(p.b, image), kErrNone);
    EXPECT_EQ(Pixels(image), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u}));
}

// Packets count bytes at both depths: a row of two 16-bit samples is four
// bytes, and a run repeats one byte.
TEST(PsdContainer, DeRleChecksTheInputBeforeEachCopy)
{
    // The row starts as four 9s, so a 9 in the expected result marks a byte that was left
    // untouched. Packed strings that hold a zero byte need their length given, or they would end
    // at it.
    struct Case {
        std::string packed;
        unsigned bytesPerSample;
        std::vector<uint8_t> row;
        int rc;
    } cases[] = {
        {"\x02\x01\x02\x03", 1, {1, 2, 3, 9}, kErrNone},
        {std::string("\xFE\x07", 2), 1, {7, 7, 7, 9}, kErrNone},
        {"\x02\x01", 1, {9, 9, 9, 9}, kErrNone},       // a literal cut short stops at the data's end
        {std::string("\xFE", 1), 1, {9, 9, 9, 9}, kErrNone}, // a run header without its sample
        {std::string("\x80\x00\x04", 3), 1, {4, 9, 9, 9}, kErrNone},
        {std::string("\xFA\x01", 2), 1, {9, 9, 9, 9}, kErrFileReadWrite}, // 7 samples into 4
        {"\x03\x12\x34\x56\x78", 2, {0x12, 0x34, 0x56, 0x78}, kErrNone},
        {std::string("\xFD\x07", 2), 2, {7, 7, 7, 7}, kErrNone},
        {std::string("\x00\x12\xFE\x07", 4), 2, {0x12, 7, 7, 7}, kErrNone},
        {std::string("\xFC\x07", 2), 2, {9, 9, 9, 9}, kErrFileReadWrite}, // 5 bytes into 4
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, c.packed);
        CMemBlock row;
        ASSERT_TRUE(row.Resize(4, 0));
        std::fill(row.m_pData, row.m_pData + 4, 9);
        EXPECT_EQ(gCPsdIO::DeRLE(f, row, c.bytesPerSample, unsigned(c.packed.size())), c.rc);
        EXPECT_EQ(std::vector<uint8_t>(row.m_pData, row.m_pData + 4), c.row);
    }
    gCMemFile f;
    CMemBlock row;
    // A block that was never resized gives kErrOutOfMemory, even though there is no input to
    // unpack.
    EXPECT_EQ(gCPsdIO::DeRLE(f, row, 1, 0), kErrOutOfMemory);
}

TEST(PsdContainer, PackBitsPacketsHoldAtMost127Samples)
{
    const uint8_t abccc[] = {'A', 'B', 'C', 'C', 'C'};
    uint8_t out[16];
    // The first C ends the literal: header 2 and ABC take 4 bytes, then 0xFF and C give the two
    // others as a run, 6 in all.
    EXPECT_EQ(gCPsdIO::CalcRLERowLength(abccc, 5), 6);
    ASSERT_EQ(gCPsdIO::WriteCompressedRowToBuffer(abccc, 5, out, 16), 6);
    // The literal is split because a hex escape takes in all hex digits after it; "\x02ABC" would
    // be read as one oversized character.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), std::string("\x02" "ABC" "\xFF" "C"));
    const std::vector<uint8_t> same(300, 5);
    std::vector<uint8_t> packed(400);
    const int n = gCPsdIO::WriteCompressedRowToBuffer(same.data(), 300, packed.data(), 400);
    // 300 equal bytes become runs of 127, 127 and 46, each of two bytes. The headers are 1 less
    // the run length, modulo 256: 0x82 for 127 and 0xD3 for 46.
    ASSERT_EQ(n, 6);
    EXPECT_EQ(packed[0], uint8_t(1 - 127));
    EXPECT_EQ(packed[4], uint8_t(1 - 46));
    std::vector<uint8_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = uint8_t(i);
    // Neighbours differ throughout, also where 255 wraps to 0, so all is literal: 300 bytes and a
    // header for each of the three packets.
    EXPECT_EQ(gCPsdIO::CalcRLERowLength(ramp.data(), 300), 303);
    const CPixel pixels[] = {CPixel(0xFF010203u), CPixel(0xFF010203u), CPixel(0x00010203u)};
    // The last argument is the shift that picks a channel out of the pixel. Shift 24 sees FF FF
    // 00, a run and a lone literal of 2 bytes each; shift 16 sees 01 three times, a single run.
    EXPECT_EQ(gCPsdIO::CalcRLERowLength(pixels, 3, 24), 4);
    EXPECT_EQ(gCPsdIO::CalcRLERowLength(pixels, 3, 16), 2);
}

TEST(PsdContainer, ResourcesAreWrittenAndPaddedToEvenLengths)
{
    gCPsdIO::CPSDResolutionInfo r;
    r.m_nHRes = 300u << 16;
    gCMemFile f;
    ASSERT_EQ(gCPsdIO::WriteImageResource(f, 1034, nullptr, r), kErrNone);
    // Signature, ID 1034 as 0x040A, an empty name padded to 2 bytes, the length 2 and two data
    // bytes. The zeros in it make the explicit length of 14 necessary.
    EXPECT_EQ(BytesOf(f), std::string("8BIM\x04\x0A\0\0\0\0\0\x02\0\0", 14));
    gCMemFile g;
    ASSERT_EQ(gCPsdIO::WriteImageResource(g, 1005, nullptr, r), kErrNone);
    // The data starts after 12 bytes: signature 4, ID 2, name 2 and length 4.
    // ProcessImageResourceChunk expects the file to stand there.
    ASSERT_EQ(g.SetFilePos(12), 0);
    ASSERT_EQ(gCPsdIO::ProcessImageResourceChunk(g, 1005, 16), kErrNone);
    EXPECT_EQ(gCPsdIO::m_ResInfo.m_nHRes, 300u << 16);
    EXPECT_EQ(gCPsdIO::m_ResInfo.m_nWidthUnit, 5);
    // The chunk was read into a static member, which would carry the 300 over into later tests.
    gCPsdIO::m_ResInfo = gCPsdIO::CPSDResolutionInfo();
}

TEST(PsdContainer, ThumbnailsScaleTheLongerSideTo112)
{
    struct Case {
        int32_t w, h;
        // The shorter side scales along but never drops to 0: 2 * 112 / 1000 is below one and
        // gives 1.
        uint32_t tw, th;
    } cases[] = {{1000, 500, 112, 56}, {500, 1000, 56, 112}, {1000, 2, 112, 1}};
    for (const Case& c : cases) {
        CImage image(c.w, c.h);
        gCMemFile f;
        ASSERT_EQ(gCPsdIO::WriteImageResource(f, 1036, &image, gCPsdIO::CPSDResolutionInfo()), kErrNone);
        const std::string s = BytesOf(f);
        EXPECT_EQ(Be32(s, 12), 1u);
        EXPECT_EQ(Be32(s, 16), c.tw);
        EXPECT_EQ(Be32(s, 20), c.th);
        // Bytes per row at 24 bits a pixel, rounded up to a multiple of 4: 336 for a width of 112.
        // These fields take 28 bytes after the 12-byte resource header, which puts the JPEG at
        // offset 40.
        EXPECT_EQ(Be32(s, 24), (c.tw * 24 + 31) / 32 * 4);
        EXPECT_EQ(uint8_t(s[40]), 0xFF) << "a JPEG follows";
        EXPECT_EQ(Be32(s, 8) % 2, 0u);
    }
}

TEST(PsdContainer, WritingWithoutPixelsIsRefused)
{
    CImage empty;
    gCMemFile f;
    gCPsdIO writer;
    EXPECT_EQ(writer.WriteImage(f, &empty, gCPsdIO::CPSDResolutionInfo()), kErrBadParam);
    EXPECT_EQ(writer.WriteImage(f, nullptr, gCPsdIO::CPSDResolutionInfo()), kErrBadParam);
    // Both refusals have to come before the first byte is written.
    EXPECT_EQ(f.Length(), 0);
}

// One layer record with the given additional information blocks and 8-bit
// name.
std::string LayerInfo(const std::string& blocks, const char* blendSignature = "8BIM", int nCount = 1,
                      const std::string& name = "abc")
{
    PsdBytes extra;
    extra.u32(0).u32(0).u8(uint32_t(name.size())).raw(name);
    // The name and its length byte are padded together to a multiple of 4; the 8 bytes taken off
    // are the two empty lengths before them. "abc" needs no padding, "Plain" needs 2 bytes.
    while ((extra.b.size() - 8) % 4)
        extra.u8(0);
    extra.raw(blocks);
    PsdBytes p;
    p.u16(uint32_t(nCount));
    for (int i = 0; i < nCount; ++i) {
        // The rectangle is stored as top, left, bottom, right, so 22 is the right edge. One
        // channel with ID 0 and a length of 2 follows.
        p.u32(1).u32(2).u32(11).u32(22).u16(1).u16(0).u32(2);
        p.code(blendSignature).code("mul ").u8(200).u8(0).u8(1).u8(0).section(extra.b);
    }
    return p.b;
}

std::string Block(const char* key, const std::string& data)
{
    PsdBytes p;
    p.code("8BIM").code(key).section(data);
    return p.b;
}

TEST(PsdContainer, LayerRecordsReadNamesSectionsAndBlendKeys)
{
    PsdBytes luni;
    luni.unicode(u"Sky");
    PsdBytes lsct12;
    lsct12.u32(1).code("8BIM").code("scrn");
    // An 'lsct' block overrides the record's own key "mul ". A signature and key inside it win, as
    // "scrn" does; without a valid signature the result is 0x70617373, the letters "pass".
    struct Case {
        std::string blocks;
        const char* name;
        uint32_t nBlend;
    } cases[] = {
        {"", "abc", 0x6D756C20},
        {Block("luni", luni.b), "Sky", 0x6D756C20},
        {Block("luni", std::string("\0\0", 2)), "abc", 0x6D756C20}, // a 'luni' shorter than its count field
        {Block("lsct", std::string("\0\0\0\1", 4)), "abc", 0x70617373},
        {Block("lsct", lsct12.b), "abc", 0x7363726E},
        {Block("lsct", std::string(16, '\0')), "abc", 0x70617373},
    };
    for (const Case& c : cases) {
        gCMemFile f;
        Load(f, LayerInfo(c.blocks) + std::string(8, '\0'));
        OwnedRecords records;
        // Set to 1 beforehand, to show that a positive layer count clears the flag.
        int fTransparency = 1;
        ASSERT_EQ(gCPsdIO::ReadLayerRecords(f, records.a, 3, fTransparency), kErrNone);
        EXPECT_EQ(fTransparency, 0);
        ASSERT_EQ(records.a.GetSize(), 1);
        EXPECT_EQ(records.a[0]->m_sName.Utf8(), c.name);
        EXPECT_EQ(records.a[0]->m_nBlendKey, c.nBlend);
        EXPECT_EQ(records.a[0]->m_nOpacity, 200);
        EXPECT_EQ(records.a[0]->m_rcBounds.right, 22);
    }
    gCMemFile f;
    // The wrong signature ends the reading at the first record without an error. Both records
    // exist all the same, and the channels read before the signature are kept.
    Load(f, LayerInfo("", "XXXX", 2));
    OwnedRecords records;
    int fTransparency = 0;
    ASSERT_EQ(gCPsdIO::ReadLayerRecords(f, records.a, 1, fTransparency), kErrNone);
    ASSERT_EQ(records.a.GetSize(), 2);
    EXPECT_EQ(records.a[0]->m_aChannels[0].m_nChannelID, 3) << "grey is stored as 3";
    EXPECT_EQ(records.a[1]->m_nBlendKey, 0x6E6F726Du) << "later records keep their defaults";
}

// The 8-bit name is UTF-8 where it is valid UTF-8 with bytes above 127 (as
// ImageMagick writes it, without a 'luni' block), else Mac OS Roman; a
// 'luni' block replaces either.
TEST(PsdContainer, LayerNamesAreUtf8OrMacRomanAndUnicodeWins)
{
    PsdBytes other;
    other.unicode(u"Other");
    struct Case {
        std::string name;
        std::string blocks;
        const char* utf8;
    } cases[] = {
        {"Plain", "", "Plain"},
        {"Circl\xC3\xA9", "", "Circl\xC3\xA9"},
        {"\xE2\x82\xAC 5", "", "\xE2\x82\xAC 5"},
        {"Caf\x8E", "", "Caf\xC3\xA9"},                        // Mac OS Roman e acute
        {"\xC3\x28", "", "\xE2\x88\x9A("},                     // not UTF-8: square root, bracket
        {"Circl\xC3", "", "Circl\xE2\x88\x9A"},                // UTF-8 cut short
        {"Circl\xC3\xA9", Block("luni", other.b), "Other"},
        {"Caf\x8E", Block("luni", other.b), "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        gCMemFile f;
        Load(f, LayerInfo(c.blocks, "8BIM", 1, c.name) + std::string(8, '\0'));
        OwnedRecords records;
        int fTransparency = 0;
        ASSERT_EQ(gCPsdIO::ReadLayerRecords(f, records.a, 3, fTransparency), kErrNone);
        ASSERT_EQ(records.a.GetSize(), 1);
        EXPECT_EQ(records.a[0]->m_sName.Utf8(), c.utf8);
    }
}

} // namespace
