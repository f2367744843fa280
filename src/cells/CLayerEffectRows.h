#pragma once
#include <cstdint>

#include "base/CPixel.h"

// What compositing needs of a layer's effects (shadows, glows, emboss and
// stroke drawn from maps of the layer's size): whether any shows, and a row
// of the layer composited with them. The layer effects subsystem implements
// it; the renderer, the flat rows, the layer's own span and the merge call
// it from several jobs at once while nothing changes the effects.
class CLayerEffectRows {
public:
    // One row: columns x0..x1 (inclusive) of layer row y.
    struct SRow {
        int32_t m_nX0 = 0;
        int32_t m_nX1 = -1;
        int32_t m_nY = 0;
        // The layer's blend mode, and the quality of the final composite
        // (0 none, as merges take it; 2 gamma source-over).
        int32_t m_nBlendMode = 0;
        int32_t m_nQuality = 2;
        // The layer's opacity as 0..256.
        uint32_t m_nOpacity = 256;
        // The dissolve seed of column x0; each column to the right adds one.
        uint32_t m_nSeed = 0;
        // The layer shown on its own: its result replaces the destination,
        // and only when it is the layer shown.
        int32_t m_fIsolated = 0;
        int32_t m_fShown = 0;
        const CPixel::CGammaTable* m_pGamma = nullptr;
    };

    virtual ~CLayerEffectRows() = default;
    // Whether at least one effect has something to draw; the callers take
    // their plain path when none does.
    virtual bool AnyEffect() const = 0;
    // Every column of the row where an effect has a value gets the layer's
    // pixel (pSource, transparent where the layer has none) composited with
    // its effects into pDest, and a 1 in pHandled. The other columns keep
    // their destination and get 0: the caller composites them its plain
    // way. The three rows start at column x0.
    virtual void CompositeRow(CPixel* pDest, const CPixel* pSource, uint8_t* pHandled, const SRow& row) const = 0;
};
