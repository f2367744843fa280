#pragma once
#include <cstdint>
#include <map>

#include "collections/CTextureFillManager.h"
#include "documents/IPaintingBlocks.h"
#include "gradients/CGradientManager.h"

// A painting's gradients and fill texture: its local gradient set, the
// current gradient and the current fill texture, read into the managers
// when the painting opens and written from them when it is saved. The
// local set and the texture follow the active painting: the managers hold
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
    };

    uint64_t m_nActive = 0;
    std::map<uint64_t, SKept> m_Kept;
};
