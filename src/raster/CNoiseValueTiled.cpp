#include <algorithm>
#include <cmath>

#include "raster/CNoise.h"
#include "raster/CNoiseKit.h"
#include "raster/CNoiseValue.h"

// The seamless twins of the value-noise types, and the periodic value noise
// they sample. A periodic lattice wraps its cells modulo the number of cells
// the frame holds, so the texture repeats after exactly one frame extent.
// Coordinates and periods are 16.16 fixed point.

using NoiseKit::Fade;
using NoiseKit::Fold16;
using NoiseKit::LatticeValue;

namespace {

// The rounded fixed-point coordinate k * v.
inline int32_t Fix(float k, float v) { return NoiseKit::Round(k * v); }

// x modulo p (p at least 1), in 0 .. p - 1.
inline int32_t WrapNonNeg(int32_t x, int32_t p)
{
    int32_t r = x % p;
    return r < 0 ? r + p : r;
}

// a + b modulo n (n at least 1), in 0 .. n - 1; b may be any shift.
inline uint32_t AddWrapped(uint32_t a, int64_t b, uint32_t n)
{
    int64_t r = (int64_t(a) + b) % int64_t(n);
    return uint32_t(r < 0 ? r + n : r);
}

// A coordinate on a periodic lattice: its cell, the cell after it (cell 0
// after the last) and the 16-bit position inside the cell.
struct CLatticeStep {
    uint32_t nCell, nNext, nFrac;
    uint32_t nCells;
};

// The 16.16 coordinate x on a lattice that repeats every p units, that is
// on p >> 16 cells; a period below one cell gives one cell. The position
// comes from the wrapped coordinate, so a period that is not a whole number
// of cells still keeps cell and position together.
CLatticeStep WrapLattice(int32_t x, int32_t p)
{
    p = std::max(p, int32_t(0x10000));
    int32_t w = WrapNonNeg(x, p);
    uint32_t nCells = uint32_t(p >> 16);
    uint32_t nCell = uint32_t(w >> 16) % nCells;
    return {nCell, AddWrapped(nCell, 1, nCells), uint32_t(w) & 0xFFFF, nCells};
}

// The rows (v cells) whose corners one u cell blends.
struct CRows {
    uint32_t j0, j1;
};

CRows RowsOf(const CLatticeStep& v, int64_t nShift)
{
    uint32_t j = AddWrapped(v.nCell, nShift, v.nCells);
    return {j, AddWrapped(j, 1, v.nCells)};
}

// Value noise from the four corners: along v first, then along u.
uint16_t BlendCorners(const CLatticeStep& u, CRows rows, CRows nextRows, uint32_t fv)
{
    uint32_t sv = Fade(fv);
    uint32_t a = CRandom::Lerp16(LatticeValue(u.nCell, rows.j0), LatticeValue(u.nCell, rows.j1), sv);
    uint32_t b = CRandom::Lerp16(LatticeValue(u.nNext, nextRows.j0), LatticeValue(u.nNext, nextRows.j1), sv);
    return uint16_t(CRandom::Lerp16(a, b, Fade(u.nFrac)));
}

// The pixel along u (column for quadrants 0 and 2, row for 1 and 3, 0 for
// any other), advanced by the start's position inside its cell in pixels:
// where it passes the frame, the lattice's next cell lies across the seam.
int64_t ShearPixel(float rPixelsPerPeriod, int nQuadrant, int32_t nStartU, int nPixelX, int nPixelY)
{
    int64_t nPixel = 0;
    if (nQuadrant == 0 || nQuadrant == 2)
        nPixel = nPixelX;
    else if (nQuadrant == 1 || nQuadrant == 3)
        nPixel = nPixelY;
    return nPixel + (NoiseKit::Round(float(uint32_t(nStartU) & 0xFFFF) * rPixelsPerPeriod) >> 16);
}

// The frame arguments of a tiled procedure that the shear correction reads.
struct CFrame {
    float rPixelsPerPeriod;
    int nQuadrant;
    float rStartU;
    int nPixelX, nPixelY, nFrameSize, nShift;
};

// The shear-corrected periodic noise at a 16.16 point; k scales the start u
// like the point's u.
uint16_t ShearNoise(const CFrame& f, float k, int32_t x, int32_t y, int32_t px, int32_t py)
{
    return CNoise::SNoiseTiled(f.rPixelsPerPeriod, f.nQuadrant, Fix(k, f.rStartU), f.nPixelX, f.nPixelY,
                               f.nFrameSize, x, y, px, py, f.nShift);
}

// The five-octave sum of the periodic noise, coarsest weighed 16 times.
uint32_t CloudSum(int32_t x, int32_t y, int32_t px, int32_t py)
{
    uint32_t nSum = 0;
    for (int k = 0; k < 5; k++)
        nSum += uint32_t(CNoise::SNoiseTiled(x >> k, y >> k, px >> k, py >> k)) << k;
    return nSum;
}

inline uint32_t CloudValue(uint32_t nSum) { return (nSum * 17) >> 9; }

// The cloud sum of a type at 5024 times the point and the extents.
uint32_t CloudSumAt(float u, float v, float rExtentU, float rExtentV)
{
    return CloudSum(Fix(5024.0f, u), Fix(5024.0f, v), Fix(5024.0f, rExtentU), Fix(5024.0f, rExtentV));
}

// A split index k's random value, on the band indices wrapped to nWrap.
uint32_t PickSplitWrapped(uint32_t k, uint32_t nWrap) { return Fold16(CNoise::m_rndRand.HashX(k % nWrap)); }

// Circles and Balls on cells wrapped to the frame; across the seam the v
// cell moves by the shear's whole periods.
uint16_t DiscTiled(const CFrame& f, float u, float v, float rExtentU, float rExtentV, bool fShaded)
{
    int32_t nPeriodU = std::max(1, Fix(480.0f, rExtentU));
    int32_t nPeriodV = std::max(1, Fix(480.0f, rExtentV));
    int32_t x = WrapNonNeg(Fix(480.0f, u), nPeriodU);
    int32_t y = WrapNonNeg(Fix(480.0f, v), nPeriodV);
    uint32_t j = uint32_t(y >> 16);
    int32_t nStartU = Fix(480.0f, f.rStartU);
    if (ShearPixel(f.rPixelsPerPeriod, f.nQuadrant, nStartU, f.nPixelX, f.nPixelY) >= f.nFrameSize)
        j = AddWrapped(j, -int64_t(f.nShift), uint32_t(std::max(1, nPeriodV >> 16)));
    return NoiseValue::Disc(uint32_t(x), uint32_t(y), uint32_t(x >> 16), j, fShaded);
}

// The offsets of a periodic coordinate t (extent e) from the frame centre
// and from the frame corner, each within -e/2 .. e/2.
struct COffsets {
    float rCentre, rCorner;
};

COffsets OffsetsOf(float t, float e)
{
    float h = e / 2.0f;
    float d1 = std::fmod(t, e) - h;
    if (d1 < -h)
        d1 += e;
    float d2 = d1 + h;
    if (!(d2 < h))
        d2 -= e;
    return {d1, d2};
}

// The ring factor of a distance (squared) within the radius (squared).
inline float Ring(float d2, float r2) { return d2 < r2 ? std::cos(std::sqrt(d2)) : 1.0f; }

}  // namespace

// --- Periodic primitives ---

uint16_t CNoise::SNoiseTiled(int32_t x, int32_t y, int32_t px, int32_t py)
{
    CLatticeStep u = WrapLattice(x, px);
    CLatticeStep v = WrapLattice(y, py);
    CRows rows = RowsOf(v, 0);
    return BlendCorners(u, rows, rows, v.nFrac);
}

uint16_t CNoise::SNoiseTiled(float rPixelsPerPeriod, int nQuadrant, int32_t nStartU, int nPixelX, int nPixelY,
                             int nFrameSize, int32_t x, int32_t y, int32_t px, int32_t py, int nShift)
{
    CLatticeStep u = WrapLattice(x, px);
    CLatticeStep v = WrapLattice(y, py);
    CRows rows = RowsOf(v, 0);
    CRows nextRows = rows;
    // Quadrants 2 and 3 run u backwards: the cells trade roles.
    bool fBackwards = nQuadrant == 2 || nQuadrant == 3;
    int64_t nPixel = ShearPixel(rPixelsPerPeriod, nQuadrant, nStartU, nPixelX, nPixelY);
    if (nPixel > nFrameSize)
        (fBackwards ? rows : nextRows) = RowsOf(v, -int64_t(nShift));
    else if (float(nPixel) < rPixelsPerPeriod - 1.0f)
        (fBackwards ? nextRows : rows) = RowsOf(v, nShift);
    return BlendCorners(u, rows, nextRows, v.nFrac);
}

uint16_t CNoise::SCloud16Tiled(float, int, int32_t, int, int, int, int32_t x, int32_t y, int32_t px, int32_t py,
                               int)
{
    return uint16_t(CloudValue(CloudSum(x, y, px, py)));
}

uint16_t CNoise::SSMarbleTiled(float, int, int32_t, int, int, int, int32_t x, int32_t y, int32_t px, int32_t py,
                               int)
{
    return uint16_t(CRandom::MapMarble(CloudSum(x, y, px, py), true));
}

// --- Tiled types ---

uint16_t CNoise::CheckersTiled(float, int, float, int, int, int, float u, float v, float, float, int)
{
    return Checkers(u, v);
}

uint16_t CNoise::PyramidsTiled(float, int, float, int, int, int, float u, float v, float, float, int)
{
    return Pyramids(u, v);
}

uint16_t CNoise::SimpleNoiseTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                                  int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    return ShearNoise(f, 1024.0f, Fix(1024.0f, u), Fix(1024.0f, v), Fix(1024.0f, rExtentU),
                      Fix(1024.0f, rExtentV));
}

uint16_t CNoise::CloudNoiseTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                 float rExtentV, int)
{
    return uint16_t(CloudValue(CloudSumAt(u, v, rExtentU, rExtentV)));
}

uint16_t CNoise::TurbulenceNoiseTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                      float rExtentV, int)
{
    return NoiseValue::FoldTurbulence(CloudValue(CloudSumAt(u, v, rExtentU, rExtentV)));
}

uint16_t CNoise::MarbleNoiseTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                  float rExtentV, int)
{
    return uint16_t(CRandom::MapMarble(CloudSumAt(u, v, rExtentU, rExtentV), true));
}

// Two warp noises that repeat with the frame; the second runs with u and v
// exchanged. The point enters only through them.
uint16_t CNoise::SwirlsTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                             int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    const float k = 502.0f;
    int32_t px = Fix(k, rExtentU);
    int32_t py = Fix(k, rExtentV);
    uint32_t n1 = ShearNoise(f, k, Fix(k, u), Fix(k, v), px, py);
    uint32_t n2 = ShearNoise(f, k, Fix(k, v + 177.017f), Fix(k, u + 223.8f), py, px);
    return NoiseValue::WarpedNoise(n1, n2);
}

// The second warp noise samples v at 501 v, so that it repeats with its
// period of 501 times the v extent.
uint16_t CNoise::BunchedTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                              int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    const float k = 501.0f;
    int32_t px = Fix(k, rExtentU);
    int32_t py = Fix(k, rExtentV);
    int32_t y1 = NoiseKit::Round(k * (v + 300.0f) + float(py) / 3.7f);
    int32_t x2 = NoiseKit::Round(k * u + float(px) / 5.5f);
    uint32_t n1 = ShearNoise(f, k, Fix(k, u + 300.5f), y1, px, py);
    uint32_t n2 = ShearNoise(f, k, x2, Fix(k, v), px, py);
    return NoiseValue::WarpedNoise(n1, n2);
}

uint16_t CNoise::CirclesTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                              int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    return DiscTiled(f, u, v, rExtentU, rExtentV, false);
}

uint16_t CNoise::BallsTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                            int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    return DiscTiled(f, u, v, rExtentU, rExtentV, true);
}

uint16_t CNoise::ZebresqueTiled(float rPixelsPerPeriod, int nQuadrant, float rStartU, int nPixelX, int nPixelY,
                                int nFrameSize, float u, float v, float rExtentU, float rExtentV, int nShift)
{
    const CFrame f{rPixelsPerPeriod, nQuadrant, rStartU, nPixelX, nPixelY, nFrameSize, nShift};
    const float k = 104.0f;
    int32_t px = std::max(1, Fix(k, rExtentU));
    int32_t py = std::max(1, Fix(k, rExtentV));
    int32_t x = WrapNonNeg(Fix(k, u), px);
    int32_t y = WrapNonNeg(Fix(k, v), py);
    uint32_t n = ShearNoise(f, k, x, y, px, py);
    uint32_t nWrap = uint32_t(std::max(1, py >> 11));
    return NoiseValue::ZebraBands(uint32_t(x), uint32_t(y), n, PickSplitWrapped, nWrap);
}

uint16_t CNoise::WeaveTiled(float, int, float, int, int, int, float u, float v, float rExtentU, float rExtentV,
                            int)
{
    uint32_t a = SNoiseTiled(Fix(4096.0f, u), Fix(256.0f, v), Fix(4096.0f, rExtentU), Fix(256.0f, rExtentV));
    uint32_t b = SNoiseTiled(Fix(4096.0f, v), Fix(256.0f, u), Fix(4096.0f, rExtentV), Fix(256.0f, rExtentU));
    return uint16_t((a * b) >> 16);
}

// Rings about the frame centre and about its corners, each cut off at half
// the smaller extent, so that the frame repeats.
uint16_t CNoise::CircularWaveTiled(float, int, float, int, int, int, float u, float v, float rExtentU,
                                   float rExtentV, int)
{
    COffsets du = OffsetsOf(u / 32.0f, rExtentU / 32.0f);
    COffsets dv = OffsetsOf(v / 32.0f, rExtentV / 32.0f);
    float r = std::min(rExtentU, rExtentV) / 2.0f / 32.0f;
    float w = Ring(du.rCentre * du.rCentre + dv.rCentre * dv.rCentre, r * r) *
              Ring(du.rCorner * du.rCorner + dv.rCorner * dv.rCorner, r * r);
    return uint16_t(NoiseKit::Round(32767.0f - w * 32767.0f));
}

// The wave runs along v, where the plain type runs along its first
// coordinate.
uint16_t CNoise::SineWaveTiled(float, int, float, int, int, int, float u, float v, float, float, int)
{
    return SineWave(v, u);
}

uint16_t CNoise::BricksTiled(float, int, float, int, int, int, float u, float v, float, float, int)
{
    return Bricks(u, v);
}
