// Outside bytes into both run-length stream readers of paint cells: the
// newer form as live collaboration peers send it, and the older form of
// painting files, into a map of fixed size or one the stream sizes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/gCMemFile.h"
#include "cells/CPaintCellMap.h"

namespace {

// A stream may size the map it is read into; a fuzzing run keeps that to a
// size its memory allows, since every cell the stream paints is real.
constexpr int64_t kMostCells = int64_t(1) << 22;

bool SizeAllowed(const uint8_t* data, size_t size)
{
    if (size < 8)
        return true;
    int32_t w, h;
    std::memcpy(&w, data, 4);
    std::memcpy(&h, data + 4, 4);
    return w <= 0 || h <= 0 || int64_t(w) * h <= kMostCells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t nMode = data[0];
    const uint8_t* pStream = data + 1;
    const size_t nStream = size - 1;
    gCMemFile mem;
    if (mem.WriteBlock(pStream, static_cast<long long>(nStream)) != 0)
        return 0;
    mem.SetFilePos(0);
    if (nMode & 1) {
        CPaintCellMap map(300, 200);
        gCRect rect;
        map.Unstream(mem, rect);
        return 0;
    }
    const int fResize = (nMode >> 4) & 1;
    if (fResize && !SizeAllowed(pStream, nStream))
        return 0;
    CPaintCellMap map(64, 64);
    map.RLEExpand(mem, (nMode >> 1) % 5, fResize);
    return 0;
}
