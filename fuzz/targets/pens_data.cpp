// The local data blocks of the ink pen, the felt pen, the pencil, the
// airbrush, the glitter tool and the gloop pen, as a stylus state or a
// painting's tool data hands them over: the first byte picks the pen, the
// rest is the block, read with its length and with a claimed length longer
// than the input; then a dab or a cell is painted with the loaded settings,
// as a stroke would use them.
#include "BrushHead.h"
#include "FuzzSupport.h"
#include "base/gMaths.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include <memory>

namespace {

void InkDab(gCStream& stream, int64_t size)
{
    CInkPen pen;
    fuzz::LoadBlock(pen, stream, 1, size, CInkPen::kLocalDataBytes);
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

// Three sprays of the loaded airbrush on a small layer, droplets and all.
void AirSpray(gCStream& stream, int64_t size)
{
    CToolBase::CreateGaussLut();
    InitSinCosLut();
    CAirBrushNew brush;
    fuzz::LoadBlock(brush, stream, 1, size, 28);
    CLayer layer(64, 64);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    for (int i = 0; i < 3; ++i) {
        brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{float(20 + 10 * i), 32, 0.7f, 0.2f};
        brush.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        brush.StrokeMain(&navs, rect);
    }
}

// A few bursts or dabs of the loaded glitter tool or gloop pen on a small
// layer, tilted and upright, reaching over the layer's edge.
template <class TPen> void Spray(gCStream& stream, int64_t size)
{
    CToolBase::CreateGaussLut();
    InitSinCosLut();
    TPen pen;
    fuzz::LoadBlock(pen, stream, 1, size, TPen::kLocalDataBytes);
    CLayer layer(64, 64);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    for (int i = 0; i < 3; ++i) {
        pen.m_ptSegStart = pen.m_ptSegEnd = CToolBase::CStrokePoint{float(10 + 25 * i), 32, 0.7f, i == 1 ? 0.2f : 1.0f};
        pen.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        pen.StrokeMain(&navs, rect);
    }
}

template <class TPen> void Cell(gCStream& stream, int64_t size)
{
    TPen pen;
    fuzz::LoadBlock(pen, stream, 1, size, TPen::kLocalDataBytes);
    fuzz::PaintWithHead(pen, {CToolBase::kSegMain});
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
    switch (data[0] % 6) {
    case 0:
        InkDab(stream, block);
        break;
    case 1:
        Cell<CPenNew>(stream, block);
        break;
    case 2:
        Cell<CPencilNew>(stream, block);
        break;
    case 3:
        AirSpray(stream, block);
        break;
    case 4:
        Spray<CGlitterGun>(stream, block);
        break;
    default:
        Spray<CGloopPen>(stream, block);
        break;
    }
    return 0;
}
