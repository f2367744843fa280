// Gradient and texture fills: the target and line of a fill, and its bands
// of rows on the worker threads.
#include "tools/CGradientTextureFill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPoolBands.h"
#include "tools/CFillTexture.h"
#include "tools/CSelectionUtils.h"
#include "tools/CToolBands.h"

namespace {

// Targets of fewer rows stay on the calling thread; bands have at least this many rows.
constexpr int32_t kMinSplitRows = 16;
constexpr int32_t kMinBandRows = 8;

CPaintCellMap* CellMapOf(const CLayerNavs* navs)
{
    return navs && navs->m_pCellNav ? navs->m_pCellNav->Map() : nullptr;
}

gCRect Intersect(const gCRect& a, const gCRect& b)
{
    // Rectangles that do not meet give an inverted result, not a zero one: columns 0..10 and
    // 20..30 give left 20 and right 10. Test it with IsEmpty before using its size.
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const gCRect& r) { return r.right <= r.left || r.bottom <= r.top; }

gCRPoint Rounded(const CTabletPoint& pt) { return gCRPoint{float(RoundToInt(pt.x)), float(RoundToInt(pt.y))}; }

} // namespace

CGradientTextureFill::CGradientTextureFill(CCanvas* pCanvas, CMutex& toolMutex)
    : m_pCanvas(pCanvas), m_ToolMutex(toolMutex)
{
}

void CGradientTextureFill::SetSettings(const SGradientFillSettings& settings)
{
    // NaN fails the first comparison and so becomes 0; testing the upper bound first would let it
    // through as 1.
    const auto unit = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };
    m_Settings = settings;
    m_Settings.m_rOpacity = unit(settings.m_rOpacity);
    m_Settings.m_rTextureScale = unit(settings.m_rTextureScale);
    m_Settings.m_rMetallicity = unit(settings.m_rMetallicity);
}

// With scaling on, the slider alone decides and the length is ignored: 4/19 gives 0.2 + 0.8 = 1.
// Otherwise the texture is stretched to the drag: a length of 300 over a texture 101 pixels high
// gives 3. That branch needs a texture to be set.
float CGradientTextureFill::TextureScale(float rLength) const
{
    if (m_Settings.m_fScaleTexture)
        return 0.2f + 3.8f * m_Settings.m_rTextureScale;
    // A texture one pixel high spans the drag with its one row.
    return rLength / float(std::max(1, m_Settings.m_pTexture->Height() - 1));
}

gCRect CGradientTextureFill::TargetRect() const
{
    if (!m_pCanvas)
        return gCRect{};
    const gCRect rcSelection = CSelectionUtils::SelectionExtents(m_pCanvas, 0);
    // An empty selection stands for no selection, so the whole canvas is the target.
    if (IsEmpty(rcSelection))
        return gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()};
    return rcSelection;
}

void CGradientTextureFill::FillLine(const CTabletPoint& press, const CTabletPoint& release, const gCRect& target,
                                    gCRPoint& start, gCRPoint& end) const
{
    start = Rounded(press);
    end = Rounded(release);
    const float dx = end.x - start.x, dy = end.y - start.y;
    // Compares squared lengths, so 4 means 2 cells: a drag of (2, 0) is kept, one of (1, 1) has 2
    // and takes a default line. Past this point the end is always replaced, since positions divide
    // by the line's length.
    if (dx * dx + dy * dy >= 4)
        return;
    if (m_Settings.m_nFillMode == SGradientFillSettings::kTexture) {
        // The default line runs straight down for the texture's height at its current scale; 101
        // rows at scale 1 end 100 cells below the press. With scaling off k is 1, and TextureScale
        // later gets 1 back from that length. At least one row keeps the line from having no
        // length.
        const int32_t nRows = std::max(1, m_Settings.m_pTexture ? m_Settings.m_pTexture->Height() - 1 : 1);
        const float k = m_Settings.m_fScaleTexture ? TextureScale(0) : 1.0f;
        end = gCRPoint{start.x, start.y + float(nRows) * k};
        return;
    }
    switch (m_Settings.m_nGradientType) {
    case SGradientFillSettings::kRadial:
    case SGradientFillSettings::kAngular:
    case SGradientFillSettings::kDiamond:
        // The press stays the centre, and the length is the mean of the target's width and height:
        // 200 by 100 cells give 150.
        end = gCRPoint{start.x, start.y + float((target.right - target.left) + (target.bottom - target.top)) / 2};
        break;
    default: {
        // Linear and reflected: top to bottom over the whole target.
        const float x = float(target.left + (target.right - target.left) / 2);
        start = gCRPoint{x, float(target.top)};
        end = gCRPoint{x, float(target.bottom)};
        break;
    }
    }
}

int CGradientTextureFill::GradientTextureFillCanvas(CLayerNavs* navs, const CTabletPoint& press,
                                                    const CTabletPoint& release, gCRect& area)
{
    // Cleared first, so that each early return leaves an empty rectangle.
    area = gCRect{};
    switch (m_Settings.m_nFillMode) {
    case SGradientFillSettings::kGradient:
        if (!m_Settings.m_pGradient)
            return kErrNone;
        break;
    case SGradientFillSettings::kTexture:
        if (!m_Settings.m_pTexture || !m_Settings.m_pTexture->Image())
            return kErrNone;
        break;
    default:
        return kErrNone;
    }
    CPaintCellMap* pMap = CellMapOf(navs);
    if (!pMap)
        return kErrNone;
    const gCRect rcLayer{0, 0, pMap->Width(), pMap->Height()};
    const gCRect rcTarget = m_pCanvas ? TargetRect() : rcLayer;
    gCRPoint start, end;
    // The line is laid over the unclipped target; clipping first would shift a default gradient
    // whenever part of the selection lies outside the layer.
    FillLine(press, release, rcTarget, start, end);
    const gCRect rcCanvas = m_pCanvas ? gCRect{0, 0, m_pCanvas->Width(), m_pCanvas->Height()} : rcLayer;
    // The layer's own bounds too: no cell outside its map is ever addressed.
    const gCRect rcFill = Intersect(Intersect(rcTarget, rcCanvas), rcLayer);
    if (IsEmpty(rcFill))
        return kErrHandled;
    // Saving a large area for undo and painting it can take a while.
    gCProgress progress(100, gCString(), gCProgress::kBar);
    // The bands write straight into the layer's cells, so the area has to be protected before they
    // run, and a failure here stops the fill with area still empty.
    if (m_pCanvas) {
        if (const int nResult = m_pCanvas->ProtectArea(navs, rcFill); nResult != kErrNone)
            return nResult;
    }
    // Set before the bands run: if one fails, others may have painted already, and the caller
    // still learns which area was touched.
    area = rcFill;
    if (const int nResult = RunBands(navs, rcFill, start, end); nResult != kErrNone)
        return nResult;
    progress.SetPos(100, 100);
    return kErrHandled;
}

int CGradientTextureFill::RunBands(CLayerNavs* navs, const gCRect& target, const gCRPoint& start, const gCRPoint& end)
{
    m_aThreadData.RemoveAll();
    const std::vector<CRenderBands::SBand> bands = SplitToolRows(
        target.top, target.bottom, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0, kMinBandRows,
        kMinSplitRows);
    const int32_t nWidth = target.right - target.left;
    // Each band needs one row's width of positions and pixels: 4000 cells and 8 bands make 32000
    // entries in each array. The product is taken in 64 bits because SetSize gets an int. Both
    // arrays reach their full size before the loop takes pointers into them.
    const int64_t nRoom = int64_t(nWidth) * int64_t(bands.size());
    if (nRoom > INT32_MAX || m_aPositions.SetSize(int(nRoom)) != kErrNone || m_aPixels.SetSize(int(nRoom)) != kErrNone)
        return kErrOutOfMemory;
    for (const CRenderBands::SBand& band : bands) {
        const int64_t nAt = int64_t(m_aThreadData.GetSize()) * nWidth;
        const SThreadData data{navs,
                               start,
                               end,
                               gCRect{target.left, band.m_nFirst, target.right, band.m_nLast + 1},
                               0,
                               m_aPositions.GetData() + nAt,
                               m_aPixels.GetData() + nAt};
        if (const int nResult = m_aThreadData.Add(data); nResult != kErrNone)
            return nResult;
    }
    // Workers get addresses of entries in m_aThreadData, so they start only after the last Add;
    // growing the array later could move the entries.
    if (m_aThreadData.GetSize() == 1) {
        ChunkThreadEntry(this, &m_aThreadData[0]);
    } else {
        const auto band = [](void* pUser, int32_t nBand) {
            CGradientTextureFill* pFill = static_cast<CGradientTextureFill*>(pUser);
            ChunkThreadEntry(pFill, &pFill->m_aThreadData[nBand]);
        };
        // The lambda captures nothing and gets the fill through the user pointer. The results are
        // read right after Run, which therefore has to return only when the bands are done.
        CThreadPoolBands::ForThisThread().Run(m_aThreadData.GetSize(), band, this);
    }
    // The first band that failed gives the fill's result.
    for (int i = 0; i < m_aThreadData.GetSize(); ++i) {
        if (m_aThreadData[i].m_nResult != kErrNone)
            return m_aThreadData[i].m_nResult;
    }
    return kErrNone;
}

void CGradientTextureFill::ChunkThreadEntry(CGradientTextureFill* pFill, SThreadData* pData)
{
    // Each band stores its result in its own entry, so no lock is needed for it.
    pData->m_nResult = pFill->GradientTextureFillChunk(*pData);
}

CGradientTextureFill::SLine CGradientTextureFill::SLine::Of(const gCRPoint& delta)
{
    const float rLength2 = delta.x * delta.x + delta.y * delta.y;
    // Both the scalar and the vector form take their divisors from here, which keeps their results
    // equal; a delta of (3, 4) gives 25 and 5.
    return SLine{rLength2, std::sqrt(rLength2)};
}

float CGradientTextureFill::GradientPosition(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x,
                                             int32_t y)
{
    const SLine line = SLine::Of(delta);
    const float px = float(x) - s.x, py = float(y) - s.y;
    const float rDot = px * delta.x + py * delta.y;
    switch (nType) {
    case SGradientFillSettings::kRadial:
        // Distance from the start over the line's length: 5 cells away on a line of 10 gives 0.5
        // in every direction.
        return std::sqrt(px * px + py * py) / line.m_rLength;
    case SGradientFillSettings::kAngular: {
        constexpr double kTurn = 6.283185307179586;
        // Each angle lies within half a turn either way, so adding 1.25 keeps the sum positive and
        // fmod returns a value from 0 up to 1. For a line pointing down, a cell below the start
        // gives -0.25 + 0 + 1.25 = 1, which wraps to 0; a cell to its left gives 0.25.
        return float(std::fmod(std::atan2(-double(py), -double(px)) / kTurn +
                                   std::atan2(double(delta.x), double(delta.y)) / kTurn + 1.25,
                               1.0));
    }
    case SGradientFillSettings::kReflected:
        return std::fabs(rDot / line.m_rLength2);
    case SGradientFillSettings::kDiamond:
        // Adds the distances across and along the line: with delta (10, 0) and an offset of (3,
        // 4), (40 + 30) / 100 = 0.7.
        return (std::fabs(px * delta.y - py * delta.x) + std::fabs(rDot)) / line.m_rLength2;
    default:
        // Projects the cell onto the line: with delta (10, 0), 5 cells along gives 50 / 100 = 0.5,
        // and cells before the start come out negative.
        return rDot / line.m_rLength2;
    }
}

// The vector form hands its leftover cells and angular rows to this loop, so a change to the
// arithmetic of GradientPosition must be made there too, or a seam could show within a row.
void CGradientTextureFill::GradientPositionRowScalar(int32_t nType, const gCRPoint& s, const gCRPoint& delta,
                                                     int32_t x0, int32_t y, int32_t n, float* pT)
{
    for (int32_t i = 0; i < n; ++i)
        pT[i] = GradientPosition(nType, s, delta, x0 + i, y);
}
