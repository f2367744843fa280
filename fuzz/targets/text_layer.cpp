// Text layer records as files, undo records and peers hand them over: the
// paint layer's blocks with the text as RTF, the box offset and the
// rotation, read into a text layer.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "canvas/CTextLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::CInputStream input(data + 1, size - 1);
    CLayerBase::m_fLoadingCollab = data[0] & 1;
    CTextLayer layer;
    if (layer.SetSize(64, 48) == 0)
        layer.LoadLayerData(input.Stream(), int64_t(size - 1), nullptr);
    CLayerBase::m_fLoadingCollab = 0;
    return 0;
}
