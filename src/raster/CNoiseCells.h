#pragma once
#include <cstdint>

// The two cell grids behind the cellular and the bombing noise types, shared
// by the plain procedures and their seamless twins. A grid places a point
// in a cell and looks at the 3 by 3 cells around it; what a neighbouring
// cell holds depends only on the seed and the index it hashes under, which
// is the cell itself for the plain types and the cell wrapped to the frame
// for the seamless ones. Positions inside a cell are in 1/8192 of a cell.
namespace NoiseCells {

constexpr int32_t kCellUnits = 8192;

// The index a cell hashes under along one axis: the cell itself, or with a
// count, (cell + nAdd) modulo nCount made non-negative.
struct CAxisMap {
    uint32_t nCount = 0;  // cells per frame; 0 leaves the index alone
    int32_t nAdd = 0;
    uint32_t Map(int64_t nCell) const;
};

// A point in a grid: its cell and its position relative to the next cell
// corner (-8192..0 on each axis).
struct CCellPoint {
    int64_t nCellX = 0;
    int64_t nCellY = 0;
    int32_t nPosX = 0;
    int32_t nPosY = 0;
};

// A grid of cells of 1 / rScale noise units.
struct CCellGrid {
    float rScaleX = 0.0f;
    float rScaleY = 0.0f;
    CAxisMap mapX;
    CAxisMap mapY;

    static CCellGrid Plain(float rScaleX, float rScaleY);
    // Wraps each axis to max(1, round(extent * scale)) cells, the indices
    // moved by nAddX and nAddY before wrapping.
    static CCellGrid Wrapped(float rScaleX, float rScaleY, float rExtentX, float rExtentY,
                             int32_t nAddX, int32_t nAddY);
    CCellPoint Locate(float x, float y) const;
};

// A 16-bit hash of a hashed cell; the salt keeps its uses apart.
uint32_t CellHash(uint32_t i, uint32_t j, uint32_t nSalt);
// The offset (0..8191 each) of something hashed from a cell corner.
struct COffset {
    int32_t x = 0;
    int32_t y = 0;
};
COffset HashedOffset(uint32_t i, uint32_t j, uint32_t nSalt);
// The feature point of a hashed cell, from its corner.
COffset FeatureOffset(uint32_t i, uint32_t j);

// --- Cellular core ---

// The two smallest squared distances from the point to the feature points
// of the nine cells, and the 16-bit lattice value of the nearest one's cell.
struct CNearest {
    uint32_t nF1 = 0;
    uint32_t nF2 = 0;
    uint32_t nNearestValue = 0;
};
CNearest NearestFeatures(const CCellGrid& grid, float x, float y);

// The values the cellular types make of the distances.
uint16_t BubblesValue(uint32_t nF1, unsigned nShift);
uint16_t DimplesValue(uint32_t nF1);
uint16_t VoronoiValue(uint32_t nF1);
uint32_t FacetedGap(const CNearest& nearest);
uint16_t FacetsValue(uint32_t nGap);
uint16_t SmoothFacetsValue(uint32_t nGap);

// --- Bombing core ---

enum class EBomb { SoftObject, CaramelBomb, TendrilBomb, Corpuscles, RainBomb };

struct CBombGrid {
    CCellGrid cells;
    EBomb eKind = EBomb::SoftObject;
    // The density of a cell is the value noise at index * 0x7000 plus this
    // origin (16.16), or with fHashDensity a hash of the cell.
    uint32_t nDensityX = 0;
    uint32_t nDensityY = 0;
    bool fHashDensity = false;

    static CBombGrid Plain(EBomb eKind);
    // Wrapped to the extents, cell indices moved by 33 along u and 77 along v.
    static CBombGrid Wrapped(EBomb eKind, float rExtentU, float rExtentV);
};

// What one neighbouring cell holds: its population and the squared
// distance below which an object reaches the point.
struct CBombCell {
    uint32_t i = 0;
    uint32_t j = 0;
    uint32_t nCount = 0;
    uint32_t nRadius = 0;  // Corpuscles and Rain Bomb; 0 for the others
    uint32_t nLimit = 0;
};
CBombCell BombCell(const CBombGrid& grid, const CCellPoint& pt, int32_t di, int32_t dj);

struct CBombObject {
    uint32_t nIndex = 0;  // within its cell
    uint32_t nDist2 = 0;  // squared distance to the point
    int32_t nDX = 0;      // object minus point
    int32_t nDY = 0;
    uint32_t nRadius = 0;
};
CBombObject BombObject(const CBombCell& cell, const CCellPoint& pt, int32_t di, int32_t dj,
                       uint32_t nIndex);

// Calls visit(const CBombObject&) for every object of the nine cells that
// reaches the point, rows first, objects of a cell in index order.
template <class TVisit>
void VisitObjects(const CBombGrid& grid, const CCellPoint& pt, TVisit&& visit)
{
    for (int32_t dj = -1; dj <= 1; dj++)
        for (int32_t di = -1; di <= 1; di++) {
            const CBombCell cell = BombCell(grid, pt, di, dj);
            for (uint32_t n = 0; n < cell.nCount; n++) {
                const CBombObject obj = BombObject(cell, pt, di, dj, n);
                if (obj.nDist2 < cell.nLimit)
                    visit(obj);
            }
        }
}

// The bombing types' values at a point; the outline of Tendril Bomb comes
// from outline(dx, dy), the cloud noise seen by an object at that offset.
uint16_t SoftObjectValue(const CBombGrid& grid, const CCellPoint& pt);
uint16_t CaramelBombValue(const CBombGrid& grid, const CCellPoint& pt);
uint16_t CorpusclesValue(const CBombGrid& grid, const CCellPoint& pt);
uint16_t RainBombValue(const CBombGrid& grid, const CCellPoint& pt);
uint32_t TendrilStep(uint32_t nValue, const CBombObject& obj, uint32_t nCloud);

template <class TOutline>
uint16_t TendrilBombValue(const CBombGrid& grid, const CCellPoint& pt, TOutline&& outline)
{
    uint32_t v = 0;
    VisitObjects(grid, pt, [&](const CBombObject& obj) {
        v = TendrilStep(v, obj, outline(obj.nDX, obj.nDY));
    });
    return uint16_t(v);
}

}  // namespace NoiseCells
