// The clone brush's local data block, as a stylus state or a painting's tool
// data hands it over: read with the input's length and with a claimed
// length longer than the input, then used as a stroke would use the loaded
// settings: the settings list, the segment's inputs and one spray.
#include "FuzzSupport.h"
#include "BrushHead.h"
#include "base/gMaths.h"
#include "brushes/CCloneBrush.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    CToolBase::CreateGaussLut();
    InitSinCosLut();
    fuzz::CInputStream input(data, size);
    CCloneBrush brush;
    fuzz::LoadBlock(brush, input.Stream(), 0, int64_t(size), 64);
    gCArray<CToolProperty*> list;
    brush.GetPropertyList(&list);
    CToolProperty::FreeList(list);
    CLayer layer(48, 48);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{24, 24, 1.0f};
    brush.CalcInputEffectsBeforeStrokeSegment();
    gCRect rect{};
    brush.CAirBrushNew::StrokeMain(&navs, rect);
    return 0;
}
