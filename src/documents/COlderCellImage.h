#pragma once
#include <cstdint>

class CLayer;
class CLayerBase;
class gCStream;

// An image file inside a block of an older painting file that sets one part
// of the active layer's cells, pixel (x, y) to cell (x, y): the colours, the
// paint heights or the material values. Tiles are made only where a pixel
// sets something; cells whose pixel sets nothing stay as they are.
class COlderCellImage {
public:
    enum class EKind { kColour, kHeight, kMaterial };

    // Reads the image from the block's payload of length bytes and lays it
    // into the layer. 0 with nothing read for a layer without paint cells;
    // kErrInvalidFile for an image of another size than the layer or a
    // payload past the data; kErrOutOfMemory when the cells cannot be
    // reached; or the image reader's error.
    static int Apply(gCStream& stream, int64_t length, EKind kind, CLayerBase* layer);
    // The entry as a layer whose cells older files set (a paint, text or
    // sticker layer), else null.
    static CLayer* CellLayer(CLayerBase* entry);
};
