/*
 * Turns pictures into the stickers of a sheet and back, keeping at most one picture, or block, per
 * sticker slot in m_apBlocks. Blocks come in through SetBlockImage or ReadBlockImage, and Convert
 * cuts each along the grid with Cell and hands the pieces to the sheet through AddCell. Import
 * goes the other way, replacing the blocks and grid with ones rebuilt from a sheet's stickers and
 * their positions. Convert uses the grid as it stands, so SetGrid has to come first. DrawFitted
 * and the slider and line functions use no blocks.
 */
#include "stickers/CStickerSheetMaker.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "base/gUUID.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CImNavBase.h"
#include "raster/CStretcher.h"
#include "stickers/CSticker.h"
#include "stickers/CStickerSheet.h"
#include <algorithm>

namespace {

bool HasPixels(const CImageBase* image)
{
    return image && image->IsValid() && image->Width() > 0 && image->Height() > 0;
}

// The part of the source at (x, y) of the target's size copied 1:1 into
// the target at (tx, ty): 0 or 5.
int CopyPart(CImageBase& target, const gCRect& into, CImageBase& source, gCPoint from)
{
    // The source part takes its size from the target rectangle, so nothing is scaled. Callers keep
    // both rectangles inside their images; a view without data is reported as out of memory.
    const gCRect part{from.x, from.y, from.x + into.right - into.left, from.y + into.bottom - into.top};
    CImNavBase out(&target, &into), in(&source, &part);
    if (!out.m_pData || !in.m_pData)
        return kErrOutOfMemory;
    return CStretcher::Blit(&out, &in);
}

} // namespace

// Position 0 gives 1 and position 1 gives kMaxGrid, with the steps between spaced evenly. Rounding
// to the nearest step lets a count passed through SliderFromCount come back unchanged.
int32_t CStickerSheetMaker::CountFromSlider(float position)
{
    return std::clamp(RoundHalfAway(double(position) * (kMaxGrid - 1)) + 1, 1, kMaxGrid);
}

float CStickerSheetMaker::SliderFromCount(int32_t count)
{
    return float(std::clamp(count, 1, kMaxGrid) - 1) / float(kMaxGrid - 1);
}

// Gives the last pixel before boundary k. For pixels 0 to 99 in 4 parts, k = 1 gives 24 and k = 4
// gives 99, while k = 0 gives -1, one before the first pixel.
int32_t CStickerSheetMaker::GridLine(int32_t k, int32_t count, int32_t first, int32_t last)
{
    return k * (last - first + 1) / std::max(count, 1) + first - 1;
}

// A cell's right edge is computed as the next cell's left edge, so cells neither overlap nor leave
// gaps, and the remainder is spread among them: a width of 10 in 3 columns gives 0 to 3, 3 to 6
// and 6 to 10. The products are 64-bit so that large pictures do not overflow.
gCRect CStickerSheetMaker::Cell(gCPoint size, int32_t c, int32_t r, gCPoint grid)
{
    const int64_t w = size.x, h = size.y, columns = std::max(grid.x, 1), rows = std::max(grid.y, 1);
    return gCRect{int32_t(c * w / columns), int32_t(r * h / rows), int32_t(w * (c + 1) / columns),
                  int32_t(h * (r + 1) / rows)};
}

CImageBase* CStickerSheetMaker::BlockImage(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_apBlocks[size_t(slot)].get() : nullptr;
}

// The slot's old block is replaced only once the new image has pixels, so a failure here leaves it
// in place. The maker owns the returned image.
CImageBase* CStickerSheetMaker::CreateBlockImage(int slot, gCPoint size)
{
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    std::unique_ptr<CImageBase> image = CSticker::NewSlotImage(slot, size.x, size.y);
    if (!HasPixels(image.get()))
        return nullptr;
    // Import fills only the areas that stickers cover, so the rest of the block has to start out
    // as zero.
    image->Zero();
    m_apBlocks[size_t(slot)] = std::move(image);
    return m_apBlocks[size_t(slot)].get();
}

// Stores a copy, converted to the slot's kind of image. The picture must not be the slot's own
// block, because CreateBlockImage frees that before the copy is made.
int CStickerSheetMaker::SetBlockImage(int slot, const CImageBase& picture)
{
    if (slot < 0 || slot >= kSlots || !HasPixels(&picture))
        return kErrBadParam;
    CImageBase* block = CreateBlockImage(slot, gCPoint{picture.Width(), picture.Height()});
    if (!block)
        return kErrOutOfMemory;
    // After a failed copy the slot is emptied, so that Convert does not take a blank or partly
    // filled block for a picture.
    if (const int rc = CStretcher::Blit(block, const_cast<CImageBase*>(&picture))) {
        DeleteBlockImage(slot);
        return rc;
    }
    return kErrNone;
}

// Centres the picture in the target, shrinking it to fit but never enlarging it. Returns the
// rectangle it covers, or an empty one when nothing could be drawn; the target is cleared in
// either case.
gCRect CStickerSheetMaker::DrawFitted(CImage& target, CImageBase* picture)
{
    target.Zero();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || target.Width() <= 0 || target.Height() <= 0)
        return gCRect{0, 0, 0, 0};
    const int64_t w = picture->Width(), h = picture->Height();
    // The width is fitted first, and the height takes over if it is still too large. An 800 by 200
    // picture in a 400 by 400 target becomes 400 by 100 with its top at 150; a 100 by 1000 picture
    // in 200 by 200 becomes 20 by 200.
    int64_t shownW = std::min<int64_t>(w, target.Width()), shownH = shownW * h / w;
    if (shownH > target.Height()) {
        shownH = target.Height();
        shownW = shownH * w / h;
    }
    // Integer division can bring the short side of a very thin picture to 0, which no image could
    // hold.
    shownW = std::max<int64_t>(shownW, 1);
    shownH = std::max<int64_t>(shownH, 1);
    const auto left = int32_t((target.Width() - shownW) / 2), top = int32_t((target.Height() - shownH) / 2);
    const gCRect place{left, top, left + int32_t(shownW), top + int32_t(shownH)};
    CImage scaled(static_cast<int32_t>(shownW), static_cast<int32_t>(shownH));
    if (!scaled.IsValid() || CStretcher::StretchBlit(&scaled, picture, 1) != kErrNone)
        return gCRect{0, 0, 0, 0};
    const gCRect whole{0, 0, place.right - place.left, place.bottom - place.top};
    CImNavBase into(&target, &place), from(&scaled, &whole);
    if (!into.m_pData || !from.m_pData || CStretcher::Blit(&into, &from) != kErrNone)
        return gCRect{0, 0, 0, 0};
    return place;
}

// The stream is rewound again after IsImage, since testing may have moved it. The two colour slots
// decode into a CImage and the others into a CImage8. The block is touched only after decoding
// succeeds.
int CStickerSheetMaker::ReadBlockImage(gCStream& stream, int slot)
{
    if (slot < 0 || slot >= kSlots || stream.Rewind() != kErrNone || !gCImageIO::IsImage(stream))
        return kErrInvalidFile;
    (void)stream.Rewind();
    std::unique_ptr<CImageBase> picture;
    if (slot == CSticker::kUpperColour || slot == CSticker::kBaseColour)
        picture = std::make_unique<CImage>();
    else
        picture = std::make_unique<CImage8>();
    if (const int rc = gCImageIO::ReadImage(stream, picture.get(), nullptr))
        return rc;
    return SetBlockImage(slot, *picture);
}

// The identifier is kept only when the target is the very file it came from. Saving under another
// name makes a new one, so that two files do not share an ID.
CStickerSheetBase::SheetID CStickerSheetMaker::IdentifierFor(const gCFRef* keptFile, const gCFRef& target,
                                                             const CStickerSheetBase::SheetID& kept)
{
    const bool zero = std::all_of(kept.begin(), kept.end(), [](uint8_t b) { return b == 0; });
    if (keptFile && keptFile->Reference() == target.Reference() && !zero)
        return kept;
    CStickerSheetBase::SheetID made{};
    GenerateUUID(made.data());
    return made;
}

void CStickerSheetMaker::DeleteBlockImage(int slot)
{
    if (slot >= 0 && slot < kSlots)
        m_apBlocks[size_t(slot)].reset();
}

bool CStickerSheetMaker::Empty() const
{
    return std::none_of(m_apBlocks.begin(), m_apBlocks.end(), [](const auto& block) { return !!block; });
}

// The order of kFallbackOrder decides which filled slot wins; -1 means that no slot in it is
// filled.
int CStickerSheetMaker::FallbackSlot() const
{
    for (int slot : kFallbackOrder)
        if (m_apBlocks[size_t(slot)])
            return slot;
    return -1;
}

void CStickerSheetMaker::SetGrid(gCPoint grid)
{
    // Both counts stay at 1 or more, which the divisions in AddCell depend on.
    m_Grid = gCPoint{std::clamp(grid.x, 1, kMaxGrid), std::clamp(grid.y, 1, kMaxGrid)};
}

int CStickerSheetMaker::Convert(CStickerSheet& sheet) const
{
    const auto bigEnough = [&](int slot) {
        const CImageBase* block = BlockImage(slot);
        return HasPixels(block) && block->Width() >= 2 * m_Grid.x && block->Height() >= 2 * m_Grid.y;
    };
    // At least one colour block must offer two pixels per cell each way: a 10 by 10 grid needs 20
    // by 20. The sheet is still untouched when this fails.
    if (!bigEnough(CSticker::kUpperColour) && !bigEnough(CSticker::kBaseColour))
        return kErrHandled;
    sheet.SetGrid(m_Grid);
    for (int32_t r = 0; r < m_Grid.y; ++r)
        for (int32_t c = 0; c < m_Grid.x; ++c)
            for (int slot = 0; slot < kSlots; ++slot)
                if (const CImageBase* block = BlockImage(slot))
                    if (const int rc = AddCell(sheet, *block, c, r, slot))
                        return rc;
    // Cells can differ by a pixel, so the sheet is sized by the largest: a width of 10 in 3
    // columns gives a largest of 4 and a sheet 12 wide.
    const gCPoint largest = sheet.LargestSticker();
    sheet.SetSize(gCPoint{m_Grid.x * largest.x, m_Grid.y * largest.y});
    (void)sheet.GenerateThumbnail();
    return kErrNone;
}

int CStickerSheetMaker::AddCell(CStickerSheet& sheet, const CImageBase& picture, int32_t c, int32_t r,
                                int slot) const
{
    // The cell is measured on this slot's own picture, so blocks of different sizes are each cut
    // into the same grid and one sticker's maps may differ in size.
    const gCRect cell = Cell(gCPoint{picture.Width(), picture.Height()}, c, r, m_Grid);
    const gCPoint size{cell.right - cell.left, cell.bottom - cell.top};
    std::unique_ptr<CImageBase> image = CSticker::NewSlotImage(slot, size.x, size.y);
    if (!HasPixels(image.get()))
        return kErrOutOfMemory;
    image->Zero();
    const gCRect whole{0, 0, size.x, size.y};
    if (const int rc = CopyPart(*image, whole, const_cast<CImageBase&>(picture), gCPoint{cell.left, cell.top}))
        return rc;
    // Stickers are numbered row by row: with 4 columns, column 1 of row 2 is index 9.
    const int32_t index = c + r * m_Grid.x;
    CImageBase* given = image.release();
    if (sheet.SetImage(index, slot, given) != kErrNone) {
        // A map the sticker did not take stays the maker's to free.
        const CSticker* sticker = sheet.Sticker(index);
        if (!sticker || sticker->Image(slot) != given)
            delete given;
    }
    // Negative coordinates mean not placed yet, so the first map sets the centre of the cell and
    // later slots keep it. Column 1 of 4 gives x = 1.5 / 4 = 0.375.
    if (CSticker* sticker = sheet.Sticker(index); sticker && sticker->Position().x < 0 && sticker->Position().y < 0)
        sticker->SetPosition(gCRPoint{std::clamp((float(c) + 0.5f) / float(m_Grid.x), 0.0f, 1.0f),
                                      std::clamp((float(r) + 0.5f) / float(m_Grid.y), 0.0f, 1.0f)});
    const gCPoint largest = sheet.LargestSticker();
    sheet.SetLargestSticker(gCPoint{std::max(largest.x, size.x), std::max(largest.y, size.y)});
    return kErrNone;
}

// Each sticker's maps go back to its place on the sheet. A map of another
// size than the sticker is scaled to it first, and a sticker that hangs
// over the sheet's edge gives only its part inside, taken from where that
// part lies in the sticker.
int CStickerSheetMaker::Import(const CStickerSheet& sheet)
{
    const gCPoint sheetSize = sheet.Size();
    // A sheet read from a file may name any size: its pictures are made no
    // larger than a picture file may be, and the maker stays as it was.
    if (sheetSize.x < 1 || sheetSize.y < 1 || sheetSize.x > CImageBase::kMaxSide || sheetSize.y > CImageBase::kMaxSide ||
        int64_t(sheetSize.x) * sheetSize.y > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    // The earlier pictures are gone from here on, and an error further down leaves the blocks
    // built so far.
    for (auto& block : m_apBlocks)
        block.reset();
    const gCPoint grid = sheet.Grid();
    // A sheet without a grid is treated as one cell.
    SetGrid(grid.x > 0 && grid.y > 0 ? grid : gCPoint{1, 1});
    for (int index = 0; index < sheet.StickerCount(); ++index) {
        const CSticker* sticker = sheet.Sticker(index);
        if (!sticker)
            continue;
        const gCPoint size = sticker->Size();
        // Positions hold the centre, so half the size is taken off to get the corner: 0.375 on a
        // sheet 400 wide is 150, and a sticker 100 wide starts at 100.
        const int32_t left = RoundHalfAway(sticker->Position().x * float(sheetSize.x)) - (size.x >> 1);
        const int32_t top = RoundHalfAway(sticker->Position().y * float(sheetSize.y)) - (size.y >> 1);
        for (int slot = 0; slot < kSlots; ++slot) {
            CImageBase* map = sticker->Image(slot);
            if (!HasPixels(map) || size.x < 1 || size.y < 1)
                continue;
            // A block is created when the first sticker with a map in that slot turns up, so slots
            // that no sticker uses stay empty.
            CImageBase* block = BlockImage(slot) ? BlockImage(slot) : CreateBlockImage(slot, sheetSize);
            if (!block)
                return kErrOutOfMemory;
            // A sticker 50 wide with left at -10 is clipped to 0 to 40 on the sheet, and the copy
            // starts at 0 - (-10) = 10 inside the sticker.
            const gCRect clip{std::max(left, 0), std::max(top, 0), std::min(left + size.x, block->Width()),
                              std::min(top + size.y, block->Height())};
            if (clip.right <= clip.left || clip.bottom <= clip.top)
                continue;
            // Owns the scaled map until the copy is done, as map may point into it. Scaling to the
            // sticker's size makes the offsets passed to CopyPart valid for every slot.
            std::unique_ptr<CImageBase> scaled;
            if (map->Width() != size.x || map->Height() != size.y) {
                scaled = CSticker::NewSlotImage(slot, size.x, size.y);
                if (!HasPixels(scaled.get()) || CStretcher::StretchBlit(scaled.get(), map, 1) != kErrNone)
                    return kErrOutOfMemory;
                map = scaled.get();
            }
            if (const int rc = CopyPart(*block, clip, *map, gCPoint{clip.left - left, clip.top - top}))
                return rc;
        }
    }
    return kErrNone;
}
