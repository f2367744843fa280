// A shared layer's blocks on the way out and in: positions queue as pending
// block messages, whose cells are gathered into eight byte planes and
// compressed just before they leave; a received block is written when its
// transfer is newer than the last one that wrote it.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "collab/CCollabBlockCRC.h"
#include "collab/CCollabLayerSync.h"
#include "collab/CCollabMessage.h"
#include "platform/PlatformBackend.h"
#include "raster/CImNav16.h"
#include <lz4.h>
#include <lz4hc.h>

using CCollabMessage::Type;

namespace {

// Outgoing paint passes through two stages: QueueRow refreshes block checksums and queues
// coordinates, and ConvertPendingBlockMessage later has GetSingleBlock read the cells behind those
// coordinates and packs them with LZ4. Incoming messages are unpacked by
// ProcessPaintLayerBlockBulk, which hands ApplyBlock a cursor that moves through the data block by
// block. Both directions use the host's raw buffer, so one conversion must end before the next
// begins. The pending flags keep a block from being queued twice, the stamps order the transfers,
// and the hashes tell whether a received block changed something.
constexpr uint32_t kPendingBlocks = Type("lyrQ"), kPendingBlock = Type("lybQ");
// Set in the 16-bit row field of a block that carries no plane data, which leaves 15 bits for the
// row. Row 5 travels as 0x0005 with data and as 0x8005 when empty.
constexpr uint16_t kEmptyBit = 0x8000;
constexpr size_t kPlanes = 8;
// Gives the position inside a tile by masking, which works as a remainder because the tile side is
// a power of two.
constexpr int32_t kTileMask = CPaintCellMap::kTileSide - 1;

// The tile cell at (x, y) of the tile's rectangle, or null without a tile.
const CPaintCell* TileCells(const CPaintCellMap& map, const gCRect& rect)
{
    // The returned pointer stands on the block's first cell inside its tile. The next row lies
    // kTileSide cells further on, not one block width, and the block must lie within a single
    // tile.
    const CPaintCellMap::CPaintCellTile* tile = map.PeekTile(map.SlotOf(rect.left, rect.top));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    return cells ? cells + (rect.top & kTileMask) * CPaintCellMap::kTileSide + (rect.left & kTileMask) : nullptr;
}

// Plane p starts at p * n, so bytes of the same kind lie together, which suits the compressor.
// With n = 256 and i = 3, the colour 0x80FF4020 puts 0x80 at 3, 0xFF at 259, 0x40 at 515 and 0x20
// at 771.
void WritePlanes(const CPaintCell& cell, uint8_t* out, size_t n, size_t i)
{
    const bool empty = cell.IsEmpty();
    // The colour bits left in an empty cell are sent as zero; its other fields go out as they are.
    const uint32_t c = empty ? 0 : cell.m_nColour;
    out[i] = uint8_t(c >> 24);
    out[n + i] = uint8_t(c >> 16);
    out[2 * n + i] = uint8_t(c >> 8);
    out[3 * n + i] = uint8_t(c);
    out[4 * n + i] = uint8_t(cell.m_nHeight);
    out[5 * n + i] = uint8_t(cell.m_nHeight >> 8);
    out[6 * n + i] = cell.m_nMetallic;
    out[7 * n + i] = cell.m_nGlossWet;
}

// Must mirror WritePlanes plane by plane. The height comes low byte first: 0x34 in the fifth plane
// and 0x12 in the sixth give 0x1234.
CPaintCell ReadPlanes(const uint8_t* in, size_t n, size_t i)
{
    CPaintCell cell;
    cell.m_nColour = uint32_t(in[i]) << 24 | uint32_t(in[n + i]) << 16 | uint32_t(in[2 * n + i]) << 8 | in[3 * n + i];
    cell.m_nHeight = uint16_t(in[4 * n + i] | in[5 * n + i] << 8);
    cell.m_nMetallic = in[6 * n + i];
    cell.m_nGlossWet = in[7 * n + i];
    return cell;
}

// The cell a friend sees of a cell painted under a stencil or selection
// mask whose value is m, with the temporary mask layer's cell P (null
// without one there): the painted cell blended toward P as far as the mask
// covers it, without height or wetness.
CPaintCell MaskedCell(const CPaintCell& A, const CPaintCell* P, uint16_t m)
{
    // The two bytes of m are separate coverages, and their uncovered parts multiply. For m =
    // 0x8040 this is 127 * 191 / 255 = 95, so E below is 160. At either extreme the cell is
    // returned whole, height included.
    const uint32_t o = (255u - (m >> 8)) * (255u - (m & 0xFFu)) / 255u;
    if (o == 0 || o == 255)
        return A;
    // Height becomes 0 and the lowest bit of the gloss byte is cleared. Without P this is the
    // result, with the colour unblended.
    CPaintCell out{A.m_nColour, 0, uint8_t(A.m_nGlossWet & 0xFEu), A.m_nMetallic};
    if (!P)
        return out;
    // F stretches E for the divisions by 256 below: E = 128 gives F = 129.
    const uint32_t E = 255u - o, F = E * 257u / 255u;
    const uint32_t a = A.Alpha(), p = P->Alpha();
    // A transparent cell has no colour worth mixing, so the visible one keeps its colour and just
    // its alpha is scaled. With F = 129, an alpha of 200 in P becomes 100, and one of 200 in A
    // becomes 99.
    if (a == 0 && p > 0)
        out.m_nColour = (P->m_nColour & 0xFFFFFFu) | (F * p / 256u) << 24;
    else if (a > 0 && p == 0)
        out.m_nColour = (A.m_nColour & 0xFFFFFFu) | ((256u - F) * a / 256u) << 24;
    else if (a > 0)
        out.m_nColour = CPixel::LerpPixel256(A.Colour(), P->Colour(), F).m_nValue;
    out.m_nGlossWet = uint8_t(CPixel::Step(A.m_nGlossWet & 0xFEu, P->m_nGlossWet & 0xFEu, E + 1));
    out.m_nMetallic = uint8_t(CPixel::Step(A.m_nMetallic, P->m_nMetallic, E + 1));
    return out;
}

} // namespace

bool CCollabLayerSync::Masked() const
{
    // The mask concerns the active layer alone; blocks of other layers go out as they are painted.
    return m_pCanvas && m_pCanvas->LayerManager().ActiveLayer() == m_pLayer &&
           (m_pCanvas->m_fStencilMask || m_pCanvas->m_fHasSelectionMask) && m_pCanvas->MaskImage();
}

int CCollabLayerSync::QueueRow(int32_t y, int32_t x0, int32_t x1)
{
    // A row outside the grid is quietly ignored, whereas a grid that was never set up is an error.
    if (!HasCells() || y < 0 || y >= m_cHashes.Height())
        return m_cHashes.Empty() ? int(kErrBadParam) : int(kErrNone);
    // Both ends are inclusive, so the right one is clipped to the last column.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_cHashes.Width() - 1);
    std::vector<uint8_t> message;
    size_t countAt = 0;
    uint32_t count = 0;
    for (int32_t x = x0; x <= x1; ++x) {
        // The checksum is refreshed even for a block already pending, since its cells may have
        // changed again; the flag only spares it a second place in the queue.
        if (const int rc = RecalcLocalCRC(x, y))
            return rc;
        if (!m_aPending[Index(x, y)])
            if (const int rc = AddToPending(message, countAt, count, x, y))
                return rc;
    }
    return FlushCounted(kPendingBlocks, message, countAt, count);
}

// Returns the bytes written, eight per cell, or 0 for a block without paint. The buffer may have
// been written to even when 0 comes back, so the caller must go by the result.
size_t CCollabLayerSync::GetSingleBlock(int32_t x, int32_t y, uint8_t* out) const
{
    if (!HasCells())
        return 0;
    const gCRect rect = BlockRect(x, y);
    const CPaintCell* cells = rect.right > rect.left ? TileCells(*m_pLayer->CellMap(), rect) : nullptr;
    if (!cells)
        return 0;
    // The plane length follows the rectangle, and ApplyBlock derives it the same way. Both sides
    // must therefore agree on the block's size, or the planes would be split in the wrong places.
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const size_t n = size_t(width) * size_t(height);
    // Under a mask the cells are sent as the mask shows them; without the
    // temporary mask layer's tile, as if no paint stood there.
    const bool masked = Masked();
    CImNav16 mask(masked ? m_pCanvas->MaskImage() : nullptr);
    const CLayer* temporary = masked ? m_pCanvas->LayerManager().TemporaryMaskLayer() : nullptr;
    const gCRect* over = temporary ? &temporary->m_Cells.Bounds() : nullptr;
    // The loop below reads the temporary layer at each cell of the block, so its tile is used only
    // if its bounds hold the whole rectangle.
    const bool inside = over && rect.left >= over->left && rect.top >= over->top && rect.right <= over->right &&
                        rect.bottom <= over->bottom;
    const CPaintCell* under = inside ? TileCells(temporary->m_Cells, rect) : nullptr;
    bool painted = false;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const int32_t cx = rect.left + column, cy = rect.top + row;
            // Tiles are stepped by the tile side, the planes by the block's own width, so the two
            // offsets differ wherever the tile is wider than the block.
            const size_t at = size_t(row) * CPaintCellMap::kTileSide + size_t(column);
            CPaintCell cell = cells[at];
            // Cells beyond the mask image's edge stay as painted.
            if (mask.m_pData && cx < mask.m_nWidth && cy < mask.m_nHeight)
                cell = MaskedCell(cell, under ? under + at : nullptr, mask.Row(cy)[cx]);
            // Tested after masking, so the block counts as empty if nothing remains to be seen.
            painted = painted || !cell.IsEmpty();
            WritePlanes(cell, out, n, size_t(row) * size_t(width) + size_t(column));
        }
    return painted ? kPlanes * n : 0;
}

int CCollabLayerSync::ConvertPendingBlockMessage(const std::vector<uint8_t>& preamble,
                                                 CCollabMessage::CReader& pending, std::vector<uint8_t>& out)
{
    if (!HasCells())
        return kErrBadParam;
    std::vector<uint8_t>& raw = m_pHost->RawBuffer();
    std::vector<uint8_t>& packed = m_pHost->PackedBuffer();
    raw.resize(kRawCapacity);
    packed.resize(kPackedCapacity);
    uint32_t count = 1;
    // The limit has to keep the count within the single byte written below and the gathered planes
    // within the raw buffer.
    if (!pending.U32(count) || count == 0 || count > kBlocksPerMessage)
        return kErrFileReadWrite;
    out = preamble;
    CCollabMessage::AppendU8(out, uint8_t(count));
    size_t gathered = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t y = 0, x = 0;
        if (!pending.U32(y) || !pending.U32(x) || x >= uint32_t(m_cHashes.Width()) ||
            y >= uint32_t(m_cHashes.Height()))
            return kErrFileReadWrite;
        // An empty block adds nothing to the offset, so the next one overwrites whatever it left
        // there.
        const size_t size = GetSingleBlock(int32_t(x), int32_t(y), raw.data() + gathered);
        gathered += size;
        CCollabMessage::AppendU16(out, uint16_t(y | (size == 0 ? kEmptyBit : 0)));
        CCollabMessage::AppendU16(out, uint16_t(x));
        // Cleared once the cells are read: paint that arrives later must be able to queue the
        // block again.
        m_aPending[Index(int32_t(x), int32_t(y))] = 0;
    }
    // With no data at all, a packed size of 0 ends the message and the receiver skips
    // decompression.
    if (gathered == 0) {
        CCollabMessage::AppendU16(out, 0);
        return kErrNone;
    }
    const int size = LZ4_compress_HC(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(packed.data()),
                                     int(gathered), int(packed.size()), kLZ4Level);
    // LZ4 reports failure as 0, and the size has to fit its 16-bit field.
    if (size <= 0 || size > 0xFFFF)
        return kErrFileReadWrite;
    CCollabMessage::AppendU16(out, uint16_t(size));
    out.insert(out.end(), packed.begin(), packed.begin() + size);
    return kErrNone;
}

int CCollabLayerSync::ProcessPaintLayerBlockBulk(CCollabMessage::CReader& reader, uint32_t transfer)
{
    if (!HasCells() || !m_pCanvas)
        return kErrBadParam;
    std::vector<uint8_t>& raw = m_pHost->RawBuffer();
    raw.resize(kRawCapacity);
    uint8_t count = 0;
    if (!reader.U8(count))
        return kErrFileReadWrite;
    // The block headers precede the packed data but need it unpacked, so they are skipped first
    // and read after the seek back. Three blocks mean 12 bytes to skip.
    const size_t headers = reader.Position();
    uint16_t packedSize = 0;
    if (!reader.Skip(4 * size_t(count)) || !reader.U16(packedSize) || packedSize > kPackedCapacity ||
        reader.Left() < packedSize)
        return kErrFileReadWrite;
    int unpacked = 0;
    if (packedSize > 0) {
        unpacked = LZ4_decompress_safe(reinterpret_cast<const char*>(reader.Rest()), reinterpret_cast<char*>(raw.data()),
                                       int(packedSize), int(raw.size()));
        // 2048 bytes are eight planes of 256 cells, so three blocks may unpack to at most 6144.
        if (unpacked < 0 || size_t(unpacked) > 2048 * size_t(count))
            return kErrFileReadWrite;
    }
    reader.Seek(headers);
    // Block data is read only as far as the compressed bytes reached: stale
    // bytes of an earlier message never become cells.
    const uint8_t* cursor = raw.data();
    const uint8_t* end = raw.data() + unpacked;
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t row = 0, column = 0;
        if (!reader.U16(row) || !reader.U16(column))
            return kErrFileReadWrite;
        const int32_t x = column, y = row & 0x7FFF;
        if (x >= m_cHashes.Width() || y >= m_cHashes.Height())
            return kErrInvalidFile;
        if (const int rc = ApplyBlock(x, y, (row & kEmptyBit) != 0, cursor, end, transfer))
            return rc;
    }
    return kErrNone;
}

int CCollabLayerSync::ApplyBlock(int32_t x, int32_t y, bool empty, const uint8_t*& cursor, const uint8_t* end,
                                 uint32_t transfer)
{
    const gCRect rect = BlockRect(x, y);
    if (rect.right == rect.left)
        return kErrNone;
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const size_t n = size_t(width) * size_t(height);
    // Checked before the stamp or a cell is touched, so a short block leaves the layer as it was.
    if (!empty && size_t(end - cursor) < kPlanes * n)
        return kErrInvalidFile;
    const uint8_t* planes = cursor;
    // The cursor moves on before the stamp is tested; otherwise a skipped block's bytes would be
    // taken for the next block's.
    if (!empty)
        cursor += kPlanes * n;
    // Only a newer transfer writes the block (ids compared as they wrap).
    uint32_t& stamp = m_aStamps[Index(x, y)];
    // A stamp of 0xFFFFFFFE and transfer 3 differ by -5, so the block is written across the wrap.
    // The same transfer again gives 0 and is skipped.
    if (!(stamp < transfer || int32_t(stamp - transfer) < 0))
        return kErrNone;
    stamp = transfer;
    CPaintCellMap& map = *m_pLayer->CellMap();
    const int32_t slot = map.SlotOf(rect.left, rect.top);
    CPaintCellMap::CPaintCellTile* tile = map.GetTile(slot, empty ? 1 : 0);
    // A missing tile is an error only when there are cells to store; an empty block has nothing to
    // clear in it.
    CPaintCell* cells = tile ? tile->Cells() : nullptr;
    if (cells) {
        cells += (rect.top & kTileMask) * CPaintCellMap::kTileSide + (rect.left & kTileMask);
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                cells[row * CPaintCellMap::kTileSide + column] =
                    empty ? CPaintCell{} : ReadPlanes(planes, n, size_t(row) * size_t(width) + size_t(column));
        if (empty)
            (void)map.CullEmptyBlock(uint32_t(slot));
    } else if (!empty) {
        return kErrOutOfMemory;
    }
    // Taken from the cells as they now stand. If it equals the known hash, nothing visible
    // changed, and neither the change count nor the screen is touched.
    const uint32_t crc = CCollabBlockCRC::CalcBlockCRC(map, rect);
    if (crc == m_cHashes.Hash(x, y))
        return kErrNone;
    m_cHashes.SetHash(x, y, crc);
    ++m_nChangeCount;
    m_fDirty = true;
    m_nDirtyMicros = platform::PlatformBackend::Get().Clock().MonotonicMicros();
    // One cell more on each side, so a block from 16 to 32 refreshes 15 to 33 and the effects
    // along its border follow too.
    gCRect grown{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    (void)m_pLayer->UpdateLayerEffects(grown, nullptr);
    if (auto* paint = dynamic_cast<CLayer*>(m_pLayer))
        paint->MarkThumbnailChanged(grown);
    return m_pCanvas->InvalidateAndRender(grown, 1);
}
