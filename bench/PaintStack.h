#pragma once
// A stack of square paint layers every cell of which is painted: mostly
// opaque strokes with a translucent edge now and then, each layer its own
// colours; with heights when asked, so that merges blend them too.
#include <cstdint>

#include "canvas/CLayerManager.h"
#include "cells/CPaintCellNav.h"

inline void FillPaintStack(CLayerManager& manager, int32_t side, int32_t layers, bool withHeights)
{
    manager.Create(side, side);
    for (int32_t n = 0; n < layers; ++n) {
        manager.AddLayerNoUndo(n, CLayerBase::kPaint);
        CLayer& layer = static_cast<CLayer&>(*manager.Layer(n));
        CPaintCellNav nav(layer.CellMap(), nullptr);
        for (int32_t y = 0; y < side; ++y) {
            nav.StartAt(0, y);
            for (int32_t x = 0; x < side; ++x) {
                const uint32_t nAlpha = (x + y * 3 + n * 17) % 23 == 0 ? 0x80u : 0xFFu;
                const uint16_t nHeight = withHeights ? uint16_t((x + n) & 0x3FF) : 0;
                const CPaintCell cell{nAlpha << 24 | uint32_t((x * 5 + y + n * 0x1F3) & 0xFFFFFF), nHeight, 0, 0};
                nav.SetNext(&cell);
            }
        }
    }
    manager.RebuildLayerGroupInfo();
}
