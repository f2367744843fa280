#pragma once
#include <cstdint>

// The tracing image's veil over one row of the canvas view, as a plain
// reference (Scalar*) and in vectors, equal bit for bit. Each sample of the
// image becomes tracing paper: white, darkened toward the sample's colour by
// about 47 percent of its alpha; each view pixel then moves toward the paper
// by the opacity (0..255, 0x40807F scaled to 0..256), rounded alike in both
// directions, keeping its alpha. An opacity of 255 or more puts the paper
// itself, opaque.
namespace TracingRow {

void Veil(uint32_t* pView, const uint32_t* pSamples, int32_t opacity, int32_t n);
void ScalarVeil(uint32_t* pView, const uint32_t* pSamples, int32_t opacity, int32_t n);

// The tracing paper of one sample.
uint32_t Paper(uint32_t sample);
// The opacity scaled to 0..256.
inline uint32_t Scaled(int32_t opacity)
{
    return opacity >= 255 ? 256u : (uint32_t(opacity) * 0x40807Fu) >> 22;
}

} // namespace TracingRow
