#pragma once
#include <algorithm>
#include <cstdint>

#include "cells/CLayerEffectRows.h"
#include "cells/CRenderCanvas.h"
#include "cells/CRenderJob.h"
#include "base/CPixel.h"

// The group part of compositing one row of a layer stack, bottom up: where
// the colour of each layer goes (the row itself, or the row of an open group)
// and the opacity multiplier of pass-through groups. The lit rows and the
// flat rows share it.
class CLayerWalk {
public:
    // Columns x0..x1 of pRow; fCopyLast copies the last layer's pixels
    // instead of blending them (one layer shown on its own).
    CLayerWalk(CRenderCanvas& canvas, CRenderJob& job, CPixel* pRow, int32_t x0, int32_t x1, int32_t nRow,
               int32_t nLast, bool fCopyLast);

    // Where the layers' colour goes now; null once a group could not close
    // onto its parent (nothing more is composited then).
    CPixel* Dest() const { return m_pDest; }
    // The opacity multiplier of the pass-through groups around the layer.
    float Multiplier() const { return m_rMultiplier; }

    // Opens or closes a group at a group marker; other layers are left alone.
    void Marker(int32_t nLayer, CRenderLayer& layer);
    // Closes the groups around layer nLayer from the inside out.
    void CloseEnclosing(int32_t nLayer);

    // Composites one pixel of layer nLayer at its alpha a (1..255): blended
    // with the layer's procedure, or copied at the last layer when asked.
    // Inline: it runs for every pixel of every layer.
    void Put(CPixel& pxDest, CPixel pxSource, uint32_t a, CRenderCanvas::BlendProc blend, int32_t nLayer,
             uint32_t nSeed) const
    {
        const CPixel pxTop((pxSource.m_nValue & 0xFFFFFF) | (std::min<uint32_t>(a, 255) << 24));
        if (m_fCopyLast && nLayer == m_nLast)
            pxDest = pxTop;
        else
            pxDest = blend(pxDest, pxTop, m_Gamma, nSeed);
    }
    // Composites a row of n sources of layer nLayer from column x, as Put
    // does pixel after pixel (a source of alpha 0 leaves its pixel): copied
    // at the last layer when asked, else by the row procedure where the mode
    // has one, else by the pixel procedure.
    void PutRow(CPixel* pDest, const CPixel* pSource, int32_t n, CRenderCanvas::BlendRowProc blendRow,
                CRenderCanvas::BlendProc blend, int32_t nLayer, int32_t nLayerWidth, int32_t x) const;
    // The dissolve seed of pixel x of layer nLayer (nLayerWidth wide).
    uint32_t Seed(int32_t nLayer, int32_t nLayerWidth, int32_t x) const
    {
        return uint32_t(nLayerWidth) * uint32_t(m_nRow) + uint32_t(nLayer) * 0x9E3779B9u + uint32_t(x);
    }
    // The walk's row of layer nLayer at opacity o (0..256) for its effects:
    // composited as Put composites, the last layer copied when asked.
    CLayerEffectRows::SRow EffectRow(int32_t nLayer, const CRenderLayer& layer, int32_t nLayerWidth, uint32_t o) const
    {
        const int32_t fCopy = m_fCopyLast && nLayer == m_nLast;
        return CLayerEffectRows::SRow{m_x0, m_x1, m_nRow, layer.BlendMode(), 2, o, Seed(nLayer, nLayerWidth, m_x0),
                                      fCopy, fCopy, &m_Gamma};
    }

private:
    // The header of a group marker's group, or -1 when the index names none.
    int32_t Header(int32_t nIndex) const;
    void Open(int32_t nHeader);
    void Close(int32_t nHeader);

    CRenderCanvas& m_Canvas;
    CRenderJob& m_Job;
    const CPixel::CGammaTable& m_Gamma;
    CPixel* m_pDest;
    int32_t m_x0, m_x1, m_nRow, m_nLast;
    bool m_fCopyLast;
    float m_rMultiplier = 1.0f;
};
