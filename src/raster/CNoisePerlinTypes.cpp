#include <algorithm>
#include <cmath>

#include "raster/CNoise.h"
#include "raster/CNoiseKit.h"
#include "raster/CNoisePerlinCore.h"

// The gradient-noise types of the noise generator: octave sums, stripes,
// warps and ridges of Perlin noise, random spirals per cell and
// escape-time dendrites per cell.

namespace {

// P(x, y) at 1, 2, 4, 8 and 16 times the point.
uint32_t PlainOctaves(float x, float y)
{
    return PerlinCore::OctaveSum([x, y](float f) { return CNoise::PerlinNoise(f * x, f * y); });
}

// (sin(p / 50 0.02) cos(q / 57 0.02) + 1) 32767, rounded: an egg carton
// over two noise values.
int32_t EggCarton(float p, float q)
{
    float rCarton = std::sin(p / 50.0f * 0.02f) * std::cos(q / 57.0f * 0.02f);
    return RoundToInt((rCarton + 1.0f) * 32767.0f);
}

// The corners and centre a dendrite cell visits: offsets from the cell's
// centre in half cells. Cells of odd parity take all four corners, cells of
// even parity the first three; the centre always comes last.
struct CFeature {
    int8_t dx, dy;
};
constexpr CFeature kCorners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The centres hash on lattice cells far from those of the corners.
constexpr uint32_t kCentreShiftX = 0x6A09E667u;
constexpr uint32_t kCentreShiftY = 0xBB67AE85u;

// The dendrite value 0 .. 1 of one feature at offset (dx, dy) from the
// point; its hash gives the shape and, for fissures, the stretch.
float FeatureDendrite(float dx, float dy, uint32_t nHash, bool fFissures)
{
    float c = float(nHash & 0xFFFF) * (1.0f / 65536.0f);
    float d = fFissures ? 4.0f + 4.0f * float(nHash >> 16) * (1.0f / 65536.0f) : 1.0f;
    return CNoise::Dendrite(dx, dy, c, d);
}

// The escape-time dendrite types: cells of 1000 units, truncated toward zero.
uint16_t PlainDendrites(float x, float y, bool fFissures)
{
    float tx = x * 0.001f + 0.5f;
    float ty = y * 0.001f + 0.5f;
    int32_t ci = TruncToInt(tx);
    int32_t cj = TruncToInt(ty);
    float lx = tx - float(ci) - 0.5f;
    float ly = ty - float(cj) - 0.5f;
    return PerlinCore::DendriteCell(lx, ly, ci, cj, 0, 0, fFissures);
}

}  // namespace

uint16_t PerlinCore::Spiral(float x, float y, uint32_t nu, uint32_t nv, bool fLog)
{
    // Far points are held where the cell index and its floor fit 32 bits.
    float tx = std::clamp(x / 230.5f, -2e9f, 2e9f);
    float ty = std::clamp(y / 230.5f, -2e9f, 2e9f);
    int32_t ci = NoiseKit::Floor(tx);
    int32_t cj = NoiseKit::Floor(ty);
    float u = tx - float(ci) - 0.5f;
    float v = ty - float(cj) - 0.5f;
    float t = (std::atan2(v, u) + 3.14159265f) * 0.15915494f;
    uint32_t e = NoiseKit::LatticeValue(WrapCell(ci, nu), WrapCell(cj, nv));
    if ((e & 3) == 3)
        t = 1.0f - t;
    float r2 = u * u + v * v;
    float rRadial = float(e) * (fLog ? std::log(r2) : 5.0f * std::sqrt(r2));
    uint32_t n = uint32_t(RoundToInt(rRadial + 65536.0f * t));
    return uint16_t((e & 1) ? n : ~n);
}

uint16_t PerlinCore::DendriteCell(float lx, float ly, int32_t ci, int32_t cj, uint32_t nu,
                                  uint32_t nv, bool fFissures)
{
    const CRandom& rnd = CNoise::m_rndRand;
    float rBest = 0.0f;
    auto visit = [&](float dx, float dy, uint32_t nHash) {
        float r = FeatureDendrite(dx, dy, nHash, fFissures);
        if (r > rBest)
            rBest = r;
    };
    int nCorners = ((uint32_t(ci) + uint32_t(cj)) & 1) ? 4 : 3;
    for (int k = 0; k < nCorners; k++) {
        const CFeature& f = kCorners[k];
        uint32_t i = WrapCell(int64_t(ci) + (f.dx > 0), nu);
        uint32_t j = WrapCell(int64_t(cj) + (f.dy > 0), nv);
        visit(lx - 0.5f * f.dx, ly - 0.5f * f.dy, rnd.LatticeHash(i, j));
    }
    uint32_t i = WrapCell(ci, nu) + kCentreShiftX;
    uint32_t j = WrapCell(cj, nv) + kCentreShiftY;
    visit(lx, ly, rnd.LatticeHash(i, j));
    return uint16_t(RoundToInt(rBest * 65535.0f));
}

uint16_t CNoise::PerlinClouds(float x, float y) { return PerlinCore::Clouds(PlainOctaves(x, y)); }

uint16_t CNoise::PerlinTurbulence(float x, float y)
{
    return PerlinCore::Turbulence(PlainOctaves(x, y));
}

uint16_t CNoise::PerlinMarbleStripe(float x, float y)
{
    return PerlinCore::Stripe(x / 20.0f + float(PerlinClouds(x, y)) / 2550.0f);
}

uint16_t CNoise::PerlinPerlin(float x, float y)
{
    // The inner second noise takes y first.
    float a = PerlinNoise(x, y);
    float b = PerlinNoise(2.0f * y, 2.0f * x);
    return PerlinNoise(a / 50.0f, b / 57.0f);
}

uint16_t CNoise::Spirals(float x, float y) { return PerlinCore::Spiral(x, y, 0, 0, false); }

uint16_t CNoise::LogSpirals(float x, float y) { return PerlinCore::Spiral(x, y, 0, 0, true); }

uint16_t CNoise::Caustics(float x, float y)
{
    float yy = y + 100000.0f;
    int32_t a = PerlinNoise(x, yy);
    int32_t b = PerlinNoise(x + y, yy - x);
    int32_t c = PerlinNoise(2.0f * yy, 2.0f * x);
    return PerlinCore::Valley(3 * uint32_t(std::abs(PerlinCore::Ridge(a, b, c))));
}

uint16_t CNoise::SineCaustics(float x, float y)
{
    float rSum = x + y;
    float rDiff = 100000.0f + y - x;
    int32_t w = EggCarton(PerlinNoise(x, y), PerlinNoise(y, x));
    int32_t v = EggCarton(PerlinNoise(rSum, rDiff), PerlinNoise(rDiff, rSum));
    int32_t r = PerlinNoise(2.0f * (100000.0f + y), 2.0f * x);
    int32_t a = w - v;
    if (a > 0)
        a = w - (v > r ? v : r);
    else if (r >= w)
        a = v - r;
    return PerlinCore::Valley(uint32_t(std::abs(a)));
}

uint16_t CNoise::Fissures(float x, float y) { return PlainDendrites(x, y, true); }

uint16_t CNoise::Crackles(float x, float y) { return PlainDendrites(x, y, false); }

namespace {

// One step of z <- z^2 + i.
inline void JuliaStep(double& re, double& im)
{
    double r = re * re - im * im;
    im = 2.0 * re * im + 1.0;
    re = r;
}

}  // namespace

float CNoise::Dendrite(float a, float b, float c, float d)
{
    // Double precision keeps the last, unchecked steps finite.
    double c1 = 2.0 * double(c) - 1.0;
    double e = 1.0 - std::fabs(c1);
    double re = (e * b + c1 * a) * d;
    double im = c1 * b - e * a;
    for (int nBlock = 0; nBlock < 4; nBlock++) {
        if (re * re + im * im > 4.0)
            return 0.0f;
        for (int k = 0; k < 4; k++)
            JuliaStep(re, im);
    }
    JuliaStep(re, im);
    JuliaStep(re, im);
    double m = re * re + im * im;
    if (m <= 2.0)
        return 1.0f;
    double r = 1.0 - 0.35621 * std::log(std::log(m));
    // NaN (from a non-finite start) counts as outside.
    if (!(r > 0.0))
        return 0.0f;
    return r < 1.0 ? float(r) : 1.0f;
}
