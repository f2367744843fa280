/*
 * Flattens one row span of a canvas into paint cells. Colour, height and material build up in the
 * job's row buffers: cleared first, then given the paper if asked for, then each visible layer
 * that is not excluded, from index 0 upward, and packed into the caller's cells last. The buffers
 * are indexed by canvas x, while the output cells start at x0. A layer's material mixes by cell
 * alpha, whereas its colour and height also follow the layer's opacity.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/ErrorCodes.h"
#include "cells/CColouredPaper.h"
#include "cells/CEffectRowPass.h"
#include "cells/CLayerWalk.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CStackRows.h"

namespace {

// The cells of one layer over the flat row: colour through the walk, heights
// by the layer's bump mode, material bytes by the cell's coverage.
void CompositeLayer(CRenderCanvas& canvas, CRenderLayer& layer, int32_t nLayer, CPaintCellMap& map, CLayerWalk& walk,
                    int32_t nRow, int32_t x0, int32_t x1, CRenderJob& job)
{
    // Layer opacity as a weight of 256: opacity 0.5 with a multiplier of 1 gives 128.
    const int32_t o = std::clamp(StackRows::Round(double(layer.Opacity()) * 256.0 * walk.Multiplier()), 0, 256);
    const CRenderCanvas::BlendProc blend = canvas.LayerBlend(layer.BlendMode());
    const CRenderCanvas::BumpProc bump = canvas.LayerBump(layer.BumpMode());
    int32_t* pHeight = job.Height(0);
    uint32_t* pMaterial = job.Material();
    CPixel* pDest = walk.Dest();
    const auto put = [&](int32_t x, CPixel px) {
        // Alpha 255 at weight 128 gives 127; alpha 1 at that weight gives 0, and the pixel is
        // skipped.
        const uint32_t a = (px.Alpha() * uint32_t(o)) >> 8;
        if (a >= 1 && pDest)
            walk.Put(pDest[x], px, a, blend, nLayer, walk.Seed(nLayer, map.Width(), x));
    };
    // A layer with effects lays its pixels into the pass, which draws them.
    const CLayerEffectRows* pEffects = pDest ? layer.EffectRows() : nullptr;
    const CLayerEffectRows::SRow effectRow = walk.EffectRow(nLayer, layer, map.Width(), uint32_t(o));
    std::optional<CEffectRowPass> pass;
    // The pass is made only when the last column of the span lies inside the map; otherwise the
    // pixels go straight to put.
    if (pEffects && x1 < map.Width())
        pass.emplace(*pEffects, effectRow);
    // Columns past the map's width are cut off, and a piece without cells leaves the rows as the
    // layers below made them.
    StackRows::ForEachPiece(map, nRow, x0, std::min(x1, map.Width() - 1), false,
                            [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t*) {
        if (!pCells)
            return;
        for (int32_t x = xa; x <= xb; ++x) {
            const CPaintCell& cell = pCells[x - xa];
            const uint32_t nAlpha = cell.Alpha();
            const int32_t a = int32_t((nAlpha * uint32_t(o)) >> 8);
            // The cell's height enters scaled by its alpha, so the row carries eight fraction
            // bits, which CompositeRow shifts out at the end.
            pHeight[x] = bump(pHeight[x], int32_t(cell.m_nHeight) * a, a);
            // Spreads alpha 0..255 over 0..256, so that an opaque cell replaces the material
            // fully: (65535 + 127) >> 8 is 256.
            const uint32_t w = (nAlpha * 257 + nAlpha / 2) >> 8;
            const uint32_t nWord = pMaterial[x];
            // The wet bit is chosen, not mixed: the cell's bit wins from half coverage up. With w
            // at 256, a weight of 128 reaches 0x8000 and takes it, while 127 keeps the row's bit.
            const uint32_t nWet = w * uint32_t(o) >= 0x8000 ? cell.Wet() : (nWord >> 16) & 1;
            const uint32_t nGloss = CPaintCell::RoundLerp((nWord >> 16) & 0xFE, cell.Gloss(), w) & 0xFE;
            pMaterial[x] = CPaintCell::RoundLerp(nWord & 0xFF, cell.m_nMetallic, w) | (nGloss | nWet) << 16;
            if (pass)
                pass->Source(x) = cell.Colour();
            else
                put(x, cell.Colour());
        }
    });
    // Runs only once the loop has stored every source pixel of the span.
    if (pass)
        pass->Finish(pDest + x0, put);
}

} // namespace

int CPV3Renderer::CompositeRow(CRenderCanvas& canvas, int32_t nRow, CPaintCell* pCells, int32_t x0, int32_t x1,
                               int fPaper, int32_t nExcluded, CRenderJob& job)
{
    if (!pCells || x0 > x1)
        return kErrNone;
    if (x0 < 0 || x1 >= canvas.Width() || nRow < 0 || nRow >= canvas.Height())
        return kErrBadParam;
    // The row pointers are fetched only after the job has been prepared for this canvas.
    if (const int nError = PrepareJob(job, canvas); nError != kErrNone)
        return nError;
    CPixel* pColour = job.Colour();
    int32_t* pHeight = job.Height(0);
    uint32_t* pMaterial = job.Material();
    std::fill(pColour + x0, pColour + x1 + 1, CPixel(0));
    std::fill(pHeight + x0, pHeight + x1 + 1, 0);
    std::fill(pMaterial + x0, pMaterial + x1 + 1, 0u);
    if (fPaper) {
        const SRenderPaper paper = canvas.Paper();
        const int32_t nPaperAlpha = StackRows::PaperAlpha(paper, false);
        const CColouredPaper coloured(paper, canvas.Width(), canvas.Height(), nPaperAlpha);
        if (coloured.IsShown())
            coloured.Row(nRow, x0, x1, true, pColour);
        else
            std::fill(pColour + x0, pColour + x1 + 1, StackRows::PaperPixel(paper, nPaperAlpha));
        std::fill(pMaterial + x0, pMaterial + x1 + 1, StackRows::PaperMaterial(paper, nPaperAlpha, true));
    }
    const int32_t nCount = canvas.LayerCount();
    CLayerWalk walk(canvas, job, pColour, x0, x1, nRow, nCount - 1, false);
    for (int32_t nLayer = 0; nLayer < nCount; ++nLayer) {
        CRenderLayer* pLayer = canvas.Layer(nLayer);
        if (!pLayer || nLayer == nExcluded)
            continue;
        const CRenderLayer::SGroupProperties props = pLayer->GroupProperties();
        // Hidden and fully transparent layers are passed over before Load, so they cost no loading
        // and cannot fail the row.
        if (!props.m_fVisible || props.m_rOpacity == 0)
            continue;
        // A failure here returns before pCells is written, so the caller's cells keep their old
        // values.
        if (const int nError = pLayer->Load(); nError != kErrNone)
            return nError;
        // Runs even for a layer without cells or whose map ends above this row.
        walk.Marker(nLayer, *pLayer);
        CPaintCellMap* pMap = pLayer->HasCells() ? pLayer->CellMap() : nullptr;
        if (pMap && nRow < pMap->Height())
            CompositeLayer(canvas, *pLayer, nLayer, *pMap, walk, nRow, x0, x1, job);
    }
    for (int32_t x = x0; x <= x1; ++x) {
        CPaintCell& cell = pCells[x - x0];
        cell.m_nColour = pColour[x].m_nValue;
        // Drops the fraction bits and limits the result to 16 bits: 25600 becomes 100, and a
        // negative height becomes 0.
        cell.m_nHeight = uint16_t(std::clamp(pHeight[x] >> 8, 0, 0xFFFF));
        // The material word holds gloss and wet in bits 16 to 23 and metallic in bits 0 to 7; the
        // casts cut each byte out.
        cell.m_nGlossWet = uint8_t(pMaterial[x] >> 16);
        cell.m_nMetallic = uint8_t(pMaterial[x]);
    }
    return kErrNone;
}
