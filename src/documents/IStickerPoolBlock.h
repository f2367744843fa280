#pragma once
#include <cstdint>

class CDocument;
class gCStream;

// The painting file's block of the sticker sheets its stickers use. The
// sticker subsystem above reads and writes it; the painting reader hands it
// the block (which stands before the layers, so that their stickers find
// their sheets) and the writer asks for it before the layers.
class IStickerPoolBlock {
public:
    static constexpr uint32_t kTag = 0xff003b80;

    virtual ~IStickerPoolBlock() = default;
    // The block's payload of length bytes at the stream's position, into
    // the document's pool: 0 or an error code (a damaged block does not stop
    // the painting from opening).
    virtual int ReadBlock(gCStream& stream, int64_t length, CDocument& document) = 0;
    // The whole block for the document's pool (nothing for an empty pool).
    virtual int WriteBlock(gCStream& stream, CDocument& document) = 0;

    static IStickerPoolBlock* Installed();
    static void Install(IStickerPoolBlock* pBlock);
};
