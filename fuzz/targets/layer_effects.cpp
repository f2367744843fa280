// Layer effect records as painting files, undo records, copied layers and
// peers hand them over: read into a layer's effects; a record that reads is
// written again and must read back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "richlayers/CLayerEffectManager.h"

namespace {

// The record of the settings, without the canvas's light.
gCMemFile& Written(CLayerEffectManager& effects, gCMemFile& stream)
{
    if (effects.SaveData(stream, 0) != kErrNone)
        std::abort();
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    fuzz::CInputStream input(data, size);
    CLayerEffectManager effects;
    if (effects.LoadData(input.Stream(), -1) != kErrNone)
        return 0;
    gCMemFile first;
    Written(effects, first).Rewind();
    CLayerEffectManager again;
    if (again.LoadData(first, -1) != kErrNone)
        std::abort();
    gCMemFile second;
    Written(again, second);
    if (first.Length() != second.Length() || std::memcmp(first.Data(), second.Data(), size_t(first.Length())) != 0)
        std::abort();
    return 0;
}
