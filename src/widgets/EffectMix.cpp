#include "widgets/EffectMix.h"

#include "base/ErrorCodes.h"
#include "raster/CLayerMix.h"
#include "raster/CMixRow.h"

namespace EffectMix {

int Over(CPixel* pDest, const CPixel* pTop, int32_t mode, int32_t n)
{
    if (const MixRow::RowProc row = MixRow::ForMode(mode)) {
        row(pDest, pTop, pDest, n);
        return kErrNone;
    }
    const CLayerMix::MixProc mix = CLayerMix::GetMixFunction(mode);
    if (!mix)
        return kErrBadParam;
    for (int32_t i = 0; i < n; ++i)
        pDest[i] = mix(pTop[i], pDest[i]);
    return kErrNone;
}

} // namespace EffectMix
