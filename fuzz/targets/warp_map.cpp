// The warp map's stream form, as undo records and recorded scripts carry it,
// then the map read written back.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "raster/CTileMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CTileMapBase<gCRPoint> map;
    if (map.ReadData(input.Stream()) != kErrNone)
        return 0;
    map.GetActiveBlocksBounds();
    gCMemFile out;
    map.WriteData(out);
    return 0;
}
