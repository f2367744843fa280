/*
 * Fills rows of paint cells for a reader, either copied straight from the active layer or
 * composited into a scratch row whose pixels become cells holding a colour and nothing else. In
 * the composite modes BeginRows has to run before ReadRow, because it sizes that scratch row;
 * direct cell reading needs none. All n output cells are written in either case, with empty cells
 * where nothing can be read.
 */
#include "canvas/CCanvasCloneSource.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CStackRows.h"
#include "cells/CStackRowsPieces.h"
#include <algorithm>
#include <cmath>

CCanvasCloneSource::CCanvasCloneSource(CCanvas& canvas, EMode mode, bool fIncludePaper,
                                       const CPixel::CGammaTable& gt)
    : m_Canvas(canvas), m_eMode(mode), m_fIncludePaper(fIncludePaper), m_Gamma(gt)
{
}

int32_t CCanvasCloneSource::Width() const { return m_Canvas.Width(); }

int32_t CCanvasCloneSource::Height() const { return m_Canvas.Height(); }

int CCanvasCloneSource::BeginRows(int32_t nCells)
{
    if (m_eMode == EMode::kActiveCells || nCells <= m_nRowCells)
        return kErrNone;
    m_pRow.reset(new (std::nothrow) CPixel[size_t(std::max(nCells, 1))]);
    // When allocation fails the old row is gone too, so the recorded width drops to 0 and
    // ReadComposite then gives empty cells.
    m_nRowCells = m_pRow ? nCells : 0;
    return m_pRow ? kErrNone : kErrOutOfMemory;
}

void CCanvasCloneSource::ReadRow(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells)
{
    if (m_eMode == EMode::kActiveCells)
        ReadCells(y, x0, n, pCells);
    else
        ReadComposite(y, x0, n, pCells);
}

// The active layer's cells as they stand, empty where it holds no tile or
// where the active entry is no paint layer.
void CCanvasCloneSource::ReadCells(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells) const
{
    std::fill(pCells, pCells + n, kEmptyCell);
    auto* pLayer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().ActiveLayer());
    if (!pLayer || y >= pLayer->m_Cells.Height())
        return;
    const int32_t xEnd = std::min(x0 + n, pLayer->m_Cells.Width());
    if (xEnd <= x0)
        return;
    // Piece ends are inclusive, hence xEnd - 1 here and + 1 in the copy: with x0 = 10, a piece
    // 12..15 puts 4 cells at pCells + 2. A null piece leaves its cells empty.
    StackRows::ForEachPiece(pLayer->m_Cells, y, x0, xEnd - 1, false,
                            [&](int32_t xa, int32_t xb, const CPaintCell* pPiece, const uint16_t*) {
        if (pPiece)
            std::copy(pPiece, pPiece + (xb - xa + 1), pCells + (xa - x0));
    });
}

void CCanvasCloneSource::ReadComposite(int32_t y, int32_t x0, int32_t n, CPaintCell* pCells)
{
    const int32_t count = std::min(n, m_nRowCells);
    CPixel* pRow = m_pRow.get();
    // Layers composite onto this ground, which stands alone when the active entry is no paint
    // layer.
    std::fill(pRow, pRow + count, Ground());
    CLayerManager& layers = m_Canvas.LayerManager();
    if (m_eMode == EMode::kAllLayers)
        layers.CompositeRow(0, x0, x0 + count, y, pRow, m_Gamma);
    else if (auto* pLayer = dynamic_cast<CLayer*>(layers.ActiveLayer()))
        pLayer->CompositeColourPaintLayer(layers.ClampedActiveIndex(), x0, x0 + count, y, pRow, 1.0f, m_Gamma);
    for (int32_t i = 0; i < n; ++i)
        pCells[i] = i < count ? CPaintCell{pRow[i].m_nValue, 0, 0, 0} : kEmptyCell;
}

CPixel CCanvasCloneSource::Ground() const
{
    if (!m_fIncludePaper)
        return CPixel(0);
    const CLayerManager& layers = m_Canvas.LayerManager();
    // Clamping keeps alpha within 8 bits for the shift: opacity 0.5 gives 128. A non-finite
    // opacity counts as full.
    const float opacity = std::isfinite(layers.m_rPaperOpacity) ? std::clamp(layers.m_rPaperOpacity, 0.0f, 1.0f) : 1;
    const uint32_t alpha = uint32_t(std::lround(opacity * 255));
    return CPixel((layers.m_PaperColour.m_nValue & 0xFFFFFFu) | alpha << 24);
}
