#pragma once
// The input of the undo record targets: a run of records {uint16 kind, uint8
// layer index + 1, int32 value, uint32 length, payload} written into a
// painting's history as they stand, and the walks through that history.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/ErrorCodes.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CUndoBlockHeader.h"

namespace fuzz {

// Calls step (kind, layer index, value, payload, payload length) for each
// record of the run; a length past the input takes what is left.
template <class F>
void ForEachUndoRecord(const uint8_t* data, size_t size, F&& step)
{
    constexpr size_t kHead = 11;
    const auto take32 = [](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    for (size_t at = 0; at + kHead <= size;) {
        const int32_t kind = int32_t(data[at] | (data[at + 1] << 8));
        const int32_t index = int32_t(data[at + 2] % 6) - 1;
        const int32_t value = int32_t(take32(data + at + 3));
        const size_t length = take32(data + at + 7);
        at += kHead;
        const size_t n = length < size - at ? length : size - at;
        step(kind, index, value, data + at, n);
        at += n;
    }
}

// Writes each record of a kind whose payload is bytes (the unit records
// cannot be written as such).
inline void WriteUndoRecordRun(CHFMUndoManager& undo, const uint8_t* data, size_t size)
{
    ForEachUndoRecord(data, size, [&](int32_t kind, int32_t index, int32_t value, const uint8_t* payload, size_t n) {
        CUndoBlockHeader header;
        header.m_nKind = kind;
        if (header.IsPlausible() && CUndoBlockHeader::UnitSize(kind) == 1)
            if (gCStream* stream = undo.StartCustomBlockProtect(kind, index, value)) {
                (void)stream->WriteBlock(payload, int64_t(n));
                (void)undo.EndCustomBlockProtect();
            }
    });
}

// Undoes (1) or redoes (0) up to 64 steps, until there is none left.
inline void WalkUndo(CHFMUndoManager& undo, int fUndo)
{
    for (int i = 0; i < 64 && undo.DoUndoRedo(fUndo) != kErrHandled; ++i) {
    }
}

} // namespace fuzz
