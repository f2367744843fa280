#pragma once
// The constants of CColourSpace's conversions, shared by the single
// conversions and their vector rows so that both compute with the same
// floats.
namespace ColourConstants {

// D65 reference white.
inline constexpr float kWhiteX = 0.95047f;
inline constexpr float kWhiteZ = 1.08883f;

// The sRGB curve: a linear segment below the knee, a power above it.
inline constexpr float kToLinearKnee = 0.04045f;
inline constexpr float kCurveOffset = 0.055f;
inline constexpr float kCurveScale = 1.055f;
inline constexpr float kToLinearPower = 2.4f;
inline constexpr float kCurveSlope = 12.92f;
inline constexpr float kFromLinearKnee = 0.0031308f;
inline constexpr float kFromLinearPower = 0.41666666f;

// Linear sRGB to XYZ and back, row by row.
inline constexpr float kToXYZ[3][3] = {{0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f}, {0.0193f, 0.1192f, 0.9505f}};
inline constexpr float kFromXYZ[3][3] = {{3.2406f, -1.5372f, -0.4986f}, {-0.9689f, 1.8758f, 0.0415f}, {0.0557f, -0.2040f, 1.0570f}};

// The LAB function's linear segment below (6/29)^3 and its offset 4/29.
inline constexpr float kLabEpsilon = 0.008856f;
inline constexpr float kLabSlope = 7.787f;
inline constexpr float kLabOffset = 0.13793103f;
inline constexpr float kLabKnee = 0.20689304f;  // 6/29, where the cube takes over
inline constexpr float kLabPower = 0.33333334f;
inline constexpr float kLightnessScale = 1.16f;
inline constexpr float kLightnessOffset = 0.16f;

}  // namespace ColourConstants
