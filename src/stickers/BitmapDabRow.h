#pragma once
#include <cstdint>

// The coverage of one row of a bitmap brush dab: each head sample (0..255)
// times the dab's strength factor s (at most 257), thinned by the grain
// sample g when a grain row is given as c x g / 255, rounded down. The
// result lies in 0..65535.
namespace bitmapdab {

void CoverageRow(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n);
// The same a value at a time: the reference the vector form equals.
void CoverageRowScalar(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n);

} // namespace bitmapdab
