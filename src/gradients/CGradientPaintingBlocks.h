#pragma once
#include <cstdint>
#include <map>

#include "collections/CTextureFillManager.h"
#include "documents/IPaintingBlocks.h"
#include "gradients/CGradientManager.h"
#include "gradients/CPV3SwatchManager.h"

// A painting's gradients, fill texture and swatches: its local gradient
// set, the current gradient, the current fill texture and the document
// swatch set, read into the managers
// when the painting opens and written from them when it is saved. The
// local set, the texture and the swatches follow the active painting: the managers hold
// the active one's, and those of the others (and of no painting) are kept
// here until their painting is active again.
class CGradientPaintingBlocks : public IPaintingBlocks {
public:
    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
    void PaintingActive(uint64_t nID) override;
    void PaintingClosed(uint64_t nID) override;

private:
    struct SKept {
        gCArray<CGradientManager::CPVGradient> m_aLocal;
        CTextureFillManager::CTexture m_Texture;
        CPV3SwatchManager::SwatchSet m_aSwatches;
    };
    static void TakeSwatches(CPV3SwatchManager::SwatchSet& kept);
    static void GiveSwatches(const CPV3SwatchManager::SwatchSet& kept);
    static void ReadSwatchBlock(gCStream& stream, int64_t length);

    uint64_t m_nActive = 0;
    std::map<uint64_t, SKept> m_Kept;
};
