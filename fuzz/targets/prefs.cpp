// The preferences file: a record of each payload kind looked up in the
// input, and the input read as the file-location table's stored record.
#include "FuzzSupport.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    int32_t i = 0;
    unsigned long long u = 0;
    float f = 0;
    gCPoint pt;
    gCString text;
    gCMemFile block;
    CPV3PersistencyManager::FindRecord(stream, 0xFF0030A1, &i);
    CPV3PersistencyManager::FindRecord(stream, 0xFF003F9E, &i);
    CPV3PersistencyManager::FindRecord(stream, 0xFF003280, &u);
    CPV3PersistencyManager::FindRecord(stream, 0xFF003F98, &f);
    CPV3PersistencyManager::FindRecord(stream, 0xFF003F87, &pt);
    CPV3PersistencyManager::FindRecord(stream, 0xFF004201, &text);
    CPV3PersistencyManager::FindRecord(stream, 0xFF004100, &block);
    CPV3FileLocationManager locations;
    locations.ReadStoredRecord(stream);
    if (block.Length() > 0)
        locations.ReadStoredRecord(block);
    return 0;
}
