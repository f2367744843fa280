#pragma once
#include "base/gCMemFile.h"
#include "documents/IPaintingBlocks.h"

// A painting file's toolbox block: written with the painting when the
// toolbox holds anything, and read into the toolbox once the painting has
// been read whole (its layer, stencil and window entries name blocks that
// may come after it), replacing the contents when it reads whole. It stands
// in front of the part installed before it, which hears every other block
// and notice.
class CToolboxPaintingBlocks : public IPaintingBlocks {
public:
    explicit CToolboxPaintingBlocks(IPaintingBlocks* next) : m_pNext(next) {}
    static void Install();

    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
    void PaintingActive(uint64_t nID) override;
    void PaintingClosed(uint64_t nID) override;
    void PaintingRead(uint64_t nID) override;

private:
    IPaintingBlocks* m_pNext;
    gCMemFile m_Pending; // the block of the painting being read
    bool m_fPending = false;
};
