/*
 * Finds what lies around a point in a hashed cell grid: the two nearest feature points for the
 * cellular noises, the objects of a cell for the bombing ones. Locate splits a coordinate into
 * cell and position, CAxisMap picks the index a neighbouring cell hashes under, and Delta measures
 * to the unwrapped neighbour, so wrapping repeats contents without changing distances. The hashes
 * draw on the shared generator CNoise::m_rndRand, which must hold the seed first.
 */
#include "raster/CNoiseCells.h"

#include <algorithm>

#include "raster/CNoiseKit.h"

namespace NoiseCells {

namespace {

// Salts of the cell hashes: each use of a cell draws from its own stream.
constexpr uint32_t kSaltFeature = 1;  // and 2
constexpr uint32_t kSaltDensity = 3;
constexpr uint32_t kSaltRadius = 4;
// Object n uses salts 16 + 2n and 17 + 2n; with at most 8 objects from a 16-bit density, that is
// 16..31.
constexpr uint32_t kSaltObjects = 16;  // two per object

// Squared reach of the objects without a radius of their own.
constexpr uint32_t kFixedReachLimit = 0x4000000;

struct CAxisPlace {
    int64_t nCell;
    int32_t nPos;
};

// Coordinates (in cells) beyond this are held at it: the cell stays an
// exact integer and its neighbours stay within 32 bits.
constexpr float kFarthestCell = 1073741824.0f;

// The cell of a coordinate in cell units and the position relative to the
// next corner, kept inside the cell so that no distance can overflow.
CAxisPlace Place(float rCells)
{
    const float v = std::clamp(rCells, -kFarthestCell, kFarthestCell);
    const int32_t n = NoiseKit::Floor(v);
    // 2.25 gives cell 2 and (2.25 - 2 - 1) * 8192 = -6144; an exact -2 gives cell -3 and position
    // 0.
    const int32_t nPos = NoiseKit::Round((v - float(n) - 1.0f) * float(kCellUnits));
    return {n, std::clamp(nPos, -kCellUnits, 0)};
}

CAxisMap WrappedAxis(float rExtent, float rScale, int32_t nAdd)
{
    // At least 1, because a count of 0 turns wrapping off: an extent of 60 at scale 0.005 is 0.3
    // cells, which rounds to 0.
    return {uint32_t(std::max(1, NoiseKit::Round(rExtent * rScale))), nAdd};
}

// From the point to something at offset o (0..8191) from the corner of the
// neighbouring cell d (-1..1): -16384..16383.
int32_t Delta(int32_t d, int32_t o, int32_t nPos) { return (d - 1) * kCellUnits + o - nPos; }

// A difference is at most 16384 in size, so a square is at most 2^28 and the sum 2^29; nothing
// overflows.
uint32_t Dist2(int32_t dx, int32_t dy) { return uint32_t(dx * dx) + uint32_t(dy * dy); }

uint32_t Population(EBomb eKind, uint32_t d)
{
    switch (eKind) {
    case EBomb::SoftObject:
        return d > 0x7FFF ? (d >> 13) + 1 : 0;
    case EBomb::CaramelBomb:
        return d <= 0xBFFF ? (d >> 14) + 1 : 0;
    case EBomb::TendrilBomb:
        return d < 0x8000 ? (d >> 13) + 1 : 0;
    default:
        return d <= 0x2FFF ? (d >> 12) + 1 : 0;
    }
}

// Corpuscles 4096..8191, Rain Bomb 4096..12287, 0 for the others.
uint32_t Radius(EBomb eKind, uint32_t i, uint32_t j)
{
    if (eKind != EBomb::Corpuscles && eKind != EBomb::RainBomb)
        return 0;
    const uint32_t g = CellHash(i, j, kSaltRadius);
    return eKind == EBomb::Corpuscles ? (g >> 4) | 0x1000 : (g >> 3) + 4096;
}

uint32_t Density(const CBombGrid& grid, uint32_t i, uint32_t j)
{
    if (grid.fHashDensity)
        return CellHash(i, j, kSaltDensity);
    // A step of 0x7000 is 0.4375 of a noise cell, so neighbouring indices get related densities.
    // The unsigned product wraps, which keeps index 0xFFFFFFFF one step below 0.
    return NoiseKit::ValueNoise(int32_t(grid.nDensityX + i * 0x7000u),
                                int32_t(grid.nDensityY + j * 0x7000u));
}

}  // namespace

uint32_t CAxisMap::Map(int64_t nCell) const
{
    if (nCount == 0)
        return uint32_t(nCell);
    const int64_t n = nCount;
    // The remainder takes the sign of the sum: cell -40 with nAdd 33 and 5 cells gives -7 % 5 =
    // -2, corrected to 3.
    const int64_t r = (nCell + nAdd) % n;
    return uint32_t(r < 0 ? r + n : r);
}

CCellGrid CCellGrid::Plain(float rScaleX, float rScaleY) { return {rScaleX, rScaleY, {}, {}}; }

CCellGrid CCellGrid::Wrapped(float rScaleX, float rScaleY, float rExtentX, float rExtentY,
                             int32_t nAddX, int32_t nAddY)
{
    return {rScaleX, rScaleY, WrappedAxis(rExtentX, rScaleX, nAddX),
            WrappedAxis(rExtentY, rScaleY, nAddY)};
}

CCellPoint CCellGrid::Locate(float x, float y) const
{
    const CAxisPlace px = Place(x * rScaleX);
    const CAxisPlace py = Place(y * rScaleY);
    return {px.nCell, py.nCell, px.nPos, py.nPos};
}

uint32_t CellHash(uint32_t i, uint32_t j, uint32_t nSalt)
{
    return CNoise::m_rndRand.LatticeHash(i, j, nSalt) & 0xFFFF;
}

COffset HashedOffset(uint32_t i, uint32_t j, uint32_t nSalt)
{
    return {int32_t(CellHash(i, j, nSalt) >> 3), int32_t(CellHash(i, j, nSalt + 1) >> 3)};
}

COffset FeatureOffset(uint32_t i, uint32_t j) { return HashedOffset(i, j, kSaltFeature); }

CNearest NearestFeatures(const CCellGrid& grid, float x, float y)
{
    const CCellPoint pt = grid.Locate(x, y);
    CNearest r{UINT32_MAX, UINT32_MAX, 0};
    for (int32_t dj = -1; dj <= 1; dj++)
        for (int32_t di = -1; di <= 1; di++) {
            const uint32_t i = grid.mapX.Map(pt.nCellX + di);
            const uint32_t j = grid.mapY.Map(pt.nCellY + dj);
            const COffset o = FeatureOffset(i, j);
            const uint32_t d2 = Dist2(Delta(di, o.x, pt.nPosX), Delta(dj, o.y, pt.nPosY));
            // On a tie the cell visited first stays the nearest and the other distance goes to
            // nF2, so the gap is 0.
            if (d2 < r.nF1) {
                r.nF2 = r.nF1;
                r.nF1 = d2;
                r.nNearestValue = NoiseKit::LatticeValue(i, j);
            } else if (d2 < r.nF2) {
                r.nF2 = d2;
            }
        }
    return r;
}

uint32_t FacetedGap(const CNearest& nearest)
{
    // nF2 is never below nF1, so the unsigned difference cannot wrap.
    return std::min<uint32_t>(nearest.nF2 - nearest.nF1, 0x1FFFFFFF);
}

CBombGrid CBombGrid::Plain(EBomb eKind)
{
    const bool fHashed = eKind == EBomb::Corpuscles || eKind == EBomb::RainBomb;
    const float rScaleY = eKind == EBomb::TendrilBomb ? 0.003f : 0.005f;
    return {CCellGrid::Plain(0.005f, rScaleY), eKind, 0xE0000, 0x214000, fHashed};
}

CBombGrid CBombGrid::Wrapped(EBomb eKind, float rExtentU, float rExtentV)
{
    const float rScaleV = eKind == EBomb::TendrilBomb ? 0.003f : 0.005f;
    return {CCellGrid::Wrapped(0.005f, rScaleV, rExtentU, rExtentV, 33, 77), eKind, 0, 0, false};
}

CBombCell BombCell(const CBombGrid& grid, const CCellPoint& pt, int32_t di, int32_t dj)
{
    CBombCell cell;
    cell.i = grid.cells.mapX.Map(pt.nCellX + di);
    cell.j = grid.cells.mapY.Map(pt.nCellY + dj);
    cell.nCount = Population(grid.eKind, Density(grid, cell.i, cell.j));
    if (cell.nCount == 0)
        return cell;
    cell.nRadius = Radius(grid.eKind, cell.i, cell.j);
    cell.nLimit = cell.nRadius ? cell.nRadius * cell.nRadius : kFixedReachLimit;
    return cell;
}

// di and dj must be the ones given to BombCell: the cell keeps only its hashed indices, while the
// distance needs the real neighbour.
CBombObject BombObject(const CBombCell& cell, const CCellPoint& pt, int32_t di, int32_t dj,
                       uint32_t nIndex)
{
    const COffset o = HashedOffset(cell.i, cell.j, kSaltObjects + 2 * nIndex);
    CBombObject obj;
    obj.nIndex = nIndex;
    obj.nDX = Delta(di, o.x, pt.nPosX);
    obj.nDY = Delta(dj, o.y, pt.nPosY);
    obj.nDist2 = Dist2(obj.nDX, obj.nDY);
    obj.nRadius = cell.nRadius;
    return obj;
}

}  // namespace NoiseCells
