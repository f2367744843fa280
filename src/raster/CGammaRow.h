#pragma once
#include <cstdint>

#include "base/CPixel.h"

// Rows of CPixel::GammaAlphaBlend: each source pixel laid over its
// destination pixel source-over in the table's linear space, as the
// renderers composite a layer in the normal mode. The vector form (see
// VECTOR.md) gives the reference's bits.
namespace GammaRow {

// pDest[i] = CPixel::GammaAlphaBlend(pDest[i], pSource[i], gt) for i below n.
void SourceOver(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt);
// The pixel-by-pixel form, the definition of SourceOver's result.
void SourceOverReference(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt);

} // namespace GammaRow
