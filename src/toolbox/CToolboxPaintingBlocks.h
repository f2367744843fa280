#pragma once
#include "documents/IPaintingBlocks.h"

// A painting file's toolbox block: read into the toolbox as the painting
// opens (replacing its contents when the block reads whole). Paintings are
// saved without it; toolbox files carry the toolbox. It stands in front of
// the part installed before it, which hears every other block and notice.
class CToolboxPaintingBlocks : public IPaintingBlocks {
public:
    explicit CToolboxPaintingBlocks(IPaintingBlocks* next) : m_pNext(next) {}
    static void Install();

    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
    void PaintingActive(uint64_t nID) override;
    void PaintingClosed(uint64_t nID) override;

private:
    IPaintingBlocks* m_pNext;
};
