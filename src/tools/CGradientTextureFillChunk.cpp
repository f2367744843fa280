// Gradient and texture fills: one band of rows, cell by cell.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"
#include "tools/CGradientTextureFill.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CToolBase.h"

// The colour a cell of the band takes: from the gradient at the cell's
// position along the line, or the texture's wrapped bilinear sample at the
// cell's position across and along it.
struct CGradientTextureFill::SSampler {
    const SGradientFillSettings& m_Settings;
    gCRPoint m_ptStart;
    gCRPoint m_ptDelta;
    // Never zero in use: GradientTextureFillChunk returns before it builds a sampler on a line
    // without length, and TextureAt divides by this.
    double m_rLength = 0;
    // Gradient mode: a row's positions, as long as the band's rows.
    float* m_pPositions = nullptr;
    // Texture mode only.
    std::optional<CImNav> m_Image;
    // Image pixels per canvas cell. With a texture 401 rows high, a level 101 rows high and q =
    // 0.25 it is 100 / 400 / 0.25 = 1, so one cell steps one pixel of the level.
    double m_rFactor = 0;

    SSampler(const SGradientFillSettings& settings, const gCRPoint& start, const gCRPoint& delta, float* pPositions)
        : m_Settings(settings), m_ptStart(start), m_ptDelta(delta),
          m_rLength(std::sqrt(double(delta.x) * delta.x + double(delta.y) * delta.y)), m_pPositions(pPositions)
    {
    }

    // False when the texture has no image to sample at the fill's scale.
    bool SetUpTexture(const CGradientTextureFill& fill)
    {
        const CFillTexture& texture = *m_Settings.m_pTexture;
        const float q = fill.TextureScale(float(m_rLength));
        CImageBase* pSampled = const_cast<CImage*>(texture.Image());
        // A texture too small to have minified levels is its own smallest level.
        if (q < 0.5f && texture.Pyramid().LevelCount() > 0)
            pSampled = texture.Pyramid().ChooseLevelImage(q);
        if (!pSampled || pSampled->Width() <= 0 || pSampled->Height() <= 0)
            return false;
        if (!m_Image.emplace(static_cast<CImage*>(pSampled)).m_pData)
            return false;
        // One-pixel-high images divide by one row, not by none.
        m_rFactor = double(std::max(1, pSampled->Height() - 1)) / double(std::max(1, texture.Height() - 1)) / q;
        return true;
    }

    // The colours of n cells of row y from column x0.
    void Row(int32_t x0, int32_t y, int32_t n, CPixel* pOut)
    {
        // Only SetUpTexture fills m_Image, so its presence tells the two modes apart.
        if (m_Image) {
            for (int32_t i = 0; i < n; ++i)
                pOut[i] = TextureAt(x0 + i, y);
            return;
        }
        GradientPositionRow(m_Settings.m_nGradientType, m_ptStart, m_ptDelta, x0, y, n, m_pPositions);
        m_Settings.m_pGradient->PixelsAt(m_pPositions, n, m_Settings.m_fReverseGradient, m_Settings.m_rOpacity, pOut);
    }

    CPixel TextureAt(int32_t x, int32_t y) const
    {
        // The cross product with the line gives the distance across it, the dot product the
        // distance along it. For a line (0, 10) from the origin, cell (3, 4) has u = 30 / 10 = 3
        // and v = 40 / 10 = 4, before the factor.
        const double px = double(x) - m_ptStart.x, py = double(y) - m_ptStart.y;
        double u = (px * m_ptDelta.y - py * m_ptDelta.x) / m_rLength * m_rFactor;
        double v = (px * m_ptDelta.x + py * m_ptDelta.y) / m_rLength * m_rFactor;
        if (m_Settings.m_fFlipTextureX)
            u = (m_Image->m_nWidth - 1) - u;
        if (m_Settings.m_fFlipTextureY)
            v = (m_Image->m_nHeight - 1) - v;
        // Whole periods come off first, so that far cells stay within 16.16.
        u = std::fmod(u, double(m_Image->m_nWidth));
        // fmod keeps the sign, so a cell before the start still has a negative position here and
        // SubSampleWrap has to wrap it.
        v = std::fmod(v, double(m_Image->m_nHeight));
        CPixel px32 = m_Image->SubSampleWrap(RoundToInt(float(u * 65536)), RoundToInt(float(v * 65536)));
        // Opacity scales the alpha alone: at 0.5 an alpha of 200 becomes 100 and the colour
        // channels stay.
        if (m_Settings.m_rOpacity < 1.0f)
            px32 = CPixel((px32.m_nValue & 0xFFFFFFu) | (uint32_t(RoundToInt(m_Settings.m_rOpacity * float(px32.Alpha()))) << 24));
        return px32;
    }
};

// Moves metallic and gloss toward the fill's by its alpha h. Gloss gives up its lowest bit to the
// wet flag, which survives up to h = 128 and is cleared from 129 on.
void CGradientTextureFill::MoveMaterial(CPaintCell& cell, uint32_t nMetallic, uint32_t nGloss, uint32_t h)
{
    cell.m_nMetallic = uint8_t(CPixel::Step(cell.m_nMetallic, nMetallic, h));
    const uint32_t nWet = h > 128 ? 0 : cell.Wet();
    cell.m_nGlossWet = uint8_t((CPixel::Step(cell.Gloss(), nGloss, h) & 0xFEu) | nWet);
}

// Paints one band, row by row: the row's colours first, then each cell's mask, tile copy, height,
// colour and material. A cell that fails is skipped and the rest of the band is still painted; the
// last error met is returned.
int CGradientTextureFill::GradientTextureFillChunk(const SThreadData& job)
{
    CLayerNavs* navs = job.m_pNavs;
    const gCRect& band = job.m_rcBand;
    const gCRPoint& start = job.m_ptStart;
    const gCRPoint delta{job.m_ptEnd.x - start.x, job.m_ptEnd.y - start.y};
    // A line without length has no direction, so there is nothing to paint and no error.
    if (delta.x == 0 && delta.y == 0)
        return kErrNone;
    CPaintCellMap* pMap = navs && navs->m_pCellNav ? navs->m_pCellNav->Map() : nullptr;
    if (!pMap)
        return kErrBadParam;
    SSampler sampler(m_Settings, start, delta, job.m_pPositions);
    if (m_Settings.m_nFillMode == SGradientFillSettings::kTexture) {
        if (!m_Settings.m_pTexture || !sampler.SetUpTexture(*this))
            return kErrNone;
    } else if (!m_Settings.m_pGradient) {
        return kErrNone;
    }
    CLayerBlend blend;
    blend.SetBlendProc(m_Settings.m_nBlendMode, 2);
    const uint32_t nMetallic = uint32_t(std::clamp(RoundToInt(m_Settings.m_rMetallicity * 254), 0, 254));
    // Gloss rises with metallic: 0 gives 150, and 254 gives 104 + 150 = 254.
    const uint32_t nGloss = nMetallic * 105 / 256 + 150;
    const bool fPreserve = navs->m_pLayer && navs->m_pLayer->TransparencyLocked();
    // The mask counts only together with its cell map, which the tile copies below need.
    const CImNav16* pMask = navs->m_pMaskCellNav ? navs->m_pMaskNav : nullptr;
    CMaskTileCopy maskCopy(pMap, pMask ? navs->m_pMaskCellNav->Map() : nullptr, m_ToolMutex);
    const CPixel::CGammaTable& gt = CToolBase::m_gtGammaTable;
    CPaintCellNav nav(pMap, nullptr);
    if (nav.LoadResult() != kErrNone)
        return nav.LoadResult();
    // From here on the band lies within the map. The colour row starts at nLeft, hence the index x
    // - nLeft below.
    const int32_t nLeft = std::max(0, band.left), nRight = std::min(band.right, pMap->Width());
    const int32_t nTop = std::max(0, band.top), nBottom = std::min(band.bottom, pMap->Height());
    if (nRight <= nLeft || nBottom <= nTop)
        return kErrNone;
    int nResult = kErrNone;
    // An empty extent: the high ends stay at -1 until a cell is painted.
    int32_t nLowX = INT32_MAX, nHighX = -1, nLowY = INT32_MAX, nHighY = -1;
    CPixel* pColours = job.m_pPixels;
    for (int32_t y = nTop; y < nBottom; ++y) {
        int32_t nRowLow = INT32_MAX, nRowHigh = -1;
        sampler.Row(nLeft, y, nRight - nLeft, pColours);
        nav.StartAt(nLeft, y);
        for (int32_t x = nLeft; x < nRight; ++x) {
            // The mask decides whether a cell is painted, not how strongly. Mask bytes of 250 and
            // 250 give 5 x 5 = 25, which is closed; 254 and 0 give 1 x 255 = 255, which is open.
            const uint32_t nOpen = pMask ? CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*pMask, x, y)) : 65025;
            const CPixel H = pColours[x - nLeft];
            const uint32_t h = nOpen >= 255 ? H.Alpha() : 0;
            // Called for skipped cells too, so that the navigator keeps pace with x.
            CPaintCell* pCell = nav.StepForWrite(h != 0 && !fPreserve);
            // Past this test h is at least 1, which the height's division needs. With transparency
            // locked, empty cells stay empty.
            if (h == 0 || !pCell || (fPreserve && pCell->Alpha() == 0)) {
                if (h != 0 && !pCell && !fPreserve)
                    nResult = kErrOutOfMemory;
                continue;
            }
            // The copy must hold the tile as it was, so it comes before the cell's first write. If
            // it fails, the cell stays unpainted.
            if (nOpen < 65025) {
                if (const int nCopy = maskCopy.BeforeChange(x, y); nCopy != kErrNone) {
                    nResult = nCopy;
                    continue;
                }
            }
            // Read before the colour is replaced: the height and the locked alpha both need the
            // old value.
            const uint32_t nOldAlpha = pCell->Alpha();
            // The fill flattens the relief, more so where the old paint was thin. Height 1000
            // under h = 128 gives M = 500; an old alpha of 64 then caps it at 64 * 500 / 128 =
            // 250.
            const uint32_t M = ((256 - h) * pCell->m_nHeight) >> 8;
            pCell->m_nHeight = uint16_t(std::min(M, nOldAlpha * M / h));
            // The seed depends on the cell's place in the map, not on how the fill is cut into
            // bands.
            CPixel N = blend.Blend(pCell->Colour(), H, gt, CLayerBlend::Seed(x, y, pMap->Width(), 0));
            if (fPreserve)
                N = CPixel((N.m_nValue & 0xFFFFFFu) | (nOldAlpha << 24));
            pCell->m_nColour = N.m_nValue;
            MoveMaterial(*pCell, nMetallic, nGloss, h);
            nRowLow = std::min(nRowLow, x);
            nRowHigh = x;
        }
        if (nRowHigh < 0)
            continue;
        nLowX = std::min(nLowX, nRowLow);
        nHighX = std::max(nHighX, nRowHigh);
        nLowY = std::min(nLowY, y);
        nHighY = y;
        // The canvas is shared between bands, so its extents change under the mutex, locked once a
        // row and not once a cell.
        if (m_pCanvas) {
            CMutexLock lock(m_ToolMutex);
            m_pCanvas->SetStartEndColumn(y, nRowLow, nRowHigh);
        }
    }
    // Reported even after an error, since the cells painted before or after it have changed.
    if (m_pCanvas && nHighY >= 0) {
        CMutexLock lock(m_ToolMutex);
        m_pCanvas->SetStartEndRow(nLowY, nHighY);
        m_pCanvas->AddMinMaxX(nLowX, nHighX);
    }
    return nResult;
}
