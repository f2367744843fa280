#pragma once
#include "documents/IPaintingBlocks.h"

// A painting's gradients and fill texture: its local gradient set, the
// current gradient and the current fill texture, read into the managers
// when the painting opens and written from them when it is saved.
class CGradientPaintingBlocks : public IPaintingBlocks {
public:
    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
};
