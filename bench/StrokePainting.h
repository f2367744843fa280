#pragma once
// A painting as a user leaves it: layers of strokes in a few paints with
// relief, gloss and now and then metallic paint, a translucent edge here and
// there, upper layers with holes the lower ones show through; over a ridged
// paper grain. The redraw and the painting file benchmarks share it.
#include <cstdint>
#include <random>

#include "canvas/CLayer.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"

namespace strokepainting {

// The cell of layer n at (x, y); rng gives the grain of the paint.
inline CPaintCell StrokeCell(int nLayer, int32_t x, int32_t y, std::mt19937_64& rng)
{
    const int32_t nStroke = (x / (200 + 40 * nLayer) + y / (150 + 30 * nLayer) + nLayer) % 5;
    if (nStroke == 0 && nLayer > 0)
        return kEmptyCell;
    const uint64_t r = rng();
    const uint32_t nAlpha = (x + y) % 97 == 0 ? uint32_t(r & 0xFF) : 0xFF;
    return CPaintCell{nAlpha << 24 | uint32_t(nStroke * 0x203040 + nLayer * 0x101010),
                      uint16_t(300 + ((x * 7 + y * 3) % 400) + (r >> 8) % 60), uint8_t(nStroke == 3 ? 0xFF : 0x60),
                      uint8_t(nStroke == 3 ? 0xFF : nStroke * 20)};
}

// Layers of strokes over the whole side, each with its own seed.
inline void PaintLayer(CPaintCellMap& map, int nLayer, int32_t side)
{
    std::mt19937_64 rng(7 + nLayer);
    CPaintCellNav nav(&map, nullptr);
    for (int32_t y = 0; y < side; ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < side; ++x) {
            const CPaintCell c = StrokeCell(nLayer, x, y, rng);
            nav.SetNext(&c);
        }
    }
}

// A ridged grain over the whole image.
inline void RidgeGrain(CImage8& grain)
{
    CImNav8 nav(&grain);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = uint8_t(x * 31 + y * 17);
}

// The stack of a made project: layers of strokes (the second at 80 %
// opacity, the relief of the third replacing what lies below, of the
// fourth adding to it) on a warm paper with grain.
inline void PaintStrokeStack(CLayerManager& manager, int32_t side, int32_t layers)
{
    manager.m_PaperColour = CPixel(0xFFF4EEE0);
    CImage8 grain(256, 256);
    RidgeGrain(grain);
    manager.SetPaperTexture(&grain);
    for (int32_t n = 0; n < layers; ++n) {
        if (n >= manager.LayerCount())
            manager.AddLayerNoUndo(n, CLayerBase::kPaint);
        auto& layer = static_cast<CLayer&>(*manager.Layer(n));
        layer.m_rOpacity = n == 1 ? 0.8f : 1.0f;
        layer.m_nBumpBlendMode = n == 2 ? CLayerBlend::kBumpReplace : n == 3 ? CLayerBlend::kBumpAdd : 0;
        PaintLayer(layer.m_Cells, int(n), side);
    }
    manager.RebuildLayerGroupInfo();
}

} // namespace strokepainting
