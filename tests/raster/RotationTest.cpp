#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "PixelsKit.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRotaterer.h"

namespace {

// Opaque pixels that differ in every channel from their neighbours.
void Pattern(CImage& image)
{
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t((x * 37 + y * 11) & 0xFF) << 16 |
                                   uint32_t((x * 5 + y * 53) & 0xFF) << 8 | uint32_t((x * y * 7) & 0xFF));
}

void FillWith(CImage& image, uint32_t px)
{
    CImNav nav(&image);
    nav.Fill(CPixel(px));
}

bool operator==(const gCRect& a, const gCRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// At angle 0 and scale 1, destination pixel (x, y) samples the source at
// (x - 0.5, y - 0.5); the area is the whole destination.
TEST(Rotation, AngleZeroSamplesHalfAPixelUpAndLeft)
{
    CImage source(6, 4), dest(6, 4);
    Pattern(source);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotate(&dest, &source, 0.0f, 1.0f, 0.5f, 0.5f, area, 0), 0);
    EXPECT_TRUE(area == (gCRect{0, 0, 6, 4}));
    CImNav nav(&source);
    const Pixels got = Read(dest);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(got[size_t(y * 6 + x)], nav.SubSample((x << 16) - 0x8000, (y << 16) - 0x8000).m_nValue);
    EXPECT_LT(got[0] >> 24, 255u); // mixed with transparent black outside
}

// A quarter turn equals the exactly turned copy drawn at angle 0: both
// sample the same four pixels at half-pixel fractions (rounding may differ by 1).
TEST(Rotation, QuarterTurnEqualsTurnedCopy)
{
    constexpr int32_t n = 8;
    CImage source(n, n), turned(n, n);
    Pattern(source);
    {
        CImNav s(&source), t(&turned);
        for (int32_t v = 0; v < n; ++v)
            for (int32_t u = 0; u < n; ++u)
                t.Row(v)[u] = s.Row(u)[n - 1 - v];
    }
    CImage rotated(n, n), expected(n, n);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotate(&rotated, &source, std::numbers::pi_v<float> / 2, 1.0f, 0.5f, 0.5f, area, 0), 0);
    ASSERT_EQ(CRotaterer::FastRotate(&expected, &turned, 0.0f, 1.0f, 0.5f, 0.5f, area, 0), 0);
    const Pixels a = Read(rotated), b = Read(expected);
    for (size_t k = 0; k < a.size(); ++k)
        for (int nShift = 0; nShift < 32; nShift += 8)
            EXPECT_LE(std::abs(int((a[k] >> nShift) & 0xFF) - int((b[k] >> nShift) & 0xFF)), 1)
                << "pixel " << k << std::hex << " " << a[k] << " " << b[k];
}

TEST(Rotation, AreaOfAQuarterTurnAndOfAFarCentre)
{
    CImage source(40, 20), dest(100, 100);
    FillWith(source, 0xFFFF0000);
    FillWith(dest, 0xFF00FF00);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotate(&dest, &source, std::numbers::pi_v<float> / 2, 1.0f, 0.5f, 0.5f, area, 0), 0);
    EXPECT_TRUE(area == (gCRect{38, 28, 62, 72}));
    const Pixels got = Read(dest);
    EXPECT_EQ(got[50 * 100 + 50], 0xFFFF0000u);
    EXPECT_EQ(got[50 * 100 + 37], 0xFF00FF00u); // outside the area: untouched
    EXPECT_EQ(got[50 * 100 + 38], 0u);          // inside the area, outside the source

    CImage far(100, 100);
    FillWith(far, 0xFF00FF00);
    ASSERT_EQ(CRotaterer::FastRotate(&far, &source, 0.3f, 1.0f, 2.0f, 0.5f, area, 0), 0);
    EXPECT_GE(area.left, area.right);
    EXPECT_EQ(Read(far), Pixels(100 * 100, 0xFF00FF00u));
}

// Scale 2 steps half a source pixel per destination pixel.
TEST(Rotation, ScaleTwoDoublesTheDrawing)
{
    CImage source(4, 4), dest(8, 8);
    Pattern(source);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotate(&dest, &source, 0.0f, 2.0f, 0.5f, 0.5f, area, 0), 0);
    const Pixels got = Read(dest), src = Read(source);
    EXPECT_EQ(got[3 * 8 + 3], src[1 * 4 + 1]);
    EXPECT_EQ(got[5 * 8 + 5], src[2 * 4 + 2]);
    EXPECT_EQ(got[7 * 8 + 3], src[3 * 4 + 1]);
}

TEST(Rotation, BlendingKeepsTheDestinationUnderTransparency)
{
    CImage source(10, 10), dest(12, 12);
    FillWith(source, 0x00FFFFFF);
    FillWith(dest, 0xFF123456);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotateBlend(&dest, &source, 0.7f, 1.3f, 0.5f, 0.5f, area), 0);
    EXPECT_EQ(Read(dest), Pixels(144, 0xFF123456u));
    ASSERT_EQ(CRotaterer::FastRotate(&dest, &source, 0.7f, gCRPoint{6, 6}, gCRect{0, 0, 12, 12}, 1), 0);
    EXPECT_EQ(Read(dest), Pixels(144, 0xFF123456u));
}

TEST(Rotation, PinFormClipsAndMatchesTheCentreForm)
{
    CImage source(5, 7), pinned(20, 20), centred(20, 20);
    Pattern(source);
    gCRect area;
    ASSERT_EQ(CRotaterer::FastRotate(&centred, &source, 0.4f, 1.0f, 0.5f, 0.5f, area, 0), 0);
    ASSERT_EQ(CRotaterer::FastRotate(&pinned, &source, 0.4f, gCRPoint{10, 10}, gCRect{0, 0, 20, 20}, 0), 0);
    EXPECT_EQ(Read(pinned), Read(centred));

    // Only the clip is drawn; a clip away from the bounds draws nothing.
    CImage clipped(20, 20);
    FillWith(clipped, 0xFF00FF00);
    ASSERT_EQ(CRotaterer::FastRotate(&clipped, &source, 0.4f, gCRPoint{10, 10}, gCRect{10, 0, 20, 10}, 0), 0);
    const Pixels got = Read(clipped), all = Read(centred);
    EXPECT_EQ(got[9 * 20 + 10], all[9 * 20 + 10]);
    EXPECT_EQ(got[10 * 20 + 10], 0xFF00FF00u);
    EXPECT_EQ(got[9 * 20 + 9], 0xFF00FF00u);
    ASSERT_EQ(CRotaterer::FastRotate(&clipped, &source, 0.4f, gCRPoint{10, 10}, gCRect{0, 16, 3, 20}, 0), 0);
    EXPECT_EQ(Read(clipped), got);
}

TEST(Rotation, BadArguments)
{
    CImage source(4, 4), dest(4, 4), invalid;
    gCRect area;
    EXPECT_EQ(CRotaterer::FastRotate(nullptr, &source, 0.0f, 1.0f, 0.5f, 0.5f, area, 0), kErrBadParam);
    EXPECT_EQ(CRotaterer::FastRotate(&dest, &source, 0.0f, 0.0f, 0.5f, 0.5f, area, 0), kErrBadParam);
    EXPECT_EQ(CRotaterer::FastRotate(&dest, &source, 0.0f, NAN, 0.5f, 0.5f, area, 0), kErrBadParam);
    EXPECT_EQ(CRotaterer::FastRotate(&dest, &invalid, 0.0f, 1.0f, 0.5f, 0.5f, area, 0), kErrOutOfMemory);
    EXPECT_EQ(CRotaterer::FastRotate(&dest, nullptr, 0.0f, gCRPoint{2, 2}, gCRect{0, 0, 4, 4}, 0), kErrBadParam);
    // A tiny scale makes huge steps, which land outside the source.
    EXPECT_EQ(CRotaterer::FastRotate(&dest, &source, 1.0f, 1e-30f, 0.5f, 0.5f, area, 0), 0);
}

// The texture object at angle 0 and scale 1 over a destination of the
// image's size reads every pixel exactly.
TEST(RotationTexture, AngleZeroScaleOneEqualsTheSource)
{
    CRotaterer rotater;
    CImage* pImage = new CImage(8, 6);
    Pattern(*pImage);
    ASSERT_EQ(rotater.LoadImage(pImage), 0);
    CImage dest(8, 6);
    ASSERT_EQ(rotater.Render(&dest, 0, nullptr), 0);
    EXPECT_EQ(Read(dest), Read(*pImage));
    // A rectangle draws the same pixels there and nothing elsewhere.
    CImage part(8, 6);
    const gCRect rc{2, 1, 7, 5};
    ASSERT_EQ(rotater.Render(&part, 0, &rc), 0);
    const Pixels got = Read(part), full = Read(dest);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool fInside = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
            EXPECT_EQ(got[size_t(y * 8 + x)], fInside ? full[size_t(y * 8 + x)] : 0u) << x << "," << y;
        }
    // The texture repeats: an offset of a whole image width shows the same.
    CImage moved(8, 6);
    ASSERT_EQ(rotater.RenderOffset(&moved, 0, 8, 6, 8, 0, nullptr), 0);
    EXPECT_EQ(Read(moved), full);
}

// A quarter turn of a square texture: destination (x, y) reads texture
// (y, (n - x) mod n).
TEST(RotationTexture, QuarterTurn)
{
    constexpr int32_t n = 8;
    CRotaterer rotater;
    CImage* pImage = new CImage(n, n);
    Pattern(*pImage);
    ASSERT_EQ(rotater.LoadImage(pImage), 0);
    rotater.SetAngle(0.25f, 0, n, n);
    CImage dest(n, n);
    ASSERT_EQ(rotater.Render(&dest, 0, nullptr), 0);
    const Pixels source = Read(*pImage), got = Read(dest);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            EXPECT_EQ(got[size_t(y * n + x)], source[size_t(((n - x) % n) * n + y)]) << x << "," << y;
}

TEST(RotationTexture, SmallScalesReadThePyramidAndInversion)
{
    CRotaterer rotater;
    CImage* pImage = new CImage(16, 16);
    FillWith(*pImage, 0xFF204060u);
    ASSERT_EQ(rotater.LoadImage(pImage), 0);
    rotater.m_rZoom = 0.25f; // scale 0.16875: a constant pyramid level
    rotater.m_rInvert = 1.0f;
    CImage dest(5, 5);
    ASSERT_EQ(rotater.Render(&dest, 0, nullptr), 0);
    for (uint32_t v : Read(dest))
        ASSERT_EQ(v, 0xFFDFBF9Fu);
    // A one-pixel image has no pyramid level to read at a small scale.
    CRotaterer single;
    ASSERT_EQ(single.LoadImage(new CImage(1, 1)), 0);
    single.m_rZoom = 0.25f;
    EXPECT_EQ(single.Render(&dest, 0, nullptr), kErrDamagedObject);
    EXPECT_EQ(single.PlaceOffsetSingle(&dest, 0, 1, 1, 0, 0), 0);
    // The zoom factor applies only when asked for.
    single.m_rZoom = 0.5f;
    single.m_rZoomFactor = 0.1f;
    EXPECT_EQ(single.Render(&dest, 0, nullptr), 0);
    EXPECT_EQ(single.Render(&dest, 1, nullptr), kErrDamagedObject);
    CRotaterer empty;
    EXPECT_EQ(empty.Render(&dest, 0, nullptr), kErrOutOfMemory);
    EXPECT_EQ(empty.Render(nullptr, 0, nullptr), 0);
}

TEST(RotationTexture, PlaceOffsetSingleCentresOneCopy)
{
    CRotaterer rotater;
    CImage* pImage = new CImage(4, 4);
    FillWith(*pImage, 0xFF00FF00u);
    ASSERT_EQ(rotater.LoadImage(pImage), 0);
    rotater.m_rPhaseX = 0.5f;
    rotater.m_rPhaseY = 0.5f;
    CImage dest(20, 20);
    FillWith(dest, 0xFF0000FFu);
    // Centre (10, 10), half size 1.5 at scale 1.
    ASSERT_EQ(rotater.PlaceOffsetSingle(&dest, 0, 20, 20, 0, 0), 0);
    EXPECT_TRUE(rotater.m_rcPlaced == (gCRect{8, 8, 12, 12}));
    const Pixels got = Read(dest);
    EXPECT_EQ(got[size_t(10 * 20 + 10)], 0xFF00FF00u);
    EXPECT_EQ(got[size_t(2 * 20 + 2)], 0xFF0000FFu);
    // Entirely outside: nothing placed.
    ASSERT_EQ(rotater.PlaceOffsetSingle(&dest, 0, 20, 20, 100, 100), 0);
    EXPECT_TRUE(rotater.m_rcPlaced == (gCRect{0, 0, 0, 0}));
}

TEST(RotationTexture, SetAngleCarriesThePhase)
{
    CRotaterer rotater;
    rotater.m_rPhaseX = 0.3f;
    rotater.m_rPhaseY = 0.6f;
    rotater.SetAngle(0.0f, 1, 10, 10); // unchanged angle keeps the phase
    EXPECT_FLOAT_EQ(rotater.m_rPhaseX, 0.3f);
    EXPECT_FLOAT_EQ(rotater.m_rPhaseY, 0.6f);
    rotater.SetAngle(0.125f, 0, 10, 10); // without the flag only the angle changes
    EXPECT_FLOAT_EQ(rotater.m_rAngle, 0.125f);
    EXPECT_FLOAT_EQ(rotater.m_rPhaseX, 0.3f);
    // A quarter turn takes (0.3, 0.6) to (-0.6, 0.3); one step along the
    // lattice vector (-0.707, 0) brings it back: -0.6 + 0.707.
    rotater.SetAngle(0.0f, 0, 10, 10);
    rotater.SetAngle(0.25f, 1, 10, 10);
    EXPECT_NEAR(rotater.m_rPhaseX, 0.10710677f, 1e-5f);
    EXPECT_NEAR(rotater.m_rPhaseY, 0.3f, 1e-5f);
    rotater.SetAngle(0.0f, 1, 0, 0); // no lattice: no division by zero
    EXPECT_TRUE(std::isfinite(rotater.m_rPhaseX));
}

} // namespace
