#pragma once
#include <cstdint>

#include "base/CPixel.h"

namespace EffectMix {

// dest[i] = mix(top[i] over dest[i]) in the layer mix mode, through the
// mode's row procedure where it has one. 0, or 6 for a mode outside 0..27.
int Over(CPixel* pDest, const CPixel* pTop, int32_t mode, int32_t n);

} // namespace EffectMix
