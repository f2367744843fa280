#include "tools/CWarpAdjustInfo.h"
#include <cstring>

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
    std::memset(bytes, 0, sizeof bytes);
    uint8_t* p = bytes;
    ForEachField(*this, [&p](const auto& v) {
        std::memcpy(p, &v, sizeof v);
        p += sizeof v;
    });
}

void CWarpAdjustInfo::UnpackParams(const uint8_t (&bytes)[kParamBytes])
{
    const uint8_t* p = bytes;
    ForEachField(*this, [&p](auto& v) {
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
    });
}
