#pragma once
#include <cstdint>

class gCStream;

// Blocks of a painting file that a higher part of the program keeps (the
// gradients and the fill texture): the painting reader hands them over
// instead of keeping their bytes, and the writer asks for them after the
// painting's own settings.
class IPaintingBlocks {
public:
    virtual ~IPaintingBlocks() = default;
    virtual bool TakesBlock(uint32_t tag) const = 0;
    // One block's payload of length bytes at the stream's position; what
    // is read is the part's own business (a damaged block does not stop the
    // painting from opening).
    virtual void ReadBlock(gCStream& stream, uint32_t tag, int64_t length) = 0;
    // Writes the part's blocks: 0 or the first failing write's code.
    virtual int WriteBlocks(gCStream& stream) const = 0;
    // The painting with the id (0: none) has become the active one; one not
    // seen before is new, and its own blocks, if any, follow as it is read.
    virtual void PaintingActive(uint64_t /*nID*/) {}
    // The painting with the id is closed.
    virtual void PaintingClosed(uint64_t /*nID*/) {}
    // The painting with the id was read from its file to the end: every
    // block it holds was handed over, so a block that refers to others
    // (whatever their order in the file) can be taken in now.
    virtual void PaintingRead(uint64_t /*nID*/) {}

    // The installed part, or null; the caller keeps it alive while installed.
    static IPaintingBlocks* Installed();
    static void Install(IPaintingBlocks* pBlocks);
};
