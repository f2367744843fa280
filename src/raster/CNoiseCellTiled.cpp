#include "raster/CNoise.h"
#include "raster/CNoiseCells.h"

// The seamless twins of the cellular and bombing types: the same values on
// cell grids wrapped to the frame, so the neighbours of the last cell are
// the first ones. Only u, v and the extents are read, except by Tendril
// Bomb, whose outline noise gets the pixel arguments as well.

using namespace NoiseCells;

namespace {

// Cells of 100 and of 200 units; the neighbourhood's indices move by 32
// along u and 77 along v before they wrap.
CCellGrid SmallCells(float rExtentU, float rExtentV)
{
    return CCellGrid::Wrapped(0.01f, 0.01f, rExtentU, rExtentV, 32, 77);
}

CCellGrid LargeCells(float rExtentU, float rExtentV)
{
    return CCellGrid::Wrapped(0.005f, 0.005f, rExtentU, rExtentV, 32, 77);
}

template <uint16_t (*Value)(const CBombGrid&, const CCellPoint&)>
uint16_t Bomb(EBomb eKind, float u, float v, float rExtentU, float rExtentV)
{
    const CBombGrid grid = CBombGrid::Wrapped(eKind, rExtentU, rExtentV);
    return Value(grid, grid.cells.Locate(u, v));
}

// An object's offset from the point, which stays within one cell (8192)
// while the object reaches it, moved into 0..0x3FFF.
int32_t OutlinePosition(int32_t d) { return (d + 0x2000) & 0x3FFF; }

}  // namespace

uint16_t CNoise::BubblesHelperTiled(float u, float v, unsigned nShift, float rExtentU,
                                    float rExtentV)
{
    return BubblesValue(NearestFeatures(SmallCells(rExtentU, rExtentV), u, v).nF1, nShift);
}

uint32_t CNoise::FacetedHelperTiled(float u, float v, float rExtentU, float rExtentV)
{
    return FacetedGap(NearestFeatures(LargeCells(rExtentU, rExtentV), u, v));
}

uint16_t CNoise::BubblesTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                              float rExtentV, int)
{
    return BubblesHelperTiled(u, v, 10, rExtentU, rExtentV);
}

uint16_t CNoise::SparseBubblesTiled(float, int, float, int, int, int, float u, float v,
                                    float rExtentU, float rExtentV, int)
{
    return BubblesHelperTiled(u, v, 9, rExtentU, rExtentV);
}

uint16_t CNoise::DimplesTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                              float rExtentV, int)
{
    return DimplesValue(NearestFeatures(SmallCells(rExtentU, rExtentV), u, v).nF1);
}

uint16_t CNoise::VoronoiTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                              float rExtentV, int)
{
    return VoronoiValue(NearestFeatures(LargeCells(rExtentU, rExtentV), u, v).nF1);
}

uint16_t CNoise::VoronoiPlatesTiled(float, int, float, int, int, int, float u, float v,
                                    float rExtentU, float rExtentV, int)
{
    return uint16_t(NearestFeatures(LargeCells(rExtentU, rExtentV), u, v).nNearestValue);
}

uint16_t CNoise::FacetsTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                             float rExtentV, int)
{
    return FacetsValue(FacetedHelperTiled(u, v, rExtentU, rExtentV));
}

uint16_t CNoise::SmoothFacetsTiled(float, int, float, int, int, int, float u, float v,
                                   float rExtentU, float rExtentV, int)
{
    return SmoothFacetsValue(FacetedHelperTiled(u, v, rExtentU, rExtentV));
}

uint16_t CNoise::SoftObjectTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                 float rExtentV, int)
{
    return Bomb<SoftObjectValue>(EBomb::SoftObject, u, v, rExtentU, rExtentV);
}

uint16_t CNoise::CaramelBombTiled(float, int, float, int, int, int, float u, float v,
                                  float rExtentU, float rExtentV, int)
{
    return Bomb<CaramelBombValue>(EBomb::CaramelBomb, u, v, rExtentU, rExtentV);
}

uint16_t CNoise::CorpusclesTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                 float rExtentV, int)
{
    return Bomb<CorpusclesValue>(EBomb::Corpuscles, u, v, rExtentU, rExtentV);
}

uint16_t CNoise::RainBombTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                               float rExtentV, int)
{
    return Bomb<RainBombValue>(EBomb::RainBomb, u, v, rExtentU, rExtentV);
}

// The outline noise is periodic over 0x4000 and sampled at the object's
// offset from the point, which repeats with the objects themselves.
uint16_t CNoise::TendrilBombTiled(float rPixelsPerPeriod, int nQuadrant, float, int nPixelX,
                                  int nPixelY, int nFrameSize, float u, float v, float rExtentU,
                                  float rExtentV, int nShift)
{
    const CBombGrid grid = CBombGrid::Wrapped(EBomb::TendrilBomb, rExtentU, rExtentV);
    return TendrilBombValue(grid, grid.cells.Locate(u, v), [&](int32_t dx, int32_t dy) {
        return SCloud16Tiled(rPixelsPerPeriod, nQuadrant, 0, nPixelX, nPixelY, nFrameSize,
                             OutlinePosition(dx), OutlinePosition(dy), 0x4000, 0x4000, nShift);
    });
}
