// Compositing a layer's pixels with its effects, row by row.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>

#include "richlayers/CEffectRow.h"
#include "richlayers/CLayerEffectManagerCompositeNav.h"

namespace {

// A kind draws when it has a map, is shown and has an opacity.
bool Draws(const CLayerEffectManager& manager, int32_t k)
{
    const CLayerEffectManager::CShadowGlowEffectData& e = manager.Effect(k);
    return manager.Map(k) && e.m_fVisible && e.m_rOpacity > 0;
}

} // namespace

// The row ends before rect.right: left 10, x 5 and right 40 give 25 pixels from column 15. A start
// at or past the right edge gives an empty row, not a negative count.
CLayerEffectManager::CompositeNav::CompositeNav(const CLayerEffectManager& manager, const gCRect& rect, int32_t x,
                                                int32_t y, int32_t nLayerBlendMode, int32_t nQuality,
                                                const CPixel::CGammaTable& gt)
    : m_nX0(rect.left + x), m_nCount(std::max(rect.right - (rect.left + x), 0))
{
    const SSettings& s = manager.Settings();
    CEffectStack::SModes modes;
    modes.m_nLayer = nLayerBlendMode;
    modes.m_nLight = s.m_nEmbossLightBlendMode;
    modes.m_nQuality = nQuality;
    CPixel colours[kKinds];
    bool present[kKinds] = {};
    for (int32_t k = 0; k < kKinds; ++k) {
        modes.m_anEffect[k] = s.m_aEffects[k].m_nBlendMode;
        colours[k] = s.m_aEffects[k].m_pxColour;
        present[k] = Draws(manager, k);
    }
    // Only the stroke's opacity goes to the stack: the map values of the other kinds were already
    // multiplied by theirs when they were created, the stroke's were not.
    m_Stack = CEffectStack(modes, colours, s.m_pxEmbossLightColour, s.m_aEffects[kStroke].m_rOpacity, present, gt);
    // The buffer starts uninitialised, so the read and the fill below must together write all
    // m_nCount values of a kind.
    m_pValues.reset(new uint16_t[size_t(m_nCount) * kKinds]);
    for (int32_t k = 0; k < kKinds; ++k) {
        // A map's values as far as the map reaches, zeros beyond.
        CLayerEffectMap* pMap = present[k] ? manager.Map(k) : nullptr;
        // x1 is the last column read, inclusive. With a start of 10, 20 pixels and a map 25 wide
        // it is 24: 15 values are read and 5 filled with zeros.
        const int32_t x1 = pMap ? std::min(m_nX0 + m_nCount, pMap->Width()) - 1 : -1;
        const bool fRead = pMap && y >= 0 && y < pMap->Height() && m_nX0 >= 0 && x1 >= m_nX0;
        if (fRead)
            pMap->ReadRow(y, m_nX0, x1, Values(k));
        const int32_t nRead = fRead ? x1 - m_nX0 + 1 : 0;
        std::fill(Values(k) + nRead, Values(k) + m_nCount, uint16_t(0));
    }
}

bool CLayerEffectManager::CompositeNav::Composite(CPixel& dst, CPixel src, uint32_t nOpacity, uint32_t nSeed,
                                                  int fIsolated, int fShown)
{
    uint16_t e[kKinds] = {};
    // Past the end of the row the values stay 0 instead of being read from beyond the buffer.
    if (m_nPosition < m_nCount)
        for (int32_t k = 0; k < kKinds; ++k)
            e[k] = Values(k)[m_nPosition];
    // The position moves on even where nothing is drawn, so it stays in step with the caller's
    // pixels.
    ++m_nPosition;
    return m_Stack.Pixel(dst, src, e, nOpacity, nSeed, fIsolated, fShown);
}

// Starts at the row's first pixel whatever the current position, and leaves the position at the
// end, so a later Composite finds only zeros.
void CLayerEffectManager::CompositeNav::CompositeRow(CPixel* pDest, const CPixel* pSource, uint8_t* pHandled,
                                                     uint32_t nOpacity, uint32_t nSeed, int fIsolated, int fShown)
{
    EffectRow::SRowArgs row;
    row.m_pDest = pDest;
    row.m_pSource = pSource;
    for (int32_t k = 0; k < kKinds; ++k)
        row.m_apValues[k] = Values(k);
    row.m_pHandled = pHandled;
    row.m_nCount = m_nCount;
    row.m_nOpacity = nOpacity;
    row.m_nSeed = nSeed;
    row.m_fIsolated = fIsolated;
    row.m_fShown = fShown;
    EffectRow::Composite(m_Stack, row);
    m_nPosition = m_nCount;
}

// Uses the same test as the nav, so true means that a kind takes part, not that it has a value in
// a given row.
bool CLayerEffectManager::AnyEffect() const
{
    for (int32_t k = 0; k < kKinds; ++k)
        if (Draws(*this, k))
            return true;
    return false;
}

void CLayerEffectManager::CompositeRow(CPixel* pDest, const CPixel* pSource, uint8_t* pHandled,
                                       const SRow& row) const
{
    const int32_t n = row.m_nX1 - row.m_nX0 + 1;
    if (n <= 0)
        return;
    // Without a gamma table nothing is composited: the flags are cleared to say so and pDest is
    // left alone.
    if (!row.m_pGamma) {
        std::fill_n(pHandled, n, uint8_t(0));
        return;
    }
    // m_nX1 is inclusive and the rect's right edge is not, hence the + 1. The nav reads only left
    // and right, so top and bottom can be 0.
    CompositeNav nav(*this, gCRect{row.m_nX0, 0, row.m_nX1 + 1, 0}, 0, row.m_nY, row.m_nBlendMode, row.m_nQuality,
                     *row.m_pGamma);
    nav.CompositeRow(pDest, pSource, pHandled, row.m_nOpacity, row.m_nSeed, row.m_fIsolated, row.m_fShown);
}
