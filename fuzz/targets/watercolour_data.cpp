// The watercolour's local data block, as a stylus state or a painting's tool
// data hands it over: read with the input's length and with a claimed length
// longer than the input, then a short stroke of dabs painted with the loaded
// settings on a small wet layer, a narrow dab and a wide one among them.
#include "BrushHead.h"
#include "FuzzSupport.h"
#include "brushes/CWaterColour.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    CToolBase::CreateGaussLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    CWaterColour brush;
    fuzz::LoadBlock(brush, stream, 0, int64_t(size), CWaterColour::kLocalDataBytes);
    CLayer layer(72, 72);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    nav.Fill(CPaintCell{0xFF3060C0u, 0, 1, 40});
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    const float sizes[] = {0.05f, 1.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        brush.m_rSize = sizes[i];
        brush.m_nSegmentIndex = i;
        brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{float(10 + 25 * i), 36, 0.8f};
        brush.CalcInputEffectsBeforeStrokeSegment();
        if (i == 0)
            brush.LoadToolHead();
        gCRect rect{};
        brush.Dab(&navs, rect);
    }
    return 0;
}
