#pragma once
#include "documents/IPaintingBlocks.h"
#include <cstdint>

// A painting's stencils in its file: each stencil's block is read into a new
// stencil of the painting as it opens, and the active painting's stencils
// are written, with their masks, as it is saved. It stands in front of the
// part installed before it, which hears every other block and notice.
class CStencilPaintingBlocks : public IPaintingBlocks {
public:
    explicit CStencilPaintingBlocks(IPaintingBlocks* next) : m_pNext(next) {}
    // Puts the one instance in front of the part installed now.
    static void Install();

    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
    void PaintingActive(uint64_t nID) override;
    void PaintingClosed(uint64_t nID) override;
    void PaintingRead(uint64_t nID) override;

private:
    IPaintingBlocks* m_pNext;
};
