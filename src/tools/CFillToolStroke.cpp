// The fill tool's press: one fill per stroke, at its end.
#include "tools/CFillToolFlood.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "tools/CFillGapMap.h"
#include "tools/CStrokeRecorder.h"
#include "tools/MergedReference.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The linear value 0..1 of an 8-bit channel.
float Linear(uint32_t channel, const CPixel::CGammaTable& gt) { return float(gt.m_aToLinear[channel]) / 4095.0f; }

// A missing mask or a cell beyond its right or bottom edge counts as open. Negative coordinates
// are not tested here, so the caller must have ruled them out before the row is addressed.
bool MaskClosed(const CImNav16* mask, const gCPoint& cell)
{
    if (!mask || cell.x >= mask->m_nWidth || cell.y >= mask->m_nHeight)
        return false;
    const uint16_t m = mask->Row(cell.y)[cell.x];
    // The two bytes of a mask value are tested apart, and either one at 255 closes the cell:
    // 0xFF00 and 0x00FF are closed, 0xFEFE is still open.
    return (m >> 8) == 255 || (m & 0xFF) == 255;
}

} // namespace

int CFillTool::ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    // Symmetry copies pass through here too. Only copy 0 may set the press point, or the line of a
    // gradient or texture fill would start at a mirrored position.
    if (m_nSymmetryCopy == 0)
        m_tpPress = pt;
    return CToolBase::ToolDown(pCanvas, pNavs, pt);
}

int CFillTool::ToolUpCompleteStroke(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    if (m_nSymmetryCopy == 0)
        m_tpRelease = pt;
    return CToolBase::ToolUpCompleteStroke(pCanvas, pNavs, pt);
}

int CFillTool::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    return StrokeMain(pNavs, rect);
}

int CFillTool::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nSymmetryCopy != 0)
        return kErrNone;
    const int rc = StrokeMain(pNavs, rect);
    // The end of the stroke is recorded whatever the fill returned, and the fill's own result is
    // still what the caller gets.
    if (Recording(m_pCanvas)) {
        m_pRecorder->RecordStrokeEventEnd(m_ptCurrent, this);
    }
    return rc;
}

int CFillTool::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nSymmetryCopy != 0)
        return kErrNone;
    m_ptSegEnd = m_ptCurrent;
    const float distance = std::hypot(m_ptSegEnd.x - m_ptSegStart.x, m_ptSegEnd.y - m_ptSegStart.y);
    // A NaN or infinite position becomes -1, which FloodFill turns away as outside the map. The
    // clamp keeps huge values within int32_t before the conversion; 12.6 gives cell 13.
    const auto position = [](float v) { return std::isfinite(v) ? int32_t(std::lround(std::clamp(v, -1e9f, 1e9f))) : -1; };
    const gCPoint cell{position(m_ptCurrent.x), position(m_ptCurrent.y)};
    const int rc = m_nFillMode == kModeGradient || m_nFillMode == kModeTexture ? GradientTextureFillCanvas(pNavs, rect)
                                                                               : FloodFill(pNavs, cell, rect);
    // Only a handled fill moves the segment on. After 0 or an error the stroke length and the
    // segment start stay as they were.
    if (rc == kErrHandled) {
        m_rStrokeLength += distance;
        m_ptSegStart = m_ptCurrent;
    }
    return rc;
}

// Builds the match from the seed colour in linear channels. Without a usable border colour the
// tool's own tolerance stands; with one, the tolerance is replaced by the distance from seed to
// border.
CPixel::CUnBlend CFillTool::MatchFor(CPixel seed) const
{
    CPixel::CUnBlend match;
    match.m_rTolerance = m_rTolerance;
    match.m_fSoft = m_fSoftEdges;
    match.m_nAlpha = seed.Alpha();
    match.m_rRed = Linear(seed.Red(), m_gtGammaTable);
    match.m_rGreen = Linear(seed.Green(), m_gtGammaTable);
    match.m_rBlue = Linear(seed.Blue(), m_gtGammaTable);
    const CPixel border = m_nBorderColour;
    if (!m_fFillToBorder || border.Alpha() == 0)
        return match;
    // A transparent seed is compared with the border by alpha alone: a border alpha of 128 gives a
    // tolerance of about 0.5.
    if (seed.Alpha() == 0) {
        match.m_rTolerance = float(border.Alpha()) / 255.0f;
        return match;
    }
    // The widest channel difference decides: linear differences of 0.7, 0 and 0.1 give a tolerance
    // of 0.7.
    match.m_rTolerance = std::max({std::fabs(match.m_rRed - Linear(border.Red(), m_gtGammaTable)),
                                   std::fabs(match.m_rGreen - Linear(border.Green(), m_gtGammaTable)),
                                   std::fabs(match.m_rBlue - Linear(border.Blue(), m_gtGammaTable))});
    return match;
}

// The flood fill at the cell: 0 when nothing could be done, 2 when done (or
// the pressed cell is masked), or an error of the reference or the undo.
int CFillTool::FloodFill(CLayerNavs* pNavs, const gCPoint& cell, gCRect& rect)
{
    CPaintCellMap* map = CellMapOf(pNavs);
    if (!map || cell.x < 0 || cell.y < 0 || cell.x >= map->Width() || cell.y >= map->Height())
        return kErrNone;
    if (MaskClosed(pNavs->m_pMaskNav, cell))
        return kErrHandled;
    std::unique_ptr<CLayer> merged;
    if (!m_fActiveLayerOnly && m_pCanvas && pNavs->m_pLayer) {
        if (const int rc = MergeAllLayers(*m_pCanvas, *pNavs->m_pLayer, merged))
            return rc;
    }
    // The reference may point into the merged layer, so that layer has to stay alive until the
    // flood is over.
    const CPaintCellMap& reference = merged ? *merged->CellMap() : *map;
    m_nSeedColour = CellColour(reference, cell.x, cell.y);
    m_rcFillExtent = {cell.x, cell.y, cell.x, cell.y};
    // Must be set before CreateFlagMap, which hands m_ubMatch on to the gap levels.
    m_ubMatch = MatchFor(m_nSeedColour);
    CTileMapBase<unsigned char> levels;
    const bool gaps = m_nGapSize >= 2;
    if (gaps) {
        // Escape while the levels are built ends the fill with nothing painted.
        if (const int rc = CreateFlagMap(pNavs, merged ? merged.get() : pNavs->m_pLayer, levels))
            return rc == kErrCancelled ? kErrNone : rc;
    }
    FillSpans(cell, pNavs, reference, gaps ? &levels : nullptr);
    // The extent holds inclusive cells while rect ends exclusively: a fill of column 5 alone gives
    // 5 to 6.
    rect = {m_rcFillExtent.left, m_rcFillExtent.top, m_rcFillExtent.right + 1, m_rcFillExtent.bottom + 1};
    // The area to protect is known only once the flood has run, so this step cannot move ahead of
    // FillSpans.
    if (m_pCanvas) {
        if (const int rc = m_pCanvas->ProtectArea(pNavs, rect))
            return rc;
    }
    if (m_fSoftEdges) {
        const int rc = GammaComposite(pNavs, rect);
        map->ZeroTransit();
        if (rc)
            return rc;
    }
    if (m_pCanvas) {
        m_pCanvas->SetStartEndRow(m_rcFillExtent.top, m_rcFillExtent.bottom);
        m_pCanvas->AddMinMaxX(m_rcFillExtent.left, m_rcFillExtent.right);
    }
    return kErrHandled;
}

int CFillTool::CreateFlagMap(CLayerNavs* pNavs, CLayer* reference, CTileMapBase<unsigned char>& levels)
{
    SFillGapParams params;
    params.nGapSize = m_nGapSize;
    params.match = m_ubMatch;
    params.pGamma = &m_gtGammaTable;
    return CFillGapMap::Create(pNavs, reference, params, levels);
}
