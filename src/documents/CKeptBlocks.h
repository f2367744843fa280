#pragma once
#include "base/gCMemFile.h"
#include <cstdint>
#include <memory>
#include <vector>

class gCStream;

// The top-level blocks of a painting file that no reader of this program
// takes (blocks of a later release, or of parts of the program that are not
// there yet), kept byte for byte so that saving writes them back: a painting
// opened and saved loses nothing. A block is kept only when the painting
// reader has no reader for its tag, so a block stops being kept the moment a
// reader takes it.
//
// A block keeps its side of the layers: blocks that came before the first
// layer (which layers may depend on) are written before the layers again,
// the others after the painting's own settings. Within a side, the file's
// order is kept.
class CKeptBlocks {
public:
    enum class EPlace { kBeforeLayers, kAfterLayers };

    void Clear() { m_aBlocks.clear(); }
    bool Empty() const { return m_aBlocks.empty(); }

    // Keeps the payload of a block of the length, the stream just after the
    // block's 12-byte header: 0; kErrInvalidFile when the payload runs past
    // the data; kErrOutOfMemory or the read's code (nothing is kept then).
    int Keep(gCStream& stream, uint32_t tag, int64_t length, EPlace place);
    // Writes the kept blocks of a place in their order: 0 or the first
    // failing write's code.
    int Write(gCStream& stream, EPlace place) const;

private:
    struct SBlock {
        uint32_t nTag = 0;
        EPlace ePlace = EPlace::kAfterLayers;
        std::unique_ptr<gCMemFile> pPayload;
    };
    std::vector<SBlock> m_aBlocks;
};
