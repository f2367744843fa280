// Paint layer blocks and the layer record after them, as painting files,
// undo records, peers and the clipboard hand them over: parameters, paper
// textures, cell passes and offsets read into a paint layer. The first
// input byte chooses the file position rules (first layer of a newer file
// or not).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerLoadContext.h"
#include "formats/gCImageIO.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || !fuzz::CellPassSizesAllowed(data + 1, size - 1))
        return 0;
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data + 1, size - 1);
    CLayerLoadContext::m_nLoadingLayer = data[0] & 1 ? 0 : -1;
    CLayerLoadContext::m_nUnpersistFileVersion = 0x30000;
    CLayer layer(64, 64);
    layer.LoadLayerData(input.Stream(), int64_t(size - 1), nullptr);
    CLayerLoadContext::m_nLoadingLayer = -1;
    return 0;
}
