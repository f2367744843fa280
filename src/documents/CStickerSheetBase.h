#pragma once
#include <array>
#include <cstdint>

// What a document's sticker sheet pool needs of a sheet: its identifier and
// the loading of its images. The sticker subsystem's sheets derive from it.
class CStickerSheetBase {
public:
    using SheetID = std::array<uint8_t, 16>;

    virtual ~CStickerSheetBase() = default;
    virtual const SheetID& ID() const = 0;
    // Loads the sheet's images: 0 or an error.
    virtual int LoadSheet() = 0;
};
