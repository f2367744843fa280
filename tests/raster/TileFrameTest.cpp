/*
 * Checks CTiler's panning, tiling and frame building pixel by pixel against small formulas kept in
 * the tests. Number gives the pixels of a source image distinct values, CTiler moves or copies
 * them, and At reads them back for comparison with the source position the formula names. Pan
 * works in place, so its tests keep a second numbered image as the record of the old content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ScopedMemoryFailure.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CTiler.h"

namespace {

// Remainder in 0..n-1 for negative v too, where % alone would keep the sign: Mod(-1, 4) = (-1 + 4)
// % 4 = 3. n must be above 0.
int32_t Mod(int64_t v, int32_t n) { return int32_t(((v % n) + n) % n); }

// Pixel (x, y) numbered so that every pixel differs, in 8 bits too (for
// images up to 16 x 16).
uint32_t Mark(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t((x + 16 * y) & 0xFF); }

template <class TImage, class TNav>
void Number(TImage& image)
{
    TNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = typename TNav::Pixel(Mark(x, y));
}

uint32_t At(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}
uint8_t At(CImage8& image, int32_t x, int32_t y)
{
    CImNav8 nav(&image);
    return nav.Row(y)[x];
}

// Pan in 32 and 8 bits against the formula: (x, y) holds what was at
// ((x - dx) mod W, (y - dy) mod H); pixels outside the rectangle stay.
template <class TImage, class TNav>
void CheckPan(int32_t w, int32_t h, int32_t dx, int32_t dy)
{
    // The panned rectangle gets a border of one column on either side and one row above, so that a
    // write straying over those edges shows up.
    TImage image(w + 2, h + 1), before(w + 2, h + 1);
    Number<TImage, TNav>(image);
    Number<TImage, TNav>(before);
    const gCRect rc{1, 1, w + 1, h + 1};
    {
        TNav nav(&image, &rc);
        ASSERT_EQ(CTiler::Pan(nav, gCPoint{dx, dy}), 0);
    }
    for (int32_t y = 0; y <= h; ++y)
        for (int32_t x = 0; x < w + 2; ++x) {
            const bool fInside = x >= 1 && x <= w && y >= 1;
            // Source column, shifted by the border of 1: with w = 4 and dx = 1, x = 1 reads 1 +
            // Mod(-1, 4) = 4, the old last column. The subtraction needs 64 bits because dx may be
            // INT32_MIN.
            const int32_t sx = fInside ? 1 + Mod(int64_t(x - 1) - dx, w) : x;
            const int32_t sy = fInside ? 1 + Mod(int64_t(y - 1) - dy, h) : y;
            ASSERT_EQ(At(image, x, y), At(before, sx, sy))
                << w << "x" << h << " by (" << dx << ", " << dy << ") at " << x << ", " << y;
        }
}

TEST(Pan, MatchesTheWrapFormula)
{
    struct Case {
        int32_t w, h, dx, dy;
    };
    // Includes whole turns, shifts along one axis, single rows and columns, and shifts beyond the
    // size. INT32_MIN is 0 modulo 4 and 1 modulo 3, so the last case moves rows only. The largest
    // image, 11 x 13 with its border, stays within the range where Mark is unique.
    const Case cases[] = {
        {4, 3, 0, 0},  {4, 3, 4, 3},  {4, 3, -4, 6},  {4, 3, 1, 1},   {6, 6, 0, -2},    {6, 6, 0, 4},
        {5, 5, 0, 2},  {6, 6, 5, 4},  {7, 5, -2, 2},  {7, 1, 3, 0},   {7, 4, 6, 0},     {1, 5, 9, -7},
        {8, 9, 2, -3}, {3, 7, -1, 5}, {5, 4, 2, -5},  {9, 12, -4, 8}, {4, 3, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        CheckPan<CImage, CImNav>(c.w, c.h, c.dx, c.dy);
        CheckPan<CImage8, CImNav8>(c.w, c.h, c.dx, c.dy);
    }
}

TEST(Pan, QuarterExampleAndBadNavigators)
{
    CImage image(4, 3);
    Number<CImage, CImNav>(image);
    CImNav nav(&image);
    ASSERT_EQ(CTiler::Pan(nav, gCPoint{1, 1}), 0);
    EXPECT_EQ(At(image, 0, 0), Mark(3, 2)); // old last column and last row
    EXPECT_EQ(At(image, 1, 1), Mark(0, 0));
    CImage invalid;
    CImNav unlocked(&invalid);
    EXPECT_EQ(CTiler::Pan(unlocked, gCPoint{1, 1}), kErrBadParam);
    const gCRect none{2, 2, 2, 3};
    CImNav empty(&image, &none);
    EXPECT_EQ(CTiler::Pan(empty, gCPoint{1, 1}), kErrBadParam);
}

// Without memory for its buffers Pan moves nothing: 5.
TEST(Pan, OutOfMemoryMovesNothing)
{
    CImage image(5, 4), before(5, 4);
    Number<CImage, CImNav>(image);
    Number<CImage, CImNav>(before);
    CImNav nav(&image);
    // The third number is how many allocations may still succeed. The diagonal pan fails with none
    // and with one, so it needs at least two buffers and must hold them before it moves a pixel.
    for (auto [dx, dy, nAllowed] : {std::array{2, 0, 0}, std::array{1, 1, 0}, std::array{1, 1, 1}}) {
        ScopedMemoryFailure failure(nAllowed);
        EXPECT_EQ(CTiler::Pan(nav, gCPoint{dx, dy}), kErrOutOfMemory);
    }
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(At(image, x, y), At(before, x, y));
}

// Tile of a numbered 3 x 3 tile into 7 x 7 from each start position.
TEST(Tile, StartPositions)
{
    CImage tile(3, 3);
    Number<CImage, CImNav>(tile);
    struct Case {
        CTiler::ETileStartPos start;
        int32_t x0, y0;
    };
    // W mod tw = 1: right 3 - 1 - 1 = 1; centre 3 - 1 - 0 = 2.
    const Case cases[] = {{CTiler::eTileTopLeft, 0, 0},     {CTiler::eTileRight, 1, 0},
                          {CTiler::eTileBottom, 0, 1},      {CTiler::eTileBottomRight, 1, 1},
                          {CTiler::eTileCentre, 2, 2},      {CTiler::ETileStartPos(9), 0, 0}};
    // The start position names the tile pixel that lands at destination (0, 0); for the centre the
    // columns then read 2, 0, 1, 2 and so on. The cast value 9 must act like top left and still
    // return 0.
    for (const Case& c : cases) {
        CImage dest(7, 7);
        ASSERT_EQ(CTiler::Tile(&dest, &tile, c.start), 0);
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 7; ++x)
                ASSERT_EQ(At(dest, x, y), At(tile, (c.x0 + x) % 3, (c.y0 + y) % 3)) << c.start;
    }
}

TEST(Tile, DepthPairsAndBadTiles)
{
    CImage tile(2, 1);
    {
        CImNav nav(&tile);
        nav.Row(0)[0] = CPixel(0x80102030);
        nav.Row(0)[1] = CPixel(0xFF030303);
    }
    // From 32 to 8 bits the three colour channels are averaged and alpha is left out: (16 + 32 +
    // 48) / 3 = 32. The third pixel wraps to the tile's first.
    CImage8 grey(3, 1);
    ASSERT_EQ(CTiler::Tile(&grey, &tile, CTiler::eTileTopLeft), 0);
    EXPECT_EQ(At(grey, 0, 0), (0x10 + 0x20 + 0x30) / 3);
    EXPECT_EQ(At(grey, 1, 0), 3);
    EXPECT_EQ(At(grey, 2, 0), 0x20);
    CImage colour(3, 1);
    ASSERT_EQ(CTiler::Tile(&colour, &grey, CTiler::eTileTopLeft), 0);
    EXPECT_EQ(At(colour, 1, 0), 0xFF030303u);

    // A 0 x 0 tile and a null tile are bad parameters, but a default-constructed one gives
    // kErrOutOfMemory, so callers can't test for a single code.
    CImage empty(0, 0), invalid;
    EXPECT_EQ(CTiler::Tile(&colour, &empty, CTiler::eTileCentre), kErrBadParam);
    EXPECT_EQ(CTiler::Tile(&colour, nullptr, CTiler::eTileCentre), kErrBadParam);
    EXPECT_EQ(CTiler::Tile(&colour, &invalid, CTiler::eTileCentre), kErrOutOfMemory);
    CImNav dest(&colour);
    const gCRect none{1, 0, 1, 1};
    CImNav emptyTile(&tile, &none);
    EXPECT_EQ(CTiler::Tile(&dest, &emptyTile, CTiler::eTileTopLeft), kErrBadParam);
    EXPECT_EQ(CTiler::Tile(nullptr, &emptyTile, CTiler::eTileTopLeft), kErrBadParam);
}

// The skin pixel that a 9 x 9 skin's tiled frame shows at (x, y) of 30 x 20:
// corners 3 x 3, edges tiled from the skin between its corners, the centre
// from its middle third.
int32_t SkinCoordinate(int32_t v, int32_t nSize)
{
    if (v < 3)
        return v;
    // The far corner counts back from the end: for nSize = 30, v = 27 gives 27 - 21 = 6, where the
    // skin's last third starts.
    if (v >= nSize - 3)
        return v - (nSize - 9);
    // Tiling starts at the near corner and is cut off where the far one begins: for nSize = 20 the
    // last middle pixel, v = 16, gives 3 + 13 % 3 = 4, not 5.
    return 3 + (v - 3) % 3;
}

TEST(Frame, CornersFromANineByNineSkin)
{
    CImage skin(9, 9);
    Number<CImage, CImNav>(skin);
    CImage dest(30, 20);
    ASSERT_EQ(CTiler::ConstructFromCorners(&dest, &skin, 1), 0);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(At(dest, x, y), At(skin, SkinCoordinate(x, 30), SkinCoordinate(y, 20))) << x << ", " << y;

    // Stretched edges: the top edge row is the skin's middle columns scaled up.
    CImage stretched(30, 20);
    ASSERT_EQ(CTiler::ConstructFromCorners(&stretched, &skin, 0), 0);
    EXPECT_EQ(At(stretched, 0, 0), At(skin, 0, 0));
    EXPECT_EQ(At(stretched, 29, 19), At(skin, 8, 8));
    // In row 0 the low byte of Mark is the column itself, so the stretched edge must start on skin
    // column 3 and end on column 5, with no corner pixels mixed in.
    EXPECT_EQ(At(stretched, 3, 0) & 0xFF, 3u);
    EXPECT_EQ(At(stretched, 26, 0) & 0xFF, 5u);
}

TEST(Frame, SmallDestinationsAndEightBits)
{
    CImage8 skin(9, 9);
    Number<CImage8, CImNav8>(skin);
    CImage8 dest(4, 4);
    ASSERT_EQ(CTiler::ConstructFromCorners(&dest, &skin, 1), 0);
    // Corners shrink to half the destination: 2 x 2 from each skin corner.
    EXPECT_EQ(At(dest, 1, 1), At(skin, 1, 1));
    EXPECT_EQ(At(dest, 2, 1), At(skin, 7, 1));
    EXPECT_EQ(At(dest, 3, 3), At(skin, 8, 8));
}

TEST(Frame, BadImagesGiveErrors)
{
    // The two builders report an unusable destination differently: ConstructFromCorners with
    // kErrBadParam, ConstructFromEdges with kErrCreateObject.
    CImage skin(9, 9), invalid, empty(0, 3), dest(10, 10);
    EXPECT_EQ(CTiler::ConstructFromCorners(&invalid, &skin, 1), kErrBadParam);
    EXPECT_EQ(CTiler::ConstructFromCorners(&dest, nullptr, 1), kErrBadParam);
    EXPECT_EQ(CTiler::ConstructFromCorners(&dest, &empty, 1), kErrBadParam);
    EXPECT_EQ(CTiler::ConstructFromEdges(&invalid, &skin, 1, 1), kErrCreateObject);
    EXPECT_EQ(CTiler::ConstructFromEdges(&dest, &empty, 0, 1), kErrBadParam);
    EXPECT_EQ(CTiler::ConstructFromEdges(&dest, &invalid, 0, 1), kErrBadParam);
}

TEST(Frame, EdgesFromEndsAndMiddle)
{
    CImage skin(9, 4);
    Number<CImage, CImNav>(skin);
    CImage dest(20, 4);
    ASSERT_EQ(CTiler::ConstructFromEdges(&dest, &skin, 1, 1), 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(At(dest, x, y), At(skin, SkinCoordinate(x, 20), y)) << x << ", " << y;

    // With the first flag 0 the ends and the middle lie along the height: of 12 rows, y = 4 reads
    // skin row 4, y = 6 is back at row 3 and y = 11 reads 11 - 3 = 8.
    CImage8 grey(9, 9), column(3, 12);
    Number<CImage8, CImNav8>(grey);
    ASSERT_EQ(CTiler::ConstructFromEdges(&column, &grey, 0, 1), 0);
    EXPECT_EQ(At(column, 2, 0), At(grey, 2, 0));
    EXPECT_EQ(At(column, 1, 4), At(grey, 1, 4));
    EXPECT_EQ(At(column, 1, 6), At(grey, 1, 3));
    EXPECT_EQ(At(column, 0, 11), At(grey, 0, 8));
}

} // namespace
