// Layer records as files, undo records, peers and the clipboard hand them
// over: a run of blocks read into a group marker, with the first input byte
// choosing whether the record comes from a peer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "canvas/CLayerBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::CInputStream input(data + 1, size - 1);
    CLayerBase::m_fLoadingCollab = data[0] & 1;
    CLayerBase layer;
    layer.m_nLayerType = CLayerBase::kGroupOpen;
    layer.LoadLayerData(input.Stream(), int64_t(size - 1), nullptr);
    CLayerBase::m_fLoadingCollab = 0;
    return 0;
}
