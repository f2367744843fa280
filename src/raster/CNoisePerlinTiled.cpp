#include <cmath>

#include "raster/CNoise.h"
#include "raster/CNoisePerlinCore.h"

// The seamless twins of the gradient-noise types. Each samples the same
// maths as its plain type on lattices and cell grids wrapped to the number
// of cells the frame's extents (eu, ev) hold, so the value at u + eu or
// v + ev is the value at (u, v). None of them supports a small rotation, so
// only the sample and the extents are read.

using namespace PerlinCore;

namespace {

// Lattice cells of the seamless Perlin noise per input unit: 208 / 32768.
constexpr float kPerlinCellsPerUnit = 208.0f / 32768.0f;

uint16_t TiledNoise(float u, float v, float eu, float ev)
{
    return Noise(Axis(RoundToInt(208.0f * u), CellCount(eu * kPerlinCellsPerUnit)),
                 Axis(RoundToInt(208.0f * v), CellCount(ev * kPerlinCellsPerUnit)));
}

// The noise at 1, 2, 4, 8 and 16 times the sample and the extents.
uint32_t TiledOctaves(float u, float v, float eu, float ev)
{
    return OctaveSum([=](float f) { return TiledNoise(f * u, f * v, f * eu, f * ev); });
}

// The three noise samples of the caustic types; the offsets are fixed
// fractions of the extents, so each sample repeats with the frame.
struct CTriple {
    int32_t a, b, c;
};

CTriple CausticSamples(float u, float v, float eu, float ev)
{
    float vv = v + 100000.0f;
    return {TiledNoise(u, vv, eu, ev), TiledNoise(u + eu / 20.0f, vv - ev / 20.0f, eu, ev),
            TiledNoise(u + ev / 3.0f, vv + eu / 3.0f, eu, ev)};
}

// One axis of the seamless dendrite types: cells of 1000 units counted
// modulo the extent; the cell (wrapped), the offset from its centre and the
// number of cells.
struct CDendriteAxis {
    int32_t nCell;
    float rLocal;
    uint32_t nCells;
};

// The dendrites magnify any error of the position, so it is reduced in
// double precision.
CDendriteAxis DendriteAxis(float u, float e)
{
    double rPeriod = double(e) * 0.001;
    double t = std::fmod(double(u) * 0.001 + 0.5, rPeriod);
    if (t < 0.0)
        t += rPeriod;
    int32_t c = TruncToInt(float(t));
    uint32_t n = CellCount(float(rPeriod));
    return {int32_t(WrapCell(c, n)), float(t - double(c) - 0.5), n};
}

uint16_t TiledDendrites(float u, float v, float eu, float ev, bool fFissures)
{
    CDendriteAxis au = DendriteAxis(u, eu);
    CDendriteAxis av = DendriteAxis(v, ev);
    return DendriteCell(au.rLocal, av.rLocal, au.nCell, av.nCell, au.nCells, av.nCells, fFissures);
}

uint16_t TiledSpiral(float u, float v, float eu, float ev, bool fLog)
{
    return Spiral(u, v, CellCount(eu / 230.5f), CellCount(ev / 230.5f), fLog);
}

}  // namespace

uint16_t CNoise::PerlinNoiseTiled(float, int, float, int, int, int, float u, float v, float eu,
                                  float ev, int)
{
    return TiledNoise(u, v, eu, ev);
}

uint16_t CNoise::PerlinCloudsTiled(float, int, float, int, int, int, float u, float v, float eu,
                                   float ev, int)
{
    return Clouds(TiledOctaves(u, v, eu, ev));
}

uint16_t CNoise::PerlinTurbulenceTiled(float, int, float, int, int, int, float u, float v, float eu,
                                       float ev, int)
{
    return Turbulence(TiledOctaves(u, v, eu, ev));
}

uint16_t CNoise::PerlinMarbleStripeTiled(float, int, float, int, int, int, float u, float v,
                                         float eu, float ev, int)
{
    // The clouds are stretched so that their lattice period matches the
    // stripes' period of 50 pi.
    const float k = 1.002921f;
    float c = Clouds(TiledOctaves(k * u, k * v, k * eu, k * ev));
    return Stripe(v / 25.0f + c / 2550.0f);
}

uint16_t CNoise::PerlinPerlinTiled(float, int, float, int, int, int, float u, float v, float eu,
                                   float ev, int)
{
    float a = TiledNoise(u, v, eu, ev);
    float b = TiledNoise(2.0f * (u + 10000.0f), 2.0f * (v + 10000.0f), 2.0f * eu, 2.0f * ev);
    return PerlinNoise(a / 50.0f, b / 57.0f);
}

uint16_t CNoise::SpiralsTiled(float, int, float, int, int, int, float u, float v, float eu,
                              float ev, int)
{
    return TiledSpiral(u, v, eu, ev, false);
}

uint16_t CNoise::LogSpiralsTiled(float, int, float, int, int, int, float u, float v, float eu,
                                 float ev, int)
{
    return TiledSpiral(u, v, eu, ev, true);
}

uint16_t CNoise::CausticsTiled(float, int, float, int, int, int, float u, float v, float eu,
                               float ev, int)
{
    CTriple s = CausticSamples(u, v, eu, ev);
    return Valley(3 * uint32_t(std::abs(Ridge(s.a, s.b, s.c))));
}

uint16_t CNoise::SineCausticsTiled(float, int, float, int, int, int, float u, float v, float eu,
                                   float ev, int)
{
    // The weight runs through one full sine per base period (157.53847), so
    // a frame of any whole number of periods repeats.
    float k = std::sin(u / 157.53847f * 6.2831853f);
    CTriple s = CausticSamples(u, v, eu, ev);
    int32_t o = TruncToInt(float(s.a) * (0.5f * k + 0.5f));
    return Valley(uint32_t(std::abs(Ridge(o, s.b, s.c))));
}

uint16_t CNoise::FissuresTiled(float, int, float, int, int, int, float u, float v, float eu,
                               float ev, int)
{
    return TiledDendrites(u, v, eu, ev, true);
}

uint16_t CNoise::CracklesTiled(float, int, float, int, int, int, float u, float v, float eu,
                               float ev, int)
{
    return TiledDendrites(u, v, eu, ev, false);
}
