#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CPV3Renderer.h"
#include "cells/CStackRows.h"
#include "cells/CellsKit.h"
#include "cells/RenderCanvasKit.h"
#include "framework/CThreadPool.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

namespace {

using SArgs = CPV3Renderer::SRenderArgs;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

CPixel At(CImage& image, int32_t x, int32_t y)
{
    void* p = nullptr;
    image.Lock(p);
    return static_cast<CPixel*>(p)[int64_t(y) * image.RowPixels() + x];
}

std::vector<uint32_t> Pixels(CImage& image)
{
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            v.push_back(At(image, x, y).m_nValue);
    return v;
}

SArgs Args(int32_t nSelector, int32_t fOpaquePaper = 0, int32_t fLayersBelow = 0)
{
    SArgs args;
    args.m_nSelector = nSelector;
    args.m_fOpaquePaper = fOpaquePaper;
    args.m_fLayersBelow = fLayersBelow;
    return args;
}

// A 16 by 16 canvas with white paper, red paint on the left half of layer 0
// and blue paint on the right half of a hidden layer 1.
struct SSelectorScene {
    CKitCanvas canvas{16, 16};
    CPV3Renderer renderer;

    SSelectorScene()
    {
        renderer.SetupRenderer();
        canvas.m_Paper.m_pxColour = CPixel(kWhite);
        canvas.m_Paper.m_rOpacity = 1.0f;
        canvas.Add().Fill(0, 0, 7, 15, Cell(kRed));
        CKitLayer& hidden = canvas.Add();
        hidden.Fill(8, 0, 15, 15, Cell(kBlue));
        hidden.m_Props.m_fVisible = 0;
    }
};

} // namespace

// What each layer selector composites, flat: left (red paint) and right
// (hidden blue paint) halves of the canvas.
TEST(LitRenderer, LayerSelectorTable)
{
    struct SCase {
        const char* m_pName;
        SArgs m_Args;
        uint32_t m_nLeft, m_nRight;
    };
    const SCase aCases[] = {
        {"whole stack with paper", Args(CPV3Renderer::kAll), kRed, kWhite},
        {"whole stack with checkerboard", Args(CPV3Renderer::kAllWithChecker), kRed, kWhite},
        {"hidden layer alone, copied", Args(1), 0, kBlue},
        {"hidden layer on opaque paper", Args(1, 1), kWhite, kBlue},
        {"hidden layer with the layers below", Args(1, 0, 1), kRed, kBlue},
        {"layer 0 only, no paper", Args(0), kRed, 0},
        {"past the stack: all layers, no paper", Args(2), kRed, 0},
    };
    for (const SCase& c : aCases) {
        SSelectorScene scene;
        CImage image;
        ASSERT_EQ(scene.renderer.Render(&image, scene.canvas, c.m_Args), kErrNone) << c.m_pName;
        EXPECT_EQ(At(image, 2, 5).m_nValue, c.m_nLeft) << c.m_pName;
        EXPECT_EQ(At(image, 12, 5).m_nValue, c.m_nRight) << c.m_pName;
    }
}

// Paper at opacity 0 over an empty stack: 8 by 8 squares aligned to the
// canvas centre.
TEST(LitRenderer, CheckerboardWhereThePaperIsTransparent)
{
    CKitCanvas canvas(16, 16);
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    CImage image;
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAllWithChecker)), kErrNone);
    EXPECT_EQ(At(image, 0, 0), CPV3Renderer::kCheckerB);
    EXPECT_EQ(At(image, 8, 0), CPV3Renderer::kCheckerA);
    EXPECT_EQ(At(image, 0, 8), CPV3Renderer::kCheckerA);
    EXPECT_EQ(At(image, 8, 8), CPV3Renderer::kCheckerB);
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_EQ(At(image, 0, 0).Alpha(), 0u);
}

// A normal group at 0.5 halves its composited alpha; a pass-through group
// multiplies its children's opacity instead.
TEST(LitRenderer, GroupsHalveTheirChildren)
{
    for (const int32_t nMode : {0, CRenderLayer::kPassThrough}) {
        CKitCanvas canvas(8, 8);
        CKitLayer& end = canvas.Add(CRenderLayer::kGroupEnd);
        end.m_Props.m_nGroup = 2;
        CKitLayer& child = canvas.Add();
        child.Fill(0, 0, 7, 7, Cell(kRed));
        child.m_Props.m_nGroup = 2;
        CKitLayer& header = canvas.Add(CRenderLayer::kGroupHeader);
        header.m_nBlend = nMode;
        header.m_rOpacity = 0.5f;
        CPV3Renderer renderer;
        renderer.SetupRenderer();
        CImage image;
        ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
        EXPECT_EQ(At(image, 3, 3).m_nValue, 0x7FFF0000u) << nMode;
    }
}

// A layer narrower than the canvas is left out.
TEST(LitRenderer, NarrowLayerIsSkipped)
{
    CKitCanvas canvas(16, 8);
    CKitLayer& layer = canvas.Add();
    layer.m_Map.SetSize(8, 8);
    layer.Fill(0, 0, 7, 7, Cell(kRed));
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    CImage image;
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_EQ(At(image, 2, 2).Alpha(), 0u);
}

// While suspended a render leaves the image alone; a failing layer stops it
// with its error.
TEST(LitRenderer, SuspendedAndFailingRenders)
{
    SSelectorScene scene;
    CImage image(16, 16);
    scene.renderer.m_fRenderSuspended = 1;
    EXPECT_EQ(scene.renderer.Render(&image, scene.canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_EQ(At(image, 2, 2).m_nValue, 0u);
    scene.renderer.m_fRenderSuspended = 0;
    scene.canvas.m_aLayers[0]->m_nLoadError = kErrOutOfMemory;
    EXPECT_EQ(scene.renderer.Render(&image, scene.canvas, Args(CPV3Renderer::kAll)), kErrOutOfMemory);
}

// Only the pending range is drawn when the render is not full; an empty
// range draws nothing.
TEST(LitRenderer, PendingRangeOnly)
{
    SSelectorScene scene;
    CImage image;
    SArgs args = Args(CPV3Renderer::kAll);
    args.m_fFull = 0;
    scene.canvas.Pending(2, 3, 4, 5);
    ASSERT_EQ(scene.renderer.Render(&image, scene.canvas, args), kErrNone);
    EXPECT_EQ(At(image, 3, 4).m_nValue, kRed);
    EXPECT_EQ(At(image, 5, 4).m_nValue, 0u);
    EXPECT_EQ(At(image, 3, 6).m_nValue, 0u);
    scene.canvas.ResetRange();
    CImage untouched(16, 16);
    ASSERT_EQ(scene.renderer.Render(&untouched, scene.canvas, args), kErrNone);
    EXPECT_EQ(At(untouched, 3, 4).m_nValue, 0u);
}

// The stroke in the transit tiles shows over the layer, with its colour,
// before it is merged.
TEST(LitRenderer, StrokeInTransitShows)
{
    CKitCanvas canvas(8, 8);
    CKitLayer& layer = canvas.Add();
    canvas.m_Transit.m_pxColour = CPixel(kBlue);
    CPaintCellNav nav(&layer.m_Map, nullptr);
    nav.StartTransitAt(2, 2);
    CPaintCell* pCell = nullptr;
    *nav.GetNextTransitAndCell(pCell, 0) = 65535;
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    CImage image;
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_EQ(At(image, 2, 2).m_nValue, kBlue);
    EXPECT_EQ(At(image, 3, 2).Alpha(), 0u);
}

// Flat cells of the stack: zero without paper over an empty stack; with a
// layer its colour, height and material bytes.
TEST(LitRenderer, CompositeRowCells)
{
    CKitCanvas canvas(8, 4);
    CRenderJob job;
    std::vector<CPaintCell> cells(8, Cell(0x12345678, 9, 4, 1, 7));
    ASSERT_EQ(CPV3Renderer::CompositeRow(canvas, 1, cells.data(), 0, 7, 0, -1, job), kErrNone);
    for (const CPaintCell& c : cells)
        EXPECT_TRUE(c == kEmptyCell);
    canvas.Add().Fill(0, 0, 7, 3, Cell(kRed, 100, 0x40, 1, 200));
    ASSERT_EQ(CPV3Renderer::CompositeRow(canvas, 1, cells.data(), 0, 7, 0, -1, job), kErrNone);
    // Heights add up as height x coverage: 100 x 255 >> 8.
    EXPECT_TRUE(cells[3] == Cell(kRed, 99, 0x40, 1, 200));
    ASSERT_EQ(CPV3Renderer::CompositeRow(canvas, 1, cells.data(), 0, 7, 0, 0, job), kErrNone);
    EXPECT_TRUE(cells[3] == kEmptyCell) << "the excluded layer is left out";
}

// Turning the lights a quarter turn moves the key light from the left to the top.
TEST(LitRenderer, RotateLightsQuarterTurn)
{
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    renderer.RotateLights(0.25f);
    EXPECT_NEAR(renderer.Lights()[0].m_ptDirection.x, 0.0f, 1e-6f);
    EXPECT_NEAR(renderer.Lights()[0].m_ptDirection.y, -0.7362103f, 1e-6f);
    EXPECT_NEAR(renderer.Lights()[0].m_ptDirection.z, 0.6767528f, 1e-6f);
    renderer.RotateLights(0.0f);
    EXPECT_EQ(renderer.Lights()[0].m_ptDirection.x, -0.7362103f);
}

namespace {

// Three layers of random paint with relief, glitter, dissolve and a group,
// lit, with an environment map: every part of the row pipeline runs.
struct SBusyScene {
    CKitCanvas canvas{67, 203};

    SBusyScene()
    {
        std::mt19937 rng(99);
        canvas.m_Paper.m_pxColour = CPixel(0xFFF8F0E0);
        canvas.m_Paper.m_rOpacity = 0.8f;
        canvas.m_fLighting = 1;
        for (int i = 0; i < 3; ++i) {
            CKitLayer& layer = canvas.Add();
            layer.m_nBlend = i == 1 ? CKitCanvas::kDissolve : 0;
            layer.m_nBump = i;
            layer.m_rOpacity = i == 2 ? 1.0f : 0.9f;
            for (int32_t y = 0; y < canvas.m_nHeight; y += 1 + int32_t(rng() % 3))
                for (int32_t x = int32_t(rng() % 5); x < canvas.m_nWidth; x += 1 + int32_t(rng() % 4)) {
                    CPaintCell c = RandomCell(rng);
                    // A bowl: its slopes face every way, some of them into a light.
                    c.m_nHeight = uint16_t(2 * ((x - 33) * (x - 33) + (y - 101) * (y - 101)));
                    if (i == 2 && rng() % 3 == 0) {
                        c.m_nColour |= 0xFF000000;
                        c.m_nGlossWet = 0xFF;
                        c.m_nMetallic = 0xFF;
                    }
                    layer.Fill(x, y, x, y, c);
                }
        }
    }
};

std::vector<uint32_t> RenderBusy(int32_t nProcessors, int32_t fMultiThread, CThreadPool& pool, CImage8& env,
                                 std::vector<uint32_t>& sparkle)
{
    CKitThreads threads(nProcessors, fMultiThread);
    SBusyScene scene;
    CPV3Renderer renderer(&pool);
    renderer.SetupRenderer();
    renderer.AttachEnvironment(&env, 0);
    CImage image;
    EXPECT_EQ(renderer.Render(&image, scene.canvas, Args(CPV3Renderer::kAllWithChecker)), kErrNone);
    sparkle = Pixels(scene.canvas.m_Sparkle);
    return Pixels(image);
}

} // namespace

// The lit image and the sparkle map are the same whether one job or many
// render them, down to bands of the fewest rows.
TEST(LitRenderer, MultiThreadedEqualsSingleThreaded)
{
    CThreadPool pool(4);
    CImage8 env;
    ASSERT_EQ(env.SetSize(33, 17), kErrNone);
    void* p = nullptr;
    env.Lock(p);
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 33; ++x)
            static_cast<uint8_t*>(p)[y * env.RowBytes() + x] = uint8_t(x * 7 + y * 5);
    std::vector<uint32_t> sparkleOne, sparkleMany;
    const std::vector<uint32_t> one = RenderBusy(1, 0, pool, env, sparkleOne);
    ASSERT_EQ(one.size(), size_t(67 * 203));
    for (const int32_t nProcessors : {2, 4, 15}) {
        const std::vector<uint32_t> many = RenderBusy(nProcessors, 1, pool, env, sparkleMany);
        EXPECT_TRUE(one == many) << nProcessors;
        EXPECT_TRUE(sparkleOne == sparkleMany) << nProcessors;
    }
    size_t nGlints = 0;
    for (const uint32_t n : sparkleOne)
        nGlints += n != 0xFF000000u;
    EXPECT_GT(nGlints, 0u) << "the scene should sparkle";
}

// A sample renders over the image and puts back what was there, and the
// lighting switch with it.
TEST(LitRenderer, SamplePointLeavesTheImageAsItWas)
{
    SSelectorScene scene;
    scene.canvas.m_fLighting = 1;
    CImage image;
    ASSERT_EQ(scene.renderer.Render(&image, scene.canvas, Args(CPV3Renderer::kAllWithChecker)), kErrNone);
    const std::vector<uint32_t> before = Pixels(image);
    const CPaintCell flat = scene.renderer.SamplePoint(&image, scene.canvas, 2.4f, 5.0f, 0, 0);
    EXPECT_EQ(flat.m_nColour, kRed);
    const CPaintCell lit = scene.renderer.SamplePoint(&image, scene.canvas, 12.0f, 5.0f, 0, 1);
    EXPECT_EQ(lit.Alpha(), 255u);
    EXPECT_EQ(lit.SecondWord(), 0u);
    EXPECT_TRUE(Pixels(image) == before);
    EXPECT_EQ(scene.canvas.m_fLighting, 1);
    scene.canvas.m_nActive = 1;
    EXPECT_EQ(scene.renderer.SamplePoint(&image, scene.canvas, 12.0f, 5.0f, 1, 0).m_nColour, kBlue);
    CImage other(3, 3);
    EXPECT_TRUE(scene.renderer.SamplePoint(&other, scene.canvas, 1.0f, 1.0f, 0, 0) == kEmptyCell);
}

// An area of size 1 is the point; a square wholly outside the canvas and
// fully transparent samples give a zero cell; the mean weighs by alpha.
TEST(LitRenderer, SampleAreaMeans)
{
    SSelectorScene scene;
    CImage image;
    ASSERT_EQ(scene.renderer.Render(&image, scene.canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_TRUE(scene.renderer.SampleArea(&image, scene.canvas, 3, 3, 0, 0, 1) ==
                scene.renderer.SamplePoint(&image, scene.canvas, 3, 3, 0, 0));
    EXPECT_TRUE(scene.renderer.SampleArea(&image, scene.canvas, -40, -40, 0, 0, 4) == kEmptyCell);
    scene.canvas.m_nActive = 1;
    EXPECT_TRUE(scene.renderer.SampleArea(&image, scene.canvas, 2, 2, 1, 0, 3) == kEmptyCell);
    // Columns 7 (red paper-covered) and 8 (white paper) side by side.
    const CPaintCell mean = scene.renderer.SampleArea(&image, scene.canvas, 8, 4, 0, 0, 2);
    EXPECT_EQ(mean.m_nColour, 0xFFFF7F7Fu);
}

// The coloured paper repeats its image around the canvas centre, moved by its
// offset, over the paper colour.
TEST(LitRenderer, ColouredPaperRepeatsItsImage)
{
    CImage paper(3, 2);
    void* p = nullptr;
    paper.Lock(p);
    CPixel* pPaper = static_cast<CPixel*>(p);
    for (int32_t i = 0; i < 6; ++i)
        pPaper[(i / 3) * paper.RowPixels() + i % 3] = CPixel(0xFF000000 | uint32_t(i * 0x112233));
    pPaper[0] = CPixel(0);
    CKitCanvas canvas(5, 4);
    canvas.m_Paper.m_pxColour = CPixel(kWhite);
    canvas.m_Paper.m_rOpacity = 1.0f;
    canvas.m_Paper.m_pColoured = &paper;
    canvas.m_Paper.m_rColouredOffsetX = 1.0f;
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    CImage image;
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
    // Image column of canvas x: (3 - 5) / 2 - 1 + x, wrapped; row: (2 - 4) / 2 + y.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const int32_t ix = ((x - 2) % 3 + 3) % 3, iy = ((y - 1) % 2 + 2) % 2;
            const uint32_t nExpected = ix == 0 && iy == 0 ? kWhite : 0xFF000000 | uint32_t((iy * 3 + ix) * 0x112233);
            EXPECT_EQ(At(image, x, y).m_nValue, nExpected) << x << "," << y;
        }
    }
    std::vector<CPaintCell> cells(5);
    CRenderJob job;
    ASSERT_EQ(CPV3Renderer::CompositeRow(canvas, 2, cells.data(), 0, 4, 1, -1, job), kErrNone);
    EXPECT_EQ(cells[3].m_nColour, At(image, 3, 2).m_nValue);
}

// Only the soft edge of the selection mask mixes the active layer with the
// temporary mask layer; inside and outside it stays as it is.
TEST(LitRenderer, MaskEdgeShowsTheTemporaryLayer)
{
    CKitCanvas canvas(4, 1);
    canvas.Add().Fill(0, 0, 3, 0, Cell(kRed));
    canvas.m_pTemporary = std::make_unique<CKitLayer>(CRenderLayer::kPaint, 4, 1);
    canvas.m_pTemporary->Fill(0, 0, 3, 0, Cell(kBlue));
    CImage16 mask;
    ASSERT_EQ(mask.SetSize(4, 1), kErrNone);
    void* p = nullptr;
    mask.Lock(p);
    const uint16_t aMask[4] = {0x0000, 0xFF00, 0x8000, 0x00FF};
    std::copy(aMask, aMask + 4, static_cast<uint16_t*>(p));
    canvas.m_pMask = &mask;
    CPV3Renderer renderer;
    renderer.SetupRenderer();
    CImage image;
    ASSERT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrNone);
    EXPECT_EQ(At(image, 0, 0).m_nValue, kRed);
    EXPECT_EQ(At(image, 1, 0).m_nValue, kRed);
    EXPECT_EQ(At(image, 3, 0).m_nValue, kRed);
    // Combined value 127 gives the temporary layer a weight of 129.
    EXPECT_EQ(At(image, 2, 0), CPixel::LerpPixel256(CPixel(kRed), CPixel(kBlue), 129));
    canvas.m_pTemporary.reset();
    EXPECT_EQ(renderer.Render(&image, canvas, Args(CPV3Renderer::kAll)), kErrOutOfMemory);
}

// The paper grain at scale 0.5 reads its image one to one around the canvas
// centre; a negative strength inverts it; a paper half transparent gives
// half the grain.
TEST(LitRenderer, PaperGrainRows)
{
    const uint8_t aGrain[4] = {0, 255, 100, 7};
    SRenderPaper paper;
    paper.m_pGrain = aGrain;
    paper.m_nGrainWidth = 2;
    paper.m_nGrainHeight = 2;
    paper.m_nGrainRowBytes = 2;
    struct SCase {
        float m_rStrength;
        int32_t m_nPaperAlpha;
        int32_t m_nRow;
        int32_t m_aExpected[2];
    };
    const SCase aCases[] = {
        {1.0f, 255, 0, {0, 255 * 512}},
        {1.0f, 255, 1, {100 * 512, 7 * 512}},
        {-1.0f, 255, 0, {255 * 512, 0}},
        {1.0f, 128, 1, {(100 * 512 * 129 + 127) >> 8, (7 * 512 * 129 + 127) >> 8}},
    };
    for (const SCase& c : aCases) {
        paper.m_rGrainStrength = c.m_rStrength;
        int32_t aRow[2] = {0, 0};
        StackRows::GrainRow(paper, 2, 2, c.m_nRow, 0, 1, c.m_nPaperAlpha, aRow);
        EXPECT_EQ(aRow[0], c.m_aExpected[0]) << c.m_rStrength << " " << c.m_nPaperAlpha << " " << c.m_nRow;
        EXPECT_EQ(aRow[1], c.m_aExpected[1]) << c.m_rStrength << " " << c.m_nPaperAlpha << " " << c.m_nRow;
    }
}
