// Handing a layer's cells to a filter plug-in and taking the result back.
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "cells/CPluginSamples.h"
#include "raster/gRasterRound.h"

using namespace plugin_samples;

namespace {

uint32_t GreyOf(uint32_t c) { return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3; }
uint32_t ToSample(uint32_t v, bool f16) { return f16 ? v * 32768 / 255 : v; }
uint32_t FromSample(uint32_t v, bool f16) { return f16 ? std::min(255u, v * 255 / 32768) : std::min(255u, v); }

// The colour byte of plane 0 red, 1 green, 2 blue, 3 alpha.
int ShiftOfPlane(int32_t nPlane)
{
    static constexpr int kShift[4] = {16, 8, 0, 24};
    return nPlane >= 0 && nPlane <= 3 ? kShift[nPlane] : -1;
}

void ReadCell(uint8_t* p, const CPaintCell* pCell, const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    const uint32_t c = pCell ? pCell->m_nColour : 0;
    const uint32_t a = c >> 24;
    if (Grey(b)) {
        if (b.m_nPlanes >= 2) {
            Put(p, 0, ToSample(GreyOf(c), f16), f16);
            Put(p, 1, ToSample(a, f16), f16);
        } else {
            Put(p, 0, ToSample(d.m_nFirstPlane != 0 ? a : GreyOf(c), f16), f16);
        }
        return;
    }
    for (int32_t nPlane = d.m_nFirstPlane; nPlane <= d.m_nLastPlane; ++nPlane) {
        const int nShift = ShiftOfPlane(nPlane);
        const uint32_t v = a > 0 && nShift >= 0 ? (c >> nShift) & 0xFF : 0;
        Put(p, nPlane - d.m_nFirstPlane, ToSample(v, f16), f16);
    }
}

// Writes one buffer pixel into the navigator's cursor cell and steps on.
void WriteCell(CPaintCellNav& nav, const uint8_t* p, const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    if (Grey(b) && b.m_nPlanes >= 2) {
        const uint32_t g = FromSample(Get(p, 0, f16), f16), a = FromSample(Get(p, 1, f16), f16);
        if (CPaintCell* pCell = nav.StepForWrite(a > 0))
            *pCell = CPaintCell{a << 24 | g << 16 | g << 8 | g, 0, 0, 0};
        return;
    }
    CPaintCell* pCell = nav.StepForWrite(true);
    if (!pCell)
        return;
    if (Grey(b)) {
        const uint32_t v = FromSample(Get(p, 0, f16), f16);
        pCell->m_nColour = d.m_nFirstPlane != 0 ? (v << 24) | (pCell->m_nColour & 0xFFFFFF)
                                                : 0xFF000000u | v << 16 | v << 8 | v;
        return;
    }
    for (int32_t nPlane = d.m_nFirstPlane; nPlane <= d.m_nLastPlane; ++nPlane) {
        const int nShift = ShiftOfPlane(nPlane);
        if (nShift >= 0) {
            const uint32_t v = FromSample(Get(p, nPlane - d.m_nFirstPlane, f16), f16);
            pCell->m_nColour = (pCell->m_nColour & ~(0xFFu << nShift)) | v << nShift;
        }
    }
}

int32_t Nearest(double v) { return RoundToInt(float(v)); }

} // namespace

int CPaintCellMap::GetSetPluginChannelData(CPluginFilterTargetImageData* pData, int fSet)
{
    if (!pData || !pData->m_pBuffer)
        return kErrBadParam;
    CPSFilterImageBuffer& b = *pData->m_pBuffer;
    const gCRect t = pData->m_rcTarget;
    const int32_t bw = b.m_nWidth, bh = b.m_nHeight;
    if (t.right <= t.left || t.bottom <= t.top)
        return kErrNone;
    const gCRect clip{std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, Width()), std::min(t.bottom, Height())};
    gCRect active{0, 0, bw, bh};
    if (bw != t.right - t.left || bh != t.bottom - t.top) {
        // A scaled preview: only read, into the part of the buffer the map covers.
        if (fSet)
            return kErrBadParam;
        const double sx = double(bw) / (t.right - t.left), sy = double(bh) / (t.bottom - t.top);
        active = gCRect{t.left < 0 ? Nearest(-t.left * sx) : 0, t.top < 0 ? Nearest(-t.top * sy) : 0,
                        t.right > Width() ? Nearest(bw - sx * (t.right - Width())) : bw,
                        t.bottom > Height() ? Nearest(bh - sy * (t.bottom - Height())) : bh};
        if (clip.right <= clip.left || clip.bottom <= clip.top || active.right <= active.left ||
            active.bottom <= active.top)
            return kErrNone;
        b.SetActiveArea(active);
        CPaintCellNav nav(this, &clip);
        return nav.CopyLocalToPluginChannelData(pData);
    }
    active = gCRect{clip.left - t.left, clip.top - t.top, bw - (t.right - clip.right), bh - (t.bottom - clip.bottom)};
    if (active.right <= active.left || active.bottom <= active.top)
        return kErrNone;
    b.SetActiveArea(active);
    if (!b.Fits(SamplesPerPixel(*pData)))
        return kErrBadParam;
    if (!Grey(b) && !Colour(b))
        return kErrNone;
    CPaintCellNav nav(this, &clip);
    if (nav.LoadResult())
        return nav.LoadResult();
    for (int32_t r = 0; r < clip.bottom - clip.top; ++r) {
        nav.StartAt(0, r);
        for (int32_t c = 0; c < clip.right - clip.left; ++c) {
            uint8_t* p = PixelAddress(b, b.m_rcActive.left + c, b.m_rcActive.top + r);
            if (fSet)
                WriteCell(nav, p, *pData);
            else
                ReadCell(p, nav.GetNext(), *pData);
        }
    }
    return kErrNone;
}
