/*
 * Checks the interactive render that shows one layer, group or selection under a live transform.
 * The tests fill a FakeStack with cell maps, set the renderer's transform, draw through RenderAll
 * and compare pixels of the Frame with the paint or with the paper that Checker predicts. The
 * renderer keeps state between calls: the background cache of what lies below the moving layer,
 * the first layer that is not in it, and the number of the dynamic layer. Tests that render twice
 * with one renderer rely on this state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CDynamicRenderer.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRegion.h"

namespace {

// The sides differ, so swapped x and y would show up, and the width holds exactly two checker
// squares of 8 pixels.
constexpr int32_t kW = 16, kH = 12;
constexpr uint32_t kCheckerA = 0xFFF0F0F0, kCheckerB = 0xFFE0E0E0;

// A canvas shown at zoom 1 on a widget of its own size, with layers of
// plain paint composited source-over.
struct FakeStack : CDynamicRenderSource {
    std::vector<SLayer> m_aLayers;
    // Each map has its own heap block, so the references from AddPaint and the pointers in
    // m_aLayers stay valid when this vector grows.
    std::vector<std::unique_ptr<CPaintCellMap>> m_aMaps;
    gCPoint m_ptDisplay{kW, kH};
    int32_t m_nProcessors = 1;
    int m_fMasked = 0;
    // How much of each cell stays in place, row by row: 255 keeps it there, 0 lets it move with
    // the transform.
    std::vector<uint32_t> m_aMask = std::vector<uint32_t>(kW * kH, 255);

    // The new layer goes on top, so its number is the layer count before the call. Children of a
    // group are added with fTopLevel 0.
    CPaintCellMap& AddPaint(int32_t fTopLevel = 1)
    {
        m_aMaps.push_back(std::make_unique<CPaintCellMap>(kW, kH));
        m_aLayers.push_back(SLayer{ePaint, fTopLevel, 1, 1.0f, 0, -1, m_aMaps.back().get()});
        return *m_aMaps.back();
    }
    // An end marker carries its header's layer number in nGroup. The header lies above its
    // children, so the caller must work that number out before the header exists.
    void AddMarker(int32_t eKind, int32_t nGroup) { m_aLayers.push_back(SLayer{eKind, eKind == eGroupStart, 1, 1.0f, 0, nGroup, nullptr}); }

    gCPoint DisplaySize() const override { return m_ptDisplay; }
    gCPoint CanvasSize() const override { return gCPoint{kW, kH}; }
    double Zoom() const override { return 1.0; }
    float ViewRotation() const override { return 0; }
    gCRect CanvasRect() const override { return gCRect{0, 0, kW, kH}; }
    int MultiThreaded() const override { return 1; }
    int32_t Processors() const override { return m_nProcessors; }
    int32_t LayerCount() const override { return int32_t(m_aLayers.size()); }
    // A number out of range gives a default layer instead of reading past the vector.
    SLayer Layer(int32_t n) const override { return n >= 0 && n < LayerCount() ? m_aLayers[size_t(n)] : SLayer{}; }
    SPaper Paper() const override { return SPaper{CPixel(kCheckerA), CPixel(kCheckerB), CPixel(0xFFFFFFFF), 0.0f}; }
    bool PaperImagePixel(int32_t, int32_t, CPixel&) const override { return false; }
    void CompositeLayerPixel(int32_t n, int32_t x, int32_t y, float&, CPixel& px) const override
    {
        // Group markers have no map and leave px as it is. The const_cast is there because CellAt
        // takes a mutable map, although it only peeks.
        if (const CPaintCellMap* pMap = m_aLayers[size_t(n)].m_pCells) {
            const CPixel c = CellAt(const_cast<CPaintCellMap&>(*pMap), x, y).Colour();
            px.AlphaBlend255(c.Alpha(), c);
        }
    }
    void BlendLayerSample(int32_t, CPixel sample, CPixel& px) const override { px.AlphaBlend255(sample.Alpha(), sample); }
    int SelectionMasked() const override { return m_fMasked; }
    bool MaskHigh(int32_t x, int32_t y, uint32_t& n) const override
    {
        // Outside the canvas n stays unset, so a caller has to test the result before using it.
        if (x < 0 || y < 0 || x >= kW || y >= kH)
            return false;
        n = m_aMask[size_t(y * kW + x)];
        return true;
    }
};

// The expected paper pixel. For (5, 5), 13 ^ 11 = 6 has the bit of value 8 clear, which gives
// kCheckerB; for (0, 0), 8 ^ 6 = 14 has it set, which gives kCheckerA. Since kH / 2 is 6, the
// squares change at rows 2 and 10, not at row 8.
uint32_t Checker(int32_t x, int32_t y) { return (((x + kW / 2) ^ (y + kH / 2)) & 8) ? kCheckerA : kCheckerB; }

struct Frame {
    CImage m_Image;
    uint32_t At(int32_t x, int32_t y)
    {
        CImNav nav(&m_Image);
        return nav.Row(y)[x].m_nValue;
    }
};

// Redraws the whole widget, with the topmost layer as the last one. The display size is read at
// each call, so a test can resize the widget between frames.
int RenderAll(CDynamicRenderer& renderer, Frame& frame, const FakeStack& stack, int32_t nDynamic, int fWhole = 1)
{
    return renderer.DynamicRenderFastNasty(&frame.m_Image, stack, CRegion(gCRect{0, 0, stack.m_ptDisplay.x, stack.m_ptDisplay.y}),
                                           nDynamic, fWhole, -1, stack.LayerCount() - 1);
}

// Both are opaque, so source-over replaces what lies below and the tests can expect exact values.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

} // namespace

// Transforming layer 0: the cache holds the paper only.
TEST(DynamicRenderer, CacheBelowTheFirstLayerIsThePaper)
{
    FakeStack stack;
    PutCell(stack.AddPaint(), 5, 5, Cell(kRed));
    CDynamicRenderer renderer;
    Frame frame;
    ASSERT_EQ(RenderAll(renderer, frame, stack, 0), kErrNone);
    // Layer 0 itself is the first one missing, so its cell at (5, 5) is paper in the cache and red
    // only in the frame.
    EXPECT_EQ(renderer.m_nCacheFirstMissing, 0);
    CImNav cache(renderer.m_pBackgroundCache.get());
    EXPECT_EQ(cache.Row(5)[5].m_nValue, Checker(5, 5));
    EXPECT_EQ(cache.Row(0)[9].m_nValue, Checker(9, 0));
    EXPECT_EQ(frame.At(5, 5), kRed);
}

// The offset moves the layer; mirroring takes one pixel off the source x.
TEST(DynamicRenderer, OffsetAndMirror)
{
    FakeStack stack;
    PutCell(stack.AddPaint(), 1, 1, Cell(kBlue));
    PutCell(stack.AddPaint(), 5, 5, Cell(kRed));
    CDynamicRenderer renderer;
    renderer.m_Transform.m_rOffsetX = 3;
    Frame frame;
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
    // Layer 0 is now part of the cache, and the moving layer 1 is the first one left out.
    EXPECT_EQ(renderer.m_nCacheFirstMissing, 1);
    EXPECT_EQ(frame.At(8, 5), kRed);
    EXPECT_EQ(frame.At(5, 5), Checker(5, 5));
    EXPECT_EQ(frame.At(1, 1), kBlue); // the layer below stays
    // With the offset back at 0 the mirror alone decides the place: 16 - 1 - 5 = 10.
    renderer.m_Transform.m_rOffsetX = 0;
    renderer.m_Transform.m_fMirrorH = 1;
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
    EXPECT_EQ(frame.At(kW - 1 - 5, 5), kRed);
}

// A new widget size drops the cache; the next frame builds it again.
TEST(DynamicRenderer, ResizeRebuildsTheCache)
{
    FakeStack stack;
    stack.AddPaint();
    stack.AddPaint();
    CDynamicRenderer renderer;
    Frame frame;
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
    const CImage* pFirst = renderer.m_pBackgroundCache.get();
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
    // The same buffer proves that an unchanged size reuses the cache. After the resize the width
    // is compared instead, because a new buffer could get the old address.
    EXPECT_EQ(renderer.m_pBackgroundCache.get(), pFirst);
    stack.m_ptDisplay = gCPoint{12, 10};
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
    ASSERT_NE(renderer.m_pBackgroundCache, nullptr);
    EXPECT_EQ(renderer.m_pBackgroundCache->Width(), 12);
    EXPECT_EQ(frame.m_Image.Width(), 12);
    renderer.DeleteTempMaps(1);
    EXPECT_EQ(renderer.m_pBackgroundCache, nullptr);
    EXPECT_EQ(renderer.m_nDynamicLayer, -2);
}

// A transformed group: the layers between its end marker and its header
// follow the transform; the layer above does not.
TEST(DynamicRenderer, GroupChildrenFollowTheTransform)
{
    FakeStack stack;
    stack.AddPaint();                                          // 0
    stack.AddMarker(CDynamicRenderSource::eGroupEnd, 4);       // 1
    PutCell(stack.AddPaint(0), 2, 2, Cell(kRed));              // 2
    PutCell(stack.AddPaint(0), 2, 3, Cell(kBlue));             // 3
    stack.AddMarker(CDynamicRenderSource::eGroupStart, -1);    // 4
    PutCell(stack.AddPaint(), 2, 4, Cell(0xFF00FF00));         // 5
    CDynamicRenderer renderer;
    renderer.m_Transform.m_rOffsetY = 5;
    Frame frame;
    // The header, layer 4, is named as the dynamic layer. Its offset of 5 takes rows 2 and 3 to
    // rows 7 and 8.
    ASSERT_EQ(RenderAll(renderer, frame, stack, 4, 0), kErrNone);
    EXPECT_EQ(frame.At(2, 7), kRed);
    EXPECT_EQ(frame.At(2, 8), kBlue);
    EXPECT_EQ(frame.At(2, 4), 0xFF00FF00u);
    EXPECT_EQ(frame.At(2, 2), Checker(2, 2));
}

// Moving a selection: the selected cell moves, the others stay in place.
TEST(DynamicRenderer, OnlyTheSelectionMoves)
{
    FakeStack stack;
    stack.AddPaint();
    CPaintCellMap& map = stack.AddPaint();
    PutCell(map, 5, 5, Cell(kRed));
    PutCell(map, 1, 1, Cell(kBlue));
    stack.m_fMasked = 1;
    stack.m_aMask[5 * kW + 5] = 0; // selected: nothing of it stays
    CDynamicRenderer renderer;
    renderer.m_Transform.m_rOffsetX = 3;
    Frame frame;
    ASSERT_EQ(RenderAll(renderer, frame, stack, 1, 0), kErrNone);
    EXPECT_EQ(frame.At(8, 5), kRed);
    EXPECT_EQ(frame.At(5, 5), Checker(5, 5));
    EXPECT_EQ(frame.At(1, 1), kBlue);
    // Had the unselected blue cell moved too, it would have landed here, at 1 + 3.
    EXPECT_EQ(frame.At(4, 1), Checker(4, 1));
}

// Both passes draw the same scene through a renderer with a pool; only the processor count
// differs, so any difference comes from the split into bands.
TEST(DynamicRenderer, MultiThreadedEqualsSingleThreaded)
{
    CThreadPool pool(4);
    std::vector<uint32_t> aPixels[2];
    for (int fThreads = 0; fThreads < 2; ++fThreads) {
        FakeStack stack;
        stack.m_nProcessors = fThreads ? 8 : 1;
        for (int n = 0; n < 3; ++n) {
            CPaintCellMap& map = stack.AddPaint();
            // Starting at (y + n) % 3 gives every pixel paint on exactly one of the three layers.
            // The colour fields cannot overlap: red reaches at most 15 * 16 + 2 = 242 and blue 11
            // * 20 = 220.
            for (int32_t y = 0; y < kH; ++y)
                for (int32_t x = (y + n) % 3; x < kW; x += 3)
                    PutCell(map, x, y, Cell(0x80000000 | uint32_t(x * 16 + n) << 16 | uint32_t(y * 20)));
        }
        CDynamicRenderer renderer;
        renderer.m_pPool = &pool;
        renderer.m_Transform.m_rRotation = 0.1f;
        renderer.m_Transform.m_rScaleX = 1.3f;
        Frame frame;
        ASSERT_EQ(RenderAll(renderer, frame, stack, 1), kErrNone);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                aPixels[fThreads].push_back(frame.At(x, y));
    }
    EXPECT_EQ(aPixels[0], aPixels[1]);
    // Makes sure the comparison above means something: at 16 by 12 the second pass really has
    // several bands, while 7 rows stay in one.
    EXPECT_GT(CDynamicRenderer::Bands(gCRect{0, 0, kW, kH}, 8, true).size(), 1u);
    EXPECT_EQ(CDynamicRenderer::Bands(gCRect{0, 0, kW, 7}, 8, true).size(), 1u);
}

// A transform from a script or a peer with a zero scale draws nothing.
TEST(DynamicRenderer, UnusableTransformIsRefused)
{
    FakeStack stack;
    stack.AddPaint();
    CDynamicRenderer renderer;
    renderer.m_Transform.m_rScaleX = 0;
    Frame frame;
    EXPECT_EQ(RenderAll(renderer, frame, stack, 0), kErrBadParam);
    // The reset must also clear the refused scale, or every later frame would fail in the same
    // way.
    renderer.ResetDynamicRenderer();
    EXPECT_EQ(renderer.m_Transform.m_rScaleX, 1.0f);
    EXPECT_EQ(renderer.m_nDynamicLayer, -2);
}
