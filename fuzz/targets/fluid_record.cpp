// A fluid-flow record from outside bytes (its 32 bytes of fixed fields,
// then the texture field's nodes, as undo keeps it) applied to a small
// painting by the fluid-flow pane: the map's size is checked against its
// bytes before anything is allocated, and any field, even one of another
// size or of no numbers, redraws the layer without reading outside it.
#include "AdjustPainting.h"
#include "FuzzSupport.h"
#include "filters/CNavierStokesDlg.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(CNavierStokesAdjustInfo::kParamBytes))
        return 0;
    uint8_t params[CNavierStokesAdjustInfo::kParamBytes];
    std::memcpy(params, data, sizeof params);
    CNavierStokesAdjustInfo info;
    if (info.Read(params, data + sizeof params, int64_t(size - sizeof params)) != 0)
        return 0;
    fuzz::ApplyOnSmallPainting<CNavierStokesDlg>(int(CNavierStokesDlg::kApplyID), &info, int64_t(sizeof info));
    return 0;
}
