#pragma once
#include <cstdint>

// The per-pixel lighting of the lit image widget, as a plain reference
// (Scalar*) and in vectors, equal bit for bit.
//
// Every value that reaches the row is held to a range in which no integer
// step can overflow (HoldLight, HoldSlope and the caller's limits below), so
// the same 32-bit arithmetic serves both forms: the accumulators add with
// saturation at +-2^30, far above the white limit of 3 x 2^24.
namespace ShinyRow {

// One light as the row uses it.
struct SLight {
    int32_t r = 0, g = 0, b = 0;       // channels pre-multiplied by the light's alpha, 0..255
    int32_t half[3] = {};              // half vector, 16.16, each within +-65536
    int32_t diffuse[3] = {};           // direction x diffuse strength, 16.16, each within +-kMaxDiffuse
    int32_t specular = 0;              // specular strength, 16.16, 0..kMaxSpecular
    int32_t exponent = 0;              // specular exponent, 0..kMaxExponent
    int32_t negative = 0;              // the light subtracts
    int32_t metallic = 0;              // the highlight takes the surface colour
};

inline constexpr int32_t kMaxDiffuse = 73728;
inline constexpr int32_t kMaxSpecular = 1 << 21;
inline constexpr int32_t kMaxExponent = 32767;
inline constexpr int32_t kMaxBase = 1 << 21;
inline constexpr int32_t kMaxEnvironmentStrength = 1 << 13;
// Larger environment maps are not sampled (their 8.8 positions would not fit).
inline constexpr int32_t kMaxEnvironmentSide = 16384;

// What one row needs. Heights are the blur map's rows (the low 16 bits of
// each word); up and down are the rows above and below, or the row itself
// at the picture's edge.
struct SRow {
    const uint32_t* up = nullptr;
    const uint32_t* mid = nullptr;
    const uint32_t* down = nullptr;
    const uint32_t* source = nullptr;   // the source row, 0xAARRGGBB
    int32_t width = 0, height = 0, y = 0;
    int32_t tilt = 0;                   // slope steps of the normal and of the
    int32_t envX = 0, envY = 0;         // environment normal (HoldSlope)
    float heightScale = 1.0f;           // HoldHeightScale
    int32_t dome = 0;
    int32_t p5 = 0, p6 = 0;             // -65536 sin and 65536 cos of the angle
    int32_t baseR = 0, baseG = 0, baseB = 0; // the base light, within +-kMaxBase
    const SLight* lights = nullptr;
    int32_t lightCount = 0;
    // The environment map (null: none), side at most kMaxEnvironmentSide.
    const uint32_t* env = nullptr;
    int32_t envStride = 0;              // pixels per row
    int32_t envWidth = 0, envHeight = 0;
    int32_t envStrength = 0;            // within +-kMaxEnvironmentStrength
};

// The lit pixels of columns from..to-1 of the row (to at most width - 1: the
// last column is never lit); a source pixel with alpha 0 gives 0.
void LightRow(uint32_t* pOut, const SRow& row, int32_t from, int32_t to);
void ScalarLightRow(uint32_t* pOut, const SRow& row, int32_t from, int32_t to);

// The light's values held to the row's ranges.
SLight HoldLight(int32_t r, int32_t g, int32_t b, const int32_t* half, const int32_t* diffuse, int32_t specular,
                 int32_t exponent, int32_t negative, int32_t metallic);
// A slope step held so that step x (half a side) plus a height difference
// stays inside 32 bits for a picture of the given side.
int32_t HoldSlope(int64_t step, int32_t side);
// Not a number gives 0; magnitudes are held to 1e4, and below 1e-6 give 0.
float HoldHeightScale(float scale);

} // namespace ShinyRow
