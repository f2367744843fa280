// Placed stickers: their settings and record, their rendering and hits.
#include "StickerKit.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/CStickerCollection.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerManager.h"
#include "stickers/StickerRows.h"
#include "support/ScratchFolder.h"
#include "support/ThreadingSwitches.h"
#include <filesystem>
#include <random>
#include <gtest/gtest.h>

using namespace stickerkit;
using PU = gCPersistencyUtils;
using Param = CStickerInstance::Param;

namespace {

class StickerInstance : public ::testing::Test {
protected:
    void SetUp() override { InstallCodec(); }

    // Settings not named here keep the defaults of Param. The sheet is passed by address, so it
    // has to live as long as the stickers placed from it. A shadow of 0 means that none is drawn.
    Param Placed(CStickerSheet& sheet, gCRPoint origin, uint32_t shadow = 0) const
    {
        Param p;
        p.m_pSheet = &sheet;
        p.m_ptOrigin = origin;
        p.m_nShadowColour = shadow;
        return p;
    }
};

// Returns the pixels row by row, so (x, y) is at y · width + x. A compressed image is decompressed
// in place first, since the navigator reads plain pixels, and the caller's image stays that way.
std::vector<uint32_t> Pixels(CImage& image)
{
    if (image.IsCompressed())
        (void)image.Decompress();
    std::vector<uint32_t> out;
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            out.push_back(nav.Row(y)[x].m_nValue);
    return out;
}

TEST_F(StickerInstance, BoundsAndImageFollowTheWorkedValues)
{
    auto sheet = Sheet({Colour(200, 100, 0xFF808080u)});
    struct Case { uint32_t shadow; gCRect bounds; };
    // The default shadow: margin round(3 x 2.5) = 8, moved by (2, 2).
    for (const Case c : {Case{0, gCRect{249, 174, 352, 227}}, Case{0xA0000000u, gCRect{243, 168, 362, 237}}}) {
        // The shadow's area is the plain one grown by 8 and moved by 2: left 249 - 8 + 2 = 243,
        // top 174 - 8 + 2 = 168, right 352 + 8 + 2 = 362, bottom 227 + 8 + 2 = 237. The right and
        // bottom edges are exclusive, so that image is 119 × 69.
        CStickerInstance placed;
        ASSERT_EQ(placed.SetInstanceVariation(Placed(*sheet, gCRPoint{300.5f, 200.5f}, c.shadow), 1, 1), kErrNone);
        ASSERT_NE(placed.Rendered(), nullptr);
        EXPECT_EQ(placed.Bounds().left, c.bounds.left);
        EXPECT_EQ(placed.Bounds().top, c.bounds.top);
        EXPECT_EQ(placed.Bounds().right, c.bounds.right);
        EXPECT_EQ(placed.Bounds().bottom, c.bounds.bottom);
        EXPECT_EQ(placed.Rendered()->Width(), c.bounds.right - c.bounds.left);
        EXPECT_EQ(placed.Rendered()->Height(), c.bounds.bottom - c.bounds.top);
    }
}

TEST_F(StickerInstance, HitsNeedAlphaAboveSixteenInsideTheBounds)
{
    // The sticker covers (50, 50) in both cases, so the alpha alone decides: 16 is still a miss,
    // 17 a hit.
    for (const auto& [alpha, hit] : {std::pair{16u, 0}, std::pair{17u, 1}}) {
        auto sheet = Sheet({Colour(40, 40, alpha << 24 | 0x123456)});
        CStickerInstance placed;
        ASSERT_EQ(placed.SetInstanceVariation(Placed(*sheet, gCRPoint{50, 50}), 1, 1), kErrNone);
        EXPECT_EQ(placed.Hit(gCPoint{50, 50}), hit) << alpha;
        EXPECT_EQ(placed.Hit(gCPoint{placed.Bounds().right, 50}), 0);
        EXPECT_EQ(placed.Hit(gCPoint{50, placed.Bounds().bottom}), 0);
    }
}

TEST_F(StickerInstance, SettersKeepAnglesInOneTurnAndScalesInRange)
{
    CStickerInstance placed;
    struct Case { float given, angle; };
    // Angles count in turns and keep their place within one: -0.25 becomes 0.75 and 2.5 becomes
    // 0.5.
    for (const Case c : {Case{-0.25f, 0.75f}, Case{2.5f, 0.5f}, Case{0.3f, 0.3f}}) {
        (void)placed.SetAngle(c.given, 0);
        EXPECT_FLOAT_EQ(placed.Settings().m_rAngle, c.angle);
    }
    (void)placed.SetScale(0, 0);
    EXPECT_FLOAT_EQ(placed.Settings().m_rScale, 0.001f);
    (void)placed.SetScale(5000, 0);
    EXPECT_FLOAT_EQ(placed.Settings().m_rScale, 1000.0f);
    (void)placed.SetMirrorHoriz(5, 0);
    // The setter keeps the number as given; it comes back as 1 once it has been through a record,
    // as SettingsReadBackFromTheRecord shows.
    EXPECT_EQ(placed.Settings().m_fMirrorHoriz, 5);
}

TEST_F(StickerInstance, MirroringFlipsAndOpacityZeroDrawsNothing)
{
    // The left half is red, the right half blue. A size of 20 matches the picture's 20 pixels, so
    // column 4 of the drawing lies well inside the left half and turns from red to blue when
    // mirrored.
    auto sheet = Sheet({Colour(20, 20, [](int32_t x, int32_t) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; })});
    Param p = Placed(*sheet, gCRPoint{50, 50});
    p.m_rSize = 20;
    CStickerInstance plain, mirrored, clear;
    ASSERT_EQ(plain.SetInstanceVariation(p, 1, 0), kErrNone);
    p.m_fMirrorHoriz = 1;
    ASSERT_EQ(mirrored.SetInstanceVariation(p, 1, 0), kErrNone);
    EXPECT_EQ(At(*plain.Rendered(), 4, 10), 0xFFFF0000u);
    EXPECT_EQ(At(*mirrored.Rendered(), 4, 10), 0xFF0000FFu);
    // The shadow is opaque black here, so empty pixels show that opacity 0 takes the shadow away
    // along with the sticker.
    p.m_rOpacity = 0;
    p.m_nShadowColour = 0xFF000000u;
    ASSERT_EQ(clear.SetInstanceVariation(p, 1, 0), kErrNone);
    const auto pixels = Pixels(*clear.Rendered());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t v) { return v == 0; }));
}

TEST_F(StickerInstance, BandedRenderingEqualsOneThread)
{
    auto sheet = Sheet({Colour(301, 207, [](int32_t x, int32_t y) {
        // The low byte of x · 7 + y is the alpha, so the picture mixes clear, half-clear and
        // opaque pixels. Larger products run over into the next channel: x = 300 gives 3900 << 8,
        // which reaches into red.
        return uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(x * 13) << 8 | uint32_t(y * 3);
    })});
    ASSERT_EQ(sheet->SetImage(0, CSticker::kUpperColour, Colour(51, 33, 0x80FFFFFFu)), kErrNone);
    // The upper layer is lit: relief and gloss.
    auto* relief = Grey(51, 33, 0);
    {
        CImNav8 nav(relief);
        for (int32_t y = 0; y < 33; ++y)
            for (int32_t x = 0; x < 51; ++x)
                nav.Row(y)[x] = uint8_t((x * x + y * 5) & 0xFF);
    }
    ASSERT_EQ(sheet->SetImage(0, CSticker::kUpperHeight, relief), kErrNone);
    ASSERT_EQ(sheet->SetImage(0, CSticker::kUpperGloss, Grey(20, 20, 180)), kErrNone);
    // The fractional origin, the turn and the scaling put samples between source pixels, so a band
    // that began its rows at a slightly different place would show up in the result.
    Param p = Placed(*sheet, gCRPoint{200.25f, 150.75f}, 0xC0102030u);
    p.m_rAngle = 0.13f;
    p.m_rSize = 250;
    p.m_rOpacity = 0.7f;
    p.m_rHueShift = 0.2f;
    p.m_fMirrorVert = 1;
    std::vector<uint32_t> results[2];
    for (int threaded : {0, 1}) {
        // The switches hold until the end of the pass and so cover the whole rendering: pass 0
        // uses one thread, pass 1 four. The results are compared exactly, not within a tolerance.
        ThreadingSwitches switches(threaded ? 4 : 1, threaded);
        CStickerInstance placed;
        ASSERT_EQ(placed.SetInstanceVariation(p, 1, 1), kErrNone);
        results[threaded] = Pixels(*placed.Rendered());
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(StickerInstance, OnlyALayerWithAllFourMapsSparkles)
{
    auto sheet = Sheet({Colour(40, 30, 0xFF808080u)});
    CSticker& sticker = *sheet->Sticker(0);
    EXPECT_FALSE(CStickerInstance::SparkleLayer(sticker, CSticker::kBaseColour));
    // A layer sparkles when it has colour, height, gloss and metallic maps together; after this
    // loop the metallic one is still missing.
    for (int slot : {CSticker::kBaseHeight, CSticker::kBaseGloss})
        ASSERT_EQ(sticker.SetImage(slot, Grey(40, 30, 255)), kErrNone);
    EXPECT_FALSE(CStickerInstance::SparkleLayer(sticker, CSticker::kBaseColour)) << "no metallic map";
    ASSERT_EQ(sticker.SetImage(CSticker::kBaseMetallic, Grey(40, 30, 255)), kErrNone);
    EXPECT_TRUE(CStickerInstance::SparkleLayer(sticker, CSticker::kBaseColour));
    EXPECT_FALSE(CStickerInstance::SparkleLayer(sticker, CSticker::kUpperColour));
}

// Glints left in the half-size map glow over the rendered image around
// them; white pixels, alphas and pixels far from any glint stay.
TEST(StickerSparkle, GlintsGlowAroundThemselves)
{
    CImage rendered(41, 33), sparkle(41 / 2 + 2, 33 / 2 + 2);
    {
        CImNav nav(&rendered);
        for (int32_t y = 0; y < 33; ++y)
            for (int32_t x = 0; x < 41; ++x)
                nav.Row(y)[x] = CPixel(x == 20 && y == 16 ? 0xFFFFFFFFu : 0x80203040u);
    }
    sparkle.Zero();
    const std::vector<uint32_t> before = Pixels(rendered);
    EXPECT_EQ(CStickerInstance::RenderSparkle(sparkle, rendered), kErrNone);
    EXPECT_EQ(Pixels(rendered), before) << "no glints, no glow";
    {
        // Glints at x 9 to 11 and y 7 to 9 of the half-size map centre on (10, 8), which is (20,
        // 16) in the image.
        CImNav nav(&sparkle);
        for (int32_t y = 7; y <= 9; ++y)
            for (int32_t x = 9; x <= 11; ++x)
                nav.Row(y)[x] = CPixel(0xFFFFFFFFu);
    }
    EXPECT_EQ(CStickerInstance::RenderSparkle(sparkle, rendered), kErrNone);
    const std::vector<uint32_t> after = Pixels(rendered);
    const auto at = [&](const std::vector<uint32_t>& v, int32_t x, int32_t y) { return v[size_t(y * 41 + x)]; };
    EXPECT_EQ(at(after, 20, 16), 0xFFFFFFFFu);
    EXPECT_EQ(at(after, 18, 16) >> 24, 0x80u);
    EXPECT_GT(at(after, 18, 16) & 0xFF, 0x40u) << "the glow brightens beside the glints";
    EXPECT_EQ(at(after, 2, 2), 0x80203040u);
    EXPECT_EQ(at(after, 40, 32), 0x80203040u);
}

// A glittering sticker (colour, relief, full gloss and metal) leaves glints
// from several bands: banded, it draws what one thread draws, also where
// the sticker area starts on an odd row of the rendered image.
TEST_F(StickerInstance, ASparklingStickerDrawsTheSameOnBands)
{
    auto sheet = Sheet({Colour(97, 83, 0xFF6080A0u)});
    CSticker& sticker = *sheet->Sticker(0);
    auto* relief = Grey(97, 83, 0);
    {
        CImNav8 nav(relief);
        // A bowl with its lowest point at (48, 41). Values past 255 wrap: at a corner (2304 +
        // 1681) / 8 = 498 is stored as 242, so the relief has steep steps as well as smooth
        // slopes.
        for (int32_t y = 0; y < 83; ++y)
            for (int32_t x = 0; x < 97; ++x)
                nav.Row(y)[x] = uint8_t(((x - 48) * (x - 48) + (y - 41) * (y - 41)) / 8);
    }
    ASSERT_EQ(sticker.SetImage(CSticker::kBaseHeight, relief), kErrNone);
    ASSERT_EQ(sticker.SetImage(CSticker::kBaseGloss, Grey(97, 83, 255)), kErrNone);
    ASSERT_EQ(sticker.SetImage(CSticker::kBaseMetallic, Grey(97, 83, 255)), kErrNone);
    // The two heights move the sticker by half a pixel, and the shadow widens the image around it,
    // so the runs differ in where the sticker area starts within the image.
    for (const float y : {150.75f, 151.25f})
        for (const uint32_t shadow : {0u, 0xA0000000u}) {
            Param p = Placed(*sheet, gCRPoint{200.25f, y}, shadow);
            p.m_rSize = 260;
            p.m_rAngle = 0.07f;
            std::vector<uint32_t> results[2];
            for (int threaded : {0, 1}) {
                ThreadingSwitches switches(threaded ? 4 : 1, threaded);
                CStickerInstance placed;
                ASSERT_EQ(placed.SetInstanceVariation(p, 1, 1), kErrNone);
                results[threaded] = Pixels(*placed.Rendered());
            }
            EXPECT_EQ(results[0], results[1]) << y << " " << shadow;
        }
}

TEST(StickerRows, TheVectorOpacityRowEqualsTheReference)
{
    // The seed is fixed, so a failing row comes back on the next run. The lengths are odd, which
    // leaves pixels over after vector steps of whatever power-of-two width, and a length of 1 has
    // no full step at all.
    std::mt19937 random(11);
    for (const int32_t n : {1, 7, 31, 257, 1001})
        for (const float opacity : {0.0f, 0.13f, 0.5f, 0.7f, 0.999f, 1.0f}) {
            std::vector<CPixel> row(static_cast<size_t>(n)), vector(row.size()), reference(row.size());
            for (CPixel& px : row)
                px = CPixel(random());
            StickerRows::OpacityRow(row.data(), vector.data(), n, opacity);
            StickerRows::OpacityRowReference(row.data(), reference.data(), n, opacity);
            ASSERT_EQ(vector, reference) << n << " " << opacity;
        }
}

TEST_F(StickerInstance, OversizedDrawingsAreNotMade)
{
    auto sheet = Sheet({Colour(100, 100, 0xFF000000u)});
    Param p = Placed(*sheet, gCRPoint{0, 0});
    // The scales multiply to a drawing far too large to make. That is no error: the call returns
    // kErrNone and leaves no image, so callers have to check Rendered() for null.
    p.m_rScale = 1000;
    p.m_rPerspectiveScale = 1000;
    p.m_rSize = 2000;
    CStickerInstance placed;
    EXPECT_EQ(placed.SetInstanceVariation(p, 1, 1), kErrNone);
    EXPECT_EQ(placed.Rendered(), nullptr);
}

// Records read with the sheet in the sticker library.
class StickerRecord : public StickerInstance {
protected:
    void SetUp() override
    {
        StickerInstance::SetUp();
        std::filesystem::create_directories(m_Folder / "Nature");
        auto sheet = Sheet({Colour(10, 10, 0xFF000000u), Colour(10, 10, 0xFF000000u), Colour(10, 10, 0xFF000000u)});
        gCMemFile bytes;
        // The sheet reaches the library as a file. It is saved to memory, written out and the file
        // closed before the manager is given the folder, so the manager finds it complete.
        ASSERT_EQ(sheet->SaveData(bytes, 1), kErrNone);
        m_ID = sheet->ID();
        gCFile file;
        ASSERT_EQ(file.Open(Text(m_Folder / "Nature/leaves.stk"), kOpenWriteNew), kErrNone);
        ASSERT_EQ(file.WriteBlock(bytes.Data(), bytes.Length()), kErrNone);
        ASSERT_EQ(file.Close(), kErrNone);
        CStickerCollection::InstallLayer();
        m_Manager.SetFolders(m_Folder / "installed", m_Folder.Path());
    }

    static gCString Text(const std::string& s)
    {
        gCString t;
        t.CopyStringUtf8(s);
        return t;
    }

    // A record of the blocks the writer wrote.
    int Load(CStickerInstance& placed, const std::function<void(gCMemFile&)>& blocks)
    {
        gCMemFile record;
        blocks(record);
        (void)record.Rewind();
        return placed.LoadData(record, record.Length(), nullptr);
    }

    // Declared before the manager and therefore destroyed after it, so the folder object is still
    // there while the manager goes away.
    ScratchFolder m_Folder;
    CStickerManager m_Manager;
    CStickerSheet::SheetID m_ID{};
};

TEST_F(StickerRecord, SettingsReadBackFromTheRecord)
{
    CStickerSheet* sheet = m_Manager.StickerSheetFromID(m_ID);
    ASSERT_EQ(m_Manager.LibraryCount(), 1);
    sheet = m_Manager.StickerSheetFromID(m_ID);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->LoadSheet(), kErrNone);
    Param p;
    p.m_pSheet = sheet;
    p.m_nStickerIndex = 2;
    p.m_ptOrigin = gCRPoint{12.5f, -3};
    // The fractions here are sums of powers of two, so floats hold them exactly and the values
    // read back can be compared with EXPECT_EQ.
    p.m_rScale = 2;
    p.m_rAngle = 0.25f;
    p.m_rPerspectiveScale = 0.5f;
    p.m_rHueShift = -0.5f;
    p.m_rLightnessShift = 0.25f;
    p.m_rSaturationShift = 0.125f;
    p.m_rOpacity = 0.5f;
    p.m_rSize = 80;
    p.m_fMirrorHoriz = 5;
    p.m_nShadowColour = 0x00112233u;
    p.m_rShadowBlur = 7;
    p.m_ptShadowOffset = gCPoint{-3, 4};
    CStickerInstance written, read;
    ASSERT_EQ(written.SetInstanceVariation(p, 0, 0), kErrNone);
    ASSERT_EQ(Load(read, [&](gCMemFile& f) { ASSERT_EQ(written.SaveData(f), kErrNone); }), kErrNone);
    const Param& r = read.Settings();
    // The record names the sheet by its ID, and reading it finds the library's own sheet object
    // again, not a copy.
    EXPECT_EQ(r.m_pSheet, sheet);
    EXPECT_EQ(r.m_nStickerIndex, 2);
    EXPECT_EQ(r.m_ptOrigin, p.m_ptOrigin);
    EXPECT_EQ(r.m_rScale, 2);
    EXPECT_EQ(r.m_rAngle, 0.25f);
    EXPECT_EQ(r.m_rPerspectiveScale, 0.5f);
    EXPECT_EQ(r.m_rHueShift, -0.5f);
    EXPECT_EQ(r.m_rLightnessShift, 0.25f);
    EXPECT_EQ(r.m_rSaturationShift, 0.125f);
    EXPECT_EQ(r.m_rOpacity, 0.5f);
    EXPECT_EQ(r.m_rSize, 80);
    EXPECT_EQ(r.m_fMirrorHoriz, 1);
    EXPECT_EQ(r.m_nShadowColour, 0x00112233u);
    EXPECT_EQ(r.m_rShadowBlur, 7);
    EXPECT_EQ(r.m_ptShadowOffset, (gCPoint{-3, 4}));
}

TEST_F(StickerRecord, TheStickerIndexComesFromItsBlockOrTheGrid)
{
    const auto id = [&](gCMemFile& f) { (void)PU::WritePersistencyBlock(&f, int(CStickerInstance::kTagSheetID), m_ID.data(), 16); };
    // An index of -100 stands for no index block, and a negative row for no grid blocks. Without
    // an index the row and column are tried, but this sheet has no grid, so they give sticker 0.
    // 99 is held to the last of the three stickers, 2, and -3 to the first.
    struct Case { int32_t index, row, column, expected; };
    // The sheet has three stickers on no grid.
    for (const Case c : {Case{99, -1, -1, 2}, Case{-3, -1, -1, 0}, Case{-100, 1, 2, 0}}) {
        CStickerInstance read;
        ASSERT_EQ(Load(read,
                       [&](gCMemFile& f) {
                           id(f);
                           if (c.index != -100)
                               (void)PU::WritePersistencyData(&f, int(CStickerInstance::kTagIndex), c.index);
                           if (c.row >= 0) {
                               (void)PU::WritePersistencyData(&f, int(CStickerInstance::kTagRow), c.row);
                               (void)PU::WritePersistencyData(&f, int(CStickerInstance::kTagColumn), c.column);
                           }
                       }),
                  kErrNone);
        EXPECT_EQ(read.Settings().m_nStickerIndex, c.expected) << c.index;
    }
    CStickerInstance overlong;
    // The record is a tag and a length of 1000 with nothing behind them, 12 bytes in all, so the
    // block claims more than the record holds.
    gCMemFile record;
    (void)record.WriteUint32(CStickerInstance::kTagScale);
    (void)record.WriteInt64(1000);
    (void)record.Rewind();
    EXPECT_EQ(overlong.LoadData(record, record.Length(), nullptr), kErrFileReadWrite);
}

} // namespace
