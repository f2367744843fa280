#pragma once
#include <cstdint>
#include <memory>

#include "richlayers/CEffectStack.h"
#include "richlayers/CLayerEffectManager.h"

// One row of a layer's effects, prepared for compositing: the maps' values
// along the row read once, the blend procedures chosen once. It starts at
// (rect.left + x, y) of the layer and runs to rect.right; a kind without a
// map, hidden or at opacity 0 reads as 0 and costs nothing per pixel.
class CLayerEffectManager::CompositeNav {
public:
    // The callers pass quality 2 when rendering and 0 when merging.
    CompositeNav(const CLayerEffectManager& manager, const gCRect& rect, int32_t x, int32_t y,
                 int32_t nLayerBlendMode, int32_t nQuality, const CPixel::CGammaTable& gt);

    int AnyEffect() const { return m_Stack.AnyEffect(); }
    int OnlyDropShadow() const { return m_Stack.OnlyDropShadow(); }
    const CEffectStack& Stack() const { return m_Stack; }

    // The layer's pixel src with the effects of the current position onto
    // dst (opacity 0..256, the pixel's dissolve seed, the isolated mode),
    // then one pixel to the right: false, dst untouched, where no effect has
    // a value.
    bool Composite(CPixel& dst, CPixel src, uint32_t nOpacity, uint32_t nSeed, int fIsolated, int fShown);
    // The whole row at once (the seed of its first pixel), in vectors where
    // they serve; pHandled receives what Composite returns for each pixel.
    void CompositeRow(CPixel* pDest, const CPixel* pSource, uint8_t* pHandled, uint32_t nOpacity, uint32_t nSeed,
                      int fIsolated, int fShown);

private:
    uint16_t* Values(int32_t nKind) { return m_pValues.get() + size_t(nKind) * size_t(m_nCount); }

    CEffectStack m_Stack;
    int32_t m_nX0 = 0;
    int32_t m_nCount = 0;
    int32_t m_nPosition = 0;
    // Each kind's values along the row, one row after the other.
    std::unique_ptr<uint16_t[]> m_pValues;
};
