// Layered PSD files into a canvas and out of it: the header checks, the
// records as layers, every channel compression, damaged files, and export.
#include "PaintingFileBytes.h"
#include "PsdLayerFiles.h"
#include "support/SingleThreaded.h"
#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerPSText.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV2PSDIO.h"
#include "documents/CPV3ProjectIO.h"
#include "framework/CAppBase.h"
#include "support/ReferenceImage.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace psdfiles;

namespace {

// WriteBlock leaves the position at the end of the data, so it goes back to 0 here; a reader
// started without that would find nothing left.
void Fill(gCMemFile& f, const std::string& bytes)
{
    f.WriteBlock(bytes.data(), (long long)bytes.size());
    f.SetFilePos(0);
}

// Built from pointer and length, not as a C string, because PSD data is full of zero bytes. It
// takes the whole file wherever the position stands.
std::string BytesOf(gCMemFile& f) { return std::string(reinterpret_cast<const char*>(f.Data()), size_t(f.Length())); }

std::string Utf8(const gCString& s) { return s.Utf8(); }

class PsdLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        m_Canvas.SetType(CCanvas::kScratch);
        m_Canvas.m_fLighting = 0;
    }

    // Repeated calls read into the same m_Canvas. The tests that import in a loop count on each
    // import replacing the layers of the one before, so that indexes start again at 0.
    int Import(const std::string& bytes)
    {
        gCMemFile f;
        Fill(f, bytes);
        CProjectInfo info;
        return CPV2PSDIO::ReadImage(f, m_Canvas, info);
    }

    CLayerManager& Layers() { return m_Canvas.LayerManager(); }

    // A missing layer, a layer that is no CLayer and a place without a cell give the same empty
    // cell. A test that expects colour 0 should therefore check the layer count or type by other
    // means.
    CPaintCell Cell(int32_t index, int32_t x, int32_t y)
    {
        auto* layer = dynamic_cast<CLayer*>(Layers().Layer(index));
        if (!layer)
            return CPaintCell{};
        // Hidden layers have their cells paged out after an import. The loader brings them in for
        // this scope, and the cell is returned by value because it must outlive the loader.
        CLayerBase::CTmpLayerLoader loader(layer);
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        return p ? *p : CPaintCell{};
    }
    uint32_t Colour(int32_t index, int32_t x, int32_t y) { return Cell(index, x, y).m_nColour; }

    SingleThreaded m_SingleThreaded;
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
};

// Wraps at 256 and changes with every step in x or y, so a shifted or swapped row or column shows
// up. Pattern(7, 9) is 1 + 21 + 63 = 85. The helpers add a fixed step for each further channel: 50
// in a merged image, 40 in a layer record.
uint8_t Pattern(int x, int y) { return uint8_t(1 + x * 3 + y * 7); }

// A 60 x 50 RGB file of the records, with a merged image that the records replace.
std::string LayeredFile(const std::vector<Record>& records, int depth = 8, uint32_t mode = 3)
{
    // Mode 3 is RGB; any other mode gets one channel, as greyscale has.
    const int channels = mode == 3 ? 3 : 1;
    return File(channels, 50, 60, depth, mode, "", LayerSection(records), RawMerged(channels, 60, 50, depth, Pattern));
}

// The order is top, left, bottom, right, as in a PSD record, and not x before y. Bottom and right
// are exclusive: At(5, 10, 25, 40) is 20 rows of 30 columns.
Record At(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    Record r;
    r.top = top, r.left = left, r.bottom = bottom, r.right = right;
    return r;
}

} // namespace

TEST_F(PsdLayersTest, TheHeaderDecidesBeforeAnythingIsRead)
{
    // Height stands before width, in the order File takes them.
    struct Case {
        const char* what;
        uint32_t channels, h, w, depth, mode, version;
        int code;
    };
    // The upper limit on a side is tested ahead of the lower one: a file 30001 wide and 10 high
    // gives kErrInvalidFile, where a merely small one gives kErrBadParam. Colour modes and depths
    // that are well formed but unsupported give kErrNotImplemented.
    const Case cases[] = {
        {"50 x 50 imports", 3, 50, 50, 8, 3, 1, kErrNone},
        {"49 wide", 3, 50, 49, 8, 3, 1, kErrBadParam},
        {"49 high", 3, 49, 50, 8, 3, 1, kErrBadParam},
        {"30001 high", 3, 30001, 50, 8, 3, 1, kErrInvalidFile},
        {"30001 wide and too narrow elsewhere", 3, 10, 30001, 8, 3, 1, kErrInvalidFile},
        {"version 2", 3, 50, 50, 8, 3, 2, kErrInvalidFile},
        {"CMYK", 4, 50, 50, 8, 4, 1, kErrNotImplemented},
        {"Lab", 3, 50, 50, 8, 9, 1, kErrNotImplemented},
        {"indexed", 1, 50, 50, 8, 2, 1, kErrNotImplemented},
        {"bitmap", 1, 50, 50, 1, 0, 1, kErrNotImplemented},
        {"32-bit", 3, 50, 50, 32, 3, 1, kErrNotImplemented},
        {"25 channels", 25, 50, 50, 8, 3, 1, kErrInvalidFile},
        {"16-bit greyscale", 1, 50, 50, 16, 1, 1, kErrNone},
    };
    for (const Case& c : cases) {
        // The CMYK file and the one of 25 channels declare more channels than are written here.
        // That does no harm, because the header alone settles their result.
        const int channels = c.mode == 3 ? 3 : 1;
        const std::string file = File(c.channels, c.h, c.w, c.depth, c.mode, "", PsdBytes().u32(0).b,
                                      RawMerged(channels, int(c.w), int(c.h), int(c.depth), Pattern), c.version);
        EXPECT_EQ(Import(file), c.code) << c.what;
    }
    // Only the signature differs from a file that has a good header, so nothing else can explain
    // the refusal.
    EXPECT_EQ(Import("8BPX" + File(3, 50, 50, 8, 3, "", "", "").substr(4)), kErrInvalidFile) << "signature";
    // The header has 26 bytes; 20 of them end in the middle of the width.
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, "", "", "").substr(0, 20)), kErrInvalidFile) << "a cut header";
}

TEST_F(PsdLayersTest, ATallFileOfTheLargestSideImports)
{
    // PackBits rows of 50 zeros keep the file small.
    PsdBytes merged;
    // Compression 1 is PackBits: first a two-byte packed length for each row of each channel, then
    // the rows themselves.
    merged.u16(1);
    for (int i = 0; i < 3 * 30000; ++i)
        merged.u16(2);
    // A PackBits control byte of -49 repeats the next byte 1 + 49 = 50 times, one full row. Each
    // row thus takes two bytes, the length given in the table, and the image data comes to 360,002
    // bytes in place of 4,500,000.
    for (int i = 0; i < 3 * 30000; ++i)
        merged.u8(uint8_t(-49)).u8(0);
    ASSERT_EQ(Import(File(3, 30000, 50, 8, 3, "", PsdBytes().u32(0).b, merged.b)), kErrNone);
    EXPECT_EQ(m_Canvas.Height(), 30000);
    // Row 29999 is the last one, so the whole row table and the rows above it must have been
    // walked correctly.
    EXPECT_EQ(Colour(0, 10, 29999), 0xFF000000u);
}

TEST_F(PsdLayersTest, AnEmptyLayerSectionGivesOneOpaqueLayerOfTheMergedImage)
{
    ASSERT_EQ(Import(File(3, 50, 60, 8, 3, "", PsdBytes().u32(0).b, RawMerged(3, 60, 50, 8, Pattern))), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 1);
    // Pattern(7, 9) is 85, so green is 135 and blue 185, and the expected cell is 0xFF5587B9.
    const uint32_t r = Pattern(7, 9), g = uint8_t(r + 50), b = uint8_t(r + 100);
    EXPECT_EQ(Colour(0, 7, 9), 0xFF000000u | r << 16 | g << 8 | b);
    EXPECT_EQ(Layers().Layer(0)->LayerType(), CLayerBase::kPaint);
}

TEST_F(PsdLayersTest, UnusableRecordsWithANegativeCountGiveTheMergedImageWithItsTransparency)
{
    // One record whose channel count is beyond what the section holds.
    PsdBytes info;
    // The count 0xFFFF is -1 as a signed number: one record, with the sign saying that the merged
    // image's first extra channel is its transparency. The 900 channels would need 5400 bytes of
    // table, which the section does not have.
    info.u16(0xFFFF).u32(0).u32(0).u32(50).u32(60).u16(900);
    PsdBytes section;
    // The layer information carries its own length, and an empty global mask follows it. The line
    // below wraps both in the length of the whole section.
    section.section(info.b).u32(0);
    const std::string layers = PsdBytes().section(section.b).b;
    ASSERT_EQ(Import(File(4, 50, 60, 8, 3, "", layers, RawMerged(4, 60, 50, 8, Pattern))), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 1);
    // The fourth merged channel becomes alpha: Pattern(3, 4) is 38, and 38 + 150 gives 188.
    EXPECT_EQ(Colour(0, 3, 4) >> 24, uint8_t(Pattern(3, 4) + 150));
}

TEST_F(PsdLayersTest, ResourceNamesOfEitherLengthAreSkippedAndTheResolutionIsRead)
{
    // A name and its length byte together fill an even number of bytes, and so does the data. An
    // error in either padding would put the reader off the next "8BIM", and it would not reach the
    // resolution in the third resource.
    PsdBytes resources;
    // "abc": with its length byte four bytes, no padding; "ab" is padded.
    resources.code("8BIM").u16(1000).u8(3).raw("abc").section("xy");
    // The stated length is 3, without the zero byte that pads the data to 4.
    resources.code("8BIM").u16(1001).u8(2).raw("ab").u8(0).u32(3).raw("odd").u8(0);
    // The resolution is a 16.16 fixed-point number: 0x00960000 is 150. The fields add up to 4 + 2
    // + 2 + 4 + 2 + 2 = 16 bytes.
    resources.code("8BIM").u16(1005).u8(0).u8(0).u32(16).u32(0x00960000).u16(1).u16(5).u32(0x00960000).u16(1).u16(5);
    // m_ResInfo is static and outlives a single import. Clearing it first keeps an earlier value
    // from passing the check, and clearing it at the end keeps this one from other tests.
    gCPsdIO::m_ResInfo = gCPsdIO::CPSDResolutionInfo();
    ASSERT_EQ(Import(File(3, 50, 50, 8, 3, resources.b, PsdBytes().u32(0).b, RawMerged(3, 50, 50, 8, Pattern))),
              kErrNone);
    EXPECT_EQ(gCPsdIO::m_ResInfo.m_nHRes, 0x00960000u);
    gCPsdIO::m_ResInfo = gCPsdIO::CPSDResolutionInfo();
}

// The first record in the file is the bottom layer, so the vector's order is also the order of
// layer indexes.
TEST_F(PsdLayersTest, RecordsBecomeLayersWithTheirPropertiesBottomUp)
{
    Record paint = At(5, 10, 25, 40);
    // Channel -1 is the transparency, and 0, 1 and 2 are red, green and blue.
    paint.channels = Channels(paint, {-1, 0, 1, 2}, 0, 8, Pattern);
    paint.key = "mul ";
    paint.opacity = 128;
    paint.name = "ignored";
    // The Unicode name takes precedence over the record's 8-bit one, and the blanks and the tab
    // around it are removed.
    paint.blocks = Luni(u" Caf\u00E9 \t");
    Record hidden = At(0, 0, 50, 60);
    // Bit 2 of the flags means hidden. This record has no channels at all, which the last check of
    // the test relies on.
    hidden.flags = 2;
    hidden.name = " \t ";
    hidden.key = "scrn";
    // Divider type 3 closes a group. The hidden flag and the opacity of 10 are set here to show
    // that a group end ignores both.
    Record end = At(0, 0, 0, 0);
    end.blocks = Lsct(3);
    end.flags = 2;
    end.opacity = 10;
    Record group = At(0, 0, 0, 0);
    group.name = "Group";
    group.blocks = Lsct(1, "lbrn"); // a divider's own key wins over the record's
    ASSERT_EQ(Import(LayeredFile({paint, hidden, end, group})), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 4);
    const CLayerBase& l0 = *Layers().Layer(0);
    EXPECT_EQ(l0.LayerType(), CLayerBase::kPaint);
    EXPECT_EQ(Utf8(l0.m_sName), "Caf\xC3\xA9") << "the Unicode name, trimmed";
    EXPECT_EQ(l0.m_nBlendMode, 25) << "\"mul \" is the system's own multiply";
    EXPECT_FLOAT_EQ(l0.m_rOpacity, 128.0f / 255.0f);
    EXPECT_TRUE(l0.m_fVisible);
    CLayerBase& l1 = *Layers().Layer(1);
    EXPECT_FALSE(l1.m_fVisible);
    EXPECT_FALSE(l1.IsLoaded()) << "a hidden layer's cells are paged out";
    EXPECT_TRUE(l1.m_sName.IsEmpty()) << "blanks only";
    EXPECT_EQ(l1.m_nBlendMode, 23);
    const CLayerBase& l2 = *Layers().Layer(2);
    EXPECT_EQ(l2.LayerType(), CLayerBase::kGroupEnd);
    EXPECT_TRUE(l2.m_fVisible) << "a hidden group end stays visible";
    EXPECT_FLOAT_EQ(l2.m_rOpacity, 1.0f);
    const CLayerBase& l3 = *Layers().Layer(3);
    EXPECT_EQ(l3.LayerType(), CLayerBase::kGroupOpen);
    EXPECT_EQ(Utf8(l3.m_sName), "Group");
    EXPECT_EQ(l3.m_nBlendMode, 24);
    // The topmost layer is the active one after an import.
    EXPECT_EQ(Layers().ActiveIndex(), 3);
    // Cells: inside the rectangle its channels, outside nothing.
    const uint32_t s = Pattern(4, 3);
    EXPECT_EQ(Colour(0, 14, 8), s << 24 | uint8_t(s + 40) << 16 | uint8_t(s + 80) << 8 | uint8_t(s + 120));
    // Column 9 lies just left of the rectangle and column 40 is the first past its exclusive right
    // edge.
    EXPECT_EQ(Colour(0, 9, 8), 0u);
    EXPECT_EQ(Colour(0, 40, 8), 0u);
    // A layer without transparency covers the canvas, black where it has no samples.
    EXPECT_EQ(Colour(1, 59, 49), 0xFF000000u);
}

TEST_F(PsdLayersTest, EveryCompressionAndDepthGivesTheSameCells)
{
    // The first round, 8 bits and uncompressed, fills this; the seven later rounds are compared
    // with it.
    std::vector<uint32_t> expected;
    for (int depth : {8, 16})
        for (int compression : {0, 1, 2, 3}) {
            // It has 48 rows of 20 columns, of which rows 0 to 44 and columns 50 to 59 fall on the
            // 60 x 50 canvas. The decoder must still step over the samples that fall outside.
            Record r = At(-3, 50, 45, 70); // reaches past the left, top and right edges
            r.channels = Channels(r, {-1, 0, 1, 2}, compression, depth, Pattern);
            SCOPED_TRACE(testing::Message() << "depth " << depth << " compression " << compression);
            ASSERT_EQ(Import(LayeredFile({r}, depth)), kErrNone);
            std::vector<uint32_t> colours;
            // Starting at column 40 takes in ten empty columns beside the layer, and rows 45 to 49
            // are empty below it, so paint spilled over an edge is noticed too.
            for (int32_t y = 0; y < 50; ++y)
                for (int32_t x = 40; x < 60; ++x)
                    colours.push_back(Colour(0, x, y));
            if (expected.empty())
                expected = colours;
            EXPECT_EQ(colours, expected);
        }
    // The rounds could agree and still all be wrong, so one cell is worked out by itself. Index 7
    // * 20 + 15 is canvas cell (55, 7), which is sample (5, 10) because the layer starts at column
    // 50 and row -3. Pattern gives 86, so the cell is 0x567EA6CE.
    const uint32_t s = Pattern(5, 3 + 7);
    EXPECT_EQ(expected[size_t(7 * 20 + 15)], s << 24 | uint8_t(s + 40) << 16 | uint8_t(s + 80) << 8 | uint8_t(s + 120));
}

// Files of other writers, whose 16-bit PackBits rows are packed byte by
// byte: each layer against ImageMagick's decode of it (the high byte of each
// sample; colours only where the layer is not fully transparent), and the
// names, UTF-8 with or without a 'luni' block.
TEST_F(PsdLayersTest, SixteenBitPackedFilesOfOtherWritersImportEachLayerAsItsDecode)
{
    for (const char* name : {"magick-rgb16-packbits", "magick-grey16-packbits", "gimp-rgb16-packbits",
                             "gimp-grey16-packbits"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("formats/data/psd/") + name;
        ASSERT_EQ(Import(ReadTestFile(path + ".psd")), kErrNone);
        ASSERT_EQ(Layers().LayerCount(), 2);
        EXPECT_EQ(Utf8(Layers().Layer(0)->m_sName), "Plain");
        EXPECT_EQ(Utf8(Layers().Layer(1)->m_sName), "Circl\xC3\xA9");
        for (int32_t i = 0; i < 2; ++i) {
            // The reference images are numbered from 1, the layers from 0.
            const SReferenceImage expected = ReadReferencePam(path + "." + std::to_string(i + 1) + ".pam.gz");
            // Both sizes must agree before any pixel is compared, because the loops run over the
            // reference's size and use the same coordinates on the canvas.
            ASSERT_EQ(expected.width, m_Canvas.Width());
            ASSERT_EQ(expected.height, m_Canvas.Height());
            const auto visible = [](uint32_t colour) { return colour >> 24 ? colour : 0u; };
            std::vector<uint32_t> want, got;
            for (int32_t y = 0; y < expected.height; ++y)
                for (int32_t x = 0; x < expected.width; ++x) {
                    want.push_back(visible(expected.pixels[size_t(y * expected.width + x)]));
                    got.push_back(visible(Colour(i, x, y)));
                }
            EXPECT_EQ(got, want) << "layer " << i;
        }
    }
}

TEST_F(PsdLayersTest, GreyLayersSetRedGreenAndBlueAlike)
{
    Record r = At(0, 0, 50, 60);
    r.channels = Channels(r, {-1, 0}, 1, 8, Pattern); // grey is channel 0 of a greyscale file
    ASSERT_EQ(Import(LayeredFile({r}, 8, 1)), kErrNone);
    // Pattern(6, 2) is 33, so the grey sample is 73. Multiplying by 0x010101 copies it into red,
    // green and blue, which gives 0x21494949.
    const uint32_t a = Pattern(6, 2), v = uint8_t(a + 40);
    EXPECT_EQ(Colour(0, 6, 2), a << 24 | v * 0x010101u);
}

TEST_F(PsdLayersTest, ZeroWidthRecordsKeepTheirPropertiesAndAreEmptyOrOpaqueBlack)
{
    // Left equals right, so there are 20 rows of no width and the channels have no data. What
    // decides between an empty and a black layer is whether the record lists channel -1.
    Record withAlpha = At(0, 10, 20, 10);
    withAlpha.channels = {{-1, 0, ""}, {0, 0, ""}};
    withAlpha.name = "empty";
    // 51 of 255 is exactly the 0.2 expected below.
    withAlpha.opacity = 51;
    Record without = At(0, 10, 20, 10);
    without.channels = {{0, 0, ""}};
    ASSERT_EQ(Import(LayeredFile({withAlpha, without})), kErrNone);
    EXPECT_EQ(Utf8(Layers().Layer(0)->m_sName), "empty");
    EXPECT_FLOAT_EQ(Layers().Layer(0)->m_rOpacity, 0.2f);
    EXPECT_TRUE(dynamic_cast<CLayer*>(Layers().Layer(0))->m_Cells.IsBlank());
    EXPECT_EQ(Colour(1, 30, 30), 0xFF000000u);
}

TEST_F(PsdLayersTest, DamagedFilesGiveACodeAndNeverReadPastTheirData)
{
    // The damage is done after the channels are packed, so a changed rectangle no longer agrees
    // with the channel data. Undamaged, the record has 30 x 20 samples in each PackBits channel.
    auto with = [](std::function<void(Record&)> damage) {
        Record r = At(0, 0, 20, 30);
        r.channels = Channels(r, {-1, 0, 1, 2}, 1, 8, Pattern);
        damage(r);
        return LayeredFile({r});
    };
    struct Case {
        const char* what;
        std::string file;
        int code;
    };
    // Sizes that can be seen to be wrong give kErrInvalidFile, and data that fails while it is
    // unpacked gives kErrFileReadWrite. The first width, 4,000,000,000, does not fit a signed
    // 32-bit number. Raw rows need 600 bytes and get 100; 20000 rows need a table of 40000 bytes.
    // Setting data[1] makes the first packed row 255 bytes long, and the short zlib stream holds
    // 100 bytes of 600. A last channel with too great a length is tolerated.
    const Case cases[] = {
        {"a rectangle wider than any painting",
         with([](Record& r) { r.left = -2000000000, r.right = 2000000000; }), kErrInvalidFile},
        {"raw rows beyond the channel",
         with([](Record& r) {
             r.channels[0].compression = 0;
             r.channels[0].data.resize(100);
         }),
         kErrInvalidFile},
        {"a row table beyond the channel",
         with([](Record& r) { r.bottom = 20000; }), kErrInvalidFile},
        {"packed rows longer than the channel",
         with([](Record& r) { r.channels[1].data[1] = char(0xFF); }), kErrFileReadWrite},
        {"zlib that is not zlib",
         with([](Record& r) { r.channels[2].compression = 2; }), kErrFileReadWrite},
        {"zlib cut short",
         with([](Record& r) {
             r.channels[2].compression = 2;
             r.channels[2].data = StoredZlib(std::string(100, 'x'));
         }),
         kErrFileReadWrite},
        {"an unknown compression",
         with([](Record& r) { r.channels[3].compression = 7; }), kErrInvalidFile},
        {"a channel longer than the file",
         with([](Record& r) { r.channels[3].length = 0x7FFFFFFF; }), kErrNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Import(c.file), c.code) << c.what;
    // A resource must begin with a signature the reader knows; one wrong letter stops the import,
    // although the resource is otherwise empty and well formed.
    PsdBytes badResource;
    badResource.code("8BIX").u16(1000).u16(0).u32(0);
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, badResource.b, PsdBytes().u32(0).b, "")), kErrInvalidFile);
    // The resource announces 1000 bytes and the resource section ends right there.
    PsdBytes longResource;
    longResource.code("8BIM").u16(1000).u16(0).u32(1000);
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, longResource.b, PsdBytes().u32(0).b, "")), kErrInvalidFile);
    // Uncompressed, this image needs 50 x 50 x 3 = 7500 bytes, and three follow the compression
    // code.
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, "", PsdBytes().u32(0).b, PsdBytes().u16(0).raw("cut").b)),
              kErrInvalidFile)
        << "a merged image cut short";
}

namespace {

// Each char goes through uint8_t because char may be signed: a byte of 0x80 or more would
// otherwise spread its sign over the higher bits. The string must hold four bytes from the given
// place on.
uint32_t BigEndian32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// The records of an exported file, read back by the container's reader.
struct ExportedRecords {
    // The reader fills this with heap records that belong to this struct, and the destructor
    // deletes them. A copy of the struct would delete them twice, so pass it by reference.
    gCArray<gCPsdIO::CLayerRecord*> records;
    ~ExportedRecords()
    {
        for (int i = 0; i < records.GetSize(); ++i)
            delete records[i];
    }
    int Read(const std::string& bytes)
    {
        // The fixed header ends at byte 26. The two sections after it are a four-byte length with
        // that many bytes, so each is skipped by 4 plus its length, and the reader then starts at
        // the layer count.
        size_t at = 26;
        at += 4 + BigEndian32(bytes, at); // colour mode data
        at += 4 + BigEndian32(bytes, at); // resources
        at += 8;                          // the section's and the layer information's lengths
        gCMemFile f;
        Fill(f, bytes);
        f.SetFilePos((long long)at);
        int transparency = 0;
        return gCPsdIO::ReadLayerRecords(f, records, 3, transparency);
    }
    const gCPsdIO::CLayerRecord& operator[](int i) const { return *records[i]; }
};

// Puts the highest byte first, which undoes BigEndian32.
std::string KeyText(uint32_t key)
{
    return {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
}

class PsdExportTest : public PsdLayersTest {
protected:
    // The new project is 60 x 50 and starts with one layer, the layer 0 that the tests paint on.
    // The base set-up comes first because it gives the canvas its renderer and type.
    void SetUp() override
    {
        PsdLayersTest::SetUp();
        CProjectInfo info;
        info.m_nWidth = 60;
        info.m_nHeight = 50;
        ASSERT_EQ(m_Canvas.CreateProject(&info), kErrNone);
    }

    // The layer goes in at index LayerCount(), on top of the others, so calls in sequence build
    // the stack bottom up. The check is an EXPECT because googletest's fatal assertions work only
    // in functions that return void.
    CLayerBase& Add(int32_t type, const char* name, int32_t mode = 0)
    {
        EXPECT_EQ(Layers().AddNewLayer(1, 0, type, Layers().LayerCount(), 0), kErrNone);
        CLayerBase& layer = *Layers().Layer(Layers().LayerCount() - 1);
        layer.m_sName.CopyStringUtf8(name);
        layer.m_nBlendMode = mode;
        return layer;
    }

    // The colour is 0xAARRGGBB and the other three fields of the cell are 0. The cast to a
    // reference throws for a layer that is no CLayer, such as a group divider.
    static void Paint(CLayerBase& layer, int32_t x, int32_t y, uint32_t colour)
    {
        auto& paint = dynamic_cast<CLayer&>(layer);
        CPaintCellNav nav(&paint.m_Cells, nullptr);
        const CPaintCell cell{colour, 0, 0, 0};
        nav.SetRandomCell(x, y, &cell);
    }

    std::string Export()
    {
        gCMemFile f;
        CProjectInfo info;
        EXPECT_EQ(CPV2PSDIO::WriteImage(f, m_Canvas, info), kErrNone);
        return BytesOf(f);
    }
};

} // namespace

TEST_F(PsdExportTest, EveryLayerIsARecordAboveThePaper)
{
    Layers().Layer(0)->m_sName = gCString();
    Paint(*Layers().Layer(0), 3, 4, 0x80102030u);
    CLayerBase& multiply = Add(CLayerBase::kPaint, "multiply", 7);
    multiply.m_fVisible = 0;
    // 0.5 x 255 is 127.5, which is written as 128.
    multiply.m_rOpacity = 0.5f;
    Add(CLayerBase::kGroupEnd, "end");
    Add(CLayerBase::kPaint, "watercolour", 27);
    Add(CLayerBase::kGroupOpen, "group", 26);
    Add(CLayerBase::kPaint, std::string(300, 'n').c_str());
    const std::string bytes = Export();
    ASSERT_EQ(bytes.substr(0, 4), "8BPS");
    ExportedRecords r;
    ASSERT_EQ(r.Read(bytes), kErrNone);
    // The paper takes record 0, so layer i is record i + 1 in the checks below.
    ASSERT_EQ(r.records.GetSize(), 7) << "one more than the layers: the paper";
    EXPECT_EQ(Utf8(r[0].m_sName), "Paper");
    EXPECT_EQ(r[0].m_nSectionType, 0u);
    EXPECT_EQ(Utf8(r[1].m_sName), " ") << "an empty name is one space";
    EXPECT_EQ(KeyText(r[2].m_nBlendKey), "mul ");
    // 10 is 8 + 2, where 2 is the hidden bit that the import reads.
    EXPECT_EQ(r[2].m_nFlags, 10) << "hidden";
    EXPECT_EQ(r[2].m_nOpacity, 128) << "0.5 rounds away from zero";
    EXPECT_EQ(r[3].m_nSectionType, 3u);
    EXPECT_EQ(KeyText(r[4].m_nBlendKey), "norm") << "watercolour";
    EXPECT_EQ(r[5].m_nSectionType, 1u);
    EXPECT_EQ(KeyText(r[5].m_nBlendKey), "pass");
    EXPECT_EQ(r[6].m_sName.Length(), 300) << "the Unicode name is whole";
    // The 8-bit name has a single byte for its length, so 255 is the most it can hold. Length byte
    // and text make 256 bytes, already a multiple of 4, so no padding comes before the next block.
    const std::string cut = char(255) + std::string(255, 'n');
    const size_t at = bytes.find(cut);
    ASSERT_NE(at, std::string::npos) << "the 8-bit name is cut to 255 bytes";
    EXPECT_EQ(bytes.substr(at + cut.size(), 8), "8BIMluni");
    // Group dividers are included: their records have the canvas's right and bottom edges as well.
    for (int i = 0; i < r.records.GetSize(); ++i) {
        EXPECT_EQ(r[i].m_rcBounds.right, 60);
        EXPECT_EQ(r[i].m_rcBounds.bottom, 50);
    }
}

TEST_F(PsdExportTest, WithoutPaperThereIsNoPaperRecord)
{
    Layers().m_rPaperOpacity = 0;
    ExportedRecords r;
    ASSERT_EQ(r.Read(Export()), kErrNone);
    ASSERT_EQ(r.records.GetSize(), 1);
    // With the paper gone, record 0 is the canvas's own first layer.
    EXPECT_NE(Utf8(r[0].m_sName), "Paper");
}

TEST_F(PsdExportTest, AnExportedPaintingImportsWithTheSameLayersAndPixels)
{
    Paint(*Layers().Layer(0), 3, 4, 0x80102030u);
    CLayerBase& top = Add(CLayerBase::kPaint, "top", 12);
    top.m_rOpacity = 0.25f;
    Paint(top, 59, 49, 0xFFFF8000u);
    // Alpha 1 with colour 1 is the faintest paint there is, and rounding anywhere on the way would
    // lose it. The cell at (59, 49) tests the far corner.
    Paint(top, 20, 10, 0x01010101u);
    const std::string bytes = Export();
    CCanvas other;
    other.SetType(CCanvas::kScratch);
    gCMemFile f;
    Fill(f, bytes);
    CProjectInfo info;
    ASSERT_EQ(CPV2PSDIO::ReadImage(f, other, info), kErrNone);
    CLayerManager& back = other.LayerManager();
    // The paper returns as an ordinary layer at index 0, so the first layer is now 1 and "top" is
    // 2.
    ASSERT_EQ(back.LayerCount(), 3);
    EXPECT_EQ(Utf8(back.Layer(0)->m_sName), "Paper");
    EXPECT_EQ(Utf8(back.Layer(2)->m_sName), "top");
    EXPECT_EQ(back.Layer(2)->m_nBlendMode, 12);
    // 0.25 x 255 is 63.75, stored as 64, so the opacity comes back as 64/255 and not as exactly
    // 0.25.
    EXPECT_FLOAT_EQ(back.Layer(2)->m_rOpacity, 64.0f / 255.0f);
    auto colour = [&](int32_t index, int32_t x, int32_t y) {
        CPaintCellNav nav(&dynamic_cast<CLayer*>(back.Layer(index))->m_Cells, nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        return p ? p->m_nColour : 0u;
    };
    EXPECT_EQ(colour(1, 3, 4), 0x80102030u);
    EXPECT_EQ(colour(1, 4, 4), 0u);
    EXPECT_EQ(colour(2, 59, 49), 0xFFFF8000u);
    EXPECT_EQ(colour(2, 20, 10), 0x01010101u);
    EXPECT_EQ(colour(0, 30, 30) >> 24, 255u) << "the paper record holds the paper at full strength";
}

TEST_F(PsdExportTest, ExportingToAPsdNameKeepsTheLayers)
{
    CLayerBase& top = Add(CLayerBase::kPaint, "top");
    Paint(top, 5, 6, 0xFF204060u);
    struct Case {
        float paper;
        const char* name;
        int records;
    };
    // The two cases differ in the case of the extension and in the paper. With paper there are
    // three records: paper, first layer and "top"; at paper opacity 0 the first of them is
    // dropped.
    for (const Case& c : {Case{1.0f, "Out.psd", 3}, Case{0.0f, "Out.PSD", 2}}) {
        SCOPED_TRACE(c.name);
        Layers().m_rPaperOpacity = c.paper;
        ScratchFolder folder;
        gCFRef file(paintingbytes::Text(folder / c.name));
        ASSERT_EQ(CPV3ProjectIO::ExportImage(&m_Canvas, &file), kErrNone);
        // Binary mode matters: text mode could translate bytes that look like line ends.
        std::ifstream in(folder / c.name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(bytes.substr(0, 4), "8BPS");
        ExportedRecords r;
        ASSERT_EQ(r.Read(bytes), kErrNone);
        ASSERT_EQ(r.records.GetSize(), c.records);
        EXPECT_EQ(Utf8(r[c.records - 1].m_sName), "top");
    }
}

TEST_F(PsdLayersTest, AnImportedTextLayerWritesBackItsTextBlockByteForByte)
{
    gCPsdIO::CLayerRecord source;
    source.m_pText = std::make_unique<gCPsdIO::CTextLayerData>();
    for (char16_t c : std::u16string(u"Hello"))
        source.m_pText->m_Text.AddCharacter(uint16_t(c));
    // 0.125 is an exact binary fraction, so converting it between float and double loses nothing.
    source.m_pText->m_rRotation = 0.125f;
    gCMemFile block;
    ASSERT_EQ(gCPsdIO::WriteTextLayerInfo(block, source), kErrNone);
    const std::string typeTool = BytesOf(block);
    Record text = At(0, 0, 50, 60);
    text.channels = Channels(text, {-1, 0, 1, 2}, 1, 8, Pattern);
    text.name = "words";
    // WriteTextLayerInfo's output serves as the record's extra block unchanged, and the same bytes
    // are looked for in the export at the end.
    text.blocks = typeTool;
    ASSERT_EQ(Import(LayeredFile({text})), kErrNone);
    ASSERT_EQ(Layers().Layer(0)->LayerType(), CLayerBase::kText);
    auto* layer = dynamic_cast<CLayer*>(Layers().Layer(0));
    ASSERT_TRUE(layer->m_pPSText && layer->m_pPSText->m_pData);
    EXPECT_EQ(layer->m_pPSText->m_pData->m_Text.Length(), 5);
    gCMemFile out;
    CProjectInfo info;
    ASSERT_EQ(CPV2PSDIO::WriteImage(out, m_Canvas, info), kErrNone);
    EXPECT_NE(BytesOf(out).find(typeTool), std::string::npos);
}

TEST(PsdBlendKeys, KeysReadAndWrittenFollowTheTable)
{
    // Several modes share a key, and reading picks one of them: "mul " gives 25, although 7 is
    // written as "mul " too. An unknown key falls back to 0, normal.
    const std::pair<const char*, int32_t> read[] = {{"norm", 0}, {"mul ", 25}, {"scrn", 23}, {"lbrn", 24},
                                                   {"pass", 26}, {"hMix", 22}, {"div ", 15}, {"zzzz", 0}};
    for (const auto& [key, mode] : read)
        EXPECT_EQ(CPV2PSDIO::BlendModeOfKey(BigEndian32(key, 0)), mode) << key;
    // Mode numbers outside the table, such as -1 and 99, are written as normal, as is 27, which
    // has no key of its own.
    const std::pair<int32_t, const char*> written[] = {{7, "mul "}, {8, "scrn"}, {17, "lbrn"}, {25, "mul "},
                                                      {27, "norm"}, {-1, "norm"}, {99, "norm"}, {26, "pass"}};
    for (const auto& [mode, key] : written)
        EXPECT_EQ(KeyText(CPV2PSDIO::KeyOfBlendMode(mode)), key) << mode;
    // Of the 27 modes tried, 7 comes back as 25, 8 as 23, 17 as 24 and 27 as 0, which leaves 23
    // that survive.
    int read23 = 0;
    for (int32_t mode = 1; mode <= 27; ++mode)
        read23 += CPV2PSDIO::BlendModeOfKey(CPV2PSDIO::KeyOfBlendMode(mode)) == mode ? 1 : 0;
    EXPECT_EQ(read23, 23) << "every mode but multiply, screen, linear burn and watercolour comes back";
}
