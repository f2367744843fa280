// The local data blocks of the crayon, eraser, paint tube and paint roller,
// as a stylus state or a painting's tool data hands them over: each brush
// reads the input with its length and with a claimed length longer than the
// input, then paints a few cells of every segment kind with what it loaded.
#include "FuzzSupport.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "base/gMaths.h"
#include "cells/CPaintCell.h"

namespace {

template <class TBrush> void ReadAndPaint(gCStream& stream, size_t size)
{
    stream.SetFilePos(0);
    TBrush claimed;
    claimed.LoadLocalToolData(stream, 64);
    stream.SetFilePos(0);
    TBrush brush;
    brush.LoadLocalToolData(stream, int64_t(size));
    brush.m_aPrevPaperRange[0] = brush.m_aPrevPaperRange[1] = 0;
    brush.CalcInputEffectsBeforeStrokeSegment();
    brush.LoadToolHead();
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    for (int k = 0; k < CToolBase::kHeadCells; k += 17)
        brush.MixCellFromSurface(&cell, &brush.m_aEndHead[k], k);
    std::copy(brush.m_aEndHead, brush.m_aEndHead + CToolBase::kHeadCells, brush.m_aStartHead);
    for (int32_t kind : {CToolBase::kSegStart, CToolBase::kSegMain, CToolBase::kSegEndCap, CToolBase::kSegSingleDab}) {
        brush.m_nSegmentKind = kind;
        brush.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    ReadAndPaint<CCrayonNew>(stream, size);
    ReadAndPaint<CEraserNew>(stream, size);
    ReadAndPaint<CTubeNew>(stream, size);
    ReadAndPaint<CPaintRoller>(stream, size);
    return 0;
}
