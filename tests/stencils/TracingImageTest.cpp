// The tracing image: its stored definition (round trips, damaged records),
// the settings its data ids take, the veil it lays over the canvas view,
// the colours it lends and the file bytes it keeps.
#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "cells/CCanvasViewHost.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "stencils/CTracingManager.h"
#include "stencils/CTracingMapping.h"
#include "stencils/TracingRow.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using PU = gCPersistencyUtils;

gCString Text(const char* text)
{
    gCString s;
    s.CopyString(text);
    return s;
}

std::string BytesOf(gCMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// An image of the size whose pixel (x, y) is the function's colour.
template <class F> void Fill(CImage& image, int32_t w, int32_t h, F colour)
{
    ASSERT_EQ(image.SetSize(w, h), 0);
    CImNav nav(&image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(colour(x, y));
}

// The backbone as the program has it for these tests: every id goes to the
// canvas, whose tracing manager hears it.
class CanvasBackbone : public gCCmdTarget {
public:
    explicit CanvasBackbone(CCanvas& canvas) : m_rCanvas(canvas) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        return m_rCanvas.ProcessData(id, data, size, set);
    }
    using gCCmdTarget::ProcessData;

private:
    CCanvas& m_rCanvas;
};

class TracingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCImageCodec::Install(&gCImageIO::Codec());
        CProjectInfo project;
        project.m_nWidth = kSide;
        project.m_nHeight = kSide;
        ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
        auto manager = std::make_unique<CTracingManager>(m_Canvas);
        m_pManager = manager.get();
        m_Canvas.SetTracingManager(std::move(manager));
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    template <class T> int Set(int id, const T& v) { return m_Canvas.ProcessData(id, &v, sizeof v, 1); }
    template <class T> T Get(int id)
    {
        T v{};
        (void)m_Canvas.ProcessData(id, &v, sizeof v, 0);
        return v;
    }
    // A 4 by 4 image given as the tracing image.
    void GiveImage(uint32_t colour)
    {
        CImage image;
        Fill(image, 4, 4, [&](int32_t, int32_t) { return colour; });
        ASSERT_EQ(m_Canvas.ProcessData(CTracingManager::kDataImage, &image, sizeof image, 1), 0);
    }
    // The veil over an unturned view of the whole canvas at zoom 1, drawn
    // over a view of the colour.
    std::vector<uint32_t> Veiled(uint32_t under)
    {
        CImage view;
        Fill(view, kSide, kSide, [&](int32_t, int32_t) { return under; });
        SCanvasView shown;
        shown.m_rcCanvas = gCRect{0, 0, kSide, kSide};
        CImNav nav(&view);
        EXPECT_EQ(m_pManager->RenderNoRotation(shown, gCRect{0, 0, kSide, kSide}, nav), 0);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                pixels.push_back(nav.Row(y)[x].m_nValue);
        return pixels;
    }

    static constexpr int32_t kSide = 64;
    // The view's widget, for the tests that need one; it outlives the canvas.
    CWidget m_Widget;
    CCanvas m_Canvas;
    CTracingManager* m_pManager = nullptr;
    CanvasBackbone m_Backbone{m_Canvas};
};

TEST(TracingRow, VectorsMatchTheReferenceOnRandomRows)
{
    std::mt19937 rng(41);
    std::uniform_int_distribution<uint32_t> word;
    for (int32_t opacity : {1, 88, 200, 220, 255})
        for (int32_t width : {1, 3, 7, 15, 17, 33, 65, 257, 1001}) {
            std::vector<uint32_t> samples(static_cast<size_t>(width)), view(static_cast<size_t>(width));
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] = i % 5 == 0 ? 0xFFFFFFFFu : i % 7 == 0 ? 0 : word(rng);
                view[i] = word(rng);
            }
            std::vector<uint32_t> expected = view;
            TracingRow::ScalarVeil(expected.data(), samples.data(), opacity, width);
            TracingRow::Veil(view.data(), samples.data(), opacity, width);
            ASSERT_EQ(view, expected) << "width " << width << " opacity " << opacity;
        }
}

TEST(TracingRow, PaperIsWhiteDarkenedByAboutHalfTheSamplesAlpha)
{
    EXPECT_EQ(TracingRow::Paper(0), 0xFFFFFFFFu);
    EXPECT_EQ(TracingRow::Paper(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(TracingRow::Paper(0x00123456u), 0xFFFFFFFFu);
    // Opaque black shows at 120/255, about 47 percent.
    EXPECT_EQ(TracingRow::Paper(0xFF000000u), 0xFF878787u);
    EXPECT_EQ(TracingRow::Scaled(88), 88u);
    EXPECT_EQ(TracingRow::Scaled(255), 256u);
}

TEST_F(TracingTest, DefaultsVeilTheCanvasEightyEightParts)
{
    GiveImage(0xFF000000u);
    // Hidden, nothing is drawn.
    EXPECT_EQ(Veiled(0xFF000000u), std::vector<uint32_t>(kSide * kSide, 0xFF000000u));
    ASSERT_EQ(Set(CTracingManager::kDataVisible, int32_t(1)), 0);
    ASSERT_EQ(Get<int32_t>(CTracingManager::kDataFitMode), 1);
    ASSERT_FLOAT_EQ(Get<float>(CTracingManager::kDataOpacity), 0.4f);
    // White over black moves 88/256 of the way: 88. Inside the image the
    // paper is 135 (the image at 47 percent), so black moves to 46.
    const std::vector<uint32_t> over = Veiled(0xFF000000u);
    EXPECT_EQ(over[size_t(kSide / 2) * kSide + kSide / 2], 0xFF2E2E2Eu);
    const std::vector<uint32_t> onWhite = Veiled(0xFFFFFFFFu);
    EXPECT_EQ(onWhite[size_t(kSide / 2) * kSide + kSide / 2], 0xFFD6D6D6u);
    // A fully transparent image gives plain veil.
    GiveImage(0x00000000u);
    EXPECT_EQ(Veiled(0xFF000000u), std::vector<uint32_t>(kSide * kSide, 0xFF585858u));
    // Opacity 0 draws nothing.
    ASSERT_EQ(Set(CTracingManager::kDataOpacity, 0.0f), 0);
    EXPECT_EQ(Veiled(0xFF000000u), std::vector<uint32_t>(kSide * kSide, 0xFF000000u));
}

TEST_F(TracingTest, SettersKeepValuesInTheirRanges)
{
    struct SCase {
        int id;
        float given;
        float kept;
    };
    const SCase floats[] = {
        {CTracingManager::kDataOpacity, 0.7f, 0.7f},
        {CTracingManager::kDataOpacity, 3.0f, 1.0f},
        {CTracingManager::kDataOpacity, -1.0f, 0.0f},
        {CTracingManager::kDataOpacity, std::numeric_limits<float>::quiet_NaN(), 0.4f},
        {CTracingManager::kDataScale, 2.5f, 2.5f},
        {CTracingManager::kDataScale, 0.01f, 0.1f},
        {CTracingManager::kDataScale, 1000.0f, 10.0f},
        {CTracingManager::kDataValue4, 3.0f, 3.0f},
    };
    for (const SCase& c : floats) {
        ASSERT_EQ(Set(c.id, c.given), 0);
        EXPECT_FLOAT_EQ(Get<float>(c.id), c.kept) << std::hex << c.id << " " << c.given;
    }
    for (const auto& [given, kept] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{9, 1}, std::pair{-1, 1}}) {
        ASSERT_EQ(Set(CTracingManager::kDataFitMode, int32_t(given)), 0);
        EXPECT_EQ(Get<int32_t>(CTracingManager::kDataFitMode), kept) << given;
    }
    ASSERT_EQ(Set(CTracingManager::kDataOffset, gCPoint{12, -7}), 0);
    EXPECT_EQ(Get<gCPoint>(CTracingManager::kDataOffset).x, 12);
    EXPECT_EQ(Get<gCPoint>(CTracingManager::kDataOffset).y, -7);
    ASSERT_EQ(Set(CTracingManager::kDataCloneColour, int32_t(0)), 0);
    EXPECT_EQ(Get<int32_t>(CTracingManager::kDataCloneColour), 0);
    ASSERT_EQ(Set(CTracingManager::kDataName, Text("/tmp/a.png")), 0);
    EXPECT_EQ(Get<gCString>(CTracingManager::kDataName), Text("/tmp/a.png"));
    // A command shows and hides with the value itself, the sender as data.
    ASSERT_EQ(m_Canvas.ProcessData(CTracingManager::kDataVisible, this, 1, 1), 0);
    EXPECT_EQ(Get<int32_t>(CTracingManager::kDataVisible), 1);
    ASSERT_EQ(m_Canvas.ProcessData(CTracingManager::kDataVisible, this, 2, 1), 0);
    EXPECT_EQ(Get<int32_t>(CTracingManager::kDataVisible), 0) << "2 toggles through the backbone";
}

TEST_F(TracingTest, CloneColourIsTheImageInsideAndNothingOnTheLastRowOrColumn)
{
    CImage image;
    Fill(image, 8, 8, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 20); });
    ASSERT_EQ(m_Canvas.ProcessData(CTracingManager::kDataImage, &image, sizeof image, 1), 0);
    // Stretched over the canvas: 8 canvas pixels to an image pixel.
    ASSERT_EQ(Set(CTracingManager::kDataFitMode, int32_t(0)), 0);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(16, 24, 0).m_nValue, 0xFF280000u | 60u);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(63, 10, 0).m_nValue, 0u) << "last column";
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(10, 63, 0).m_nValue, 0u) << "last row";
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(-3, 10, 0).m_nValue, 0u) << "outside";
    // Tiled, the position wraps into the image, the last row still gives 0.
    ASSERT_EQ(Set(CTracingManager::kDataFitMode, int32_t(4)), 0);
    ASSERT_EQ(Set(CTracingManager::kDataScale, 1.0f), 0);
    const CPixel inside = m_pManager->CloneColourAtCanvasPoint(30, 30, 0);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(30 + 8 * 5, 30, 0).m_nValue, inside.m_nValue);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(35, 30, 0).m_nValue, 0u) << "image column 7";
    // Without its flag the image lends nothing unless forced.
    ASSERT_EQ(Set(CTracingManager::kDataCloneColour, int32_t(0)), 0);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(30, 30, 0).m_nValue, 0u);
    EXPECT_EQ(m_pManager->CloneColourAtCanvasPoint(30, 30, 1).m_nValue, inside.m_nValue);
}

// The overlay's calls on an odd-sized canvas: a placement handed back as
// the overlay was given it stays where it was, a drag moves it, a cancel
// puts it back, and the overlay letting go afterwards with the dragged
// placement still in hand changes nothing.
TEST_F(TracingTest, TheOverlayMovesThePlacementAndACancelPutsItBackExactly)
{
    using S = CXFormOverlayManager::EState;
    CProjectInfo project;
    project.m_nWidth = 65;
    project.m_nHeight = 63;
    ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
    ASSERT_EQ(m_Canvas.SetupCanvasWidget(&m_Widget), 0);
    GiveImage(0xFF0000FFu);
    ASSERT_EQ(Set(CTracingManager::kDataFitMode, int32_t(3)), 0);
    const gCPoint start = m_pManager->Definition().m_ptOffset;
    const float scale = m_pManager->Definition().m_rScale;
    // Where the overlay holds the image: the canvas's middle, halves rounded away from zero.
    CXFormOverlayManager::CXFormParams given;
    given.m_ptOffset = gCRPoint{33.0f + float(start.x), 32.0f + float(start.y)};
    given.m_rScaleX = given.m_rScaleY = scale;
    CXFormOverlayManager::CXFormParams dragged = given;
    dragged.m_ptOffset.x += 10;
    dragged.m_ptOffset.y -= 4;
    const auto call = [&](CXFormOverlayManager::CXFormParams params, int code) {
        ASSERT_EQ(CTracingManager::XFormCallbackProc(m_pManager, -1, params, code), 0) << code;
    };
    const auto offset = [&] {
        const gCPoint at = m_pManager->Definition().m_ptOffset;
        return std::pair{at.x, at.y};
    };
    call(given, S::kStateVisibility);
    EXPECT_EQ(offset(), std::pair(start.x, start.y)) << "shown unchanged, the image moved";
    call(dragged, S::kStateChanged);
    EXPECT_EQ(offset(), std::pair(start.x + 10, start.y - 4));
    call(given, S::kStateCancel);
    call(dragged, S::kStateEnd);
    EXPECT_EQ(offset(), std::pair(start.x, start.y)) << "the cancel did not hold";
    EXPECT_FLOAT_EQ(m_pManager->Definition().m_rScale, scale);
}

TEST(TracingMapping, FreeModesUseTheirScaleWithinLimits)
{
    CTracingImageDef def;
    def.m_pImage = std::make_unique<CImage>(100, 50);
    def.m_nFitMode = CTracingImageDef::kFree;
    CTracingMapping low, least, high, most;
    def.m_rScale = 0.01f;
    ASSERT_TRUE(low.Set(def, 200, 200, 1.0));
    def.m_rScale = 0.1f;
    ASSERT_TRUE(least.Set(def, 200, 200, 1.0));
    EXPECT_EQ(low.m_nStepX, least.m_nStepX);
    EXPECT_EQ(least.m_nStepX, 655360);
    def.m_rScale = 50.0f;
    ASSERT_TRUE(high.Set(def, 200, 200, 1.0));
    def.m_rScale = 10.0f;
    ASSERT_TRUE(most.Set(def, 200, 200, 1.0));
    EXPECT_EQ(high.m_nStepX, most.m_nStepX);
    // Fit inside: the larger step, centred; fill: the smaller.
    def.m_nFitMode = CTracingImageDef::kFit;
    CTracingMapping fit;
    ASSERT_TRUE(fit.Set(def, 200, 200, 1.0));
    EXPECT_EQ(fit.m_nStepX, 32768);
    EXPECT_EQ(fit.m_nStartY, ((50 << 16) - 200 * 32768) / 2);
}

// A definition with an image round trips its settings; a JPEG source keeps
// its bytes, anything else is written as PNG.
TEST_F(TracingTest, DefinitionsRoundTripAndAJpegKeepsItsBytes)
{
    CImage picture;
    Fill(picture, 16, 12, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 9) << 8 | uint32_t(y * 11); });
    gCMemFile jpeg;
    ASSERT_EQ(gCImageIO::WriteImage(jpeg, &picture, Text("JPEG"), gCImageIO::m_sDefaultSaveParams), 0);
    const std::string jpegBytes = BytesOf(jpeg);
    ASSERT_EQ(jpeg.Rewind(), 0);
    ASSERT_EQ(m_Canvas.ProcessData(CTracingManager::kDataLoad, &jpeg, 0, 1), 0);
    const CTracingImageDef& held = m_pManager->Definition();
    ASSERT_TRUE(held.m_pImage);
    EXPECT_EQ(held.m_pImage->Width(), 16);
    ASSERT_TRUE(held.m_pOriginalFile);
    ASSERT_EQ(Set(CTracingManager::kDataFitMode, int32_t(3)), 0);
    ASSERT_EQ(Set(CTracingManager::kDataScale, 1.5f), 0);
    ASSERT_EQ(Set(CTracingManager::kDataOffset, gCPoint{-4, 9}), 0);

    gCMemFile stored;
    ASSERT_EQ(held.PersistTracingDef(&stored, 1), 0);
    EXPECT_NE(BytesOf(stored).find(jpegBytes), std::string::npos) << "the JPEG bytes are not kept as they were";
    ASSERT_EQ(stored.Rewind(), 0);
    CTracingImageDef read;
    ASSERT_EQ(read.InitialiseFromStream(&stored), 0);
    EXPECT_EQ(read.m_nFitMode, 3);
    EXPECT_FLOAT_EQ(read.m_rScale, 1.5f);
    EXPECT_EQ(read.m_ptOffset.x, -4);
    EXPECT_EQ(read.m_ptOffset.y, 9);
    EXPECT_FLOAT_EQ(read.m_rOpacity, 0.4f);
    ASSERT_TRUE(read.m_pOriginalFile);
    EXPECT_EQ(BytesOf(*read.m_pOriginalFile), jpegBytes);

    // A PNG source is written as PNG; without the image flag no record 8.
    CTracingImageDef png;
    png.m_pImage = std::make_unique<CImage>();
    ASSERT_EQ(png.m_pImage->Copy(&picture), 0);
    png.m_csName = Text("  /home/me/p.png\r\n");
    gCMemFile withImage, without;
    ASSERT_EQ(png.PersistTracingDef(&withImage, 1), 0);
    ASSERT_EQ(png.PersistTracingDef(&without, 0), 0);
    EXPECT_LT(without.Length(), withImage.Length());
    ASSERT_EQ(withImage.Rewind(), 0);
    CTracingImageDef back;
    ASSERT_EQ(back.InitialiseFromStream(&withImage), 0);
    EXPECT_EQ(back.m_csName, Text("/home/me/p.png"));
    ASSERT_TRUE(back.m_pImage);
    EXPECT_FALSE(back.m_pOriginalFile);
    EXPECT_EQ(back.m_pImage->Width(), 16);
    // Reading a definition with an image gave the canvas that image.
    EXPECT_EQ(m_pManager->Definition().m_pImage->Width(), 16);
    EXPECT_FALSE(m_pManager->Definition().m_pOriginalFile);
}

TEST(TracingDefinition, DamagedRecordsAreRefusedAndValuesClamped)
{
    const auto record = [](uint32_t tag, int64_t length, const std::string& payload) {
        std::string bytes(12, '\0');
        std::memcpy(bytes.data(), &tag, 4);
        std::memcpy(bytes.data() + 4, &length, 8);
        return bytes + payload;
    };
    const auto read = [](const std::string& bytes, CTracingImageDef& def) {
        gCMemFile file;
        (void)file.WriteBlock(bytes.data(), int64_t(bytes.size()));
        (void)file.Rewind();
        return def.InitialiseFromStream(&file);
    };
    const std::string four(4, '\x01');
    struct SCase {
        const char* what;
        std::string bytes;
        int rc;
    };
    const SCase cases[] = {
        {"a cut-off head", record(0, 4, four).substr(0, 8), 17},
        {"a negative length", record(0, -12, four), 17},
        {"a length beyond the stream", record(2, 400, four), 17},
        {"a value shorter than its type", record(3, 2, "ab"), 17},
        {"a name beyond its limit", record(7, 70 * 1024, std::string(70 * 1024, 'a')), 17},
        {"an image that is no image", record(8, 4, four), 17},
        {"an unknown record", record(99, 4, four), 0},
        {"an empty stream", std::string(), 0},
    };
    for (const SCase& c : cases) {
        CTracingImageDef def;
        EXPECT_EQ(read(c.bytes, def), c.rc) << c.what;
    }
    float nan = std::numeric_limits<float>::quiet_NaN(), big = 1e9f;
    int32_t mode = 17;
    std::string values = record(2, 4, std::string(reinterpret_cast<char*>(&mode), 4)) +
                         record(3, 4, std::string(reinterpret_cast<char*>(&nan), 4)) +
                         record(5, 4, std::string(reinterpret_cast<char*>(&big), 4));
    CTracingImageDef def;
    ASSERT_EQ(read(values, def), 0);
    EXPECT_EQ(def.m_nFitMode, 1);
    EXPECT_FLOAT_EQ(def.m_rOpacity, 0.4f);
    EXPECT_FLOAT_EQ(def.m_rScale, 10.0f);
}

} // namespace
