/*
 * Turns one panel's state into a record of tagged values and back again. Writing opens the outer
 * record, emits the fixed fields and then the custom items, and closes it. Reading starts inside
 * that record: the caller has already read its header and passes the payload's length. Each value
 * found goes through one switch, which sets a field or hands the tag on to the custom items. A
 * field whose tag does not occur keeps the value it had, so a caller wanting defaults passes a
 * fresh object.
 */
#include "ui/CPV3PanelState.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include <bit>
#include <new>

namespace {

// Bytes of a value record's header: the tag and the 64-bit length.
constexpr int64_t kHeaderBytes = 12;

} // namespace

int CPV3PanelState::PersistPanelState(gCStream* stream) const
{
    if (!stream)
        return kErrBadParam;
    long long payload = 0;
    if (const int rc = gCPersistencyUtils::BeginRecord(*stream, int(kRecordState), payload))
        return rc;
    // Floats travel as their bit patterns, so every entry fits one 32-bit value and the reader's
    // bit_cast restores the exact number. A new field needs an entry here and a case in TakeValue.
    const struct {
        int32_t tag;
        int32_t value;
    } values[] = {
        {kRecID, m_nID},
        {kRecRotation, std::bit_cast<int32_t>(m_rRotation)},
        {kRecVisible, m_fVisible},
        {kRecX, m_nX},
        {kRecY, m_nY},
        {kRecInWindow, m_fInWindow ? 1 : 0},
        {kRecContentHeight, m_nContentHeight},
        {kRecUseDefault, m_fUseDefaultPosition},
        {kRecDockTray, m_nDockTray},
        {kRecDockSlot, m_nDockSlot},
        {kRecDocked, m_fDocked},
        {kRecPaneValue, m_nPaneValue},
    };
    for (const auto& value : values)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, value.tag, int(value.value)))
            return rc;
    // The key itself serves as the tag, so it must be kFirstCustomTag or above: an item with key 4
    // would be read back as m_nX.
    for (const SCustomItem& item : m_aCustomItems)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, item.m_nKey, int(item.m_nValue)))
            return rc;
    return gCPersistencyUtils::EndRecord(*stream, payload);
}

int CPV3PanelState::GetPanelStateFromPersistencyBlock(gCStream* stream, int64_t length)
{
    if (!stream)
        return kErrBadParam;
    const int64_t start = stream->GetFilePos();
    // Compared by subtraction, so that a huge length cannot overflow start + length. A length of 0
    // passes and reads nothing.
    if (length < 0 || length > stream->Length() - start)
        return kErrFileReadWrite;
    const int64_t end = start + length;
    // Fewer than 12 bytes left cannot hold a header and end the walk without an error.
    for (int64_t at = start; end - at >= kHeaderBytes;) {
        int tag = 0;
        long long size = 0;
        // Seeks for each record, because the value read below may stop short of the record's end.
        if (stream->SetFilePos(at) || stream->ReadInt32(tag) || stream->ReadInt64(size))
            return kErrFileReadWrite;
        const int64_t payload = at + kHeaderBytes;
        // A length that runs backwards or past the payload would loop or read another record.
        if (size < 0 || size > end - payload)
            return kErrFileReadWrite;
        int raw = 0;
        // Only the first four bytes count; a longer payload's rest is skipped, and a shorter one
        // leaves the field alone.
        if (size >= 4 && stream->ReadInt32(raw) == kErrNone)
            TakeValue(tag, raw);
        // A record at 0 with size 4 has its payload at 12 and the next record at 16.
        at = payload + size;
    }
    // Leaves the stream just behind the payload, even when a short tail was not read.
    return stream->SetFilePos(end);
}

void CPV3PanelState::TakeValue(int32_t tag, int32_t raw)
{
    switch (tag) {
    case kRecID: m_nID = raw; break;
    case kRecScale: m_rScale = std::bit_cast<float>(raw); break;
    case kRecRotation: m_rRotation = std::bit_cast<float>(raw); break;
    case kRecVisible: m_fVisible = raw; break;
    case kRecX: m_nX = raw; break;
    case kRecY: m_nY = raw; break;
    case kRecInWindow: m_fInWindow = raw ? 1 : 0; break;
    case kRecContentHeight: m_nContentHeight = raw; break;
    case kRecUseDefault: m_fUseDefaultPosition = raw ? 1 : 0; break;
    case kRecDockTray: m_nDockTray = raw; break;
    case kRecDockSlot: m_nDockSlot = raw; break;
    case kRecDocked: m_fDocked = raw; break;
    case kRecPaneValue: m_nPaneValue = raw; break;
    default:
        // Tags between 13 and 99 and negative ones fall through unused, so a block with unknown
        // values still loads.
        if (tag >= kFirstCustomTag)
            (void)SetCustomDataItem(tag, raw);
        break;
    }
}

int32_t CPV3PanelState::GetCustomDataItem(int32_t key) const
{
    // A stored -1 looks the same to the caller as a missing item.
    for (const SCustomItem& item : m_aCustomItems)
        if (item.m_nKey == key)
            return item.m_nValue;
    return -1;
}

int CPV3PanelState::SetCustomDataItem(int32_t key, int32_t value)
{
    // Replacing in place keeps each key to a single item, as long as items are added through this
    // method.
    for (SCustomItem& item : m_aCustomItems)
        if (item.m_nKey == key) {
            item.m_nValue = value;
            return kErrNone;
        }
    try {
        m_aCustomItems.push_back(SCustomItem{key, value});
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}
