// Rendering the canvas into its image and onto its widget, one layer by
// itself, exports and the layer effects' working image.
#include "canvas/NewPainting.h"
#include "../support/TestStrings.h"
#include "../support/SingleThreaded.h"
#include "base/gCFTypeList.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/SLayerExport.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "framework/SDocResize.h"
#include "widgets/CWidget.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// Renders small paintings and judges the result by single pixels, by the pending range left on the
// canvas and by the areas invalidated on a widget. A test usually fills the canvas image with a
// marker colour, makes the canvas render, and reads pixels back to see which were written and with
// what. CanvasRenderTest supplies the canvas and its renderer, RecordingWidget catches the
// invalidated areas, and CanvasExportTest adds the image type list that writing and reading image
// files needs. The range outlives a render, so a test that renders twice on one canvas starts the
// second time with the range of the first.
uint32_t PixelAt(CImage& image, int32_t x, int32_t y)
{
    void* bits = nullptr;
    image.Lock(bits);
    const auto* row = static_cast<const uint8_t*>(bits) + size_t(y) * size_t(image.RowBytes());
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Overwrites the whole image, so that a pixel still holding the value after a render is known not
// to have been drawn. Rows are reached through RowBytes, because a row may take more bytes than
// its pixels do.
void Fill(CImage& image, uint32_t value)
{
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            void* bits = nullptr;
            image.Lock(bits);
            auto* row = static_cast<uint8_t*>(bits) + size_t(y) * size_t(image.RowBytes());
            reinterpret_cast<uint32_t*>(row)[x] = value;
        }
}

// A widget that keeps the areas invalidated on it.
class RecordingWidget : public CWidget {
public:
    // The rectangle is noted before the base class handles it, so m_aAreas holds the requests in
    // the order and form in which they reached the widget.
    void InvalidateArea(const gCRect& rect, int redraw) override
    {
        m_aAreas.push_back(rect);
        CWidget::InvalidateArea(rect, redraw);
    }
    std::vector<gCRect> m_aAreas;
};

class CanvasRenderTest : public ::testing::Test {
protected:
    // The renderer must be set up before the canvas is given its address. Lighting is switched off
    // so that plain paper comes out as exactly 0xFFFFFFFF and pixels can be compared for equality.
    void SetUp() override
    {
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        ASSERT_EQ(NewPainting(m_Canvas, 40, 30), kErrNone);
        m_Canvas.m_fLighting = 0;
    }
    SingleThreaded m_SingleThreaded;
    // Declared before m_Canvas, so it is destroyed after it: the canvas holds a pointer to this
    // renderer for its whole life.
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
};

// A marker that none of the tests expects a render to produce.
constexpr uint32_t kUnrendered = 0x12345678;
constexpr uint32_t kWhitePaper = 0xFFFFFFFF;

TEST_F(CanvasRenderTest, RenderFillsOnlyThePendingRangeAndKeepsIt)
{
    CImage& image = *m_Canvas.CanvasImage();
    Fill(image, kUnrendered);
    // Right and bottom are exclusive: columns 5 to 8 and rows 6 to 7 are pending. The checks below
    // therefore take the two opposite corners inside, and one pixel just past the right edge and
    // one just past the bottom.
    gCRect area{5, 6, 9, 8};
    m_Canvas.AddRenderInvalidationArea(area);
    ASSERT_EQ(m_Canvas.Render(area, 0), kErrNone);
    EXPECT_EQ(PixelAt(image, 5, 6), kWhitePaper);
    EXPECT_EQ(PixelAt(image, 8, 7), kWhitePaper);
    EXPECT_EQ(PixelAt(image, 9, 7), kUnrendered);
    EXPECT_EQ(PixelAt(image, 5, 8), kUnrendered);
    // The area is an in and out parameter: Render hands back the grown rectangle, although the
    // extra column and row are not drawn into the image.
    EXPECT_EQ(area.right, 10) << "widened by one to the right and down";
    EXPECT_EQ(area.bottom, 9);
    EXPECT_EQ(m_Canvas.FirstRow(), 6) << "the range stays for the tools to reset";
}

TEST_F(CanvasRenderTest, RenderInvalidatesTheScaledAreaOfTheWindow)
{
    struct Case {
        float scale;
        gCRect area;
        gCRect window;
    };
    // The window area comes from the area after it has been widened by one. At scale 2 the right
    // edge 20 becomes 21 and then 42. At scale 0.25 the edges 2, 6, 11 and 15 give 0.5, 1.5, 2.75
    // and 3.75, which round to 1, 2, 3 and 4.
    const Case cases[] = {
        {2.0f, {10, 10, 20, 20}, {20, 20, 42, 42}},
        {1.0f, {10, 10, 20, 20}, {10, 10, 21, 21}},
        {0.25f, {2, 6, 10, 14}, {1, 2, 3, 4}}, // 0.5 and 1.5 round away from zero
    };
    for (const Case& c : cases) {
        CWidget parent;
        auto* widget = new RecordingWidget;
        widget->SetSize(400, 300, 0);
        ASSERT_EQ(parent.AddChild(widget, 0), kErrNone);
        CCanvas canvas;
        ASSERT_EQ(NewPainting(canvas, 100, 100), kErrNone);
        ASSERT_EQ(canvas.SetupCanvasWidget(widget), kErrNone);
        canvas.SetScale(c.scale, 0);
        canvas.SetVirtualCanvasPos(0, 0, 0);
        // Changing the scale or the position invalidates the widget as well, so those entries are
        // dropped first. The first area recorded after this is the one that Render asked for.
        widget->m_aAreas.clear();
        gCRect area = c.area;
        ASSERT_EQ(canvas.Render(area, 0), kErrNone);
        ASSERT_FALSE(widget->m_aAreas.empty()) << c.scale;
        const gCRect& got = widget->m_aAreas.front();
        EXPECT_EQ(got.left, c.window.left) << c.scale;
        EXPECT_EQ(got.top, c.window.top) << c.scale;
        EXPECT_EQ(got.right, c.window.right) << c.scale;
        EXPECT_EQ(got.bottom, c.window.bottom) << c.scale;
    }
}

TEST_F(CanvasRenderTest, ViewChangesRedrawTheWholeWidgetFromTheCanvasImage)
{
    CWidget parent;
    auto* widget = new RecordingWidget;
    widget->SetSize(400, 300, 0);
    ASSERT_EQ(parent.AddChild(widget, 0), kErrNone);
    ASSERT_EQ(m_Canvas.SetupCanvasWidget(widget), kErrNone);
    EXPECT_EQ(widget->OpaqueBlit(), 1);
    for (const auto& change : std::vector<std::function<void()>>{[&] { m_Canvas.SetScale(1.5f, 0); },
                                                                 [&] { m_Canvas.SetRotation(0.25f, 0); },
                                                                 [&] { m_Canvas.SetVirtualCanvasPos(7, 9, 0); }}) {
        widget->m_aAreas.clear();
        change();
        ASSERT_FALSE(widget->m_aAreas.empty());
        // The last area is taken, since a change may record more than one. Only its size is
        // compared, so the check does not depend on the origin of the rectangle.
        const gCRect& whole = widget->m_aAreas.back();
        EXPECT_EQ(whole.right - whole.left, 400);
        EXPECT_EQ(whole.bottom - whole.top, 300);
    }
    // The widget paints the canvas image: a pixel inside the canvas shows it.
    m_Canvas.SetRotation(0, 0);
    m_Canvas.SetScale(1.0f, 0);
    m_Canvas.SetVirtualCanvasPos(0, 0, 0);
    // Renders the full layer stack first, so that the canvas image holds white paper before the
    // widget copies from it.
    ASSERT_EQ(m_Canvas.PrelightLayer(-1, 0, 0), kErrNone);
    CImage target;
    ASSERT_EQ(target.SetSize(400, 300), kErrNone);
    Fill(target, kUnrendered);
    gCRect cover;
    // With no rotation, scale 1 and position 0, widget pixels match canvas pixels. Pixel 20,15
    // then lies on the 40 by 30 canvas and 200,200 lies far outside it.
    ASSERT_EQ(widget->PassRenderAreaOpaque(gCRect{0, 0, 400, 300}, &target, 255, cover), kErrNone);
    EXPECT_EQ(PixelAt(target, 20, 15), kWhitePaper);
    EXPECT_NE(PixelAt(target, 200, 200), kWhitePaper) << "the backdrop around the canvas";
}

TEST_F(CanvasRenderTest, InvalidateAndRenderReplacesTheRangeWithTheClampedRectangle)
{
    gCRect old{0, 0, 3, 3};
    m_Canvas.AddRenderInvalidationArea(old);
    CImage& image = *m_Canvas.CanvasImage();
    Fill(image, kUnrendered);
    // On a canvas of 40 by 30 the rectangle is cut to 30,20 to 40,30, which leaves rows 20 to 29
    // and columns 30 to 39. The marker at 1,1 survives only if the older range was discarded
    // rather than widened.
    ASSERT_EQ(m_Canvas.InvalidateAndRender(gCRect{30, 20, 60, 50}, 0), kErrNone);
    EXPECT_EQ(m_Canvas.FirstRow(), 20);
    EXPECT_EQ(m_Canvas.LastRow(), 29);
    EXPECT_EQ(m_Canvas.MinColumn(), 30);
    EXPECT_EQ(m_Canvas.MaxColumn(), 39);
    EXPECT_EQ(PixelAt(image, 39, 29), kWhitePaper);
    EXPECT_EQ(PixelAt(image, 1, 1), kUnrendered) << "the old range was dropped";
    // Nothing of this rectangle lies on the canvas. The call still succeeds, and the range of the
    // previous call stays in place.
    ASSERT_EQ(m_Canvas.InvalidateAndRender(gCRect{50, 50, 60, 60}, 0), kErrNone);
    EXPECT_EQ(m_Canvas.FirstRow(), 20) << "a rectangle off the canvas changes nothing";
}

// A resize or a turn of the painting draws its new canvas image whole: every
// pixel shows the paper, none is left as the new image came.
TEST_F(CanvasRenderTest, AResizeOrATurnDrawsTheWholeNewCanvasImage)
{
    SDocResize scale, crop;
    scale.m_nWidth = 60, scale.m_nHeight = 45, scale.m_fScale = 1;
    crop.m_nWidth = 30, crop.m_nHeight = 50, crop.m_nOffsetX = 5;
    // The changes run one after another on the same painting, so each starts from the result of
    // the one before it. Their order is part of the test.
    const std::function<int()> changes[] = {
        [&] { return m_Canvas.ResizeDocument(&scale, 0); },
        [&] { return m_Canvas.ResizeDocument(&crop, 0); },
        [&] { return m_Canvas.RotateDocument90(1, 0); },
        [&] { return m_Canvas.RotateDocument180(0); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        ASSERT_EQ(changes[i](), kErrNone) << i;
        // Fetched again after every change, because a change gives the canvas a new image and a
        // reference kept from before could be stale.
        CImage& image = *m_Canvas.CanvasImage();
        int undrawn = 0;
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                undrawn += PixelAt(image, x, y) != kWhitePaper ? 1 : 0;
        // Undrawn pixels are counted and checked once, so a failure gives one message with the
        // count instead of one for every pixel.
        EXPECT_EQ(undrawn, 0) << "change " << i << " left pixels undrawn";
    }
}

TEST_F(CanvasRenderTest, PrelightRendersTheWholeStackOrOneLayerAlone)
{
    CImage& image = *m_Canvas.CanvasImage();
    Fill(image, kUnrendered);
    ASSERT_EQ(m_Canvas.PrelightLayer(-1, 0, 0), kErrNone);
    EXPECT_EQ(PixelAt(image, 0, 0), kWhitePaper);
    EXPECT_EQ(PixelAt(image, 39, 29), kWhitePaper);
    CLayerBase& layer = *m_Canvas.LayerManager().Layer(0);
    // The layer is made half transparent and hidden to show that rendering it alone draws it all
    // the same, and that both settings are put back afterwards. A layer index of -1, as used
    // above, stands for the whole stack.
    layer.m_rOpacity = 0.5f;
    layer.m_fVisible = 0;
    Fill(image, kUnrendered);
    ASSERT_EQ(m_Canvas.PrelightLayer(0, 0, 0), kErrNone);
    EXPECT_NE(PixelAt(image, 20, 15), kUnrendered);
    EXPECT_EQ(layer.m_rOpacity, 0.5f) << "opacity and visibility come back";
    EXPECT_EQ(layer.m_fVisible, 0);
    // The painting has no layer 7. An index past the list is refused here, whereas ExportLayer
    // clamps it.
    EXPECT_EQ(m_Canvas.PrelightLayer(7, 0, 0), kErrBadParam);
}

TEST_F(CanvasRenderTest, AFlatLayerIsCopiedAndTheBottomOneLaidOnThePaper)
{
    CImage& image = *m_Canvas.CanvasImage();
    CLayerManager& manager = m_Canvas.LayerManager();
    // With paper depth 0, and lighting already off, colours reach the image unchanged, so the
    // paint and the paper can be compared exactly.
    manager.m_rPaperDepth = 0;
    manager.m_PaperColour = CPixel(0xFF204060);
    auto* layer = dynamic_cast<CLayer*>(manager.Layer(0));
    ASSERT_NE(layer, nullptr);
    CPaintCell cell{};
    cell.m_nColour = 0xFFFF0000;
    // Writes the cell straight into the layer without a tool, so no range is pending for it.
    // PrelightLayer shows it anyway, as it does not rely on the range.
    CPaintCellNav(&layer->m_Cells, nullptr).SetRandomCell(3, 4, &cell);
    Fill(image, kUnrendered);
    ASSERT_EQ(m_Canvas.PrelightLayer(0, 0, 0), kErrNone);
    EXPECT_EQ(PixelAt(image, 3, 4), 0xFFFF0000u) << "opaque paint covers the paper";
    EXPECT_EQ(PixelAt(image, 10, 10), 0xFF204060u) << "the paper under empty cells";
    // Without paper under it an empty cell gives 0, which means that its alpha is zero too.
    manager.m_rPaperOpacity = 0;
    ASSERT_EQ(m_Canvas.PrelightLayer(0, 0, 0), kErrNone);
    EXPECT_EQ(PixelAt(image, 10, 10), 0u) << "no paper: the bare cells";
}

// The coloured paper set through the layer manager's message (as a pattern
// picked from the library sets it) shows under empty cells, at full and at
// half scale, and faded by its strength.
TEST_F(CanvasRenderTest, TheColouredPaperShowsUnderEmptyCells)
{
    // The value does not fit in a signed int, hence the cast; the message id is negative as an
    // int.
    constexpr int kColouredPaperMessage = int(0xFF0011A5);
    constexpr uint32_t kRed = 0xFFFF0000;
    CImage pattern(8, 8);
    ASSERT_TRUE(pattern.IsValid());
    Fill(pattern, kRed);
    CLayerManager& manager = m_Canvas.LayerManager();
    manager.m_rPaperDepth = 0;
    CImage& image = *m_Canvas.CanvasImage();
    struct SCase {
        float m_rScale, m_rStrength;
        uint32_t m_nExpected;
    };
    // Both scales at full strength must give the red of the pattern, and strength 0 must give the
    // plain white paper. The pattern is one solid colour, so the result does not depend on which
    // of its pixels lands on 20,15.
    for (const SCase& c : {SCase{0.5f, 1.0f, kRed}, SCase{0.0f, 1.0f, kRed}, SCase{0.5f, 0.0f, kWhitePaper}}) {
        CColouredPaperInfo paper;
        paper.m_pImage = &pattern;
        paper.m_rScale = c.m_rScale;
        paper.m_rStrength = c.m_rStrength;
        ASSERT_EQ(manager.ProcessData(kColouredPaperMessage, &paper, 1, 1), kErrNone);
        Fill(image, kUnrendered);
        ASSERT_EQ(m_Canvas.PrelightLayer(-1, 0, 0), kErrNone);
        EXPECT_EQ(PixelAt(image, 20, 15), c.m_nExpected) << "scale " << c.m_rScale << " strength " << c.m_rStrength;
    }
}

TEST_F(CanvasRenderTest, OnlyTheBlocksALayerOccupiesAreRendered)
{
    CImage& image = *m_Canvas.CanvasImage();
    auto* layer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0));
    ASSERT_NE(layer, nullptr);
    Fill(image, kUnrendered);
    // A layer without any cells is not an error: the call succeeds and leaves the image alone.
    ASSERT_EQ(m_Canvas.RenderOnlyActiveLayerBlocks(layer), kErrNone);
    EXPECT_EQ(PixelAt(image, 5, 5), kUnrendered) << "a blank layer occupies nothing";
    CPaintCell cell{};
    cell.m_nColour = 0xFF0000FF;
    CPaintCellNav(&layer->m_Cells, nullptr).SetRandomCell(5, 5, &cell);
    ASSERT_EQ(m_Canvas.RenderOnlyActiveLayerBlocks(layer), kErrNone);
    EXPECT_NE(PixelAt(image, 5, 5), kUnrendered);
    // One painted cell makes the whole block around it pending. The checks only ask that the range
    // includes row 5, so they hold whatever the size of a block is.
    EXPECT_LE(m_Canvas.FirstRow(), 5);
    EXPECT_GE(m_Canvas.LastRow(), 5);
    EXPECT_EQ(m_Canvas.RenderOnlyActiveLayerBlocks(nullptr), kErrBadParam);
}

TEST_F(CanvasRenderTest, ExportLayerRendersTheRectangleOfOneLayerIntoTheImage)
{
    CImage target;
    SLayerExport request;
    request.m_nLayer = 9; // clamped into the list
    request.m_pImage = &target;
    request.m_nOpaquePaper = 1;
    // The left edge is clamped to 0, which leaves columns 0 to 9 and rows 2 to 4. The target still
    // gets the size of the whole canvas and not that of the rectangle.
    ASSERT_EQ(m_Canvas.ExportLayer(&request, gCRect{-4, 2, 10, 5}), kErrNone);
    EXPECT_EQ(target.Width(), 40) << "the renderer sizes the image to the canvas";
    EXPECT_EQ(target.Height(), 30);
    EXPECT_EQ(m_Canvas.FirstRow(), 2) << "the range stays the exported rectangle";
    EXPECT_EQ(m_Canvas.LastRow(), 4);
    EXPECT_EQ(m_Canvas.MinColumn(), 0);
    EXPECT_EQ(m_Canvas.MaxColumn(), 9);
    CImage untouched;
    request.m_pImage = &untouched;
    // The rectangle starts at column 50 on a canvas 40 wide, so nothing is left after clamping.
    // The call reports success, and the image keeping width 0 shows that the renderer was never
    // reached.
    EXPECT_EQ(m_Canvas.ExportLayer(&request, gCRect{50, 2, 60, 5}), kErrNone);
    EXPECT_EQ(untouched.Width(), 0) << "an empty rectangle renders nothing";
    EXPECT_EQ(m_Canvas.ExportLayer(nullptr, gCRect{0, 0, 5, 5}), kErrBadParam);
}

TEST_F(CanvasRenderTest, TheEffectWorkingImageGrowsToTheCanvasAndIsCapped)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 500, 400), kErrNone);
    // Each side is the larger of the request and the canvas, held to a limit. The width is 3000
    // against 500, cut to 2000; the height is 100 against 400, so 400.
    ASSERT_EQ(canvas.CreateEffectWorking(3000, 100), kErrNone);
    ASSERT_NE(canvas.EffectWorkingImage(), nullptr);
    EXPECT_EQ(canvas.EffectWorkingImage()->Width(), 2000);
    EXPECT_EQ(canvas.EffectWorkingImage()->Height(), 400);
    EXPECT_EQ(canvas.EffectWorkingImage()->BitsPerPixel(), 32);
    // The sides are handled separately: the width of 2000 is kept although only 10 is asked for,
    // while the height grows from 400 to 600.
    ASSERT_EQ(canvas.CreateEffectWorking(10, 600), kErrNone);
    EXPECT_EQ(canvas.EffectWorkingImage()->Width(), 2000) << "never shrinks";
    EXPECT_EQ(canvas.EffectWorkingImage()->Height(), 600);
    ASSERT_EQ(canvas.CreateEffectWorking(10, 10), kErrNone);
    EXPECT_EQ(canvas.EffectWorkingImage()->Height(), 600);
}

class CanvasExportTest : public CanvasRenderTest {
protected:
    void SetUp() override
    {
        CanvasRenderTest::SetUp();
        // The type list has to exist before Export looks up a type by name. TearDown clears it
        // again, so it does not carry over into the next test.
        ASSERT_EQ(gCFTypeList::InitOSImageTypeList(), kErrNone);
    }
    void TearDown() override { gCFTypeList::ClearOSImageTypeList(); }
    // Shared by all exports of a test. After a read it holds the resolution found in the file,
    // which is how the dots per inch are checked.
    gCImageIO::CParamsForReadImage m_ReadParams{0, 0};

    // The painting written as the type and read back.
    int Export(const char16_t* type, CImage& image)
    {
        // The file lives in memory and is written and read through the same position, so it must
        // be set back to 0 before reading.
        gCMemFile file;
        const int rc = m_Canvas.CompositeForExport(file, gCFTypeList::GetImageWriteTypeIDByName(S(type)));
        file.SetFilePos(0);
        // Reads back only what was written successfully. The return value is that of the write; a
        // failed read is reported here as a test failure and does not change it.
        if (!rc) {
            EXPECT_EQ(gCImageIO::ReadImage(file, image, &m_ReadParams), kErrNone) << S(type).Utf8();
        }
        return rc;
    }
};

TEST_F(CanvasExportTest, TransparentPaperIsKeptOnlyByTypesWithAlpha)
{
    m_Canvas.LayerManager().m_rPaperOpacity = 0.0f;
    CImage png;
    ASSERT_EQ(Export(u"PNG", png), kErrNone);
    ASSERT_EQ(png.Width(), 40);
    // The top byte of a pixel is its alpha.
    EXPECT_EQ(PixelAt(png, 3, 3) >> 24, 0u) << "the paper stays transparent";
    CImage jpeg;
    ASSERT_EQ(Export(u"JPEG", jpeg), kErrNone);
    ASSERT_EQ(jpeg.Height(), 30);
    EXPECT_EQ(PixelAt(jpeg, 3, 3) >> 24, 0xFFu);
    // The lowest byte is compared with a margin, since JPEG is lossy and white need not come back
    // as exactly 0xFF.
    EXPECT_GT(PixelAt(jpeg, 3, 3) & 0xFF, 0xF0u) << "written over opaque white paper";
    EXPECT_EQ(m_Canvas.LayerManager().m_rPaperOpacity, 0.0f) << "the paper opacity comes back";
}

TEST_F(CanvasExportTest, OpaquePaperWritesTheCanvasImageAsItIsThenRendersItAgain)
{
    // A colour that rendering this painting would not give. Finding it in the PNG proves that the
    // stored image was written without a new render, and white paper in the canvas image
    // afterwards proves that the render followed.
    Fill(*m_Canvas.CanvasImage(), 0xFF102030);
    CImage png;
    ASSERT_EQ(Export(u"PNG", png), kErrNone);
    EXPECT_EQ(PixelAt(png, 10, 10), 0xFF102030u);
    EXPECT_EQ(m_ReadParams.m_nXDPI, 72) << "72 dots per inch without a document";
    EXPECT_EQ(m_ReadParams.m_nYDPI, 72);
    EXPECT_EQ(PixelAt(*m_Canvas.CanvasImage(), 10, 10), kWhitePaper);
    m_Canvas.LayerManager().m_rPaperOpacity = 0.5f;
    gCMemFile file;
    // A type id that the export has to refuse with an error, here with half transparent paper.
    EXPECT_NE(m_Canvas.CompositeForExport(file, 0x2FFFF), kErrNone);
}

} // namespace
