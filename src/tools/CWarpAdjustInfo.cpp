#include "tools/CWarpAdjustInfo.h"
#include "tools/PackedFields.h"

namespace {

// The fields that the packed form holds, in order, each four bytes.
template <class TRecord, class F>
void ForEachField(TRecord& r, F f)
{
    f(r.m_nLayerIndex), f(r.m_nKind), f(r.m_rMove), f(r.m_rSwirl), f(r.m_rExpand), f(r.m_rHardness),
        f(r.m_rBrushSize), f(r.m_nMapWidth), f(r.m_nMapHeight), f(r.m_fAlreadyRecorded);
}

} // namespace

void CWarpAdjustInfo::PackParams(uint8_t (&bytes)[kParamBytes]) const
{
    PackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}

void CWarpAdjustInfo::UnpackParams(const uint8_t (&bytes)[kParamBytes])
{
    UnpackFields(bytes, [this](auto&& visit) { ForEachField(*this, visit); });
}
