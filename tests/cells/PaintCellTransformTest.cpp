/*
 * Checks how CPaintCellNav::Transform carries the cells of one map into another: moves, mirroring,
 * scaling, quads, masks and refused parameters. Most tests put a few known cells into a source
 * map, run the Transform helper into a fresh map, and read single cells or the tile count back.
 * Whether a fractional move blends neighbours or snaps to whole cells depends on the global
 * backbone module, which CSnapBackbone replaces for as long as it lives. With no backbone
 * registered, moves snap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "CellsKit.h"
#include "base/ErrorCodes.h"
#include "cells/CDynamicTransformInfo.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

// A backbone that answers the switch that moves layers by whole cells.
class CSnapBackbone : public gCCmdTarget {
public:
    // The object registers itself globally on construction and clears the registration when
    // destroyed, so its scope decides which code sees the setting. It must outlive the Transform
    // calls it is meant to steer.
    explicit CSnapBackbone(int32_t fSnap) : m_fSnap(fSnap) { SetBackboneModule(this); }
    ~CSnapBackbone() override { SetBackboneModule(nullptr); }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Only a read of this one id with a four-byte buffer is answered. The answer is written
        // through the const pointer, so the caller's variable must be writable.
        if (id != int(0xFF001156) || set || size != sizeof(int32_t))
            return 0;
        *static_cast<int32_t*>(const_cast<void*>(data)) = m_fSnap;
        return 2;
    }

private:
    int32_t m_fSnap;
};

// source transformed into a new map of the given size.
void Transform(CPaintCellMap& source, CPaintCellMap& dest, const CDynamicTransformInfo& info,
               CImage16* pMask = nullptr)
{
    // The ASSERT returns only from this helper. After a failed transform the calling test goes on
    // and checks the destination as it stands.
    CPaintCellNav to(&dest, nullptr), from(&source, nullptr);
    ASSERT_EQ(to.Transform(from, info, pMask), kErrNone);
}

CDynamicTransformInfo Move(float x, float y)
{
    CDynamicTransformInfo info;
    info.m_rOffsetX = x;
    info.m_rOffsetY = y;
    return info;
}

void Scatter(CPaintCellMap& map, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    // Rows stop at 99, so the lower half of a 200-row map stays empty, and the identity test can
    // expect just 3 tiles. Two draws may hit the same cell, where the later one stands, so
    // expected values are read back from the map.
    for (int i = 0; i < 400; ++i)
        PutCell(map, int32_t(rng() % uint32_t(map.Width())), int32_t(rng() % 100), RandomCell(rng));
}

TEST(PaintCellTransformTest, IdentityCopiesEveryCellAndMakesNoNewTile)
{
    CPaintCellMap source(300, 200), dest(300, 200);
    Scatter(source, 3);
    Transform(source, dest, CDynamicTransformInfo{});
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            CPaintCell expected = CellAt(source, x, y);
            // A cell of alpha 0 comes through with its colour bytes cleared, but its height,
            // gloss, wet bit and metallic are kept.
            if (expected.Alpha() == 0)
                expected.m_nColour = 0;
            ASSERT_EQ(CellAt(dest, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(TileCount(dest), 3);
}

TEST(PaintCellTransformTest, HalfCellMovesBlendNeighboursUnlessSnapped)
{
    CPaintCellMap source(300, 200);
    PutCell(source, 10, 0, Cell(0xFFFFFFFF, 100, 0, 1, 0));
    PutCell(source, 11, 0, Cell(0xFF000000, 200, 0, 1, 0));
    {
        CSnapBackbone snap(0);
        CPaintCellMap dest(300, 200);
        Transform(source, dest, Move(0.5f, 0));
        const CPaintCell mid = CellAt(dest, 11, 0);
        EXPECT_EQ(mid.m_nHeight, 150);
        EXPECT_EQ(mid.Colour().Red(), 127u);  // 255 weighted by 127/255
        EXPECT_EQ(CellAt(dest, 10, 0).Alpha(), 128u);  // half of cell 10 and the empty cell 9
        CPaintCellMap down(300, 200);
        // Row 0 traces back to -0.5, between the empty row above and source row 0, which weighs
        // 128 there. Row 1 traces back to 0.5, where source row 0 has the remaining 127. Hence
        // alpha 0x80 and then 0x7F.
        Transform(source, down, Move(0, 0.5f));
        EXPECT_EQ(CellAt(down, 10, 0).m_nColour, 0x80FFFFFFu);
        EXPECT_EQ(CellAt(down, 11, 0).m_nColour, 0x80000000u);
        EXPECT_EQ(CellAt(down, 10, 1).m_nColour, 0x7FFFFFFFu);
    }
    // CSnapBackbone is gone here, so moves snap. A half goes down: 0.5 becomes a move of 0 cells
    // and -0.5 a move of -1.
    CPaintCellMap still(300, 200), left(300, 200);
    Transform(source, still, Move(0.5f, 0));
    EXPECT_EQ(CellAt(still, 10, 0), CellAt(source, 10, 0));
    Transform(source, left, Move(-0.5f, 0));
    EXPECT_EQ(CellAt(left, 9, 0), CellAt(source, 10, 0));
    EXPECT_EQ(CellAt(left, 10, 0), CellAt(source, 11, 0));
}

TEST(PaintCellTransformTest, MirrorAndBiggerDestinations)
{
    CPaintCellMap source(301, 5);
    PutCell(source, 0, 2, Cell(0xFF010203, 7));
    PutCell(source, 130, 3, Cell(0xFF040506, 8));
    CDynamicTransformInfo mirror;
    mirror.m_fMirrorH = 1;
    // In a width of 301, column x mirrors to 300 - x, so 130 lands on 170. That is a whole cell,
    // so both snap settings must give the same result.
    for (int32_t fSnap : {0, 1}) {
        CSnapBackbone snap(fSnap);
        CPaintCellMap dest(301, 5);
        Transform(source, dest, mirror);
        EXPECT_EQ(CellAt(dest, 300, 2), Cell(0xFF010203, 7));
        EXPECT_EQ(CellAt(dest, 170, 3), Cell(0xFF040506, 8));
    }
    // A bigger destination keeps the content centred.
    CPaintCellMap big(311, 15);
    // The margins are (311 - 301) / 2 = 5 columns and (15 - 5) / 2 = 5 rows, so cell (0, 2) lands
    // on (5, 7).
    Transform(source, big, CDynamicTransformInfo{});
    EXPECT_EQ(CellAt(big, 5, 7), Cell(0xFF010203, 7));
}

TEST(PaintCellTransformTest, HalvingAveragesBlocks)
{
    CPaintCellMap source(8, 8);
    // The block at (4, 4)..(5, 5): three wet cells, alphas 255, 255, 255, 0.
    PutCell(source, 4, 4, Cell(0xFFFF0000, 100, 200, 1, 40));
    PutCell(source, 5, 4, Cell(0xFF0000FF, 200, 100, 1, 80));
    PutCell(source, 4, 5, Cell(0xFFFF0000, 300, 0, 1, 0));
    PutCell(source, 5, 5, Cell(0x0000FF00, 400, 0, 0, 0));
    CDynamicTransformInfo half;
    half.m_rScaleX = half.m_rScaleY = 0.5f;
    CPaintCellMap dest(8, 8);
    Transform(source, dest, half);
    // Destination (4, 4) traces back to 8 / 2 + 2 * (4 - 8 / 2) = 4: the block (4, 4)..(5, 5).
    const CPaintCell c = CellAt(dest, 4, 4);
    EXPECT_EQ(c.Alpha(), 191u);                  // 765 / 4
    EXPECT_EQ(c.Colour().Red(), 170u);           // (255 + 255) * 255 / 765
    EXPECT_EQ(c.Colour().Blue(), 85u);
    EXPECT_EQ(c.Colour().Green(), 0u);           // the transparent cell lends no colour
    // Height, gloss and metallic are plain means over all four cells, the transparent one
    // included: (100 + 200 + 300 + 400) / 4 = 250. Only colour is weighted by alpha.
    EXPECT_EQ(c.m_nHeight, 250);
    EXPECT_EQ(c.Wet(), 1u);                      // 3 of 4 wet
    EXPECT_EQ(c.Gloss(), 74u);                   // 300 / 4 = 75, bit 0 cleared
    EXPECT_EQ(c.m_nMetallic, 30);
    // Drying one of the three wet cells leaves a tie, and a tie comes out dry.
    PutCell(source, 4, 5, Cell(0xFFFF0000, 300, 0, 0, 0));
    CPaintCellMap dry(8, 8);
    Transform(source, dry, half);
    EXPECT_EQ(CellAt(dry, 4, 4).Wet(), 0u);      // 2 of 4 wet

    CDynamicTransformInfo halfX;
    halfX.m_rScaleX = 0.5f;
    // Only x is halved, so each destination cell averages a pair from a single row. The change
    // made to (4, 5) above has no part in it.
    CPaintCellMap pairs(8, 8);
    Transform(source, pairs, halfX);
    const CPaintCell p = CellAt(pairs, 4, 4);    // samples (4, 4) and (5, 4)
    EXPECT_EQ(p.m_nHeight, 150);
    EXPECT_EQ(p.Colour().Red(), 127u);
    EXPECT_EQ(p.Colour().Blue(), 127u);
}

TEST(PaintCellTransformTest, QuadModesMapTheSourceRectangle)
{
    CPaintCellMap source(40, 30);
    PutCell(source, 10, 12, Cell(0xFF123456, 5, 150, 1, 9));
    PutCell(source, 39, 12, Cell(0xFF654321));
    // The quad's corners run clockwise from the top left. For an upright rectangle both modes must
    // agree, so they share one set of expected values.
    for (int32_t nMode : {1, 2}) {
        SCOPED_TRACE(nMode);
        CDynamicTransformInfo quad;
        quad.m_eMode = nMode;
        quad.m_aQuad[0] = {0, 0};
        quad.m_aQuad[1] = {40, 0};
        quad.m_aQuad[2] = {40, 30};
        quad.m_aQuad[3] = {0, 30};
        quad.m_rcSource = {0, 0, 40, 30};
        CPaintCellMap dest(40, 30);
        Transform(source, dest, quad);
        // Colour and height are rounded means; gloss and metallic truncated
        // ones, which the mapping's float error may take one step down.
        const CPaintCell c = CellAt(dest, 10, 12);
        EXPECT_EQ(c.m_nColour, 0xFF123456u);
        EXPECT_EQ(c.m_nHeight, 5);
        EXPECT_EQ(c.Wet(), 1u);
        // Gloss skips bit 0, so one step down is 2, while for metallic it is 1; the tolerances
        // follow from that.
        EXPECT_NEAR(double(c.Gloss()), 150.0, 2.0);
        EXPECT_NEAR(double(c.m_nMetallic), 9.0, 1.0);
        // The last column's right corners map to x = 40, outside the source.
        EXPECT_EQ(CellAt(dest, 39, 12), kEmptyCell);
        // Half as large a quad averages 2 x 2 blocks by coverage.
        quad.m_aQuad[1] = {20, 0};
        quad.m_aQuad[2] = {20, 15};
        quad.m_aQuad[3] = {0, 15};
        CPaintCellMap small(40, 30);
        Transform(source, small, quad);
        // Cell (5, 6) covers the source block (10, 12)..(11, 13), where one cell of four is
        // opaque: 255 / 4 = 63.75, rounded to 64. The colour stays undiluted because the empty
        // cells lend none.
        EXPECT_EQ(CellAt(small, 5, 6).Alpha(), 64u);
        EXPECT_EQ(CellAt(small, 5, 6).m_nColour & 0xFFFFFF, 0x123456u);
        EXPECT_EQ(CellAt(small, 25, 6), kEmptyCell);
        EXPECT_EQ(TileCount(small), 1);
    }
}

TEST(PaintCellTransformTest, UnusableTransformsAreRefused)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    CDynamicTransformInfo cases[7];
    cases[0].m_rScaleX = 0;
    cases[1].m_rScaleY = kNaN;
    cases[2].m_rRotation = kInf;
    cases[3].m_rOffsetX = kNaN;
    cases[4].m_eMode = 2;
    cases[4].m_aQuad[2].x = kNaN;
    // This rectangle is checked even though the mode is left at its default.
    cases[5].m_rcSource2.right = kInf;
    cases[6].m_rScaleX = 1e-45f;  // its inverse is not finite
    CPaintCellMap source(50, 50), dest(50, 50);
    PutCell(source, 1, 1, Cell(0xFFFFFFFF));
    // A cell already in the destination shows that a refused transform leaves the map as it was.
    PutCell(dest, 2, 2, Cell(0xFF000000));
    for (const CDynamicTransformInfo& info : cases) {
        // The navigators are built by hand because the Transform helper insists on kErrNone.
        CPaintCellNav to(&dest, nullptr), from(&source, nullptr);
        EXPECT_EQ(to.Transform(from, info, nullptr), kErrBadParam);
    }
    EXPECT_EQ(CellAt(dest, 2, 2), Cell(0xFF000000));
    // Far but finite values are handled, not refused; nothing lands.
    CDynamicTransformInfo far = Move(1e30f, -1e30f);
    far.m_rRotation = 0.1f;
    // The inverse of 1e-30 is 1e30, still finite in a float, unlike that of 1e-45. The move of 3e9
    // below exceeds the int32_t maximum of 2147483647.
    far.m_rScaleX = 1e-30f;
    CPaintCellMap farDest(50, 50), farMove(50, 50);
    Transform(source, farDest, far);
    Transform(source, farMove, Move(3e9f, 0));
    EXPECT_EQ(TileCount(farDest), 0);
    EXPECT_EQ(TileCount(farMove), 0);
}

TEST(PaintCellTransformTest, MaskDecidesWhatStays)
{
    CPaintCellMap source(60, 20);
    PutCell(source, 10, 5, Cell(0xFFFF0000, 100));
    PutCell(source, 30, 5, Cell(0x00FF0000, 100));
    CImage16 mask(60, 20);
    CImNav16 maskNav(&mask);
    const CDynamicTransformInfo move = Move(5, 0);

    // The mask says how much of a cell stays behind: 0xFF00 holds it all in place, so nothing
    // arrives at x = 15, and 0 lets it all move.
    maskNav.Fill(0xFF00);
    CPaintCellMap kept(60, 20);
    Transform(source, kept, move, &mask);
    EXPECT_EQ(CellAt(kept, 10, 5), CellAt(source, 10, 5));
    EXPECT_EQ(CellAt(kept, 15, 5), kEmptyCell);

    maskNav.Fill(0);
    CPaintCellMap moved(60, 20), plain(60, 20);
    Transform(source, moved, move, &mask);
    Transform(source, plain, move);
    EXPECT_EQ(CellAt(moved, 15, 5), CellAt(plain, 15, 5));
    // Without a mask the clear cell moves from 30 to 35 and keeps its height of 100, losing only
    // its colour.
    EXPECT_EQ(CellAt(plain, 35, 5), Cell(0, 100));
    EXPECT_EQ(CellAt(moved, 35, 5), kEmptyCell);  // a moved cell of alpha 0 comes out empty

    // 0x8000 is 128 / 255 of the full 0xFF00, so about 128 of the alpha stays at x = 10 and the
    // other 127 arrives at x = 15.
    maskNav.Fill(0x8000);
    CPaintCellMap half(60, 20);
    Transform(source, half, move, &mask);
    EXPECT_NEAR(double(CellAt(half, 15, 5).Alpha()), 127.0, 2.0);
    EXPECT_NEAR(double(CellAt(half, 10, 5).Alpha()), 128.0, 2.0);
}

} // namespace
