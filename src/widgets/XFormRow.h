#pragma once
#include <cstdint>

// The inner loop of the transform widget's resampling: a run of pixels
// read from a 32-bit image along a straight line in 16.16 fixed point,
// each a bilinear sample that lends no colour from transparent neighbours
// (CImNav::SubSample). The plain reference (Scalar*) and the vector form
// are equal bit for bit.
namespace XFormRow {

struct SSource {
    const uint32_t* m_pPixels = nullptr;
    int32_t m_nStride = 0; // pixels from one row to the next
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// out[i] = the sample at (x + i * dx, y + i * dy); neighbours outside the
// image count as transparent black.
void Sample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n);
void ScalarSample(uint32_t* pOut, const SSource& src, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n);
uint32_t SamplePixel(const SSource& src, int32_t x, int32_t y);

// first[i] = the second sample mixed into the first by tt of 256: a clear
// sample gives way to the other (its alpha scaled by the weight), two
// visible ones lerp (CPixel::LerpPixel256).
void Mix(uint32_t* pFirst, const uint32_t* pSecond, uint32_t tt, int32_t n);
void ScalarMix(uint32_t* pFirst, const uint32_t* pSecond, uint32_t tt, int32_t n);
uint32_t MixPixel(uint32_t p1, uint32_t p2, uint32_t tt);

} // namespace XFormRow
