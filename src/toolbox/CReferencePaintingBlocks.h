#pragma once
#include "documents/IPaintingBlocks.h"
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A painting's reference windows in its file (picture, scrap and view
// windows alike): each window's block is read
// into a new window of the painting as it opens and written from its
// windows as it is saved. It stands in front of the part installed before
// it, which hears every other block and notice. A block whose window
// cannot be made now (no interface, a source that does not decode) is kept
// byte for byte and written back, so that saving loses nothing.
class CReferencePaintingBlocks : public IPaintingBlocks {
public:
    explicit CReferencePaintingBlocks(IPaintingBlocks* next) : m_pNext(next) {}
    // Puts the one instance in front of the part installed now.
    static void Install();

    bool TakesBlock(uint32_t tag) const override;
    void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) override;
    int WriteBlocks(gCStream& stream) const override;
    void PaintingActive(uint64_t nID) override;
    void PaintingClosed(uint64_t nID) override;

private:
    IPaintingBlocks* m_pNext;
    uint64_t m_nActive = 0;
    // Each kept block's header tag and its bytes, by painting.
    std::map<uint64_t, std::vector<std::pair<uint32_t, std::string>>> m_Kept;
};
