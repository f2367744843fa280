#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "CanvasViewKit.h"
#include "cells/CCanvasViewPixels.h"
#include "cells/CCanvasViewRows.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "raster/TargetsKit.h"

namespace {

// A canvas image of w x h at a scale, its rectangle at (10, 8) of a 64 x 48 widget.
struct ViewScene {
    FakeCanvas m_Canvas;
    CImage m_Image;
    CImage m_Target;
    CCanvasDirtyRectUpdater m_Updater;

    template <class F>
    ViewScene(int32_t w, int32_t h, double z, F pixel)
    {
        FillImage(m_Image, w, h, pixel);
        m_Target.Create(64, 48);
        SCanvasView& view = m_Canvas.m_View;
        view.m_pCanvasImage = &m_Image;
        view.m_rScale = z;
        view.m_rcCanvas = gCRect{10, 8, 10 + int32_t(std::lround(w * z)), 8 + int32_t(std::lround(h * z))};
        view.m_pxBackdrop = CPixel(0xFF404040);
        view.m_ptWidgetSize = gCPoint{64, 48};
        m_Updater.SetCanvas(&m_Canvas);
        m_Updater.CalcCanvasEffectArea();
    }
    int Paint() { return m_Updater.CanvasRenderProc(gCRect{0, 0, 64, 48}, &m_Target); }
    uint32_t At(int32_t x, int32_t y) { return PixelOf(m_Target, x, y); }
    // Target pixel (j, i) of the canvas rectangle.
    uint32_t Canvas(int32_t j, int32_t i) { return At(10 + j, 8 + i); }
};

uint32_t Gradient(int32_t x, int32_t y) { return 0xFF000000 | uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | 0x11; }

} // namespace

// At scale 1 the canvas is copied; with both flips it shows the image turned
// half a turn.
TEST(CanvasView, ScaleOneCopiesAndFlips)
{
    for (const int fFlip : {0, 1}) {
        ViewScene scene(7, 5, 1.0, Gradient);
        scene.m_Canvas.m_View.m_fFlipH = scene.m_Canvas.m_View.m_fFlipV = fFlip;
        ASSERT_EQ(scene.Paint(), kErrNone);
        for (int32_t i = 0; i < 5; ++i)
            for (int32_t j = 0; j < 7; ++j)
                EXPECT_EQ(scene.Canvas(j, i), fFlip ? Gradient(6 - j, 4 - i) : Gradient(j, i)) << j << "," << i;
    }
}

// At 0.5 each pixel is the plain mean of a 2 x 2 block (alpha ignored); at
// 0.5002 the bilinear path runs and lands near the next column instead.
TEST(CanvasView, HalfScaleAveragesAndJustAboveIsBilinear)
{
    auto pixel = [](int32_t x, int32_t y) { return uint32_t(0x80 + x) << 24 | uint32_t(x * 20) << 16 | uint32_t(y * 10); };
    ViewScene half(10, 6, 0.5, pixel);
    ASSERT_EQ(half.Paint(), kErrNone);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 5; ++j) {
            const uint32_t nRed = (2 * j * 20 + (2 * j + 1) * 20) / 2;
            const uint32_t nBlue = (2 * i * 10 + (2 * i + 1) * 10) / 2;
            EXPECT_EQ(half.Canvas(j, i), 0xFF000000 | nRed << 16 | nBlue) << j << "," << i;
        }
    ViewScene above(10, 6, 0.5002, Gradient);
    ASSERT_EQ(above.Paint(), kErrNone);
    // Column 1 samples at 1.9992: column 1 moved toward 2 by the smoothed
    // fraction, 254 of 255.
    EXPECT_EQ((above.Canvas(1, 0) >> 16) & 0xFF, 40u);
    ViewScene box(10, 6, 0.5, Gradient);
    box.Paint();
    EXPECT_EQ((box.Canvas(1, 0) >> 16) & 0xFF, 50u);
}

// The unrotated shadow is faint (alpha at most 36 with the default colour);
// pixels reached by neither canvas nor shadow stay clear without the back flag.
TEST(CanvasView, UnrotatedShadowAndBackdrop)
{
    ViewScene scene(20, 16, 1.0, Gradient);
    scene.m_Canvas.m_fBack = 0;
    scene.Paint();
    uint32_t nMax = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool fCanvas = x >= 10 && x < 30 && y >= 8 && y < 24;
            if (!fCanvas)
                nMax = std::max(nMax, scene.At(x, y) >> 24);
        }
    EXPECT_GT(nMax, 0u);
    EXPECT_LE(nMax, 36u);
    EXPECT_EQ(scene.At(63, 0), 0u);
    // Just right of the canvas, halfway down: the same pixel rotated by a
    // hair is darker (see below).
    EXPECT_EQ(scene.At(31, 16) >> 24, 21u);
    // With the back flag the backdrop colour fills what stays clear.
    ViewScene back(20, 16, 1.0, Gradient);
    back.Paint();
    EXPECT_EQ(back.At(63, 0), 0xFF404040u);
}

// A rotated view: the canvas's edges are antialiased over one pixel, and the
// shadow reaches the shadow colour's alpha.
TEST(CanvasView, RotatedEdgesAreHalfCovered)
{
    ViewScene scene(20, 16, 1.0, [](int32_t, int32_t) { return 0xFF2080C0u; });
    scene.m_Canvas.m_View.m_rRotation = 1e-6f;
    scene.m_Canvas.m_fBack = 0;
    scene.m_Updater.m_pxShadowColour = CPixel(0);
    scene.Paint();
    // The left edge pixel samples half a pixel outside: about half its alpha.
    EXPECT_NEAR(double(scene.Canvas(0, 7) >> 24), 128.0, 1.0);
    EXPECT_EQ(scene.Canvas(0, 7) & 0xFFFFFF, 0x2080C0u);
    EXPECT_EQ(scene.Canvas(5, 7), 0xFF2080C0u);
    EXPECT_EQ(scene.Canvas(-2, 7), 0u);
    // With the shadow, its alpha passes the unrotated 36 and stays within 96.
    ViewScene shadowed(20, 16, 1.0, Gradient);
    shadowed.m_Canvas.m_View.m_rRotation = 1e-6f;
    shadowed.m_Canvas.m_fBack = 0;
    shadowed.Paint();
    const uint32_t nShadow = shadowed.At(31, 16) >> 24;
    EXPECT_GT(nShadow, 36u);
    EXPECT_LE(nShadow, 96u);
}

// A quarter turn stands the wide canvas upright about its centre.
TEST(CanvasView, QuarterTurnStandsTheCanvasUpright)
{
    ViewScene scene(24, 8, 1.0, [](int32_t, int32_t) { return 0xFF2080C0u; });
    scene.m_Canvas.m_View.m_rRotation = 0.25f;
    scene.m_Canvas.m_fBack = 0;
    scene.m_Updater.m_pxShadowColour = CPixel(0);
    scene.Paint();
    // Centre (22, 12): upright it spans x 18..26 and y 0..24.
    EXPECT_EQ(scene.At(22, 2), 0xFF2080C0u);
    EXPECT_EQ(scene.At(22, 22), 0xFF2080C0u);
    EXPECT_EQ(scene.At(32, 12), 0u);
    EXPECT_EQ(scene.At(12, 12), 0u);
}

// Zoomed out and rotated, the box of each pixel is averaged by alpha.
TEST(CanvasView, RotatedZoomedOutAveragesBoxes)
{
    ViewScene scene(40, 32, 0.5, [](int32_t x, int32_t) { return x % 2 ? 0xFF0000FFu : 0xFFFF0000u; });
    scene.m_Canvas.m_View.m_rRotation = 1e-6f;
    scene.Paint();
    const uint32_t px = scene.Canvas(5, 5);
    EXPECT_EQ(px >> 24, 255u);
    EXPECT_NEAR(double((px >> 16) & 0xFF), 127.0, 1.0);
    EXPECT_NEAR(double(px & 0xFF), 127.0, 1.0);
}

// Several threads paint the same pixels as one.
TEST(CanvasView, MultiThreadedEqualsSingleThreaded)
{
    CThreadPool pool(4);
    // The application's processor settings, put back however the test ends.
    struct SSaved {
        int32_t m_nCount = CAppBase::m_nProcessorCount, m_fSwitch = CAppBase::m_fMultiThreadEnabled;
        ~SSaved()
        {
            CAppBase::m_nProcessorCount = m_nCount;
            CAppBase::m_fMultiThreadEnabled = m_fSwitch;
        }
    } saved;
    for (const float rRotation : {0.0f, 0.1f}) {
        std::vector<uint32_t> aPixels[2];
        for (int fThreads = 0; fThreads < 2; ++fThreads) {
            CAppBase::m_nProcessorCount = fThreads ? 8 : 1;
            CAppBase::m_fMultiThreadEnabled = fThreads;
            ViewScene scene(101, 77, 0.73, Gradient);
            scene.m_Updater.m_pPool = &pool;
            scene.m_Canvas.m_View.m_rRotation = rRotation;
            ASSERT_EQ(scene.Paint(), kErrNone);
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 64; ++x)
                    aPixels[fThreads].push_back(scene.At(x, y));
        }
        EXPECT_EQ(aPixels[0], aPixels[1]) << rRotation;
    }
}

// Tables of a shadow rectangle that grew without a scale change are rebuilt
// before a paint reads them.
TEST(CanvasView, ShadowTablesFollowTheShadowRectangle)
{
    ViewScene scene(20, 16, 1.0, Gradient);
    scene.m_Updater.RebuildShadowLUT();
    EXPECT_EQ(scene.m_Updater.m_mbShadowX.m_nCount, 20u + 18);
    scene.m_Canvas.m_View.m_rcCanvas = gCRect{4, 4, 50, 40};
    scene.m_Updater.CalcCanvasEffectArea();
    scene.Paint();
    EXPECT_EQ(scene.m_Updater.m_mbShadowX.m_nCount, 46u + 18);
    EXPECT_EQ(scene.m_Updater.m_mbShadowY.m_nCount, 36u + 18);
}

// The backdrop texture is tinted by the backdrop colour and tiled from the
// widget's origin.
TEST(CanvasView, FastRenderTilesTheTintedTexture)
{
    ViewScene scene(4, 4, 1.0, Gradient);
    CImage texture;
    FillImage(texture, 3, 2, [](int32_t x, int32_t y) { return x == 0 && y == 0 ? 0xFF7F7F7Fu : 0x00000000u; });
    scene.m_Canvas.m_View.m_pTexture = &texture;
    scene.m_Canvas.m_View.m_pxBackdrop = CPixel(0xFFC8C8C8);
    ASSERT_EQ(scene.m_Updater.CanvasRenderFast(gCRect{0, 0, 64, 48}, &scene.m_Target), kErrNone);
    EXPECT_EQ(scene.At(3, 2), 0xFF646464u); // (0x7F + 1) * 0xC8 >> 8
    EXPECT_EQ(scene.At(4, 2), 0xFFC8C8C8u);
}

TEST(CanvasViewPixels, PlaceUnderAndTint)
{
    using namespace CanvasViewPixels;
    EXPECT_EQ(PlaceUnder(0xFF123456, 0xFFABCDEF), 0xFF123456u);
    EXPECT_EQ(PlaceUnder(0x00123456, 0x80ABCDEF), 0x80ABCDEFu);
    EXPECT_EQ(PlaceUnder(0x40ABCDEF, 0x80ABCDEF), 0x80ABCDEFu);
    // Half alpha: halfway, rounded.
    EXPECT_EQ(PlaceUnder(0x80FF0000, 0xFF000000) & 0xFFFFFF, 0x800000u);
    EXPECT_EQ(TintedTexel(0x00000000, 0xFF808080), 0xFF808080u);
    EXPECT_EQ(TintedTexel(0x80000000, 0xFF808080), 0xFF404040u); // 0x80 - ceil(0x80 * 0x80 / 256)
    EXPECT_EQ(Smooth(0xFFFF, 24), 255u);
    EXPECT_EQ(Smooth(0x8000, 24), 128u);
}

// The vector rows give the scalar references' bits on every target.
TEST(CanvasViewRows, VectorEqualsScalar)
{
    std::mt19937 rng(7);
    ForEachVectorTarget([&](const char* pName) {
        for (const int nWidth : kRowWidths) {
            const int32_t nSource = nWidth * 3 + 5;
            std::vector<uint32_t> aSource(size_t(nSource) * 4);
            for (uint32_t& px : aSource)
                px = rng() % 5 == 0 ? 0xFF808080 : rng();
            for (const int64_t s : {int64_t(131072), int64_t(150000), int64_t(65537 * 3)}) {
                for (const int32_t nRows : {1, 2, 3}) {
                    std::vector<uint32_t> a(static_cast<size_t>(nWidth), 7), b(static_cast<size_t>(nWidth), 7);
                    const auto* pFirst = reinterpret_cast<const uint8_t*>(aSource.data());
                    const int32_t na =
                        CanvasViewRows::BoxRow(a.data(), pFirst, nSource * 4, nRows, nSource, s, nWidth, false);
                    const int32_t nb =
                        CanvasViewRows::BoxRowScalar(b.data(), pFirst, nSource * 4, nRows, nSource, s, nWidth, false);
                    ASSERT_EQ(na, nb) << pName;
                    ASSERT_EQ(a, b) << pName << " box " << nWidth << " step " << s;
                }
            }
            const size_t nCount = static_cast<size_t>(nWidth);
            std::vector<int32_t> aLeft(nCount), aRight(nCount);
            std::vector<uint8_t> aWeight(nCount);
            for (int j = 0; j < nWidth; ++j) {
                aLeft[size_t(j)] = int32_t(rng() % uint32_t(nSource));
                aRight[size_t(j)] = std::min(aLeft[size_t(j)] + 1, nSource - 1);
                aWeight[size_t(j)] = uint8_t(j % 7 == 0 ? (j % 2 ? 255 : 0) : rng());
            }
            for (const uint32_t wy : {0u, 128u, 255u, 77u}) {
                std::vector<uint32_t> a(nCount), b(nCount);
                const uint32_t* pTop = aSource.data() + nSource;
                const uint32_t* pBottom = aSource.data() + 2 * nSource;
                CanvasViewRows::BilinearRow(a.data(), pTop, pBottom, aLeft.data(), aRight.data(), aWeight.data(), wy,
                                            nWidth);
                CanvasViewRows::BilinearRowScalar(b.data(), pTop, pBottom, aLeft.data(), aRight.data(),
                                                  aWeight.data(), wy, nWidth);
                ASSERT_EQ(a, b) << pName << " bilinear " << nWidth;
            }
        }
    });
}

// The shadow row and the rotated interior in vectors give the references' bits.
TEST(CanvasViewRows, ShadowAndRotatedInteriorVectorEqualScalar)
{
    std::mt19937 rng(11);
    constexpr int32_t kW = 37, kH = 23;
    std::vector<uint32_t> aImage(size_t(kW * kH));
    for (uint32_t& px : aImage)
        px = rng() % 4 ? 0xFF000000 | rng() : rng();
    ForEachVectorTarget([&](const char* pName) {
        for (const int nWidth : kRowWidths) {
            const size_t nCount = static_cast<size_t>(nWidth);
            std::vector<uint32_t> aProfile(nCount);
            for (uint32_t& v : aProfile)
                v = rng() % 65537;
            for (const uint32_t nVertical : {0u, 24672u, 65535u, 12345u}) {
                std::vector<uint32_t> a(nCount), b(nCount);
                CanvasViewRows::ShadowRow(a.data(), aProfile.data(), nVertical, 0x60123456, nWidth);
                CanvasViewRows::ShadowRowScalar(b.data(), aProfile.data(), nVertical, 0x60123456, nWidth);
                ASSERT_EQ(a, b) << pName << " shadow " << nWidth;
            }
            for (int nRound = 0; nRound < 8; ++nRound) {
                const CanvasViewRows::SAffineWalk walk{int32_t(rng() % (50 << 16)) - (5 << 16),
                                                       int32_t(rng() % 200000) - 100000,
                                                       int32_t(rng() % (30 << 16)) - (4 << 16),
                                                       int32_t(rng() % 200000) - 100000};
                std::vector<uint32_t> aRow(nCount);
                for (uint32_t& px : aRow)
                    px = rng() % 3 ? 0 : (rng() % 2 ? 0xFF000000u : 0x40FFFFFFu);
                std::vector<uint32_t> a = aRow, b = aRow, aDone(nCount, 9), bDone(nCount, 9);
                const bool fSmooth = nRound % 2 != 0;
                CanvasViewRows::RotatedInteriorRow(a.data(), aDone.data(), nWidth, walk, aImage.data(), kW, kW, kH,
                                                   fSmooth);
                CanvasViewRows::RotatedInteriorRowScalar(b.data(), bDone.data(), nWidth, walk, aImage.data(), kW, kW,
                                                         kH, fSmooth);
                ASSERT_EQ(a, b) << pName << " rotated " << nWidth;
                ASSERT_EQ(aDone, bDone) << pName << " rotated " << nWidth;
            }
        }
    });
}
