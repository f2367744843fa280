// Handing a layer's cells to a filter plug-in and taking the result back.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "cells/CPluginSamples.h"

using namespace plugin_samples;

namespace {

// Writes one buffer pixel into the navigator's cursor cell and steps on.
void WriteCell(CPaintCellNav& nav, const uint8_t* p, const CPluginFilterTargetImageData& d)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    // Plane 0 is the grey and plane 1 the alpha, and they replace the whole cell with its second
    // word cleared. A pixel of alpha 0 still clears a cell in a present tile but makes no tile;
    // the cursor steps on either way.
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
        // One grey plane that is not plane 0 is taken as the alpha and leaves the other colour
        // bytes; as plane 0 it makes an opaque grey, so 0x80 becomes 0xFF808080.
        pCell->m_nColour = d.m_nFirstPlane != 0 ? (v << 24) | (pCell->m_nColour & 0xFFFFFF)
                                                : 0xFF000000u | v << 16 | v << 8 | v;
        return;
    }
    // The buffer pixel starts at m_nFirstPlane, so with planes 1 to 2 plane 2 is sample 1. Only
    // that plane's byte changes; the rest of the cell stays, which lets planes be written in
    // separate calls.
    for (int32_t nPlane = d.m_nFirstPlane; nPlane <= d.m_nLastPlane; ++nPlane) {
        const int nShift = ShiftOfPlane(nPlane);
        if (nShift >= 0) {
            const uint32_t v = FromSample(Get(p, nPlane - d.m_nFirstPlane, f16), f16);
            pCell->m_nColour = (pCell->m_nColour & ~(0xFFu << nShift)) | v << nShift;
        }
    }
}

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
    gCRect clip, active;
    if (bw != t.right - t.left || bh != t.bottom - t.top) {
        // A scaled preview: only read, into the part of the buffer the map covers.
        if (fSet)
            return kErrBadParam;
        if (!PluginScaledArea(t, bw, bh, Width(), Height(), clip, active))
            return kErrNone;
        b.SetActiveArea(active);
        CPaintCellNav nav(this, &clip);
        return nav.CopyLocalToPluginChannelData(pData);
    }
    if (!PluginUnscaledArea(t, bw, bh, Width(), Height(), clip, active))
        return kErrNone;
    b.SetActiveArea(active);
    if (!b.Fits(SamplesPerPixel(*pData)))
        return kErrBadParam;
    if (!Grey(b) && !Colour(b))
        return kErrNone;
    CPaintCellNav nav(this, &clip);
    // The loops below run over clip and not over the navigator's size, so a failed load has to end
    // the call here.
    if (nav.LoadResult())
        return nav.LoadResult();
    for (int32_t r = 0; r < clip.bottom - clip.top; ++r) {
        nav.StartAt(0, r);
        for (int32_t c = 0; c < clip.right - clip.left; ++c) {
            // clip is in map cells and m_rcActive in buffer pixels; at this scale of one to one
            // the same offset serves both.
            uint8_t* p = PixelAddress(b, b.m_rcActive.left + c, b.m_rcActive.top + r);
            if (fSet)
                WriteCell(nav, p, *pData);
            else if (const CPaintCell* pCell = nav.GetNext())
                PutColour(p, pCell->m_nColour, *pData);
            else
                PutColour(p, 0, *pData);
        }
    }
    return kErrNone;
}
