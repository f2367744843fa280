#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCFile.h"
#include "base/gCString.h"

// The file a swapped-out paint cell map keeps its tiles in, little-endian:
//   offset 0           uint32 number of tile slots
//   4 + 131072 * k     the cells of the k-th stored tile, in slot order
// and, beside it in memory, each slot's offset in the file (0 for a slot
// without a tile).
//
// The file is made new and exclusive (never an existing name, never through
// a link) in the session's private scratch folder (mode 0700), since it holds
// the layer's paint. Destroying the object deletes the file.
class CPaintCellSwapFile {
public:
    static constexpr int64_t kHeaderBytes = 4;

    CPaintCellSwapFile() = default;
    ~CPaintCellSwapFile();
    CPaintCellSwapFile(const CPaintCellSwapFile&) = delete;
    CPaintCellSwapFile& operator=(const CPaintCellSwapFile&) = delete;

    // Makes the file with its slot count and leaves it open for appending:
    // 0, 5 for the offset table, 14 when no new file can be made, or the
    // write code.
    int Create(int32_t nSlots);
    // Appends a tile's cells for the slot: 0 or the write code.
    int Append(int32_t nSlot, const void* pCells);
    // Writes a tile's cells at the slot's offset, at the end of the file for
    // a slot without one: 0, or the open, seek or write code.
    int WriteAt(int32_t nSlot, const void* pCells);
    // Ends writing: 0 or the code of the last write.
    int Close();

    int64_t Offset(int32_t nSlot) const { return m_aOffsets.m_pData[nSlot]; }
    bool Used(int32_t nSlot) const { return Offset(nSlot) != 0; }
    void Forget(int32_t nSlot) { m_aOffsets.m_pData[nSlot] = 0; }
    const gCString& Path() const { return m_strPath; }

private:
    int MakeUniqueFile();

    gCString m_strPath;
    gCFile m_file;
    int64_t m_nEnd = 0;
    CMemBlockT<int64_t> m_aOffsets;
};
