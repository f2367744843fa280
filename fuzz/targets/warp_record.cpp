// A warp record from outside bytes (its 48 bytes of fixed fields, then the
// vector map's stream, as undo and scripts keep it) applied to a small
// painting by the warp pane: a malformed stream is refused before anything
// is allocated and leaves the layer, and any map, even one of another size
// or of no numbers, re-samples the layer without reading outside it.
#include "AdjustPainting.h"
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "filters/CWarpDlg.h"
#include "tools/CWarpAdjustInfo.h"
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(CWarpAdjustInfo::kParamBytes))
        return 0;
    uint8_t params[CWarpAdjustInfo::kParamBytes];
    std::memcpy(params, data, sizeof params);
    CWarpAdjustInfo record;
    record.UnpackParams(params);
    gCMemFile block;
    if (size > sizeof params && block.WriteBlock(data + sizeof params, int64_t(size - sizeof params)) != 0)
        return 0;
    record.m_pData = &block;
    fuzz::ApplyOnSmallPainting<CWarpDlg>(int(CWarpDlg::kApplyID), &record, int64_t(sizeof record));
    return 0;
}
