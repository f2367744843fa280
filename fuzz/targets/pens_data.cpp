// The local data blocks of the ink pen, the felt pen and the pencil, as a
// stylus state or a painting's tool data hands them over: the first byte
// picks the pen, the rest is the block, read with its length and with a
// claimed length longer than the input; then a dab or a cell is painted
// with the loaded settings, as a stroke would use them.
#include "FuzzSupport.h"
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include <memory>

namespace {

template <class TPen> void Load(gCStream& stream, int64_t size, int64_t claimed)
{
    TPen pen;
    stream.SetFilePos(1);
    pen.LoadLocalToolData(stream, size);
    stream.SetFilePos(1);
    TPen other;
    other.LoadLocalToolData(stream, claimed);
}

void InkDab(gCStream& stream, int64_t size)
{
    CInkPen pen;
    stream.SetFilePos(1);
    pen.LoadLocalToolData(stream, size);
    CLayer layer(64, 64);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    pen.m_ptSegStart = pen.m_ptSegEnd = CToolBase::CStrokePoint{32, 32, 0.7f};
    pen.CalcInputEffectsBeforeStrokeSegment();
    gCRect rect{};
    pen.StrokeMain(&navs, rect, 0, 0);
    for (int i = 0; i < 5; ++i)
        pen.m_aKept.Add(CToolBase::CStrokePoint{float(20 + 5 * i), 30, 0.5f}.ToTablet());
    pen.SmoothInkArray();
}

template <class TPen> void Cell(gCStream& stream, int64_t size)
{
    TPen pen;
    stream.SetFilePos(1);
    pen.LoadLocalToolData(stream, size);
    pen.CalcInputEffectsBeforeStrokeSegment();
    pen.LoadToolHead();
    std::copy(pen.m_aEndHead, pen.m_aEndHead + CToolBase::kHeadCells, pen.m_aStartHead);
    CPaintCell cell{0xFF808080u, 3000, 0x01, 20};
    pen.m_nSegmentKind = CToolBase::kSegMain;
    pen.PutToSurface(cell, 100, gCRPoint{0.25f, 0.5f}, 12.0f, 256);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::App();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    const int64_t block = int64_t(size) - 1;
    switch (data[0] % 3) {
    case 0:
        Load<CInkPen>(stream, block, CInkPen::kLocalDataBytes);
        InkDab(stream, block);
        break;
    case 1:
        Load<CPenNew>(stream, block, CPenNew::kLocalDataBytes);
        Cell<CPenNew>(stream, block);
        break;
    default:
        Load<CPencilNew>(stream, block, CPencilNew::kLocalDataBytes);
        Cell<CPencilNew>(stream, block);
        break;
    }
    return 0;
}
