// The watercolour's diffuse map: a disc of water at the dab's centre that
// seeps outward ring by ring through wet canvas paint, then is blurred and
// brought back to full strength.
#include "brushes/CWaterColour.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "brushes/CSmudgeCells.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "raster/CBlur.h"
#include "raster/CImNav16.h"

int CWaterColour::BuildDiffuseMap(CLayerNavs* pNavs)
{
    const SDab& D = m_Dab;
    CImNav16 seep(&m_imDiffuse, &D.rcSeep);
    if (!seep.m_pData)
        return kErrOutOfMemory;
    SeedDiffuseMap();
    SeepRings(pNavs);
    const float sigma =
        (std::min(m_rSegMeanPressure * std::clamp(m_rSize, 0.0f, 1.0f) * 20.0f, 6.0f) + (D.m / 2) / 9.0f) * float(D.t78) / float(D.t);
    if (!CBlur::GaussianBlur(seep, sigma))
        return kErrOutOfMemory;
    NormalizeDiffuseMap();
    return kErrNone;
}

void CWaterColour::SeedDiffuseMap()
{
    const SDab& D = m_Dab;
    const float rho = std::min(D.m / 4, 20.0f);
    const float fx = D.cx - float(D.rcx), fy = D.cy - float(D.rcy);
    for (int32_t v = D.rcSeep.top; v < D.rcSeep.bottom; ++v) {
        uint16_t* row = m_pMapNav->Row(v);
        const float dv = float(v - kCentre) - fy;
        for (int32_t u = D.rcSeep.left; u < D.rcSeep.right; ++u) {
            const float du = float(u - kCentre) - fx;
            row[u] = du * du + dv * dv < rho * rho ? 65535 : 0;
        }
    }
}

// Each ring reads the marks of the ring inside it, so the rings run in
// order on the stroke's thread; a side stops once its line found no water.
void CWaterColour::SeepRings(CLayerNavs* pNavs)
{
    const SDab& D = m_Dab;
    const int32_t i0 = int32_t(D.r * 0.70710677f * 0.5f);
    if (i0 > D.half)
        return;
    SSideFlags sides;
    for (int32_t i = i0 - 1; i < D.half && sides.Any(); ++i) {
        SeepH(pNavs, i, 1, sides);
        SeepH(pNavs, i, 0, sides);
        SeepV(pNavs, i, 1, sides);
        SeepV(pNavs, i, 0, sides);
    }
}

void CWaterColour::SeepH(CLayerNavs* pNavs, int32_t ring, int32_t fTop, SSideFlags& sides)
{
    int32_t& fSide = fTop ? sides.m_fTop : sides.m_fBottom;
    if (fSide)
        SeepLine(pNavs, ring, true, fTop != 0, fSide);
}

void CWaterColour::SeepV(CLayerNavs* pNavs, int32_t ring, int32_t fLeft, SSideFlags& sides)
{
    int32_t& fSide = fLeft ? sides.m_fLeft : sides.m_fRight;
    if (fSide)
        SeepLine(pNavs, ring, false, fLeft != 0, fSide);
}

bool CWaterColour::Wet(CLayerNavs* pNavs, int32_t x, int32_t y) const
{
    if (m_fTransit) {
        CPaintCellMap* pMap = CellMapOf(pNavs);
        CTransitTile* pTile = pMap->GetTransitTile(pMap->SlotOf(x, y), 1);
        const uint16_t* pValues = pTile ? pTile->Values() : nullptr;
        constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;
        return pValues && pValues[((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask)] != 0;
    }
    const CPaintCell* pCell = m_pCells->Peek(x, y);
    return pCell && pCell->Wet();
}

// One line of ring i in dab-square coordinates (0 at the unclamped dab
// rectangle's corner): it lies at L across and runs from lo to hi along.
// A wet pixel inside the dab's radius takes water when at least two of
// its three neighbours on the line inside already hold some.
void CWaterColour::SeepLine(CLayerNavs* pNavs, int32_t i, bool fHorizontal, bool fNear, int32_t& fSide)
{
    const SDab& D = m_Dab;
    const int32_t half = D.half;
    const int32_t L = fNear ? std::min(half, half - i) : std::max(half, half + i);
    const int32_t lo = std::min(half, half - i), hi = std::max(half, half + i);
    const auto toWell = [&](int32_t w) { return kCentre + ((w - half) * D.t78) / D.t; };
    const int32_t nLine = toWell(L), nInner = nLine + (fNear ? 1 : -1);
    const int32_t nSeepLo = D.rcSeep.left, nSeepHi = D.rcSeep.right;
    // Canvas origins of the dab square across and along the line, and the
    // dab rectangle's span on both axes.
    const int32_t acrossOrigin = fHorizontal ? D.rcy - D.half : D.rcx - D.half;
    const int32_t alongOrigin = fHorizontal ? D.rcx - D.half : D.rcy - D.half;
    const int32_t acrossLo = fHorizontal ? D.rcDab.top : D.rcDab.left;
    const int32_t acrossN = fHorizontal ? D.rcDab.bottom - D.rcDab.top : D.rcDab.right - D.rcDab.left;
    const int32_t alongLo = fHorizontal ? D.rcDab.left : D.rcDab.top;
    const int32_t alongN = fHorizontal ? D.rcDab.right - D.rcDab.left : D.rcDab.bottom - D.rcDab.top;
    const int32_t nAcross = acrossOrigin + L - acrossLo;
    if (nAcross < 0 || nAcross >= acrossN || std::min(nLine, nInner) < nSeepLo || std::max(nLine, nInner) >= nSeepHi)
        return;
    if (fHorizontal && std::max(0, alongOrigin + lo - alongLo) >= alongN)
        return;
    const auto cell = [&](int32_t along, int32_t across) -> uint16_t& {
        return fHorizontal ? m_pMapNav->Row(across)[along] : m_pMapNav->Row(along)[across];
    };
    const auto inner = [&](int32_t along) {
        return along >= nSeepLo && along < nSeepHi && cell(along, nInner) != 0 ? 1 : 0;
    };
    const float r2 = D.r * D.r;
    bool fAlive = false;
    for (int32_t w = lo; w <= hi; ++w) {
        const int32_t nAlong = alongOrigin + w - alongLo, k = toWell(w);
        if (nAlong < 0 || k < nSeepLo)
            continue;
        if (nAlong >= alongN || k >= nSeepHi)
            break;
        const int32_t col = fHorizontal ? w : L, row = fHorizontal ? L : w;
        const float dx = float(col - half) + (D.cx - float(D.rcx));
        const float dy = float(row - half) + (D.cy - float(D.rcy));
        if (dx * dx + dy * dy >= r2) {
            fAlive = fAlive || fHorizontal;
            continue;
        }
        uint16_t& value = cell(k, nLine);
        if (value != 0) {
            fAlive = true;
            continue;
        }
        const int32_t x = fHorizontal ? alongLo + nAlong : acrossLo + nAcross;
        const int32_t y = fHorizontal ? acrossLo + nAcross : alongLo + nAlong;
        if (!Wet(pNavs, x, y))
            continue;
        fAlive = true;
        if (inner(k) + inner(k - 1) + inner(k + 1) >= 2)
            value = 65535;
    }
    if (!fAlive)
        fSide = 0;
}

void CWaterColour::NormalizeDiffuseMap()
{
    const gCRect& rc = m_Dab.rcSeep;
    uint32_t M = 0;
    for (int32_t v = rc.top; v < rc.bottom; ++v)
        for (int32_t u = rc.left; u < rc.right; ++u)
            M = std::max<uint32_t>(M, m_pMapNav->Row(v)[u]);
    if (M == 0 || M == 65535)
        return;
    for (int32_t v = rc.top; v < rc.bottom; ++v) {
        uint16_t* row = m_pMapNav->Row(v);
        for (int32_t u = rc.left; u < rc.right; ++u)
            row[u] = uint16_t(row[u] * 65535u / M);
    }
}
