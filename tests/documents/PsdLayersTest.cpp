// Layered PSD files into a canvas and out of it: the header checks, the
// records as layers, every channel compression, damaged files, and export.
#include "PsdLayerFiles.h"
#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerPSText.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV2PSDIO.h"
#include "framework/CAppBase.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace psdfiles;

namespace {

void Fill(gCMemFile& f, const std::string& bytes)
{
    f.WriteBlock(bytes.data(), (long long)bytes.size());
    f.SetFilePos(0);
}

std::string BytesOf(gCMemFile& f) { return std::string(reinterpret_cast<const char*>(f.Data()), size_t(f.Length())); }

std::string Utf8(const gCString& s) { return s.Utf8(); }

// Renders on the calling thread: the tests have no thread pool.
class SingleThreaded {
public:
    SingleThreaded() : m_fSaved(CAppBase::m_fMultiThreadEnabled) { CAppBase::m_fMultiThreadEnabled = 0; }
    ~SingleThreaded() { CAppBase::m_fMultiThreadEnabled = m_fSaved; }
    SingleThreaded(const SingleThreaded&) = delete;
    SingleThreaded& operator=(const SingleThreaded&) = delete;

private:
    int32_t m_fSaved;
};

class PsdLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        m_Canvas.SetType(CCanvas::kScratch);
        m_Canvas.m_fLighting = 0;
    }

    int Import(const std::string& bytes)
    {
        gCMemFile f;
        Fill(f, bytes);
        CProjectInfo info;
        return CPV2PSDIO::ReadImage(f, m_Canvas, info);
    }

    CLayerManager& Layers() { return m_Canvas.LayerManager(); }

    CPaintCell Cell(int32_t index, int32_t x, int32_t y)
    {
        auto* layer = dynamic_cast<CLayer*>(Layers().Layer(index));
        if (!layer)
            return CPaintCell{};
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

uint8_t Pattern(int x, int y) { return uint8_t(1 + x * 3 + y * 7); }

// A 60 x 50 RGB file of the records, with a merged image that the records replace.
std::string LayeredFile(const std::vector<Record>& records, int depth = 8, uint32_t mode = 3)
{
    const int channels = mode == 3 ? 3 : 1;
    return File(channels, 50, 60, depth, mode, "", LayerSection(records), RawMerged(channels, 60, 50, depth, Pattern));
}

Record At(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    Record r;
    r.top = top, r.left = left, r.bottom = bottom, r.right = right;
    return r;
}

} // namespace

TEST_F(PsdLayersTest, TheHeaderDecidesBeforeAnythingIsRead)
{
    struct Case {
        const char* what;
        uint32_t channels, h, w, depth, mode, version;
        int code;
    };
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
        const int channels = c.mode == 3 ? 3 : 1;
        const std::string file = File(c.channels, c.h, c.w, c.depth, c.mode, "", PsdBytes().u32(0).b,
                                      RawMerged(channels, int(c.w), int(c.h), int(c.depth), Pattern), c.version);
        EXPECT_EQ(Import(file), c.code) << c.what;
    }
    EXPECT_EQ(Import("8BPX" + File(3, 50, 50, 8, 3, "", "", "").substr(4)), kErrInvalidFile) << "signature";
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, "", "", "").substr(0, 20)), kErrInvalidFile) << "a cut header";
}

TEST_F(PsdLayersTest, ATallFileOfTheLargestSideImports)
{
    // PackBits rows of 50 zeros keep the file small.
    PsdBytes merged;
    merged.u16(1);
    for (int i = 0; i < 3 * 30000; ++i)
        merged.u16(2);
    for (int i = 0; i < 3 * 30000; ++i)
        merged.u8(uint8_t(-49)).u8(0);
    ASSERT_EQ(Import(File(3, 30000, 50, 8, 3, "", PsdBytes().u32(0).b, merged.b)), kErrNone);
    EXPECT_EQ(m_Canvas.Height(), 30000);
    EXPECT_EQ(Colour(0, 10, 29999), 0xFF000000u);
}

TEST_F(PsdLayersTest, AnEmptyLayerSectionGivesOneOpaqueLayerOfTheMergedImage)
{
    ASSERT_EQ(Import(File(3, 50, 60, 8, 3, "", PsdBytes().u32(0).b, RawMerged(3, 60, 50, 8, Pattern))), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 1);
    const uint32_t r = Pattern(7, 9), g = uint8_t(r + 50), b = uint8_t(r + 100);
    EXPECT_EQ(Colour(0, 7, 9), 0xFF000000u | r << 16 | g << 8 | b);
    EXPECT_EQ(Layers().Layer(0)->LayerType(), CLayerBase::kPaint);
}

TEST_F(PsdLayersTest, UnusableRecordsWithANegativeCountGiveTheMergedImageWithItsTransparency)
{
    // One record whose channel count is beyond what the section holds.
    PsdBytes info;
    info.u16(0xFFFF).u32(0).u32(0).u32(50).u32(60).u16(900);
    PsdBytes section;
    section.section(info.b).u32(0);
    const std::string layers = PsdBytes().section(section.b).b;
    ASSERT_EQ(Import(File(4, 50, 60, 8, 3, "", layers, RawMerged(4, 60, 50, 8, Pattern))), kErrNone);
    ASSERT_EQ(Layers().LayerCount(), 1);
    EXPECT_EQ(Colour(0, 3, 4) >> 24, uint8_t(Pattern(3, 4) + 150));
}

TEST_F(PsdLayersTest, ResourceNamesOfEitherLengthAreSkippedAndTheResolutionIsRead)
{
    PsdBytes resources;
    // "abc": with its length byte four bytes, no padding; "ab" is padded.
    resources.code("8BIM").u16(1000).u8(3).raw("abc").section("xy");
    resources.code("8BIM").u16(1001).u8(2).raw("ab").u8(0).u32(3).raw("odd").u8(0);
    resources.code("8BIM").u16(1005).u8(0).u8(0).u32(16).u32(0x00960000).u16(1).u16(5).u32(0x00960000).u16(1).u16(5);
    gCPsdIO::m_ResInfo = gCPsdIO::CPSDResolutionInfo();
    ASSERT_EQ(Import(File(3, 50, 50, 8, 3, resources.b, PsdBytes().u32(0).b, RawMerged(3, 50, 50, 8, Pattern))),
              kErrNone);
    EXPECT_EQ(gCPsdIO::m_ResInfo.m_nHRes, 0x00960000u);
    gCPsdIO::m_ResInfo = gCPsdIO::CPSDResolutionInfo();
}

TEST_F(PsdLayersTest, RecordsBecomeLayersWithTheirPropertiesBottomUp)
{
    Record paint = At(5, 10, 25, 40);
    paint.channels = Channels(paint, {-1, 0, 1, 2}, 0, 8, Pattern);
    paint.key = "mul ";
    paint.opacity = 128;
    paint.name = "ignored";
    paint.blocks = Luni(u" Caf\u00E9 \t");
    Record hidden = At(0, 0, 50, 60);
    hidden.flags = 2;
    hidden.name = " \t ";
    hidden.key = "scrn";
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
    const CLayerBase& l1 = *Layers().Layer(1);
    EXPECT_FALSE(l1.m_fVisible);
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
    EXPECT_EQ(Layers().ActiveIndex(), 3);
    // Cells: inside the rectangle its channels, outside nothing.
    const uint32_t s = Pattern(4, 3);
    EXPECT_EQ(Colour(0, 14, 8), s << 24 | uint8_t(s + 40) << 16 | uint8_t(s + 80) << 8 | uint8_t(s + 120));
    EXPECT_EQ(Colour(0, 9, 8), 0u);
    EXPECT_EQ(Colour(0, 40, 8), 0u);
    // A layer without transparency covers the canvas, black where it has no samples.
    EXPECT_EQ(Colour(1, 59, 49), 0xFF000000u);
}

TEST_F(PsdLayersTest, EveryCompressionAndDepthGivesTheSameCells)
{
    std::vector<uint32_t> expected;
    for (int depth : {8, 16})
        for (int compression : {0, 1, 2, 3}) {
            Record r = At(-3, 50, 45, 70); // reaches past the left, top and right edges
            r.channels = Channels(r, {-1, 0, 1, 2}, compression, depth, Pattern);
            SCOPED_TRACE(testing::Message() << "depth " << depth << " compression " << compression);
            ASSERT_EQ(Import(LayeredFile({r}, depth)), kErrNone);
            std::vector<uint32_t> colours;
            for (int32_t y = 0; y < 50; ++y)
                for (int32_t x = 40; x < 60; ++x)
                    colours.push_back(Colour(0, x, y));
            if (expected.empty())
                expected = colours;
            EXPECT_EQ(colours, expected);
        }
    const uint32_t s = Pattern(5, 3 + 7);
    EXPECT_EQ(expected[size_t(7 * 20 + 15)], s << 24 | uint8_t(s + 40) << 16 | uint8_t(s + 80) << 8 | uint8_t(s + 120));
}

TEST_F(PsdLayersTest, GreyLayersSetRedGreenAndBlueAlike)
{
    Record r = At(0, 0, 50, 60);
    r.channels = Channels(r, {-1, 0}, 1, 8, Pattern); // grey is channel 0 of a greyscale file
    ASSERT_EQ(Import(LayeredFile({r}, 8, 1)), kErrNone);
    const uint32_t a = Pattern(6, 2), v = uint8_t(a + 40);
    EXPECT_EQ(Colour(0, 6, 2), a << 24 | v * 0x010101u);
}

TEST_F(PsdLayersTest, ZeroWidthRecordsKeepTheirPropertiesAndAreEmptyOrOpaqueBlack)
{
    Record withAlpha = At(0, 10, 20, 10);
    withAlpha.channels = {{-1, 0, ""}, {0, 0, ""}};
    withAlpha.name = "empty";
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
    PsdBytes badResource;
    badResource.code("8BIX").u16(1000).u16(0).u32(0);
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, badResource.b, PsdBytes().u32(0).b, "")), kErrInvalidFile);
    PsdBytes longResource;
    longResource.code("8BIM").u16(1000).u16(0).u32(1000);
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, longResource.b, PsdBytes().u32(0).b, "")), kErrInvalidFile);
    EXPECT_EQ(Import(File(3, 50, 50, 8, 3, "", PsdBytes().u32(0).b, PsdBytes().u16(0).raw("cut").b)),
              kErrInvalidFile)
        << "a merged image cut short";
}
