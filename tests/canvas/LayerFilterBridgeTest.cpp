// Lending a paint layer to a filter plug-in: the preparation (flat paint
// raw, relief lit, refusals, colour only), the pixel requests and their
// buffer checks, and the finish (merge, cancel, preserve transparency, auto
// mask, output handling, one undo record).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/SingleThreaded.h"
#include "CanvasPressFixture.h"
#include "LayerFixture.h"
#include "canvas/CCanvas.h"
#include "canvas/CFilterTransferRow.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/FilterImages.h"
#include "canvas/FilterPixels.h"
#include "canvas/NewPainting.h"
#include "canvas/TImWrapper.h"
#include "raster/TargetsKit.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPluginFilterTargetImageData.h"

namespace {

using layertest::Cell;
using layertest::CellAt;
using Info = CPluginFilterTargetInfo;

// Width and height differ, so swapped axes would show up in the results.
constexpr int32_t kWidth = 6, kHeight = 4;
// In this order: the layer is not visible, the selection is empty, the layer is locked.
constexpr uint32_t kHiddenNotice = 0xff0010d6, kBlockedNotice = 0xff0010d7, kLockedNotice = 0xff0010dd;
// Expected at the backbone module after a finish, and after a cancel too.
constexpr uint32_t kLayersChanged = 0xff001001;

// Cells keep colour as alpha, red, green, blue words, while filter images hold red, green, blue,
// alpha bytes. Read as little-endian words those have red and blue exchanged: 0xFF405060 becomes
// 0xFF605040. Source and destination are the same word here, so the swap must work in place.
uint32_t Swapped(uint32_t c)
{
    filterrow::SwapRedBlueScalar(&c, &c, 1);
    return c;
}

// A plug-in's buffer over its own bytes.
struct SBuffer {
    std::vector<uint8_t> m_aBytes;
    CPSFilterImageBuffer m_Buffer;
    CPluginFilterTargetImageData m_Request;

    // Links the three parts: the request points to m_Buffer, which points into m_aBytes. A copied
    // or moved SBuffer would still point into the old one, so the tests pass it by reference. The
    // planes default to 0 to 3, which suits four channels; buffers with fewer must say so.
    SBuffer(int32_t w, int32_t h, int32_t channels, int32_t mode, gCRect target, int32_t first = 0, int32_t last = 3)
    {
        const int32_t bytes = mode == CPSFilterImageBuffer::eGrey16 || mode == CPSFilterImageBuffer::eColour16 ? 2 : 1;
        // The filler 0xEE lets a test tell untouched bytes from written ones.
        m_aBytes.assign(size_t(w) * h * channels * bytes, 0xEE);
        m_Buffer.m_pData = m_aBytes.data();
        m_Buffer.m_nBytes = m_aBytes.size();
        m_Buffer.m_nWidth = w;
        m_Buffer.m_nHeight = h;
        m_Buffer.m_nPlanes = channels;
        m_Buffer.m_nBytesPerSample = bytes;
        // Rows follow each other without padding, so the byte count above is exactly what the
        // geometry needs.
        m_Buffer.m_nRowBytes = w * channels * bytes;
        m_Buffer.m_nMode = mode;
        m_Request.m_pBuffer = &m_Buffer;
        m_Request.m_nFirstPlane = first;
        m_Request.m_nLastPlane = last;
        // In layer coordinates; it may reach past the layer or differ in size from the buffer.
        m_Request.m_rcTarget = target;
    }
    // Reads one pixel as a word, for buffers of four 8-bit channels only. memcpy avoids reading a
    // byte array through a uint32_t pointer.
    uint32_t Word(int32_t x, int32_t y) const
    {
        uint32_t w;
        std::memcpy(&w, m_aBytes.data() + size_t(y) * m_Buffer.m_nRowBytes + size_t(x) * 4, 4);
        return w;
    }
};

// Runs the filter exchange on a 6 x 4 painting. A test paints layer 0 and calls Prepare, which
// makes a source copy and a working image. It then writes into the working image, directly or
// through kDataFilterPixels, and calls Finish to merge the result into the cells.
class LayerFilterBridgeTest : public layertest::LayerTest {
protected:
    void SetUp() override
    {
        layertest::LayerTest::SetUp();
        // The renderer is set up before the canvas gets it, and the canvas has it before the
        // painting is made.
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        ASSERT_EQ(NewPainting(m_Canvas, kWidth, kHeight), kErrNone);
        // Lighting is off so that flat paint is the normal case; the relief test turns it on.
        m_Canvas.m_fLighting = 0;
        // Attached after NewPainting, so making the painting leaves nothing in the undo log.
        m_Canvas.SetUndo(&m_Undo);
        gCCmdTarget::SetUIModule(&m_UI);
        gCCmdTarget::SetBackboneModule(&m_Backbone);
    }
    void TearDown() override
    {
        // m_Undo is declared after m_Canvas and so is destroyed before it. Detaching it here keeps
        // the canvas from holding a pointer to a dead object.
        m_Canvas.SetUndo(nullptr);
        m_Canvas.SetRenderer(nullptr);
        layertest::LayerTest::TearDown();
    }
    CLayerManager& Manager() { return m_Canvas.LayerManager(); }
    // The cast result is used without a check, so layer 0 must be a paint layer.
    CLayer& Layer0() { return *dynamic_cast<CLayer*>(Manager().Layer(0)); }
    // Flat paint: a 2 x 2 block of half-transparent colour and one opaque cell.
    void PaintFlat()
    {
        // The block covers cells (1, 1) to (2, 2) and the opaque cell is (4, 0), which is index 4
        // in the images. Height 0 keeps the paint flat, so its raw colours are handed over.
        CLayer& layer = Layer0();
        for (int32_t y = 1; y < 3; ++y)
            for (int32_t x = 1; x < 3; ++x)
                CellAt(layer, x, y) = Cell(0x80102030u, 0);
        CellAt(layer, 4, 0) = Cell(0xFF405060u, 0);
    }
    // Returns the request with the manager's reply in it. A refused preparation also gives
    // kErrNone, so tests recognise a refusal by the notice and the absence of a filter image.
    Info Prepare(int32_t handling = Info::kNone, int32_t colourOnly = 0, int expected = kErrNone)
    {
        Info info;
        info.m_nLayerIndex = 0;
        info.m_nDataHandling = handling;
        info.m_fColourOnly = colourOnly;
        EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0), expected);
        return info;
    }
    // Takes the info by value, so the caller's copy is unchanged. The three options are always
    // overwritten from the arguments; a handling chosen in Prepare therefore has to be passed
    // again.
    int Finish(Info info, int32_t handling = Info::kNone, int32_t autoMask = 0, int32_t planar = 0)
    {
        info.m_nDataHandling = handling;
        info.m_fAutoMask = autoMask;
        info.m_fPlanar = planar;
        return Manager().ProcessData(CLayerManager::kDataFilterFinish, &info, sizeof info, 1);
    }
    // Indexed as y * kWidth + x. This holds for the 32-bit images; after a colour-only preparation
    // the pixels are three bytes and have to be reached as bytes.
    uint32_t* Working() { return reinterpret_cast<uint32_t*>(LockedPixels(Manager().FilterImage())); }
    uint32_t* Source() { return reinterpret_cast<uint32_t*>(LockedPixels(Manager().FilterSourceImage())); }
    // Copies the cells in row order, so a list taken before a filter run can be compared with one
    // taken after it.
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> cells;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                cells.push_back(CellAt(Layer0(), x, y));
        return cells;
    }

    // Declared first, so it exists before the renderer and canvas are built and outlasts them
    // both.
    SingleThreaded m_SingleThreaded;
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
    CRecordingUndo m_Undo;
    layertest::CRecordingModule m_UI;
    layertest::CRecordingModule m_Backbone;
};

TEST_F(LayerFilterBridgeTest, FlatPaintIsHandedOverAsItsRawCellColours)
{
    PaintFlat();
    const Info info = Prepare();
    ASSERT_NE(Manager().FilterImage(), nullptr);
    EXPECT_EQ(info.m_nWidth, kWidth);
    EXPECT_EQ(info.m_nHeight, kHeight);
    EXPECT_EQ(info.m_nBitsPerPixel, 32);
    EXPECT_EQ(info.m_nBitsPerChannel, 8);
    EXPECT_EQ(info.m_pxBackground, Manager().m_PaperColour);
    // The plug-in is given the manager's own image, not a copy, so what it writes there is what
    // the finish merges.
    EXPECT_EQ(info.m_pWorkingImage, Manager().FilterImage());
    EXPECT_EQ(Manager().FilterLayer(), 0);
    const uint8_t* source = LockedPixels(Manager().FilterSourceImage());
    // Pixel (1, 1) is number 1 * 6 + 1 = 7, so its bytes start at 28.
    const size_t at = (size_t(1) * kWidth + 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(source + at, source + at + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80}))
        << "red, green, blue, alpha bytes";
    EXPECT_EQ(Working()[4], Swapped(0xFF405060u));
    EXPECT_EQ(Working()[0], 0u) << "no paint there";
    // Both images start with the same 96 bytes; from here on only the working image is meant to
    // change.
    EXPECT_EQ(std::memcmp(Source(), Working(), kWidth * kHeight * 4), 0);
}

TEST_F(LayerFilterBridgeTest, WithoutKeepPixelsTheWorkingMemoryStartsTransparent)
{
    PaintFlat();
    Info info;
    info.m_fKeepPixels = 0;
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0), kErrNone);
    // The source copy still holds the paint; only the working memory starts empty.
    EXPECT_EQ(Source()[4], Swapped(0xFF405060u));
    EXPECT_EQ(std::vector<uint32_t>(Working(), Working() + kWidth * kHeight),
              std::vector<uint32_t>(kWidth * kHeight, 0u));
}

TEST_F(LayerFilterBridgeTest, PaintWithReliefIsHandedOverAsItLooksLit)
{
    m_Canvas.m_fLighting = 1;
    // Heights climb from 200 to 1700 along the row, which gives the lighting a slope to act on.
    for (int32_t x = 0; x < kWidth; ++x)
        CellAt(Layer0(), x, 2) = Cell(0xFF806040u, uint16_t(200 + 300 * x));
    Prepare();
    ASSERT_NE(Manager().FilterSourceImage(), nullptr);
    // Copied out before the next render, so the comparison uses what the preparation produced.
    std::vector<uint32_t> source(Source(), Source() + kWidth * kHeight);
    // Renders the same layer by itself into the canvas image, as the reference for the lit look.
    ASSERT_EQ(m_Canvas.PrelightLayer(0, 0, 0), kErrNone);
    const auto* lit = reinterpret_cast<const uint32_t*>(LockedPixels(m_Canvas.CanvasImage()));
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        EXPECT_EQ(source[size_t(i)], Swapped(lit[i])) << i;
    // Rendering one layer alone must not leave its opacity or visibility altered.
    EXPECT_EQ(Layer0().m_rOpacity, 1.0f);
    EXPECT_EQ(Layer0().m_fVisible, 1);
}

TEST_F(LayerFilterBridgeTest, RefusalsSendTheirNoticeAndMakeNothing)
{
    PaintFlat();
    struct Case {
        uint32_t notice;
        std::function<void(bool)> set;
    };
    // Each entry can switch its obstacle on and off again, so the cases do not add up.
    const Case cases[] = {
        {kHiddenNotice, [this](bool on) { Layer0().m_fEffectivelyVisible = on ? 0 : 1; }},
        {kBlockedNotice, [this](bool on) { m_Canvas.m_fSelectionEmpty = on ? 1 : 0; }},
        {kLockedNotice, [this](bool on) { Layer0().m_fLockAll = on ? 1 : 0; }},
        {kLockedNotice, [this](bool on) { Layer0().m_fPreservePixels = on ? 1 : 0; }},
    };
    for (const Case& c : cases) {
        // Clears earlier notices; two cases expect the same one, and the second must send its own.
        m_UI.m_aIds.clear();
        c.set(true);
        Prepare();
        // Switched off before the checks, so the layer is back to normal for the next case.
        c.set(false);
        EXPECT_TRUE(m_UI.Saw(c.notice)) << std::hex << c.notice;
        EXPECT_EQ(Manager().FilterImage(), nullptr);
        EXPECT_EQ(Manager().FilterSourceImage(), nullptr);
    }
}

TEST_F(LayerFilterBridgeTest, OtherLayerKindsAreNotPrepared)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(1, CLayerBase::kText), kErrNone);
    Info info;
    info.m_nLayerIndex = 1;
    EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0), kErrNone);
    // There is no layer 7. Like the text layer, it is passed over without an error.
    info.m_nLayerIndex = 7;
    EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0), kErrNone);
    EXPECT_EQ(Manager().FilterImage(), nullptr);
    EXPECT_EQ(info.m_nWidth, 0) << "no reply";
}

TEST_F(LayerFilterBridgeTest, ColourOnlyHandsOverRedGreenBlueButReports32Bits)
{
    PaintFlat();
    const Info info = Prepare(Info::kNone, 1);
    EXPECT_EQ(info.m_nBitsPerPixel, 32);
    EXPECT_EQ(info.m_nBitsPerChannel, 8);
    ASSERT_NE(Manager().FilterImage(), nullptr);
    // The reply says 32 bits, but the image holds three bytes per pixel. Code that walks this
    // memory must go by the image and not by the reply.
    EXPECT_EQ(Manager().FilterImage()->BitsPerPixel(), 24);
    EXPECT_EQ(Manager().FilterImage()->SW(), kWidth * 3) << "rows follow each other directly";
    const uint8_t* bytes = LockedPixels(Manager().FilterImage());
    // Pixel 4 starts at byte 4 * 3 = 12.
    EXPECT_EQ(std::vector<uint8_t>(bytes + 12, bytes + 15), (std::vector<uint8_t>{0x40, 0x50, 0x60}))
        << "pixel 4 of row 0";
    // The three colour planes written back land as they are.
    SBuffer rgb(1, 1, 3, CPSFilterImageBuffer::eColour8, gCRect{2, 3, 3, 4}, 0, 2);
    // Three different values, so exchanged colour planes would be noticed.
    rgb.m_aBytes[0] = 7, rgb.m_aBytes[1] = 8, rgb.m_aBytes[2] = 9;
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &rgb.m_Request, sizeof rgb.m_Request, 1),
              kErrNone);
    // Pixel (2, 3) is number 3 * 6 + 2 = 20 and starts at byte 60.
    const size_t at = (size_t(3) * kWidth + 2) * 3;
    EXPECT_EQ(std::vector<uint8_t>(bytes + at, bytes + at + 3), (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(LayerFilterBridgeTest, ReadingTheLayerFillsOnlyTheOverlapAndMovesTheActiveArea)
{
    PaintFlat();
    Prepare();
    SBuffer full(kWidth, kHeight, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, kWidth, kHeight});
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &full.m_Request, sizeof full.m_Request, 0),
              kErrNone);
    EXPECT_EQ(full.Word(4, 0), Swapped(0xFF405060u));
    EXPECT_EQ(full.Word(1, 1), Swapped(0x80102030u));
    EXPECT_EQ(full.Word(0, 0), 0u) << "transparent gives 0 in every plane";

    // The target starts two columns left of the layer and one row above it. Buffer pixel (x, y)
    // therefore shows layer pixel (x - 2, y - 1), and only a 2 x 2 corner overlaps.
    SBuffer part(4, 3, 4, CPSFilterImageBuffer::eColour8, gCRect{-2, -1, 2, 2});
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &part.m_Request, sizeof part.m_Request, 0),
              kErrNone);
    // The overlap in buffer coordinates: layer pixels (0, 0) to (1, 1) move by 2 and 1, giving
    // left 2, top 1 and the exclusive edges 4 and 3.
    const gCRect& active = part.m_Buffer.m_rcActive;
    EXPECT_EQ(std::vector<int32_t>({active.left, active.top, active.right, active.bottom}),
              std::vector<int32_t>({2, 1, 4, 3}));
    EXPECT_EQ(part.Word(0, 0), 0xEEEEEEEEu) << "outside the layer: untouched";
    EXPECT_EQ(part.Word(3, 2), Swapped(0x80102030u)) << "layer pixel (1, 1)";
}

TEST_F(LayerFilterBridgeTest, WritesReachOnlyTheWorkingImage)
{
    PaintFlat();
    Prepare();
    // One grey channel, so the first and last plane are both 0; the default last plane 3 would be
    // refused.
    SBuffer grey(kWidth, kHeight, 1, CPSFilterImageBuffer::eGrey8, gCRect{0, 0, kWidth, kHeight}, 0, 0);
    std::fill(grey.m_aBytes.begin(), grey.m_aBytes.end(), 0x33);
    auto send = [this](SBuffer& b) {
        return Manager().ProcessData(CLayerManager::kDataFilterPixels, &b.m_Request, sizeof b.m_Request, 1);
    };
    ASSERT_EQ(send(grey), kErrNone);
    EXPECT_EQ(Working()[0], 0xFF333333u) << "grey plane 0: opaque grey";
    EXPECT_EQ(Source()[0], 0u) << "the source copy stays";

    // The manager has no layer 5, and a write that does not go to the lent layer is an error,
    // whereas the write to the mask below is accepted and ignored.
    grey.m_Request.m_nLayerIndex = 5;
    EXPECT_EQ(send(grey), kErrBadParam) << "a write to the composite";
    grey.m_Request.m_nLayerIndex = 0;
    grey.m_Request.m_fMask = 1;
    // A new value, so a mask write that did reach the working image would replace the 0x33 checked
    // below.
    std::fill(grey.m_aBytes.begin(), grey.m_aBytes.end(), 0x77);
    EXPECT_EQ(send(grey), kErrNone) << "a write to the mask does nothing";
    EXPECT_EQ(Working()[0], 0xFF333333u);

    // All four planes of colour over part of the layer: the bytes as sent.
    SBuffer colour(2, 2, 4, CPSFilterImageBuffer::eColour8, gCRect{3, 1, 5, 3});
    // Bytes 1 to 16 in order. The first pixel is 1, 2, 3, 4, which reads as the little-endian word
    // 0x04030201, and the last is 13 to 16.
    for (size_t i = 0; i < colour.m_aBytes.size(); ++i)
        colour.m_aBytes[i] = uint8_t(i + 1);
    ASSERT_EQ(send(colour), kErrNone);
    EXPECT_EQ(Working()[1 * kWidth + 3], 0x04030201u);
    EXPECT_EQ(Working()[2 * kWidth + 4], 0x100F0E0Du);
    // Column 5 is the exclusive right edge, so it keeps the grey written earlier.
    EXPECT_EQ(Working()[1 * kWidth + 5], 0xFF333333u) << "beside the rectangle";
}

TEST_F(LayerFilterBridgeTest, BadBufferGeometryIsRefusedBeforeAnyCopy)
{
    PaintFlat();
    Prepare();
    struct Case {
        const char* what;
        std::function<void(SBuffer&)> spoil;
    };
    // Each entry breaks one property of a request that is otherwise valid. A full row needs 24
    // bytes, so 23 is too short, and with 28 per row the last row ends at 3 * 28 + 24 = 108, past
    // the 96 bytes held. The huge rectangle is wider than a 32-bit integer can express.
    const Case cases[] = {
        {"no memory", [](SBuffer& b) { b.m_Buffer.m_pData = nullptr; }},
        {"short rows", [](SBuffer& b) { b.m_Buffer.m_nRowBytes = kWidth * 4 - 1; }},
        {"rows past the bytes", [](SBuffer& b) { b.m_Buffer.m_nRowBytes = kWidth * 4 + 4; }},
        {"fewer bytes", [](SBuffer& b) { b.m_Buffer.m_nBytes -= 1; }},
        {"plane 4", [](SBuffer& b) { b.m_Request.m_nLastPlane = 4; }},
        {"plane -1", [](SBuffer& b) { b.m_Request.m_nFirstPlane = -1; }},
        {"planes reversed", [](SBuffer& b) { b.m_Request.m_nFirstPlane = 3, b.m_Request.m_nLastPlane = 1; }},
        {"more planes than channels", [](SBuffer& b) { b.m_Buffer.m_nPlanes = 3; }},
        {"sample type 4", [](SBuffer& b) { b.m_Buffer.m_nMode = 4; }},
        {"sample size", [](SBuffer& b) { b.m_Buffer.m_nBytesPerSample = 2; }},
        {"negative width", [](SBuffer& b) { b.m_Buffer.m_nWidth = -1; }},
        {"huge rectangle", [](SBuffer& b) { b.m_Request.m_rcTarget = gCRect{INT32_MIN, 0, INT32_MAX, kHeight}; }},
    };
    for (const Case& c : cases) {
        // Reads and writes must pass the same checks.
        for (int write = 0; write < 2; ++write) {
            // A new buffer for each attempt, so one case's change does not carry into the next.
            SBuffer b(kWidth, kHeight, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, kWidth, kHeight});
            c.spoil(b);
            EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &b.m_Request, sizeof b.m_Request, write),
                      kErrBadParam)
                << c.what;
            // The refusal has to come before the first byte is copied, so the filler must be
            // complete.
            EXPECT_EQ(b.m_aBytes, std::vector<uint8_t>(b.m_aBytes.size(), 0xEE)) << c.what;
        }
    }
    EXPECT_EQ(Working()[4], Swapped(0xFF405060u)) << "nothing written";
}

TEST_F(LayerFilterBridgeTest, FinishMergesTheResultAsOneUndoStep)
{
    PaintFlat();
    // This cell has height, gloss and metallic values before the run, so the check for an empty
    // second word shows that the merge replaces them as well as the colour.
    CellAt(Layer0(), 0, 3) = Cell(0xFF000000u, 900, 0x81, 40);
    const Info info = Prepare();
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        Working()[i] = Swapped(0xFFC08040u);
    // Both logs are emptied after the preparation, so the entries found below come from the
    // finish.
    m_Undo.m_aLog.clear();
    m_Backbone.m_aIds.clear();
    ASSERT_EQ(Finish(info), kErrNone);
    for (const CPaintCell& cell : Cells()) {
        EXPECT_EQ(cell.m_nColour, 0xFFC08040u);
        EXPECT_EQ(cell.SecondWord(), 0u) << "flat and dry";
    }
    // A single start and end pair with one area, so one undo takes back the whole filter run.
    EXPECT_EQ(m_Undo.m_aLog, (std::vector<std::string>{"start 0", "area", "end"}));
    EXPECT_TRUE(m_Backbone.Saw(kLayersChanged));
    EXPECT_EQ(Manager().FilterImage(), nullptr) << "the run is closed";
}

TEST_F(LayerFilterBridgeTest, CancelLeavesTheCellsAndOnlyReRenders)
{
    PaintFlat();
    const std::vector<CPaintCell> before = Cells();
    Info info = Prepare();
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        Working()[i] = Swapped(0xFFC08040u);
    m_Undo.m_aLog.clear();
    m_Backbone.m_aIds.clear();
    // A width of 0 in the returned info means the filter was cancelled. The working image was
    // changed above, so merging it by mistake would be noticed.
    info.m_nWidth = 0;
    ASSERT_EQ(Finish(info), kErrNone);
    EXPECT_EQ(Cells(), before);
    // Not even an empty step is recorded.
    EXPECT_TRUE(m_Undo.m_aLog.empty());
    EXPECT_TRUE(m_Backbone.Saw(kLayersChanged));
    EXPECT_NE(Manager().FilterImage(), nullptr) << "kept until the next preparation";
    // The paint is unchanged, so the new working image is again transparent at pixel 0, where the
    // cancelled run had left its colour.
    Prepare();
    EXPECT_EQ(Working()[0], 0u) << "a new run replaces it";
}

TEST_F(LayerFilterBridgeTest, PreserveTransparencyChangesNoAlpha)
{
    PaintFlat();
    // Set on the layer rather than in the request: the merge itself has to honour it.
    Layer0().m_fPreserveTransparency = 1;
    std::vector<uint32_t> alphas;
    for (const CPaintCell& cell : Cells())
        alphas.push_back(cell.Alpha());
    const Info info = Prepare();
    // Odd pixels are opaque and even ones have alpha 0x40, so the results would raise some alphas
    // and lower others if they were let through.
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        Working()[i] = Swapped(i % 2 ? 0xFF2040A0u : 0x40A04020u);
    ASSERT_EQ(Finish(info), kErrNone);
    const std::vector<CPaintCell> after = Cells();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].Alpha(), alphas[i]) << i;
    // Index 7 is cell (1, 1), an odd pixel inside the half-transparent block, so it takes the
    // opaque result's colour.
    EXPECT_EQ(after[size_t(kWidth + 1)].m_nColour & 0xFFFFFFu, 0x2040A0u) << "the new colour with the old alpha";
}

TEST_F(LayerFilterBridgeTest, AutoMaskBlendsThroughTheSelection)
{
    // Height, gloss and metallic values are set as well, so the test can tell whether the mask
    // governs the whole cell or just its colour.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            CellAt(Layer0(), x, y) = Cell(0xFF000000u, 1000, 0x41, 80);
    // Left half selected, right half not.
    auto* mask = reinterpret_cast<uint16_t*>(LockedPixels(m_Canvas.MaskImage()));
    // 0x0000 is fully selected and 0xFF00 not at all, so low mask values let the result through.
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            mask[y * kWidth + x] = x < kWidth / 2 ? 0x0000 : 0xFF00;
    const Info info = Prepare();
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        Working()[i] = Swapped(0xFFFFFFFFu);
    ASSERT_EQ(Finish(info, Info::kNone, 1), kErrNone);
    // Column 0 is selected and column 5 is not: the first must be replaced completely and the
    // second must keep all its fields.
    const CPaintCell inside = CellAt(Layer0(), 0, 0), outside = CellAt(Layer0(), kWidth - 1, 0);
    EXPECT_EQ(inside.m_nColour, 0xFFFFFFFFu);
    EXPECT_EQ(inside.SecondWord(), 0u);
    EXPECT_EQ(outside.m_nColour, 0xFF000000u);
    EXPECT_EQ(outside.m_nHeight, 1000);
    EXPECT_EQ(outside.m_nGlossWet, 0x41);
    EXPECT_EQ(outside.m_nMetallic, 80);
}

TEST_F(LayerFilterBridgeTest, ColourOnlyWithAutoMaskMakesNoTilesAndKeepsAlpha)
{
    CellAt(Layer0(), 1, 1) = Cell(0x80000000u, 0);
    const Info info = Prepare(Info::kNone, 1);
    uint8_t* rgb = LockedPixels(Manager().FilterImage());
    // The image has three bytes per pixel, so 72 bytes make all pixels white.
    std::fill(rgb, rgb + kWidth * kHeight * 3, 0xFF);
    ASSERT_EQ(Finish(info, Info::kNone, 1), kErrNone);
    // The plug-in returned no alpha, so the cell's own 0x80 stays and only black becomes white.
    EXPECT_EQ(CellAt(Layer0(), 1, 1).m_nColour, 0x80FFFFFFu);
}

TEST_F(LayerFilterBridgeTest, MatteRoundTripGivesTheStraightColourBack)
{
    CellAt(Layer0(), 2, 1) = Cell(0x80FF8040u, 0);
    const Info info = Prepare(Info::kBlackMatte);
    // With alpha 128 over black, 0xFF becomes 0x80, 0x80 becomes 0x40 and 0x40 becomes 0x20. The
    // alpha handed over is 0xFF, so the real one has to come from the source copy later.
    EXPECT_EQ(Working()[kWidth + 2], Swapped(0xFF804020u)) << "composited over black";
    EXPECT_EQ(Working()[0], Swapped(0xFF000000u)) << "transparent: opaque black";
    // The same handling is passed again so that the merge can undo the matte: 0x80 * 255 / 128 is
    // 0xFF again, and 0x40 and 0x20 return to 0x80 and 0x40.
    ASSERT_EQ(Finish(info, Info::kBlackMatte), kErrNone);
    EXPECT_EQ(CellAt(Layer0(), 2, 1).m_nColour, 0x80FF8040u);
    EXPECT_EQ(Layer0().m_Cells.GetTile(0, 1) != nullptr, true);
    EXPECT_EQ(CellAt(Layer0(), 0, 0).m_nColour, 0u) << "no paint before: none after";
}

TEST_F(LayerFilterBridgeTest, ZapResultsAreCompositedOverTheirColour)
{
    const Info info = Prepare();
    // Half-transparent red is written as a plug-in would leave it; the other pixels stay
    // transparent because the layer has no paint.
    Working()[0] = Swapped(0x80FF0000u);
    ASSERT_EQ(Finish(info, Info::kBlackZap), kErrNone);
    // Unlike a matte, a zap is not taken out again: red at alpha 128 over black stays as opaque
    // 0x80 red.
    EXPECT_EQ(CellAt(Layer0(), 0, 0).m_nColour, 0xFF800000u);
    EXPECT_EQ(CellAt(Layer0(), 1, 0).m_nColour, 0xFF000000u) << "transparent becomes black";
}

TEST_F(LayerFilterBridgeTest, PlanarResultsAreInterleavedBeforeTheMerge)
{
    // Both layouts run on the same layer, so the second pass starts from the cells the first one
    // left with alpha 0x44.
    for (int32_t colourOnly = 0; colourOnly < 2; ++colourOnly) {
        const Info info = Prepare(Info::kNone, colourOnly);
        uint8_t* bytes = LockedPixels(Manager().FilterImage());
        constexpr int32_t n = kWidth * kHeight;
        const uint8_t planes[4] = {0x11, 0x22, 0x33, 0x44};
        // The same memory is now filled plane after plane, n = 24 bytes each: red, green, blue
        // and, with four channels, alpha.
        for (int32_t k = 0; k < (colourOnly ? 3 : 4); ++k)
            std::fill(bytes + k * n, bytes + (k + 1) * n, planes[k]);
        // The green plane starts at byte 24, so pixel 5 is byte 29. One differing value shows that
        // pixels, and not just whole planes, land in the right place.
        bytes[n + 5] = 0x99; // green of pixel 5
        ASSERT_EQ(Finish(info, Info::kNone, 0, 1), kErrNone);
        // Without an auto mask a colour-only result is merged as opaque, so the 0x44 left by the
        // first pass becomes 0xFF.
        EXPECT_EQ(CellAt(Layer0(), 0, 0).m_nColour, colourOnly ? 0xFF112233u : 0x44112233u) << colourOnly;
        EXPECT_EQ(CellAt(Layer0(), 5, 0).m_nColour, colourOnly ? 0xFF119933u : 0x44119933u) << colourOnly;
    }
}

TEST_F(LayerFilterBridgeTest, ScaledReadsSampleTheImageAndRefuseWrites)
{
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            CellAt(Layer0(), x, y) = Cell(0xFF204060u, 0);
    Prepare();
    // The 3 x 2 buffer stands for the whole 6 x 4 layer. A buffer and target of different sizes
    // are what makes a request scaled.
    SBuffer half(3, 2, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, kWidth, kHeight});
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &half.m_Request, sizeof half.m_Request, 0),
              kErrNone);
    EXPECT_EQ(half.Word(1, 1), Swapped(0xFF204060u)) << "an even colour stays even";
    SBuffer write(3, 2, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, kWidth, kHeight});
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &write.m_Request, sizeof write.m_Request, 1),
              kErrNone);
    // The buffer is still full of 0xEE, so a write that went through would show. The request is
    // accepted without an error.
    EXPECT_EQ(Working()[0], Swapped(0xFF204060u)) << "a scaled write changes nothing";
}

TEST_F(LayerFilterBridgeTest, TheMaskReadsAsSelectionValues)
{
    Prepare();
    auto* mask = reinterpret_cast<uint16_t*>(LockedPixels(m_Canvas.MaskImage()));
    // Selected, not selected and about half selected, in the mask's own inverted values.
    mask[0] = 0x0000;
    mask[1] = 0xFF00;
    mask[2] = 0x7F00;
    SBuffer grey(3, 1, 1, CPSFilterImageBuffer::eGrey8, gCRect{0, 0, 3, 1}, 0, 0);
    grey.m_Request.m_fMask = 1;
    auto read = [this](SBuffer& b) {
        return Manager().ProcessData(CLayerManager::kDataFilterPixels, &b.m_Request, sizeof b.m_Request, 0);
    };
    ASSERT_EQ(read(grey), kErrNone);
    // The call returns kErrNone here too, so a caller can recognise this refusal only by its
    // unchanged buffer.
    EXPECT_EQ(grey.m_aBytes[0], 0xEE) << "no selection: refused";
    m_Canvas.m_fHasSelectionMask = 1;
    ASSERT_EQ(read(grey), kErrNone);
    // The reply is 255 minus the mask's high byte: 0x00 gives 255, 0xFF gives 0 and 0x7F gives
    // 128.
    EXPECT_EQ(grey.m_aBytes, (std::vector<uint8_t>{255, 0, 128}));
    SBuffer grey16(3, 1, 1, CPSFilterImageBuffer::eGrey16, gCRect{0, 0, 3, 1}, 0, 0);
    grey16.m_Request.m_fMask = 1;
    ASSERT_EQ(read(grey16), kErrNone);
    uint16_t first;
    std::memcpy(&first, grey16.m_aBytes.data(), 2);
    // Full selection in 16-bit samples is 32768, not 65535.
    EXPECT_EQ(first, 32768);
    SBuffer two(3, 1, 2, CPSFilterImageBuffer::eGrey8, gCRect{0, 0, 3, 1}, 0, 0);
    two.m_Request.m_fMask = 1;
    ASSERT_EQ(read(two), kErrNone);
    EXPECT_EQ(two.m_aBytes[0], 0xEE) << "more than one channel: refused";
}

TEST_F(LayerFilterBridgeTest, OtherLayersAndTheCompositeAnswerThemselves)
{
    ASSERT_EQ(Manager().AddLayerNoUndo(1, CLayerBase::kPaint), kErrNone);
    CellAt(*dynamic_cast<CLayer*>(Manager().Layer(1)), 0, 0) = Cell(0xFF0A0B0Cu, 0);
    Prepare();
    SBuffer other(1, 1, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, 1, 1});
    // Layer 0 is the one lent to the filter, so this read has to be answered from layer 1's own
    // cells.
    other.m_Request.m_nLayerIndex = 1;
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &other.m_Request, sizeof other.m_Request, 0),
              kErrNone);
    EXPECT_EQ(other.Word(0, 0), Swapped(0xFF0A0B0Cu));
    EXPECT_EQ(other.m_Request.m_fServedByLayer, 1);

    ASSERT_EQ(m_Canvas.PrelightLayer(-2, 0, 1), kErrNone);
    // Copied as a value, because the request below may render into the canvas image again.
    const uint32_t shown = reinterpret_cast<const uint32_t*>(LockedPixels(m_Canvas.CanvasImage()))[0];
    SBuffer composite(1, 1, 4, CPSFilterImageBuffer::eColour8, gCRect{0, 0, 1, 1});
    // Index -1 asks for the composite, which the canvas answers and not a layer, so the served
    // flag stays 0.
    composite.m_Request.m_nLayerIndex = -1;
    ASSERT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &composite.m_Request,
                                    sizeof composite.m_Request, 0),
              kErrNone);
    EXPECT_EQ(composite.Word(0, 0), Swapped(shown));
    EXPECT_EQ(composite.m_Request.m_fServedByLayer, 0);

    // A group marker has no pixels of its own, and reading it is an error, unlike preparing a
    // layer of another kind.
    ASSERT_EQ(Manager().AddLayerNoUndo(2, CLayerBase::kGroupOpen), kErrNone);
    other.m_Request.m_nLayerIndex = 2;
    EXPECT_EQ(Manager().ProcessData(CLayerManager::kDataFilterPixels, &other.m_Request, sizeof other.m_Request, 0),
              kErrBadParam) << "a group marker";
}

TEST(FilterPixels, ReadyingTable)
{
    using filterpixels::OverColour;
    // Red at alpha 128 over black keeps 128/255 of its strength and comes out opaque.
    EXPECT_EQ(OverColour(0x80FF0000u, 0xFF000000u), 0xFF800000u);
    EXPECT_EQ(OverColour(0x00123456u, 0xFF7F7F7Fu), 0xFF7F7F7Fu);
    EXPECT_EQ(OverColour(0x407F7F7Fu, 0xFF7F7F7Fu), 0xFF7F7F7Fu) << "the matte colour itself";
    EXPECT_EQ(OverColour(0xFF123456u, 0xFFFFFFFFu), 0xFF123456u);
    // The same handling gives two greys: 0x7F when the flag is false and 0x80 when it is true.
    EXPECT_EQ(filterpixels::HandlingColour(Info::kGreyZap, false, CPixel(), CPixel()), 0xFF7F7F7Fu);
    EXPECT_EQ(filterpixels::HandlingColour(Info::kGreyZap, true, CPixel(), CPixel()), 0xFF808080u);
    // The colour is passed with alpha 0 and comes back opaque.
    EXPECT_EQ(filterpixels::HandlingColour(Info::kBackgroundZap, true, CPixel(0x00123456u), CPixel()), 0xFF123456u);

    // Alphas of 0, 0x10 and 0xFF. Only the fully transparent pixel takes the foreground colour;
    // the faint one keeps its value and is not blended.
    uint32_t zap[3] = {0x00000000u, 0x10203040u, 0xFF000001u};
    filterpixels::ReadyWorkingPixels(zap, 3, 1, Info::kForegroundZap, 0xFFAAAAAAu, 0xFF445566u);
    EXPECT_EQ(zap[0], 0xFF445566u);
    EXPECT_EQ(zap[1], 0x10203040u);
}

TEST(FilterPixels, DefringeFillsAlphaByDistance)
{
    uint32_t row[6] = {0xFF000001u, 0, 0, 0, 0x20000002u, 0x00000003u};
    filterpixels::Defringe(row, 6, 1);
    std::vector<uint32_t> alphas;
    for (uint32_t px : row)
        alphas.push_back(px >> 24);
    // Pixel 4 has some alpha and becomes 255. Going right from pixel 0, the gaps get 0, 1 and 2;
    // going back left from pixel 4, the 2 beside it is lowered to 0, which leaves 0, 1, 0.
    EXPECT_EQ(alphas, (std::vector<uint32_t>{255, 0, 1, 0, 255, 0}));
    EXPECT_EQ(row[5] & 0xFFFFFFu, 3u) << "colours stay";
}

// The defringe as it once walked each column from top to bottom.
void ColumnOrderDefringe(uint32_t* pixels, int32_t w, int32_t h)
{
    // Lowers each alpha to the distance from the last opaque pixel met along the stride. The
    // counter starts at 255, so nothing is lowered before the first such pixel.
    const auto pass = [](uint32_t* first, int64_t n, int64_t stride) {
        uint32_t counter = 255;
        for (int64_t i = 0; i < n; ++i) {
            uint32_t& px = first[i * stride];
            const uint32_t a = px >> 24;
            if (a == 255) {
                counter = 0;
                continue;
            }
            if (a > counter)
                px = (px & 0xFFFFFFu) | counter << 24;
            // Stops at 254 because 255 marks paint: a longer distance would otherwise be taken for
            // an opaque pixel.
            counter = std::min(counter + 1, 254u);
        }
    };
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + int64_t(y) * w;
        // Begins again at 0 in each row, so a row whose left end has no paint counts up from its
        // edge.
        uint32_t counter = 0;
        for (int32_t x = 0; x < w; ++x) {
            // Any alpha above 0 counts as paint and is made fully opaque, and the distance starts
            // again after it.
            if (row[x] >> 24) {
                row[x] |= 0xFF000000u;
                counter = 0;
            } else {
                row[x] = (row[x] & 0xFFFFFFu) | counter << 24;
                counter = std::min(counter + 1, 254u);
            }
        }
        // The way back starts at the row's last pixel, which does not exist when the width is 0.
        if (w > 0)
            pass(row + w - 1, w, -1);
    }
    // The columns are walked after all rows are finished, because they lower the distances the
    // rows have written. They are walked downwards only.
    for (int32_t x = 0; x < w; ++x)
        pass(pixels + x, h, w);
}

TEST(FilterPixels, DefringeByRowsEqualsTheColumnOrder)
{
    // A small generator with a fixed seed, so a failing size gives the same pixels again.
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // The last number is how many pixels in 256 get paint. Sizes above 255 with few painted pixels
    // let the counter reach its limit of 254.
    const struct {
        int32_t w, h, nOpaqueIn256;
    } cases[] = {{1, 1, 128}, {5, 300, 8}, {300, 9, 2}, {513, 4, 40}, {260, 270, 1}};
    for (const auto& c : cases) {
        std::vector<uint32_t> a(size_t(c.w) * size_t(c.h));
        for (uint32_t& px : a)
            px = (next() >> 24) < uint32_t(c.nOpaqueIn256) ? next() | 0x01000000u : next() & 0x00FFFFFFu;
        // Both forms work in place, so each needs its own copy of the same pixels.
        std::vector<uint32_t> b = a;
        filterpixels::Defringe(a.data(), c.w, c.h);
        ColumnOrderDefringe(b.data(), c.w, c.h);
        EXPECT_EQ(a, b) << c.w << " x " << c.h;
    }
}

TEST(FilterTransferRow, VectorFormsEqualThePixelByPixelForms)
{
    // The body runs once for each vector target, and the trace names the target in a failure
    // message.
    ForEachVectorTarget([](const char* target) {
        SCOPED_TRACE(target);
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        // None of these lengths is a multiple of 4, so a form that works in blocks also has to
        // handle the pixels left over at the end.
        for (int64_t n : {1, 7, 31, 67, 130}) {
            // A cell is two words, so twice n words can be read as n cells further down.
            std::vector<uint32_t> words(size_t(n) * 2);
            std::vector<uint32_t> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
            std::vector<uint8_t> bytes(size_t(n) * 4);
            for (auto& w : words)
                w = next();
            for (auto& v : bytes)
                v = uint8_t(next() >> 24);
            filterrow::SwapRedBlue(words.data(), a.data(), n);
            filterrow::SwapRedBlueScalar(words.data(), b.data(), n);
            EXPECT_EQ(a, b);
            const auto* cells = reinterpret_cast<const CPaintCell*>(words.data());
            filterrow::CellsToRGBA(cells, a.data(), n);
            filterrow::CellsToRGBAScalar(cells, b.data(), n);
            EXPECT_EQ(a, b);
            const uint8_t* p = bytes.data();
            // Once with a fourth plane as alpha and once with a null pointer, the case of a filter
            // that returned only three planes.
            for (const uint8_t* alpha : {p + 3 * n, static_cast<const uint8_t*>(nullptr)}) {
                filterrow::PlanesToPixels(p, p + n, p + 2 * n, alpha, a.data(), n);
                filterrow::PlanesToPixelsScalar(p, p + n, p + 2 * n, alpha, b.data(), n);
                EXPECT_EQ(a, b);
            }
            // Reads three bytes per pixel, so the first 3 * n of the 4 * n random bytes are
            // enough.
            filterrow::RGBToPixels(p, a.data(), n);
            filterrow::RGBToPixelsScalar(p, b.data(), n);
            EXPECT_EQ(a, b);
            // Random words rarely have alpha 0, the case ClearedRGBA treats differently, so every
            // third one is given it. This comes last because it changes the input the earlier
            // comparisons share.
            for (size_t i = 0; i < words.size(); i += 3)
                words[i] &= 0x00FFFFFFu; // some pixels without paint
            filterrow::ClearedRGBA(words.data(), a.data(), n);
            filterrow::ClearedRGBAScalar(words.data(), b.data(), n);
            EXPECT_EQ(a, b);
        }
    });
    // Equal results could still be equally wrong, so fixed values follow. This one also runs in
    // place.
    uint32_t c = 0x11223344u;
    filterrow::SwapRedBlue(&c, &c, 1);
    EXPECT_EQ(c, 0x11443322u);
    // With alpha 0 the colour is dropped and the whole word becomes 0; an alpha of 1 is enough to
    // keep the word.
    const uint32_t clear[2] = {0x00FFFFFFu, 0x01000000u};
    uint32_t cleared[2] = {};
    filterrow::ClearedRGBAScalar(clear, cleared, 2);
    EXPECT_EQ(std::vector<uint32_t>(cleared, cleared + 2), (std::vector<uint32_t>{0u, 0x01000000u}));
}

TEST(ImWrapper, BorrowsItsPixelsAndNeverFreesOrResizesThem)
{
    // 5 x 3 pixels of four bytes, owned by the test for longer than either wrapper lives.
    std::vector<uint8_t> memory(5 * 3 * 4, 0x5A);
    {
        CImWrapper image(5, 3, 32, 4, memory.data());
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(LockedPixels(&image), memory.data());
        // Reports success but changes nothing, as the width below shows, so callers must not rely
        // on the new size.
        EXPECT_EQ(image.SetSize(50, 50), kErrNone);
        EXPECT_EQ(image.Width(), 5);
        EXPECT_EQ(image.Compress(), kErrNone);
        // Asking for new pixels is refused outright, unlike the resize above.
        EXPECT_EQ(image.Create(8, 8), kErrBadParam);
        image.DestroySurface();
        // Destroying the surface leaves the wrapper on the same borrowed memory.
        EXPECT_EQ(LockedPixels(&image), memory.data());
    }
    {
        CIm24Wrapper image(5, 3, 24, 3, memory.data());
        // 5 pixels of 3 bytes, with no padding at the end of the row.
        EXPECT_EQ(image.SW(), 15);
    }
    // Both wrappers are gone by now and the memory is still there with its contents.
    EXPECT_EQ(memory[0], 0x5A);
    EXPECT_FALSE(CImWrapper(5, 3, 32, 4, nullptr).IsValid());
    // The same arguments suit CIm24Wrapper; the 32-bit wrapper must reject them.
    EXPECT_FALSE(CImWrapper(5, 3, 24, 3, memory.data()).IsValid()) << "not its depth";
}

} // namespace
