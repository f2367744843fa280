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

// The tool's local data written and loaded into the copy: the load's code
// (or the write's); length takes the bytes written.
template <class T> int CopyLocalData(T& from, T& to, int64_t& length)
{
    gCMemFile file;
    if (const int rc = from.SaveLocalToolData(file))
        return rc;
    length = file.Length();
    file.SetFilePos(0);
    return to.LoadLocalToolData(file, length);
}
