#pragma once
#include <cstdint>

// The board the document's swatches are pinned to while they are in the
// painting's set. The toolbox, which lives above the swatches, is that
// board: it hands itself to the swatch manager while it exists.
class CSwatchBoard {
public:
    // Pinned once: a swatch already on the board stays where it is. 0.
    virtual int PinSwatchToBoard(uint32_t uid, int notify) = 0;
    // A swatch no longer on the board. 0.
    virtual int UnpinSwatchFromBoard(uint32_t uid, int notify) = 0;

protected:
    ~CSwatchBoard() = default;
};
