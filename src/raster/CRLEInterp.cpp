/*
 * Supplies the two blend functions that CRLEInterpT takes as template arguments: four corner
 * values and two fractions go in, one value comes out.
 */
#include "raster/CRLEInterp.h"

#include "base/gBlerp.h"

namespace RLEInterpBlends {

CPixel BlendPixels(CPixel tl, CPixel tr, CPixel bl, CPixel br, uint32_t fx, uint32_t fy)
{
    return CPixel(Blerp(tl.m_nValue, tr.m_nValue, bl.m_nValue, br.m_nValue, fx, fy));
}

uint8_t BlendBytes(uint8_t tl, uint8_t tr, uint8_t bl, uint8_t br, uint32_t fx, uint32_t fy)
{
    return uint8_t(CPixel::Step(CPixel::Step(tl, tr, fx), CPixel::Step(bl, br, fx), fy));
}

} // namespace RLEInterpBlends
