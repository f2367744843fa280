#pragma once
#include <cstdint>

// The one-dimensional falloffs of soft shadows: entries of
// g(x) = exp(-x^2 / 2) in single precision, 1.0 where no falloff reaches.
namespace GaussianProfile {

// A falloff of a given radius (device pixels) toward the near end (entry 0),
// the far end (entry n - 1) or both: a ramp of round(3.5 r) entries at each
// chosen end, 1.0 at its inner end (both ramps together never longer than n).
void FillRadius(float* p, int32_t n, float radius, bool nearEnd, bool farEnd);

// A falloff spanning the whole axis: from 1.0 to g(3.5) toward the chosen
// end, or a bell with g(3.5) at both ends. A single entry, which has no
// step, is 0.
void FillAutomatic(float* p, int32_t n, bool nearEnd, bool farEnd);

} // namespace GaussianProfile
