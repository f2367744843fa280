#pragma once
#include "base/gCMemFile.h"
#include <vector>

// A local data block of 32-bit items, the stream put back at its start.
inline void WriteItems(gCMemFile& file, const std::vector<int32_t>& items)
{
    for (int32_t v : items)
        file.WriteInt32(v);
    file.SetFilePos(0);
}
