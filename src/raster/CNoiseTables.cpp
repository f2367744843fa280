/*
 * Maps a noise type's number to its display name, tiling period, shear flag and sampling
 * procedures. The periods, flags and procedures share one index, with Checkers at 0, while the
 * names sit one place later because "No Noise" comes first. NoiseProc gives the plain procedure
 * and NoiseProcTiled its seamless twin; both go through TypeEntry. CNoiseTileFrame reads the
 * periods and flags directly to fit the pattern to an area.
 */
#include "raster/CNoise.h"

// The per-type tables of the noise generator, in type order.

const char* const CNoise::m_csName[kNoiseTypeCount + 2] = {
    "No Noise",       "Checkers",          "Egg Carton",     "Simple Noise",
    "Cloud Noise",    "Turbulence",        "Marble Noise",   "Swirls",
    "Bunched",        "Bubbles",           "Sparse Bubbles", "Dimples",
    "Circles",        "Perlin Noise",      "Perlin Clouds",  "Perlin Turbulence",
    "Perlin Marble Stripe", "Perlin Perlin", "Spirals",      "Log Spirals",
    "Caustics",       "Sine Caustics",     "Zebresque",      "Voronoi",
    "Voronoi Plates", "Fissures",          "Crackles",       "Weave",
    "Circular Wave",  "Sine Wave",         "Bricks",         "Facets",
    "Smooth Facets",  "Soft Object",       "Caramel Bomb",   "Tendril Bomb",
    "Corpuscles",     "Rain Bomb",         "Balls",          "Noise Count"};

namespace {

// Needed for periods of sine patterns: Egg Carton takes the sine of 0.02 x, which repeats after 2
// pi / 0.02 = 100 pi.
constexpr float kPi = 3.14159265f;
// The same period along u and v, in noise units. Simple Noise scales its point by 1024, so 64
// units give 65536, one 16.16 lattice cell.
constexpr gCRPoint Square(float r) { return {r, r}; }

}  // namespace

// One period of each type's coarsest lattice or pattern.
const gCRPoint CNoise::m_ptTileBasePeriod[kNoiseTypeCount + 1] = {
    Square(400.0f),       Square(100 * kPi),    Square(64.0f),        Square(208.7137f),
    Square(208.7137f),    Square(208.7137f),    Square(130.5498f),    Square(130.81038f),
    Square(100.0f),       Square(100.0f),       Square(100.0f),       Square(136.53334f),
    Square(157.53847f),   Square(157.53847f),   Square(157.53847f),   Square(50 * kPi),
    Square(157.53847f),   Square(230.5f),       Square(230.5f),       Square(157.53847f),
    Square(157.53847f),   Square(630.1539f),    Square(200.0f),       Square(200.0f),
    Square(1000.0f),      Square(1000.0f),      Square(256.0f),       Square(128 * kPi),
    Square(100 * kPi),    Square(256.0f),       Square(200.0f),       Square(200.0f),
    Square(200.0f),       Square(200.0f),       {200.0f, 333.33334f}, Square(200.0f),
    Square(200.0f),       Square(136.53334f),   Square(200.0f)};

// Checkers, Egg Carton, Sine Wave and Bricks repeat after a whole period
// along any shear; the others only after whole frame extents. Circular
// Wave's tiled rings sit about the frame's centre and corners, so it too
// repeats only once per frame.
const int32_t CNoise::m_fTileSupportsSmallRotation[kNoiseTypeCount] = {
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

using ENoiseType = CNoise::ENoiseType;

// Looks a type up in a 38-entry table; null outside it.
template <class TFn>
TFn TypeEntry(const TFn (&table)[CNoise::kNoiseTypeCount], ENoiseType eType)
{
    // The unsigned conversion lets one comparison reject both ends: -1 becomes 4294967295 and
    // yields null, just as 38 does.
    const uint32_t n = uint32_t(eType);
    return n < CNoise::kNoiseTypeCount ? table[n] : nullptr;
}

}  // namespace

// One list feeds both tables, so plain and tiled procedures cannot drift apart in order. An empty
// suffix leaves the plain names. A type added here needs its period and flag at the same index,
// and its name one later.
#define PICTOVA_NOISE_ROW(suffix)                                                                  \
    Checkers##suffix, Pyramids##suffix, SimpleNoise##suffix, CloudNoise##suffix,                   \
        TurbulenceNoise##suffix, MarbleNoise##suffix, Swirls##suffix, Bunched##suffix,             \
        Bubbles##suffix, SparseBubbles##suffix, Dimples##suffix, Circles##suffix,                  \
        PerlinNoise##suffix, PerlinClouds##suffix, PerlinTurbulence##suffix,                       \
        PerlinMarbleStripe##suffix, PerlinPerlin##suffix, Spirals##suffix, LogSpirals##suffix,     \
        Caustics##suffix, SineCaustics##suffix, Zebresque##suffix, Voronoi##suffix,                \
        VoronoiPlates##suffix, Fissures##suffix, Crackles##suffix, Weave##suffix,                  \
        CircularWave##suffix, SineWave##suffix, Bricks##suffix, Facets##suffix,                    \
        SmoothFacets##suffix, SoftObject##suffix, CaramelBomb##suffix, TendrilBomb##suffix,        \
        Corpuscles##suffix, RainBomb##suffix, Balls##suffix

CNoise::NoiseFn CNoise::NoiseProc(ENoiseType eType)
{
    // The fixed size makes a surplus name a compile error, but a list that is too short would
    // leave null entries at the end.
    static const NoiseFn table[kNoiseTypeCount] = {PICTOVA_NOISE_ROW()};
    return TypeEntry(table, eType);
}

// Check the result for null before building a CNoiseTileFrame, whose constructor indexes the type
// tables without a range check.
CNoise::TiledFn CNoise::NoiseProcTiled(ENoiseType eType)
{
    static const TiledFn table[kNoiseTypeCount] = {PICTOVA_NOISE_ROW(Tiled)};
    return TypeEntry(table, eType);
}

#undef PICTOVA_NOISE_ROW
