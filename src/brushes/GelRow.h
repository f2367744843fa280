#pragma once
#include <cstdint>

// The gloop pen's gel dab along one row: the amount each pixel adds to the
// stroke's coverage, from the squashed Gaussian falloff of the dab, bent
// toward the front by the tilt and thinned where the paper grain stands high.
namespace gelrow {

struct SGelRow {
    const float* pLut = nullptr;  // the Gaussian falloff, 10,000 entries
    float rCentreX = 0;           // the dab centre's x
    int32_t nLeft = 0;            // the canvas column of the row's first pixel
    float rEy = 0;                // (centre y - row y) x rK
    float rK = 1;                 // 100 / radius
    float rSin = 0;
    float rCos = 1;
    float rTilt = 1;              // T
    float rAmount = 0;            // the largest amount, 0..20000
    const uint32_t* pGrain = nullptr; // the row's grain samples, null without grain
    int32_t nDepth = 0;           // signed grain strength
    int32_t nMid = 0;             // the middle of the segment's paper range
};

// The n amounts of the row into pOut (0 outside the dab), several pixels at
// a time where the processor allows.
void GelAmounts(const SGelRow& row, int32_t n, uint32_t* pOut);
// The pixel-by-pixel form: the reference the vector form equals bit for bit.
void GelAmountsScalar(const SGelRow& row, int32_t n, uint32_t* pOut);

} // namespace gelrow
