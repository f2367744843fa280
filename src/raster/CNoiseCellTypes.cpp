#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "raster/CNoise.h"
#include "raster/CNoiseCells.h"
#include "raster/CNoiseKit.h"

// The cellular types (distances to random feature points, one per cell) and
// the bombing types (random objects per cell shaping the value around them).
// The values of a point are computed here for both the plain procedures and
// their seamless twins; only the grids differ.

namespace NoiseCells {

namespace {

constexpr double kPi = 3.14159265358979323846;

// d² / R² in 1/65536, 0..65536 for an object within its radius.
uint32_t RelativeArea(uint32_t nDist2, uint32_t nRadius)
{
    return uint32_t(NoiseKit::Round(float(nDist2) / float(nRadius * nRadius) * 65536.0f));
}

}  // namespace

uint16_t BubblesValue(uint32_t nF1, unsigned nShift)
{
    const uint32_t r = nShift < 32 ? nF1 >> nShift : 0;
    return r < 65536 ? uint16_t(~r) : 0;
}

uint16_t DimplesValue(uint32_t nF1)
{
    const int32_t r = NoiseKit::Round(std::sqrt(float(nF1)) * 7.0f);
    return r > 65535 ? 65535 : uint16_t(NoiseKit::Fade(uint32_t(r)));
}

// F1 is at most 2 * 8192², so the fade sees at most 65536, which the 32-bit
// fade turns into 0.
uint16_t VoronoiValue(uint32_t nF1) { return uint16_t(NoiseKit::Fade(nF1 >> 11)); }

uint16_t FacetsValue(uint32_t nGap)
{
    const uint32_t nRoot = uint32_t(std::sqrt(double(nGap)));
    return uint16_t(std::min<uint32_t>(nRoot * 6, 65535));
}

uint16_t SmoothFacetsValue(uint32_t nGap)
{
    return uint16_t(NoiseKit::Fade(std::min<uint32_t>(nGap >> 10, 65535)));
}

// Raised-cosine blobs, summed and clamped.
uint16_t SoftObjectValue(const CBombGrid& grid, const CCellPoint& pt)
{
    uint32_t nSum = 0;
    VisitObjects(grid, pt, [&nSum](const CBombObject& obj) {
        const double d = std::sqrt(double(obj.nDist2));
        nSum += uint32_t(std::lround(2816.0 * (1.0 + std::cos(kPi * d / 8192.0))));
    });
    return uint16_t(std::min<uint32_t>(nSum, 65535));
}

// Gaussian blobs folded into each other: each takes the distance to the
// value so far.
uint16_t CaramelBombValue(const CBombGrid& grid, const CCellPoint& pt)
{
    int32_t v = 0;
    VisitObjects(grid, pt, [&v](const CBombObject& obj) {
        const int32_t k = NoiseKit::Round(65535.0f * std::exp(-float(obj.nDist2) / 8000000.0f));
        v = std::abs(k - v);
    });
    return uint16_t(v);
}

uint32_t TendrilStep(uint32_t nValue, const CBombObject& obj, uint32_t nCloud)
{
    const uint32_t nFalloff = 65535 - (obj.nDist2 >> 10);
    const uint32_t t = ((nCloud >> (1 + (obj.nIndex & 1))) * nFalloff) >> 16;
    return nValue > t ? nValue - t : t - nValue;
}

// Rings: each object covers the rest of the range by its bump.
uint16_t CorpusclesValue(const CBombGrid& grid, const CCellPoint& pt)
{
    uint32_t nSum = 0;
    VisitObjects(grid, pt, [&nSum](const CBombObject& obj) {
        const uint32_t a = RelativeArea(obj.nDist2, obj.nRadius);
        const uint32_t nBump = ((65536 - a) * a) >> (17 + (obj.nIndex & 1));
        nSum += ((65535 - nSum) * nBump) >> 16;
    });
    return uint16_t(nSum);
}

// Ripples around calm (mid grey) water. 64-bit, as the ripple is signed
// and the squared falloff reaches 2^32 at an object's centre.
uint16_t RainBombValue(const CBombGrid& grid, const CCellPoint& pt)
{
    uint32_t nSum = 0;
    VisitObjects(grid, pt, [&nSum](const CBombObject& obj) {
        const double d = std::sqrt(double(obj.nDist2));
        const double r = double(obj.nRadius);
        const int64_t f = std::llround(std::sin((r - d) / 256.0) * 32767.0 * 4096.0 / r);
        const int64_t g = RelativeArea(obj.nDist2, obj.nRadius);
        const int64_t h = ((65536 - g) * (65536 - g)) >> 16;
        const int64_t nAdd = (h * ((((f * g) >> 16) * h) >> 16)) >> 15;
        nSum = uint32_t(int64_t(nSum) + nAdd) & 0xFFFF;
    });
    return uint16_t(nSum + 32767);
}

}  // namespace NoiseCells

using namespace NoiseCells;

namespace {

// Cells of 100 and of 200 units.
CCellGrid SmallCells() { return CCellGrid::Plain(0.01f, 0.01f); }
CCellGrid LargeCells() { return CCellGrid::Plain(0.005f, 0.005f); }

template <uint16_t (*Value)(const CBombGrid&, const CCellPoint&)>
uint16_t Bomb(EBomb eKind, float x, float y)
{
    const CBombGrid grid = CBombGrid::Plain(eKind);
    return Value(grid, grid.cells.Locate(x, y));
}

}  // namespace

uint16_t CNoise::BubblesHelper(float x, float y, unsigned nShift)
{
    return BubblesValue(NearestFeatures(SmallCells(), x, y).nF1, nShift);
}

uint32_t CNoise::FacetedHelper(float x, float y)
{
    return FacetedGap(NearestFeatures(LargeCells(), x, y));
}

uint16_t CNoise::Bubbles(float x, float y) { return BubblesHelper(x, y, 10); }
uint16_t CNoise::SparseBubbles(float x, float y) { return BubblesHelper(x, y, 9); }
uint16_t CNoise::Dimples(float x, float y)
{
    return DimplesValue(NearestFeatures(SmallCells(), x, y).nF1);
}
uint16_t CNoise::Voronoi(float x, float y)
{
    return VoronoiValue(NearestFeatures(LargeCells(), x, y).nF1);
}

uint16_t CNoise::VoronoiPlates(float x, float y)
{
    return uint16_t(NearestFeatures(LargeCells(), x, y).nNearestValue);
}

uint16_t CNoise::Facets(float x, float y) { return FacetsValue(FacetedHelper(x, y)); }
uint16_t CNoise::SmoothFacets(float x, float y) { return SmoothFacetsValue(FacetedHelper(x, y)); }

uint16_t CNoise::SoftObject(float x, float y)
{
    return Bomb<SoftObjectValue>(EBomb::SoftObject, x, y);
}
uint16_t CNoise::CaramelBomb(float x, float y)
{
    return Bomb<CaramelBombValue>(EBomb::CaramelBomb, x, y);
}
uint16_t CNoise::Corpuscles(float x, float y)
{
    return Bomb<CorpusclesValue>(EBomb::Corpuscles, x, y);
}
uint16_t CNoise::RainBomb(float x, float y) { return Bomb<RainBombValue>(EBomb::RainBomb, x, y); }

// The outline of each object is cloud noise near the point, moved by the
// object's offset.
uint16_t CNoise::TendrilBomb(float x, float y)
{
    const CBombGrid grid = CBombGrid::Plain(EBomb::TendrilBomb);
    const uint32_t nX = uint32_t(NoiseKit::Round(9024.0f * x));
    const uint32_t nY = uint32_t(NoiseKit::Round(8023.0f * y));
    return TendrilBombValue(grid, grid.cells.Locate(x, y), [nX, nY](int32_t dx, int32_t dy) {
        return m_rndRand.SCloud16(int32_t(nX + uint32_t(dx)), int32_t(nY + uint32_t(dy)));
    });
}
