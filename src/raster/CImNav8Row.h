#pragma once
#include <cstdint>

class CImNav8;

// The 8-bit navigator's bilinear sample along a row of points one affine
// step apart, as a plain reference (Scalar*) and in vectors, equal bit for
// bit: pixels of a turned, mirrored or scaled image read back through its
// transform.
namespace ImNav8Row {

// out[i] = nav.SubSample(x + i dx, y + i dy) (16.16) for i in [0, n), the
// points wrapping as 32-bit integers. The navigator is locked.
void SubSample(const CImNav8& nav, int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t* pOut, int32_t n);
void ScalarSubSample(const CImNav8& nav, int32_t x, int32_t y, int32_t dx, int32_t dy, uint8_t* pOut, int32_t n);

} // namespace ImNav8Row
