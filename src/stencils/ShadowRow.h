#pragma once
#include <cstddef>
#include <cstdint>

// The row loops of a stencil's drop shadow and of the light on its image,
// as a plain reference (Scalar*) and in vectors, equal bit for bit. Pixels
// are 0xAARRGGBB words; "lerp" moves p toward q by f/256, rounding:
// p + (((q - p) f + 127) >> 8), or p - (((p - q) f + 127) >> 8) when q < p.
namespace ShadowRow {

// Black pixels whose alpha is each shadow value times the amount (0..256) >> 8.
void ShadowPixels(uint32_t* pOut, const uint8_t* pShadow, uint32_t amount, int32_t n);
void ScalarShadowPixels(uint32_t* pOut, const uint8_t* pShadow, uint32_t amount, int32_t n);

// Each pixel's alpha times k (0..256) >> 8; the colour stays.
void ScaleAlphas(uint32_t* pRow, uint32_t k, int32_t n);
void ScalarScaleAlphas(uint32_t* pRow, uint32_t k, int32_t n);

// out[i] = the sum of the alphas of the 4 x 4 pixels from column 4i of the
// row and the three rows below it (stride pixels apart), shifted right by 4.
void BoxAlphas(uint8_t* pOut, const uint32_t* pRow, size_t stride, int32_t n);
void ScalarBoxAlphas(uint8_t* pOut, const uint32_t* pRow, size_t stride, int32_t n);

// out[i] = lerp(p[i], q[i], f), f 0..256.
void LerpRows(uint8_t* pOut, const uint8_t* pP, const uint8_t* pQ, uint32_t f, int32_t n);
void ScalarLerpRows(uint8_t* pOut, const uint8_t* pP, const uint8_t* pQ, uint32_t f, int32_t n);

// A row four times as long: out[4i + j] = lerp(in[i], in[i + 1], 64 j) for
// i below n (it reads n + 1 values and writes 4n).
void Quadruple(uint8_t* pOut, const uint8_t* pIn, int32_t n);
void ScalarQuadruple(uint8_t* pOut, const uint8_t* pIn, int32_t n);

// Bytes into the low byte of words (the rest 0), and back.
void WidenBytes(uint32_t* pOut, const uint8_t* pIn, int32_t n);
void ScalarWidenBytes(uint32_t* pOut, const uint8_t* pIn, int32_t n);
void LowBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n);
void ScalarLowBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n);

// Coverage into the image an embossed stencil starts from: alpha and the
// low 16 bits (green above blue) take it, red is 0.
void CoverageWords(uint32_t* pOut, const uint8_t* pCoverage, int32_t n);
void ScalarCoverageWords(uint32_t* pOut, const uint8_t* pCoverage, int32_t n);

// The light of each pixel with alpha into its red byte: 128 plus half the
// green of the pixel below right less half the green of the pixel above
// left (rows below and above given; columns held to the row's ends).
void Light(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n);
void ScalarLight(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n);
// The same for the pixels first .. last - 1 of the row of n.
void ScalarLightRange(uint32_t* pRow, const uint32_t* pBelow, const uint32_t* pAbove, int32_t n, int32_t first,
                      int32_t last);

// Each pixel with alpha becomes the colour shaded by its light e (red):
// below 128 each channel goes toward black, above 128 toward the base, by
// the weight of |e - 128| (CPixel::CoverageWeight); the alpha stays.
void Shade(uint32_t* pRow, uint32_t colour, uint32_t base, int32_t n);
void ScalarShade(uint32_t* pRow, uint32_t colour, uint32_t base, int32_t n);

} // namespace ShadowRow
