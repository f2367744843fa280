// Undo files, which lie on disk between being written and being read back:
// the records are walked forward and then backward as undo and redo do, each
// paint stroke record exchanged with a layer's cells and each selection
// record with a selection mask on the way.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/gCFile.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "documents/CSelectionUnits.h"
#include "documents/CStrokeUnits.h"
#include "documents/CUndoRecordReader.h"
#include "raster/CImage16.h"
#include "raster/CRegion.h"

namespace {

void SwapUnits(gCFile& file, int64_t nStart, const CUndoBlockHeader& header, CPaintCellMap& cells, CImage16& mask)
{
    if (header.IsSelection()) {
        (void)CSelectionUnits::Swap(file, nStart + CUndoBlockHeader::kBytes, header.m_nSize, mask);
        return;
    }
    if (header.m_nKind != CUndoBlockHeader::kKindPaint)
        return;
    CPaintCellNav nav(&cells, nullptr);
    CRegion region;
    (void)CStrokeUnits::Swap(file, nStart + CUndoBlockHeader::kBytes, header.m_nSize, nav, region);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCString path;
    path.CopyStringUtf8(fuzz::WriteScratchFile("undo.tmp", data, size));
    gCFile file;
    if (file.Open(path, kOpenReadWrite) != 0)
        return 0;
    CPaintCellMap cells(40, 40);
    CImage16 mask(40, 40);
    const int64_t nEnd = int64_t(size);
    CUndoBlockHeader header;
    int64_t nAt = 0;
    while (CUndoRecordReader::ReadAt(file, nAt, nEnd, header) == 0) {
        SwapUnits(file, nAt, header, cells, mask);
        nAt += header.RecordBytes();
    }
    while (CUndoRecordReader::ReadBefore(file, nAt, header, nAt) == 0)
        SwapUnits(file, nAt, header, cells, mask);
    (void)file.Close();
    return 0;
}
