/*
 * Renders one band of canvas rows for a single job. RenderChunk checks the band, sizes the job's
 * scratch, gathers the lights, sparkle map and selection mask, then drives CChunkRows row by row
 * from top to bottom. For each row the layers are walked bottom up twice over: their heights for
 * the row below go into the relief rings, their colours and material for the row itself go into
 * the output and the material row. Lighting needs the relief above and below a row, so the rows
 * must come in order without gaps, and up to two rows before the band are run for relief alone.
 * The first error of a layer ends the band.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include <hwy/cache_control.h>

#include "base/ErrorCodes.h"
#include "cells/CCellSourceRow.h"
#include "cells/CColouredPaper.h"
#include "cells/CEffectRowPass.h"
#include "cells/CLayerWalk.h"
#include "cells/CLitRow.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CStackRows.h"
#include "raster/CImage16.h"

namespace {

using StackRows::Round;

// The selection mask and the layer its soft edge shows, when a mask is on.
struct SMaskView {
    // Null means no mask is on; once RenderChunk sets it, m_pTemporary is set as well, which lets
    // Colours dereference that without a test.
    const uint16_t* m_p = nullptr;
    // Counted in 16-bit mask entries, not bytes, since it is used to step a uint16_t pointer.
    int32_t m_nStride = 0;
    CPaintCellMap* m_pTemporary = nullptr;
};

// Asks ahead for the cells of the row below a piece of row y where its tile
// holds that row: the heights of the next row read them, and with the pieces
// of every layer's tiles side by side, too many streams run at once for the
// processor to see them coming.
void PrefetchRowBelow(const CPaintCell* pCells, int32_t nCells, int32_t y)
{
    // Works as a bit mask for the row within its tile, which requires the tile side to be a power
    // of two.
    constexpr int32_t kLastTileRow = CPaintCellMap::kTileSide - 1;
    constexpr int32_t kLine = 64;
    // On a tile's last row the row below lies in another tile, and adding a tile side to the
    // pointer would leave this one.
    if ((y & kLastTileRow) == kLastTileRow)
        return;
    const char* pBelow = reinterpret_cast<const char*>(pCells + CPaintCellMap::kTileSide);
    const int32_t nBytes = nCells * int32_t(sizeof(CPaintCell));
    for (int32_t i = 0; i < nBytes; i += kLine)
        hwy::Prefetch(pBelow + i);
}

// Where the mask's soft edge (combined value c, neither 0 nor 255) lies over
// the active layer, the shown cell fades toward the temporary mask layer's.
void MixMaskEdge(CPaintCell& shown, const CPaintCell* pTemporary, uint32_t c)
{
    // No cell in the temporary layer counts as a fully transparent one, so the shown cell simply
    // fades out there.
    const CPaintCell temporary = pTemporary ? *pTemporary : CPaintCell{0, 0, 0, 0};
    // Spreads 255 - c over 0 to 256 so that shifts by 8 can divide: c = 255 would give 0, c = 127
    // gives 129, c = 63 gives 193 and c = 0 would give 256. The largest product, 255 * 0x810101,
    // still fits in 32 unsigned bits.
    const uint32_t q = ((255 - c) * 0x810101u) >> 23;
    const uint32_t nShownAlpha = shown.Alpha(), nTemporaryAlpha = temporary.Alpha();
    // When just one of the two cells has any alpha, its colour is kept and only its alpha scaled,
    // because mixing in the colour bits of a transparent cell would tint the edge. With both
    // transparent the colour stays as it is.
    if (nShownAlpha == 0 && nTemporaryAlpha != 0)
        shown.m_nColour = (temporary.m_nColour & 0xFFFFFF) | ((q * nTemporaryAlpha) >> 8) << 24;
    else if (nShownAlpha != 0 && nTemporaryAlpha == 0)
        shown.m_nColour = (shown.m_nColour & 0xFFFFFF) | ((nShownAlpha * (256 - q)) >> 8) << 24;
    else if (nShownAlpha != 0)
        shown.m_nColour = CPixel::LerpPixel256(shown.Colour(), temporary.Colour(), q).m_nValue;
    // The material bytes take the weight 256 - c, not q; for the c values that reach this
    // function, 1 to 254, it runs from 255 down to 2.
    shown.m_nMetallic = uint8_t(CPaintCell::RoundLerp(shown.m_nMetallic, temporary.m_nMetallic, 256 - c));
    shown.m_nGlossWet = uint8_t(CPaintCell::RoundLerp(shown.m_nGlossWet, temporary.m_nGlossWet, 256 - c));
}

// The rows of one render job: everything fixed for the job's band, then one
// row after the other with the relief rings one row ahead of the colour.
class CChunkRows {
public:
    CChunkRows(CRenderJob& job, CRenderCanvas& canvas, const CPV3Renderer::SPixels& output,
               const CPV3Renderer::SRenderArgs& args, const CCellLighting& lighting, CPixel* pSparkle,
               int32_t nSparkleStride, int32_t nLastRow, const SMaskView& mask);

    // Composites, lights and writes row r (when r is at least nFirst) and
    // takes the relief of row r + 1 into the rings. 0 or a layer's error.
    int Row(int32_t r, bool fOutput);

private:
    // Whether row y has relief to gather: false for every row with lighting off, and for rows
    // outside the canvas.
    bool Lit(int32_t y) const { return m_fLighting && y >= 0 && y < m_nHeight; }
    int Layer(int32_t nLayer, CLayerWalk* pWalk, int32_t r, bool fNextRow);
    void Heights(CRenderLayer& layer, CPaintCellMap& map, int32_t y, int32_t o);
    void Colours(CRenderLayer& layer, int32_t nLayer, CPaintCellMap& map, CLayerWalk& walk, int32_t y, int32_t o);
    void Output(int32_t r);

    // The job, canvas, output, arguments and lighting are held by reference and belong to the
    // caller, so they must outlive this object.
    CRenderJob& m_Job;
    CRenderCanvas& m_Canvas;
    const CPV3Renderer::SPixels& m_Output;
    const CPV3Renderer::SRenderArgs& m_Args;
    const CCellLighting& m_Lighting;
    CPixel* m_pSparkle;
    int32_t m_nSparkleStride;
    int32_t m_nWidth, m_nHeight;
    int32_t m_nCount, m_nLastRow, m_nFirstLayer, m_nLastLayer;
    bool m_fSingle;
    bool m_fLighting;
    bool m_fPaper;
    bool m_fGrain;
    // The grain rows are set up for the job's columns (else GrainRow serves).
    bool m_fGrainRows = false;
    // The constructor's initialisers depend on the declaration order here: the paper alpha is
    // computed from m_Paper, and m_ColouredPaper takes both along with the canvas size, so these
    // members must not be reordered.
    SRenderPaper m_Paper;
    int32_t m_nPaperAlpha;
    CPixel m_pxPaper;
    uint32_t m_nPaperMaterial;
    CColouredPaper m_ColouredPaper;
    SMaskView m_Mask;
    int32_t m_nActive;
    STransitPaint m_Transit;
    CLitRow::SGeometry m_Geometry;
    // The columns whose heights the normals of the output need.
    int32_t m_hx0, m_hx1;
    // The output span of the row being composited.
    int32_t m_x0 = 0, m_x1 = -1;
};

CChunkRows::CChunkRows(CRenderJob& job, CRenderCanvas& canvas, const CPV3Renderer::SPixels& output,
                       const CPV3Renderer::SRenderArgs& args, const CCellLighting& lighting, CPixel* pSparkle,
                       int32_t nSparkleStride, int32_t nLastRow, const SMaskView& mask)
    : m_Job(job), m_Canvas(canvas), m_Output(output), m_Args(args), m_Lighting(lighting), m_pSparkle(pSparkle),
      m_nSparkleStride(nSparkleStride), m_nWidth(canvas.Width()), m_nHeight(canvas.Height()),
      m_nCount(canvas.LayerCount()), m_nLastRow(nLastRow), m_Paper(canvas.Paper()),
      m_nPaperAlpha(StackRows::PaperAlpha(m_Paper, args.m_fOpaquePaper != 0)),
      m_ColouredPaper(m_Paper, m_nWidth, m_nHeight, m_nPaperAlpha), m_Mask(mask),
      m_nActive(canvas.ActiveLayerIndex())
{
    // Example with five layers: selector 3 walks layer 3 alone, or 0 to 3 with m_fLayersBelow;
    // selector 0 walks layer 0 but is not treated as single, so that layer's visibility still
    // counts; -1 and -2 walk 0 to 4.
    const int32_t nSelector = args.m_nSelector;
    m_fSingle = nSelector >= 1 && nSelector < m_nCount;
    m_nLastLayer = m_fSingle ? nSelector : nSelector == 0 ? 0 : m_nCount - 1;
    m_nFirstLayer = m_fSingle && !args.m_fLayersBelow ? nSelector : 0;
    m_fLighting = canvas.LightingOn() != 0;
    m_fPaper = nSelector == CPV3Renderer::kAllWithChecker || nSelector == CPV3Renderer::kAll || args.m_fOpaquePaper;
    m_pxPaper = StackRows::PaperPixel(m_Paper, m_nPaperAlpha);
    m_nPaperMaterial = StackRows::PaperMaterial(m_Paper, m_nPaperAlpha, false);
    // A selector at or past the layer count leaves the paper's grain out, unless the paper is
    // asked for at full opacity.
    m_fGrain = m_nPaperAlpha > 0 && m_Paper.m_pGrain && !(nSelector >= m_nCount && !args.m_fOpaquePaper);
    m_Transit = canvas.TransitPaint();
    const double rDepth = canvas.ReliefDepth();
    const bool fEnvironment = m_fLighting && lighting.Environment();
    const int32_t nHalfWidth = m_nWidth / 2, nHalfHeight = m_nHeight / 2;
    // The row field starts at 0 and is filled in by Output for each row. The half sizes are whole
    // numbers, so a canvas one pixel wide or high has a half of 0, and the tests keep it out of
    // the division. The vertical step is worked out in float and then widened, so redoing it in
    // double could change its last bits.
    m_Geometry = CLitRow::SGeometry{m_nWidth,
                                    m_nHeight,
                                    0,
                                    rDepth * rDepth * 10,
                                    fEnvironment && nHalfWidth > 0 ? -240000.0 / nHalfWidth / 87 : 0.0,
                                    fEnvironment && nHalfHeight > 0 ? double(-240000.0f / float(nHalfHeight) / 87.0f)
                                                                    : 0.0};
    if (args.m_fFull) {
        m_hx0 = 0;
        m_hx1 = m_nWidth - 1;
    } else {
        // A normal reads the neighbouring columns, so the heights reach one column past the
        // pending range on each side, cut at the canvas edge: pending columns 10 to 20 need
        // heights for 9 to 21.
        m_hx0 = std::max(canvas.MinColumn() - 1, 0);
        m_hx1 = std::min(canvas.MaxColumn() + 1, m_nWidth - 1);
    }
    // Prepare is reached only when there is both lighting and grain; if it returns false, Row
    // falls back to GrainRow.
    m_fGrainRows = m_fLighting && m_fGrain &&
                   job.GrainRows().Prepare(m_Paper, m_nWidth, m_nHeight, m_hx0, m_hx1, m_nPaperAlpha);
}

int CChunkRows::Row(int32_t r, bool fOutput)
{
    // An empty span, first column past the last, stands for no colour on this row; the relief-only
    // rows before the band keep it.
    m_x0 = 0;
    m_x1 = -1;
    if (fOutput) {
        if (m_Args.m_fFull) {
            m_x1 = m_nWidth - 1;
        } else {
            m_Canvas.RowSpan(r, m_x0, m_x1);
            m_x0 = std::max(m_x0, 0);
            m_x1 = std::min(m_x1, m_nWidth - 1);
        }
        if (m_x0 <= m_x1) {
            // Layers blend over what is already there, so the span must start empty. Pixels
            // outside the span are left alone, which is how a partial render keeps the rest of the
            // image.
            std::fill(m_Output.Row(r) + m_x0, m_Output.Row(r) + m_x1 + 1, CPixel(0));
            std::fill(m_Job.Material() + m_x0, m_Job.Material() + m_x1 + 1, 0u);
        }
    }
    const bool fNextRow = Lit(r + 1);
    if (m_fLighting) {
        // The rings move on for every row, even when no next row exists, so that slot 1 holds row
        // r when Output reads it and slot 2 is free for row r + 1.
        m_Job.Advance();
        if (fNextRow && m_hx0 <= m_hx1) {
            // The slot still holds an older row, and the layers' bump functions build on the value
            // they find, so it has to start at zero.
            std::fill(m_Job.Height(2) + m_hx0, m_Job.Height(2) + m_hx1 + 1, 0);
            std::fill(m_Job.Grain(2) + m_hx0, m_Job.Grain(2) + m_hx1 + 1, 0);
        }
    }
    const bool fColour = m_x0 <= m_x1;
    if (fColour && m_fPaper) {
        if (m_ColouredPaper.IsShown())
            m_ColouredPaper.Row(r, m_x0, m_x1, !m_Args.m_fOpaquePaper, m_Output.Row(r));
        else
            std::fill(m_Output.Row(r) + m_x0, m_Output.Row(r) + m_x1 + 1, m_pxPaper);
        std::fill(m_Job.Material() + m_x0, m_Job.Material() + m_x1 + 1, m_nPaperMaterial);
    }
    if (fNextRow && m_fGrainRows)
        m_Job.GrainRows().Row(r + 1, m_Job.Grain(2));
    else if (fNextRow && m_fGrain && m_hx0 <= m_hx1)
        StackRows::GrainRow(m_Paper, m_nWidth, m_nHeight, r + 1, m_hx0, m_hx1, m_nPaperAlpha, m_Job.Grain(2));
    // Past this point only layers are left to do, and a row with neither colour nor relief to
    // gather needs none of them.
    if (!fColour && !fNextRow)
        return kErrNone;
    // The walk is made anew for each row and gets no destination on a relief-only row, but it
    // still follows the layers there because the heights depend on its multiplier.
    CLayerWalk walk(m_Canvas, m_Job, fColour ? m_Output.Row(r) : nullptr, m_x0, m_x1, r, m_nLastLayer,
                    m_fSingle && !m_Args.m_fOpaquePaper);
    for (int32_t nLayer = m_nFirstLayer; nLayer <= m_nLastLayer; ++nLayer)
        if (const int nError = Layer(nLayer, &walk, r, fNextRow); nError != kErrNone)
            return nError;
    if (m_fSingle)
        walk.CloseEnclosing(m_nLastLayer);
    if (fColour)
        Output(r);
    return kErrNone;
}

int CChunkRows::Layer(int32_t nLayer, CLayerWalk* pWalk, int32_t r, bool fNextRow)
{
    CRenderLayer* pLayer = m_Canvas.Layer(nLayer);
    if (!pLayer)
        return kErrNone;
    const CRenderLayer::SGroupProperties props = pLayer->GroupProperties();
    const bool fSelected = m_fSingle && nLayer == m_nLastLayer;
    // A singly selected layer is taken even when it is hidden; every other layer, including those
    // below it, must be visible and have some opacity.
    if (!fSelected && !(props.m_fVisible && props.m_rOpacity != 0))
        return kErrNone;
    if (const int nError = pLayer->Load(); nError != kErrNone)
        return nError;
    // Comes before the test for cells so that the walk also sees layers without any, and before
    // Multiplier is read below.
    pWalk->Marker(nLayer, *pLayer);
    CPaintCellMap* pMap = pLayer->HasCells() ? pLayer->CellMap() : nullptr;
    // A cell map narrower than the output, or ending above the band's last row, leaves its layer
    // out of the whole band, so the row r read later is sure to exist in it.
    if (!pMap || pMap->Width() < m_Output.m_nWidth || pMap->Height() <= m_nLastRow)
        return kErrNone;
    // Opacity as 0 to 256, where 256 is full: a layer at 0.5 under a multiplier of 0.5 gives 64.
    const int32_t o = std::clamp(Round(double(pLayer->Opacity()) * 256.0 * pWalk->Multiplier()), 0, 256);
    // The test against the band's last row does not cover r + 1: for a band ending at row 99 and a
    // map 100 rows high, row 100 must not be read.
    if (fNextRow && r + 1 < pMap->Height())
        Heights(*pLayer, *pMap, r + 1, o);
    if (m_x0 <= m_x1 && pWalk->Dest())
        Colours(*pLayer, nLayer, *pMap, *pWalk, r, o);
    return kErrNone;
}

void CChunkRows::Heights(CRenderLayer& layer, CPaintCellMap& map, int32_t y, int32_t o)
{
    const CRenderCanvas::BumpProc bump = m_Canvas.LayerBump(layer.BumpMode());
    const CRenderCanvas::BumpRowProc bumpRow = m_Canvas.LayerBumpRow(layer.BumpMode());
    const bool fReplace = layer.BumpMode() == 1;
    // A stroke in progress affects the relief only in bump mode 1; in other modes the heights
    // ignore its coverage.
    const bool fTransit = fReplace && map.m_fTransitUsed.load(std::memory_order_acquire) != 0;
    int32_t* pNext = m_Job.Height(2);
    StackRows::ForEachPiece(map, y, m_hx0, m_hx1, fTransit,
                            [&](int32_t x0, int32_t x1, const CPaintCell* pCells, const uint16_t* pCoverage) {
                                if (!pCells)
                                    return;
                                PrefetchRowBelow(pCells, x1 - x0 + 1, y);
                                // The row version of the bump function takes no coverage, so
                                // pieces with a stroke over them go cell by cell.
                                if (bumpRow && !pCoverage) {
                                    bumpRow(pNext + x0, pCells, x1 - x0 + 1, o);
                                    return;
                                }
                                for (int32_t x = x0; x <= x1; ++x) {
                                    const CPaintCell& cell = pCells[x - x0];
                                    int32_t a = int32_t((cell.Alpha() * uint32_t(o)) >> 8);
                                    const uint32_t t = pCoverage ? pCoverage[x - x0] : 0;
                                    // Coverage lifts the weight from a toward the layer's full
                                    // weight o. With a = 64, o = 256, strength 1 and t = 65535 it
                                    // adds (65535 * 192) >> 16 = 191, giving 255. The product is
                                    // taken in 64 bits because it can pass the 32-bit range.
                                    if (t != 0)
                                        a += int32_t((int64_t(Round(t * double(map.m_Transit.m_rStrength))) *
                                                      (o - a)) >> 16);
                                    // The height is passed already multiplied by its weight a,
                                    // with a beside it.
                                    pNext[x] = bump(pNext[x], int32_t(cell.m_nHeight) * a, a);
                                }
                            });
}

void CChunkRows::Colours(CRenderLayer& layer, int32_t nLayer, CPaintCellMap& map, CLayerWalk& walk, int32_t y,
                         int32_t o)
{
    const CRenderCanvas::BlendProc blend = m_Canvas.LayerBlend(layer.BlendMode());
    const CRenderCanvas::BlendRowProc blendRow = m_Canvas.LayerBlendRow(layer.BlendMode());
    const bool fTransit = map.m_fTransitUsed.load(std::memory_order_acquire) != 0;
    const CPaintCellMap::TransitBlendProc transitBlend =
        map.m_pTransitBlend ? map.m_pTransitBlend : CPaintCellMap::TransitBlendProc(&CPixel::GammaAlphaBlend);
    const bool fLockAlpha = layer.TransparencyLocked() != 0;
    const int32_t nLayerWidth = map.Width();
    // The mask changes only the active layer; for all others the pointer stays null, which also
    // leaves them free to use the piece-wise path.
    const uint16_t* pMask = nLayer == m_nActive && m_Mask.m_p ? m_Mask.m_p + int64_t(y) * m_Mask.m_nStride : nullptr;
    CPixel* pDest = walk.Dest();
    uint32_t* pMaterial = m_Job.Material();
    const auto put = [&](int32_t x, CPixel px) {
        // Alpha and opacity combine to 0 to 255, and a result of 0 is dropped: alpha 1 at o = 255
        // gives 255 >> 8 = 0, so nothing is put.
        const uint32_t a = (px.Alpha() * uint32_t(o)) >> 8;
        if (a >= 1)
            walk.Put(pDest[x], px, a, blend, nLayer, walk.Seed(nLayer, nLayerWidth, x));
    };
    // A layer with effects lays its pixels into the pass, which draws them.
    const CLayerEffectRows* pEffects = layer.EffectRows();
    const CLayerEffectRows::SRow effectRow = walk.EffectRow(nLayer, layer, nLayerWidth, uint32_t(o));
    std::optional<CEffectRowPass> pass;
    if (pEffects)
        pass.emplace(*pEffects, effectRow);
    StackRows::ForEachPiece(map, y, m_x0, m_x1, fTransit,
                            [&](int32_t x0, int32_t x1, const CPaintCell* pCells, const uint16_t* pCoverage) {
        if (!pCells && !pCoverage)
            return;
        // The buffer holds one tile side of pixels, so this relies on ForEachPiece never handing
        // over a piece that crosses a tile border.
        if (!pCoverage && !pMask && !pass) {
            // Plain cells of a layer without effects: a piece at a time.
            CPixel aSource[CPaintCellMap::kTileSide];
            CellSourceRow::Row(aSource, pMaterial + x0, pCells, x1 - x0 + 1, uint32_t(o));
            walk.PutRow(pDest + x0, aSource, x1 - x0 + 1, blendRow, blend, nLayer, nLayerWidth, x0);
            return;
        }
        for (int32_t x = x0; x <= x1; ++x) {
            const CPaintCell* pCell = pCells ? &pCells[x - x0] : nullptr;
            const int32_t w = pCoverage ? map.m_Transit.Weight(pCoverage[x - x0]) : 0;
            CPaintCell shown;
            if (w != 0) {
                // The stroke in progress shows over the cell as its merge will lay it.
                shown = pCell ? *pCell : CPaintCell{0, 0, 0, 0};
                // The stroke's colour with its alpha scaled by the weight: alpha 255 at w = 128
                // gives 127.
                const CPixel pxSource((m_Transit.m_pxColour.m_nValue & 0xFFFFFF) |
                                      ((m_Transit.m_pxColour.Alpha() * uint32_t(w)) >> 8) << 24);
                const CPixel pxMixed = transitBlend(shown.Colour(), pxSource, m_Canvas.Gamma());
                // With transparency locked the cell keeps its own alpha, so a stroke over an empty
                // cell stays invisible.
                shown.m_nColour = fLockAlpha ? (pxMixed.m_nValue & 0xFFFFFF) | (shown.Alpha() << 24)
                                             : pxMixed.m_nValue;
                shown.m_nMetallic = uint8_t(CPaintCell::RoundLerp(shown.m_nMetallic, m_Transit.m_nMetallic, w));
                shown.m_nGlossWet = uint8_t(CPaintCell::RoundLerp(shown.Gloss(), m_Transit.m_nGloss & 0xFE, w) & 0xFE);
                pCell = &shown;
            }
            if (!pCell)
                continue;
            if (pMask) {
                const uint32_t m = pMask[x];
                // Multiplies the inverses of the mask's two bytes and divides by 255 through a
                // multiply and shift: bytes 128 and 128 give 127 * 127 / 255 = 63, bytes 0 and 0
                // give 255. At exactly 0 or 255 the cell is left as it is.
                const uint32_t c = ((255 - (m >> 8)) * (255 - (m & 0xFF)) * 0x8081u) >> 23;
                if (c != 0 && c != 255) {
                    // The cell is copied before mixing, so the map's own cell is never altered; if
                    // the stroke already made a copy, that one is mixed further.
                    if (pCell != &shown)
                        shown = *pCell;
                    MixMaskEdge(shown, StackRows::CellAt(*m_Mask.m_pTemporary, x, y), c);
                    pCell = &shown;
                }
            }
            const uint32_t nAlpha = pCell->Alpha();
            // Turns alpha and opacity into a material weight that reaches a full 256: alpha 255 at
            // o = 256 gives (65662 * 256) >> 16 = 256, and at o = 128 it gives 128.
            const uint32_t w2 = ((nAlpha * 257 + nAlpha / 2) * uint32_t(o)) >> 16;
            pMaterial[x] = StackRows::MoveMaterial(pMaterial[x], *pCell, w2);
            if (pass)
                pass->Source(x) = pCell->Colour();
            else
                put(x, pCell->Colour());
        }
    });
    // The effects can be drawn only once the sources of the whole span are in, so this waits until
    // all pieces are done; the pixels then go through the same put as those of a plain layer.
    if (pass)
        pass->Finish(pDest + m_x0, put);
}

void CChunkRows::Output(int32_t r)
{
    CPixel* pRow = m_Output.Row(r);
    // Laid in before the lighting, so the light falls on the finished colour, checkerboard
    // included.
    if (m_Args.m_nSelector == CPV3Renderer::kAllWithChecker)
        CLitRow::Checkerboard(pRow, m_x0, m_x1, r, m_nWidth, m_nHeight);
    if (!m_fLighting) {
        // Takes the leftmost pixel of the span, which Row has made sure is not empty, and the low
        // byte of its material. Only unlit renders fill the cell, and each further row overwrites
        // it.
        if (m_Args.m_pCellOut) {
            m_Args.m_pCellOut->m_nColour = pRow[m_x0].m_nValue;
            m_Args.m_pCellOut->m_nMetallic = uint8_t(m_Job.Material()[m_x0]);
        }
        return;
    }
    const int32_t* pCurrent = m_Job.Height(1);
    const int32_t* pGrainCurrent = m_Job.Grain(1);
    // At the top and bottom of the canvas the current row stands in for the missing neighbour,
    // since that ring slot holds no valid row there. The edge then adds no slope of its own.
    const CLitRow::SRings rings{
        {r == 0 ? pCurrent : m_Job.Height(0), pCurrent, Lit(r + 1) ? m_Job.Height(2) : pCurrent},
        {r == 0 ? pGrainCurrent : m_Job.Grain(0), pGrainCurrent, Lit(r + 1) ? m_Job.Grain(2) : pGrainCurrent},
        m_Job.Material()};
    CLitRow::SGeometry geo = m_Geometry;
    geo.m_nRow = r;
    // The sparkle map has half the canvas's resolution, so rows 10 and 11 both use its row 5.
    CLitRow::Light(m_Lighting, rings, geo, pRow, m_x0, m_x1, m_pSparkle + int64_t(r / 2) * m_nSparkleStride);
}

} // namespace

int CPV3Renderer::RenderChunk(CRenderJob& job, CRenderCanvas& canvas, const SPixels& output, int32_t nFirst,
                              int32_t nLast, const SRenderArgs& args)
{
    const int32_t nWidth = canvas.Width();
    const int32_t nHeight = canvas.Height();
    if (!output.m_p || output.m_nWidth < nWidth || output.m_nHeight < nHeight || nFirst < 0 || nLast >= nHeight)
        return kErrBadParam;
    if (const int nError = PrepareJob(job, canvas); nError != kErrNone)
        return nError;
    SPixels sparkle{};
    // The sparkle map is needed only for lighting; without it the view stays null, and Output
    // returns before using it.
    if (canvas.LightingOn() && !LockSparkle(canvas.SparkleMap(), nWidth, nHeight, sparkle))
        return kErrOutOfMemory;
    SMaskView mask;
    if (CImage16* pMask = canvas.Mask()) {
        void* p = nullptr;
        CRenderLayer* pTemporary = canvas.TemporaryMaskLayer();
        mask.m_pTemporary = pTemporary && pTemporary->HasCells() ? pTemporary->CellMap() : nullptr;
        // With a mask on, the band cannot be rendered without the temporary layer's cells and a
        // mask at least as large as the canvas; any failure here, a load error included, is
        // returned as kErrOutOfMemory.
        if (!mask.m_pTemporary || pTemporary->Load() != kErrNone || pMask->Width() < nWidth ||
            pMask->Height() < nHeight || pMask->Lock(p) != kErrNone || !p)
            return kErrOutOfMemory;
        mask.m_p = static_cast<const uint16_t*>(p);
        mask.m_nStride = pMask->RowPixels();
    }
    const SEnvironmentMap env = EnvironmentView();
    const CCellLighting lighting(Lights(), LightCount(), &env);
    CChunkRows rows(job, canvas, output, args, lighting, sparkle.m_p, sparkle.m_nStride, nLast, mask);
    // Two rows ahead fill the rings: for a band from row 100, row 98 takes the relief of 99, row
    // 99 that of 100, and row 100 that of 101 just before it is lit. A band from row 0 or 1 starts
    // at -1, which takes the relief of row 0.
    for (int32_t r = std::max(nFirst - 2, -1); r <= nLast; ++r)
        if (const int nError = rows.Row(r, r >= nFirst); nError != kErrNone)
            return nError;
    return kErrNone;
}
