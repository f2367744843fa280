#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "base/gCGeometry.h"
#include "documents/CStickerSheetBase.h"
#include "raster/CImageBase.h"

class CImage;
class CStickerSheet;
class gCFRef;
class gCStream;

// What a sticker sheet is made from: one picture of the whole sheet per
// image slot of a sticker (the upper and the base layer's colour, height,
// gloss and metallic maps), cut along a grid of columns and rows into the
// stickers of a new sheet; and the same pictures taken back out of an
// existing sheet so that it can be changed and made again.
class CStickerSheetMaker {
public:
    static constexpr int kSlots = 8;
    static constexpr int32_t kMaxGrid = 50;
    // The order in which a selection falls back to a filled slot.
    static constexpr std::array<int, kSlots> kFallbackOrder = {0, 4, 1, 5, 2, 6, 3, 7};

    // A slider's position (0 to 1) as a count of columns or rows, 1 to 50,
    // and back.
    static int32_t CountFromSlider(float position);
    static float SliderFromCount(int32_t count);
    // The places of the count + 1 grid lines over the span from first to
    // last (inclusive).
    static int32_t GridLine(int32_t k, int32_t count, int32_t first, int32_t last);
    // The cell of column c and row r of a picture of the size.
    static gCRect Cell(gCPoint size, int32_t c, int32_t r, gCPoint grid);

    // The picture centred in the target, scaled down to fit but never
    // enlarged; the rest of the target transparent. The picture's place in
    // the target's pixels, or an empty rectangle when nothing is shown.
    static gCRect DrawFitted(CImage& target, CImageBase* picture);

    // The picture of the slot, or null; a new empty one of the slot's depth
    // (32 bits for the colour maps, else 8) of the size, or null.
    CImageBase* BlockImage(int slot) const;
    CImageBase* CreateBlockImage(int slot, gCPoint size);
    // The picture becomes the slot's, in the slot's depth: 0, 6, or 5.
    int SetBlockImage(int slot, const CImageBase& picture);
    // The picture file in the stream becomes the slot's: 0; 17 when the
    // stream holds no picture, or the decoder's error. A picture that cannot
    // be read leaves the slot as it was.
    int ReadBlockImage(gCStream& stream, int slot);
    void DeleteBlockImage(int slot);
    bool Empty() const;
    // The first filled slot in fallback order, or -1.
    int FallbackSlot() const;

    gCPoint Grid() const { return m_Grid; }
    void SetGrid(gCPoint grid);

    // Cuts the pictures into the sheet: 0; 2 when neither colour picture is
    // at least two pixels a cell (the sheet is untouched), or 5.
    int Convert(CStickerSheet& sheet) const;
    // Takes the sheet's pictures back out, one picture of the sheet's size
    // per slot, each sticker at its place; the grid becomes the sheet's. 0,
    // or 5 (also for a sheet larger than a picture file may be).
    int Import(const CStickerSheet& sheet);

    // The identifier a sheet written to the target takes: the kept one when
    // the target is the file it was loaded from and the kept one is not all
    // zero, else a new one. Stickers placed from a sheet rewritten in its
    // own file so stay valid.
    static CStickerSheetBase::SheetID IdentifierFor(const gCFRef* keptFile, const gCFRef& target,
                                                    const CStickerSheetBase::SheetID& kept);

private:
    int AddCell(CStickerSheet& sheet, const CImageBase& picture, int32_t c, int32_t r, int slot) const;

    std::array<std::unique_ptr<CImageBase>, kSlots> m_apBlocks;
    gCPoint m_Grid{1, 1};
};
