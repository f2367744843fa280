#pragma once
#include <cstdint>

#include "cells/CLayerEffectRows.h"

// One row of a layer with effects, as every compositing path draws it: the
// path lays the layer's pixels into the source row (transparent where the
// layer has none) instead of compositing them, then Finish composites the
// effects where they have values and hands every other column back to the
// path's own plain composite, so that those come out exactly as they would
// without effects. The rows are scratch of the calling thread.
class CEffectRowPass {
public:
    CEffectRowPass(const CLayerEffectRows& effects, const CLayerEffectRows::SRow& row);
    ~CEffectRowPass();
    CEffectRowPass(const CEffectRowPass&) = delete;
    CEffectRowPass& operator=(const CEffectRowPass&) = delete;

    // The layer's pixel at column x (x0..x1 of the row).
    CPixel& Source(int32_t x) { return m_pSource[x - m_Row.m_nX0]; }
    // After Finish: whether an effect drew column x.
    bool Handled(int32_t x) const { return m_pHandled[x - m_Row.m_nX0] != 0; }

    // pDest points at column x0. plain (x, source) runs for each column
    // that no effect drew, left to right.
    template <class Plain>
    void Finish(CPixel* pDest, Plain plain)
    {
        m_Effects.CompositeRow(pDest, m_pSource, m_pHandled, m_Row);
        for (int32_t x = m_Row.m_nX0; x <= m_Row.m_nX1; ++x)
            if (!m_pHandled[x - m_Row.m_nX0])
                plain(x, m_pSource[x - m_Row.m_nX0]);
    }

private:
    const CLayerEffectRows& m_Effects;
    const CLayerEffectRows::SRow& m_Row;
    CPixel* m_pSource = nullptr;
    uint8_t* m_pHandled = nullptr;
};
