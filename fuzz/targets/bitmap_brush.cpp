// The custom bitmap brush's record, as a preset, a script or a package hands
// it over: read with its length and with a claimed length longer than the
// input; then a few dabs in the loaded mode on a small layer and a tapered
// repaint's smoothing, as a stroke would use the settings and bitmaps.
#include "FuzzSupport.h"
#include "base/gMaths.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "stickers/CBitmapBrush.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    {
        CBitmapBrush longer;
        stream.SetFilePos(0);
        longer.LoadLocalToolData(stream, int64_t(size) + 64);
    }
    CBitmapBrush brush;
    stream.SetFilePos(0);
    brush.LoadLocalToolData(stream, int64_t(size));
    CLayer layer(48, 48);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    nav.Fill(CPaintCell{0xFF806040u, 200, 0x41, 30});
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    brush.m_rSize = 0.2f;
    for (int i = 0; i < 4; ++i) {
        brush.m_nSegmentIndex = i;
        brush.m_ptSegStart = brush.m_ptSegEnd = CToolBase::CStrokePoint{float(4 + 12 * i), 24, 0.8f, 0.6f};
        brush.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        brush.StrokeMain(&navs, rect, 0, 1);
    }
    brush.SmoothArray();
    return 0;
}
