#include <cmath>
#include <mutex>

#include "base/gRound.h"
#include "raster/CNoise.h"
#include "raster/CNoisePerlinCore.h"

namespace {

// The generator of the table build starts here and steps once per gradient.
constexpr CRandom kTableSeed{0, 10000};

constexpr CRandom TableBuildEnd()
{
    CRandom rnd = kTableSeed;
    for (int i = 0; i < CNoise::kPerlinVectorCount; i++)
        rnd.Step();
    return rnd;
}

} // namespace

constinit thread_local CRandom CNoise::m_rndRand;
constinit thread_local CRandom CNoise::m_rndMutate = TableBuildEnd();
gCPoint CNoise::m_ptPerlinVector[kPerlinVectorCount];
gCRPoint CNoise::m_ptPerlinVectorR[kPerlinVectorCount];

namespace {

std::once_flag g_TablesBuilt;

void FillTables()
{
    CRandom rnd = kTableSeed;
    for (int i = 0; i < CNoise::kPerlinVectorCount; i++) {
        rnd.Step();
        uint32_t n = rnd.w0 ^ rnd.w1;
        uint32_t r = (n ^ (n << 16)) & 0x0FFFFFFF;
        float rAngle = float(r) * (1.0f / 268435456.0f) * 6.2831855f;
        float s = std::sin(rAngle);
        float c = std::cos(rAngle);
        CNoise::m_ptPerlinVectorR[i] = {s, c};
        CNoise::m_ptPerlinVector[i] = {RoundToInt(s * 32767.0f), RoundToInt(c * 32767.0f)};
    }
}

// The plain lattice position of a coordinate: 17.15 fixed point, 204 units
// per input unit.
inline PerlinCore::CAxis PlainAxis(float v) { return PerlinCore::Axis(RoundToInt(v * 204.0f)); }

// Gradient indices of the four corners (x0, y0), (x0, y1), (x1, y0), (x1, y1).
struct CCorners {
    uint32_t n00, n01, n10, n11;
};

inline CCorners CornerIndices(const PerlinCore::CAxis& ax, const PerlinCore::CAxis& ay)
{
    const CRandom& rnd = CNoise::m_rndRand;
    return {rnd.LatticeHash(ax.n0, ay.n0) & 0xFFF, rnd.LatticeHash(ax.n0, ay.n1) & 0xFFF,
            rnd.LatticeHash(ax.n1, ay.n0) & 0xFFF, rnd.LatticeHash(ax.n1, ay.n1) & 0xFFF};
}

inline int32_t Dot(const gCPoint& g, int32_t dx, int32_t dy)
{
    return int32_t((int64_t(g.x) * dx + int64_t(g.y) * dy) >> 15);
}

// Smoothstep of a 15-bit fraction t = f / 32768, in 16.16.
inline uint32_t Fade15(int32_t f)
{
    uint32_t f2 = uint32_t(f) * 2;
    return ((0x30000u - 4 * uint32_t(f)) * ((f2 * f2) >> 16)) >> 16;
}

// a + (((b - a) * s) >> 16) with an arithmetic shift.
inline int32_t LerpFixed(int32_t a, int32_t b, uint32_t s)
{
    return a + int32_t(((int64_t(b) - a) * int64_t(s)) >> 16);
}

inline float FadeReal(float t) { return t * t * (3.0f - 2.0f * t); }

inline float DotR(const gCRPoint& g, float dx, float dy) { return g.x * dx + g.y * dy; }

}  // namespace

void CNoise::BuildTables() { std::call_once(g_TablesBuilt, FillTables); }

uint16_t PerlinCore::Noise(const CAxis& ax, const CAxis& ay)
{
    CNoise::BuildTables();
    const gCPoint* g = CNoise::m_ptPerlinVector;
    CCorners c = CornerIndices(ax, ay);
    int32_t fx = ax.nFrac;
    int32_t fy = ay.nFrac;
    // The far corner sits at 32767, not 32768.
    int32_t d00 = Dot(g[c.n00], fx, fy);
    int32_t d01 = Dot(g[c.n01], fx, fy - 32767);
    int32_t d10 = Dot(g[c.n10], fx - 32767, fy);
    int32_t d11 = Dot(g[c.n11], fx - 32767, fy - 32767);
    uint32_t sx = Fade15(fx);
    uint32_t sy = Fade15(fy);
    int32_t a0 = (LerpFixed(d00, d10, sx) + 32767) & 0xFFFF;
    int32_t a1 = (LerpFixed(d01, d11, sx) + 32767) & 0xFFFF;
    return uint16_t(LerpFixed(a0, a1, sy) & 0xFFFF);
}

float PerlinCore::NoiseR(const CAxis& ax, const CAxis& ay)
{
    CNoise::BuildTables();
    const gCRPoint* g = CNoise::m_ptPerlinVectorR;
    CCorners c = CornerIndices(ax, ay);
    float fx = float(ax.nFrac) / 32767.0f;
    float fy = float(ay.nFrac) / 32767.0f;
    float d00 = DotR(g[c.n00], fx, fy);
    float d01 = DotR(g[c.n01], fx, fy - 1.0f);
    float d10 = DotR(g[c.n10], fx - 1.0f, fy);
    float d11 = DotR(g[c.n11], fx - 1.0f, fy - 1.0f);
    float sx = FadeReal(fx);
    float sy = FadeReal(fy);
    float a0 = d00 + sx * (d10 - d00);
    float a1 = d01 + sx * (d11 - d01);
    return a0 + sy * (a1 - a0);
}

uint16_t CNoise::PerlinNoise(float x, float y)
{
    return PerlinCore::Noise(PlainAxis(x), PlainAxis(y));
}

float CNoise::PerlinNoiseR(float x, float y)
{
    return PerlinCore::NoiseR(PlainAxis(x), PlainAxis(y));
}

float CNoise::PerlinTurbulenceR(float x, float y, float rScale)
{
    // The octave count is worked out on every call rather than cached, so
    // that worker threads share no mutable state.
    float rLevel = std::log(rScale) / -0.6931472f + 7.0f;
    float rSum = 16.0f * PerlinNoiseR(x, y);
    float rFactor = 1.0f;
    for (int k = 1; k <= 4 && rLevel > float(k); k++) {
        rFactor *= 2.0f;
        float rWeight = std::fmin(rLevel - float(k), 1.0f) * float(16 >> k);
        rSum += PerlinNoiseR(rFactor * x, rFactor * y) * rWeight;
    }
    return std::fabs(rSum) / 31.0f;
}
