#pragma once
#include <cstdint>

// One row of the marquee's edge map from the mask values under its view
// pixels (0xFFFF where a pixel shows no canvas): bit x % 32 of word x / 32
// is set where the value is below 0x8000 (the pixel is drawn as inside),
// and first and last are the smallest and largest x whose value is at most
// 0xFEFF (the pixel is selected at all), or n and -1 when none is. Every
// one of the (n + 31) / 32 words is written.
void SelectionEdgeRow(const uint16_t* values, int32_t n, uint32_t* words, int32_t& first, int32_t& last);
// The same a pixel at a time: the reference the vector form equals bit for bit.
void SelectionEdgeRowScalar(const uint16_t* values, int32_t n, uint32_t* words, int32_t& first, int32_t& last);
