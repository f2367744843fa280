// A shared layer's block checksums and the integrity exchange: the hashes of
// each block row and column go to the peer, differing crossings are asked
// for, and the owner answers with the blocks.
#include "collab/CCollabLayerSync.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "cells/CPaintCellMap.h"
#include "collab/CCollabBlockCRC.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include "platform/PlatformBackend.h"

using CCollabMessage::Type;

// Keeps one hash per block of a layer, with combined hashes per row and column, to find where two
// copies differ. One side sends its row and column hashes; the receiver asks about the blocks
// where a differing row meets a differing column, adding its own hash of each; the owner queues
// those that really differ. Local edits take a shorter way: QueueChangedBlocks rehashes the grid
// and queues changed blocks directly. Both paths share the pending flags, which keep a block from
// being queued twice, and both need the grid that SetSize builds.
int32_t CCollabLayerSync::m_fPauseHeartbeat = 0;

namespace {

constexpr uint32_t kIntegrity = Type("rcck"), kChanged = Type("dmon"), kRequest = Type("rqbk"),
                   kPendingBlocks = Type("lyrQ");

int64_t Now()
{
    return platform::PlatformBackend::Get().Clock().MonotonicMicros();
}

} // namespace

CCollabLayerSync::CCollabLayerSync(CLayerBase* layer, CCanvas* canvas, CCollabLayerHost* host)
    : m_pLayer(layer), m_pCanvas(canvas), m_pHost(host)
{
}

bool CCollabLayerSync::Ready() const
{
    return m_pLayer && m_pHost && m_pHost->Project().m_fRunning;
}

// Stricter than Ready: the layer type must carry cells, its cell map must exist and the hash grid
// must be sized. The methods that hash blocks check this before they dereference the map.
bool CCollabLayerSync::HasCells() const
{
    return Ready() && HasCellSurface(m_pLayer->LayerType()) && m_pLayer->CellMap() && !m_cHashes.Empty();
}

bool CCollabLayerSync::HasCellSurface(int32_t type)
{
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker;
}

int CCollabLayerSync::IsBoss() const
{
    return m_pHost && m_pHost->Project().m_fHosting ? 1 : 0;
}

void CCollabLayerSync::ClearPending()
{
    std::fill(m_aPending.begin(), m_aPending.end(), uint8_t(0));
}

// With keep set, the hashes and stamps survive and just the pending flags are cleared; otherwise
// the grid is rebuilt at the layer's size and rehashed. A layer type without cells gets an empty
// grid, but still its parameter CRC.
int CCollabLayerSync::Initialize(int keep)
{
    if (!m_pLayer)
        return kErrBadParam;
    if (keep) {
        ClearPending();
    } else {
        m_cHashes.Reset();
        m_aStamps.clear();
        m_aPending.clear();
        if (HasCellSurface(m_pLayer->LayerType()))
            if (const int rc = SetSize(m_pLayer->Width(), m_pLayer->Height()))
                return rc;
    }
    return ParamCRC(0, m_nLocalParamCRC);
}

int CCollabLayerSync::SetSize(int32_t width, int32_t height)
{
    // The old grid goes first, so a call refused by the check below leaves an empty grid, not one
    // with the previous dimensions.
    m_cHashes.Reset();
    if (!Ready() || !HasCellSurface(m_pLayer->LayerType()))
        return kErrBadParam;
    // Rounds up so that a partial block at the edge is counted: a width of kSide gives 1 column,
    // kSide + 1 gives 2.
    if (const int rc = m_cHashes.SetSize((width + kSide - 1) / kSide, (height + kSide - 1) / kSide))
        return rc;
    const size_t blocks = size_t(m_cHashes.Width()) * size_t(m_cHashes.Height());
    m_aStamps.assign(blocks, 0);
    m_aPending.assign(blocks, 0);
    return RecalcAllLocalCRC();
}

// Clips the block to the map's bounds, so edge blocks may be smaller than kSide: with a right
// bound of kSide + 1, block x = 1 is one pixel wide. A block wholly outside, or a layer without a
// map, gives the default rectangle, which RecalcLocalCRC recognises by left equal to right.
gCRect CCollabLayerSync::BlockRect(int32_t x, int32_t y) const
{
    const CPaintCellMap* map = m_pLayer ? m_pLayer->CellMap() : nullptr;
    if (!map)
        return gCRect{};
    const gCRect& bounds = map->Bounds();
    gCRect rect{x * kSide, y * kSide, x * kSide + kSide, y * kSide + kSide};
    rect.left = std::max(rect.left, bounds.left);
    rect.top = std::max(rect.top, bounds.top);
    rect.right = std::min(rect.right, bounds.right);
    rect.bottom = std::min(rect.bottom, bounds.bottom);
    return rect.right > rect.left && rect.bottom > rect.top ? rect : gCRect{};
}

int CCollabLayerSync::RecalcLocalCRC(int32_t x, int32_t y)
{
    if (!HasCells())
        return kErrBadParam;
    const gCRect rect = BlockRect(x, y);
    if (rect.right == rect.left)
        return kErrNone;
    const uint32_t crc = CCollabBlockCRC::CalcBlockCRC(*m_pLayer->CellMap(), rect);
    // The change count moves only when the hash really differs, so rehashing an untouched block
    // leaves it alone.
    if (crc != m_cHashes.Hash(x, y))
        ++m_nChangeCount;
    m_cHashes.SetHash(x, y, crc);
    return kErrNone;
}

int CCollabLayerSync::RecalcAllLocalCRC()
{
    if (!HasCells())
        return kErrBadParam;
    CLayerBase::CTmpLayerLoader loaded(m_pLayer);
    if (loaded.Result())
        return loaded.Result();
    const CPaintCellMap& map = *m_pLayer->CellMap();
    std::vector<uint32_t>& base = m_cHashes.Base();
    for (int32_t y = 0; y < m_cHashes.Height(); ++y)
        for (int32_t x = 0; x < m_cHashes.Width(); ++x)
            base[Index(x, y)] = CCollabBlockCRC::CalcBlockCRC(map, BlockRect(x, y));
    // The loop wrote straight into the base array instead of going through SetHash, so the row and
    // column hashes must be rebuilt before they are compared or sent. The whole pass counts as one
    // change.
    m_cHashes.RebuildAll();
    ++m_nChangeCount;
    return kErrNone;
}

int CCollabLayerSync::WriteLayerPreamble(std::vector<uint8_t>& bytes) const
{
    if (!Ready() || !m_pCanvas)
        return kErrBadParam;
    m_pHost->Project().WritePreamble(bytes);
    CCollabMessage::AppendU32(bytes, uint32_t(m_pCanvas->LayerManager().IndexOfEntry(m_pLayer)));
    CCollabMessage::AppendU32(bytes, m_pLayer->UID());
    CCollabMessage::AppendU32(bytes, uint32_t(m_pLayer->LayerType()));
    return kErrNone;
}

int CCollabLayerSync::SendRowColIntegrityData(int afterChange)
{
    if (!Ready())
        return kErrBadParam;
    // Cleared before the grid check, so a layer with an empty grid does not come back on each
    // heartbeat; it waits until it is marked dirty again.
    m_fDirty = false;
    if (m_cHashes.Empty())
        return kErrOutOfMemory;
    std::vector<uint8_t> message;
    if (const int rc = WriteLayerPreamble(message))
        return rc;
    // Height goes before width and row hashes before column hashes; ProcessRowColIntegrityData
    // reads them in this same order.
    CCollabMessage::AppendU32(message, uint32_t(m_cHashes.Height()));
    CCollabMessage::AppendU32(message, uint32_t(m_cHashes.Width()));
    for (uint64_t row : m_cHashes.RowHashes())
        CCollabMessage::AppendU64(message, row);
    for (uint64_t column : m_cHashes.ColumnHashes())
        CCollabMessage::AppendU64(message, column);
    return m_pHost->Send(afterChange ? kChanged : kIntegrity, std::move(message));
}

// Starts a message whose entry count is not known yet: a zero is written as placeholder and its
// offset returned in countAt for FlushCounted to overwrite. The clear lets a vector that was
// already moved into Send be used again.
int CCollabLayerSync::StartCounted(std::vector<uint8_t>& message, size_t& countAt) const
{
    message.clear();
    if (const int rc = WriteLayerPreamble(message))
        return rc;
    countAt = message.size();
    CCollabMessage::AppendU32(message, 0);
    return kErrNone;
}

// A count of zero sends nothing, so callers may flush unconditionally, even when StartCounted
// never ran and countAt is still 0.
int CCollabLayerSync::FlushCounted(uint32_t type, std::vector<uint8_t>& message, size_t countAt, uint32_t count)
{
    if (count == 0)
        return kErrNone;
    CCollabMessage::PutU32(message, countAt, count);
    return m_pHost->Send(type, std::move(message));
}

int CCollabLayerSync::ProcessRowColIntegrityData(CCollabMessage::CReader& reader)
{
    if (!Ready() || !HasCellSurface(m_pLayer->LayerType()) || !m_pCanvas)
        return kErrBadParam;
    if (m_cHashes.Empty())
        return kErrOutOfMemory;
    uint32_t height = 0, width = 0;
    if (!reader.U32(height) || !reader.U32(width))
        return kErrFileReadWrite;
    // Grids of different size cannot be compared block by block, so the message is ignored without
    // an error. The check also comes before the vectors are sized, which keeps the peer's numbers
    // from deciding the allocation.
    if (height != uint32_t(m_cHashes.Height()) || width != uint32_t(m_cHashes.Width()))
        return kErrNone;
    std::vector<uint64_t> rows(height), columns(width);
    for (uint64_t& row : rows)
        if (!reader.U64(row))
            return kErrFileReadWrite;
    for (uint64_t& column : columns)
        if (!reader.U64(column))
            return kErrFileReadWrite;
    std::vector<uint8_t> request;
    size_t countAt = 0;
    uint32_t count = 0;
    // A block is asked about when both its row and its column differ. One changed block at x = 2,
    // y = 5 gives a single crossing. Changes at (1,1) and (2,2) give four, since (1,2) and (2,1)
    // are crossings too; their hashes go along, so the other side can sort them out.
    for (int32_t y = 0; y < int32_t(height); ++y) {
        if (rows[size_t(y)] == m_cHashes.RowHashes()[size_t(y)])
            continue;
        for (int32_t x = 0; x < int32_t(width); ++x) {
            if (columns[size_t(x)] == m_cHashes.ColumnHashes()[size_t(x)])
                continue;
            if (count == 0)
                if (const int rc = StartCounted(request, countAt))
                    return rc;
            CCollabMessage::AppendU32(request, uint32_t(y));
            CCollabMessage::AppendU32(request, uint32_t(x));
            CCollabMessage::AppendU32(request, m_cHashes.Hash(x, y));
            ++count;
        }
    }
    return FlushCounted(kRequest, request, countAt, count);
}

// Appends one block position, row before column, and marks it pending. The entry that brings count
// to kBlocksPerMessage sends the message and resets count to 0, so the next call starts a new one.
// The caller must check the pending flag beforehand and flush the remainder afterwards.
int CCollabLayerSync::AddToPending(std::vector<uint8_t>& message, size_t& countAt, uint32_t& count, int32_t x,
                                   int32_t y)
{
    if (count == 0)
        if (const int rc = StartCounted(message, countAt))
            return rc;
    CCollabMessage::AppendU32(message, uint32_t(y));
    CCollabMessage::AppendU32(message, uint32_t(x));
    m_aPending[Index(x, y)] = 1;
    if (++count < kBlocksPerMessage)
        return kErrNone;
    const int rc = FlushCounted(kPendingBlocks, message, countAt, count);
    count = 0;
    return rc;
}

int CCollabLayerSync::ProcessBlockRequest(CCollabMessage::CReader& reader)
{
    if (!Ready())
        return kErrBadParam;
    uint32_t entries = 0;
    if (!reader.U32(entries))
        return kErrFileReadWrite;
    if (entries == 0 || m_cHashes.Empty())
        return kErrNone;
    const bool owned = m_pLayer->IsOwnedHere();
    std::vector<uint8_t> blocks, counter;
    size_t blocksAt = 0, counterAt = 0;
    uint32_t blockCount = 0, counterCount = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t y = 0, x = 0, crc = 0;
        if (!reader.U32(y) || !reader.U32(x) || !reader.U32(crc))
            return kErrFileReadWrite;
        // The peer names blocks of its own grid: only those of this one count.
        if (x >= uint32_t(m_cHashes.Width()) || y >= uint32_t(m_cHashes.Height()))
            continue;
        const uint32_t local = m_cHashes.Hash(int32_t(x), int32_t(y));
        // The request may name crossings whose blocks already match; they end here.
        if (local == crc)
            continue;
        if (owned) {
            // A block already pending sits in an earlier message, and a second entry would send it
            // twice.
            if (!m_aPending[Index(int32_t(x), int32_t(y))])
                if (const int rc = AddToPending(blocks, blocksAt, blockCount, int32_t(x), int32_t(y)))
                    return rc;
            continue;
        }
        // Without ownership this side has no authoritative blocks to give, so it turns the request
        // round: the same positions go back with its own hashes, and the peer, if it owns the
        // layer, queues the blocks.
        if (counterCount == 0)
            if (const int rc = StartCounted(counter, counterAt))
                return rc;
        CCollabMessage::AppendU32(counter, y);
        CCollabMessage::AppendU32(counter, x);
        CCollabMessage::AppendU32(counter, local);
        ++counterCount;
    }
    if (const int rc = FlushCounted(kPendingBlocks, blocks, blocksAt, blockCount))
        return rc;
    return FlushCounted(kRequest, counter, counterAt, counterCount);
}

int CCollabLayerSync::Heartbeat()
{
    // The pause flag is static and so holds back every layer at once. A dirty layer reports its
    // hashes only once more than kIntegrityDelayMicros have passed since m_nDirtyMicros.
    if (m_fPauseHeartbeat || !m_fDirty || Now() - m_nDirtyMicros <= kIntegrityDelayMicros)
        return kErrNone;
    return SendRowColIntegrityData(1);
}

int CCollabLayerSync::QueueChangedBlocks()
{
    if (!HasCells())
        return kErrBadParam;
    const CPaintCellMap& map = *m_pLayer->CellMap();
    std::vector<uint8_t> message;
    size_t countAt = 0;
    uint32_t count = 0;
    for (int32_t y = 0; y < m_cHashes.Height(); ++y)
        for (int32_t x = 0; x < m_cHashes.Width(); ++x) {
            const uint32_t crc = CCollabBlockCRC::CalcBlockCRC(map, BlockRect(x, y));
            if (crc == m_cHashes.Hash(x, y))
                continue;
            // The stored hash is updated even when the block is already pending. The queued entry
            // holds just a position, so it still covers the newer content and needs no second one.
            m_cHashes.SetHash(x, y, crc);
            ++m_nChangeCount;
            if (!m_aPending[Index(x, y)])
                if (const int rc = AddToPending(message, countAt, count, x, y))
                    return rc;
        }
    return FlushCounted(Type("lyrQ"), message, countAt, count);
}
