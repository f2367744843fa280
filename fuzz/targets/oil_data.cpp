// The oil brush's local data block, as a stylus state or a painting's tool
// data hands it over: read with the input's length and with a claimed length
// longer than the input, then painted with, so that the loaded settings are
// used as a stroke would use them.
#include "FuzzSupport.h"
#include "brushes/COilPaintNew.h"
#include "cells/CPaintCell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    COilPaintNew brush;
    brush.LoadLocalToolData(stream, int64_t(size));
    stream.SetFilePos(0);
    COilPaintNew claimed;
    claimed.LoadLocalToolData(stream, COilPaintNew::kLocalDataBytes);
    brush.CalcInputEffectsBeforeStrokeSegment();
    brush.LoadToolHead();
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    for (int k = 0; k < CToolBase::kHeadCells; k += 17)
        brush.MixCellFromSurface(&cell, &brush.m_aEndHead[k], k);
    std::copy(brush.m_aEndHead, brush.m_aEndHead + CToolBase::kHeadCells, brush.m_aStartHead);
    for (int32_t kind : {CToolBase::kSegStart, CToolBase::kSegMain, CToolBase::kSegSingleDab}) {
        brush.m_nSegmentKind = kind;
        brush.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
    }
    return 0;
}
