#pragma once
#include <cstdint>

// The 20-byte header that opens and closes every record of an undo file,
// little-endian, no padding:
//   0  int32  record kind
//   4  int32  layer identifier (for selection records the has-selection
//             flag when the record opened)
//   8  int32  value, by kind (for selection records the has-selection flag
//             when it closed)
//  12  uint32 the command counter when the record opened
//  16  int32  size: units of a unit record, payload bytes of a custom one
// A record is the header, size x unit size bytes of payload and the header
// again, so a walk can step over it in either direction.
struct CUndoBlockHeader {
    int32_t m_nKind = 0;
    int32_t m_nLayer = 0;
    int32_t m_nValue = 0;
    uint32_t m_nCommand = 0;
    int32_t m_nSize = 0;

    static constexpr int64_t kBytes = 20;
    // The record kinds that the stroke protocol writes.
    static constexpr int32_t kKindPaint = 0;
    static constexpr int32_t kKindSelection = 600;
    static constexpr int32_t kKindSelectionNudge = 601;

    // The unit size of a kind: a paint block, a selection block, a sticker
    // event, or 1 for the byte payload of a custom record.
    static int64_t UnitSize(int32_t nKind);
    // The payload bytes: size x unit size (never negative for a valid header).
    int64_t PayloadBytes() const { return int64_t(m_nSize) * UnitSize(m_nKind); }
    // The whole record on file: both headers and the payload.
    int64_t RecordBytes() const { return PayloadBytes() + 2 * kBytes; }
    // A kind the history knows and a size that is not negative.
    bool IsPlausible() const;
    bool IsSelection() const { return m_nKind == kKindSelection || m_nKind == kKindSelectionNudge; }
};
static_assert(sizeof(CUndoBlockHeader) == CUndoBlockHeader::kBytes);
