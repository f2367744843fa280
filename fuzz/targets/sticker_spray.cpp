// The sticker spray's record, as a preset, a script or a stylus state hands
// it over: read with its length and with a claimed length longer than the
// input, saved again and read back; then a few placements into a small paint
// layer from whatever sheet the record carried.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "base/gMaths.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "stickers/CStickerGun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    CToolBase::CreateGaussLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    {
        CStickerGun longer;
        stream.SetFilePos(0);
        longer.LoadLocalToolData(stream, int64_t(size) + 64);
    }
    CStickerGun spray;
    stream.SetFilePos(0);
    spray.LoadLocalToolData(stream, int64_t(size));
    gCMemFile again;
    if (spray.SaveLocalToolData(again) == 0 && again.SetFilePos(0) == 0) {
        CStickerGun copy;
        copy.LoadLocalToolData(again, again.Length());
    }
    CLayer layer(48, 48);
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    CLayerNavs navs;
    navs.m_pLayer = &layer;
    navs.m_pCellNav = &nav;
    spray.m_pCurrentSheet = spray.BitmapSheet();
    spray.m_fKeepOutOfDocument = 1;
    spray.m_rSize = 0.1f;
    for (int i = 0; i < 4 && spray.CurrentSheet(); ++i) {
        spray.m_nSegmentIndex = i;
        spray.m_ptSegStart = spray.m_ptSegEnd = CToolBase::CStrokePoint{float(4 + 12 * i), 24, 0.8f, 0.6f};
        gCRect rect{};
        spray.StrokeMain(&navs, rect);
    }
    return 0;
}
