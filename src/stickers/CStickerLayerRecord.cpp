// The sticker layer's record of placed stickers, copies and its messages.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCProgress.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "raster/CImNav16.h"
#include "raster/CRegion.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerRecords.h"
#include "stickers/StickerScript.h"

namespace {

using PU = gCPersistencyUtils;

// Whether a masked save keeps the sticker: its rounded origin lies in the
// mask where the mask's value, read as signed, is not negative.
bool InsideMask(const CImNav16* pMask, gCRPoint origin)
{
    // Without a mask every sticker is kept.
    if (!pMask)
        return true;
    // The mask's data begins at the corner of its locked rectangle, so an origin at x 12 with the
    // rectangle's left at 10 reads column 2.
    const int32_t x = RoundHalfAway(origin.x) - pMask->m_rcLock.left;
    const int32_t y = RoundHalfAway(origin.y) - pMask->m_rcLock.top;
    if (!pMask->m_pData || x < 0 || y < 0 || x >= pMask->m_nWidth || y >= pMask->m_nHeight)
        return false;
    // A value of 0x7fff keeps the sticker; 0x8000 reads as -32768 and drops it.
    return int16_t(pMask->Row(y)[x]) >= 0;
}

// The painting the layer belongs to: the one whose canvas it is on, else the active one.
CDocument* DocumentOfCanvas(const CCanvas* pCanvas)
{
    // Without a registered manager the loop does not run, and the active document is asked for at
    // once.
    CDocumentManager* documents = CDocumentManager::Registered();
    for (int32_t i = 0; documents && i < documents->DocumentCount(); ++i)
        if (&documents->DocumentAt(i)->Canvas() == pCanvas)
            return documents->DocumentAt(i);
    return CDocumentManager::RegisteredActive();
}

} // namespace

// Writes one kTagStickers record that holds a kTagEntry record for each sticker kept. The entries
// are gathered in memory first, so that it is known whether there are any before the stream is
// touched.
int CStickerLayer::SaveExtraLayerData(gCStream& stream, CImNav16* pMaskNav)
{
    gCMemFile entries;
    for (const auto& sticker : m_aStickers) {
        if (!InsideMask(pMaskNav, sticker->Settings().m_ptOrigin))
            continue;
        long long nPayload = 0;
        int rc = PU::BeginRecord(entries, int(kTagEntry), nPayload);
        // The first error stays in rc and the later steps are skipped; the same pattern is used
        // below and in Copy.
        rc = rc ? rc : sticker->SaveData(entries);
        rc = rc ? rc : PU::EndRecord(entries, nPayload);
        if (rc)
            return rc;
    }
    // A layer with no stickers, or none inside the mask, writes no record at all.
    if (entries.Length() == 0)
        return kErrNone;
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, int(kTagStickers), nPayload);
    rc = rc ? rc : stream.WriteBlock(entries.Data(), entries.Length());
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

// Takes only the sticker record; blocks with other tags go to the base class.
int CStickerLayer::ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress)
{
    if (id != kTagStickers)
        return CLayer::ParseLoadLayerDataBlock(stream, id, nLength, pProgress);
    return ReadStickers(stream, nLength);
}

// Replaces the whole list. The old stickers and cells go first, so a failed read does not leave
// them behind. The new ones are loaded and built one by one and drawn only when the last entry has
// been read.
int CStickerLayer::ReadStickers(gCStream& stream, int64_t length)
{
    m_aStickers.clear();
    m_Cells.Zero();
    gCMemFile entries;
    if (const int rc = ReadStickerPayload(stream, length, entries))
        return rc;
    CDocument* document = DocumentOfCanvas(m_pCanvas);
    while (entries.GetFilePos() < entries.Length()) {
        unsigned int tag = 0;
        long long size = 0;
        // An entry's head is 12 bytes: a tag of 4 and a length of 8. The room for it is checked
        // before it is read, and the length is then held against what remains: with 20 bytes left,
        // a length of 9 is refused because only 8 follow the head.
        if (entries.Length() - entries.GetFilePos() < 12 || entries.ReadUint32(tag) || tag != kTagEntry ||
            entries.ReadInt64(size) || size < 0 || size > entries.Length() - entries.GetFilePos())
            return kErrFileReadWrite;
        m_aStickers.push_back(std::make_unique<CStickerInstance>());
        // Found before the sticker reads its data, so the next entry is reached even if LoadData
        // stops short of the entry's end.
        const int64_t next = entries.GetFilePos() + size;
        if (const int rc = m_aStickers.back()->LoadData(entries, size, document))
            return rc;
        if (const int rc = m_aStickers.back()->BuildSticker(1))
            return rc;
        if (const int rc = entries.SetFilePos(next))
            return rc;
    }
    gCRect changed;
    // Drawn in list order, so that later stickers cover earlier ones.
    for (int32_t i = 0; i < StickerCount(); ++i)
        (void)AddStickerIntoLayer(i, LayerRect(), changed);
    return kErrNone;
}

// Copies by saving the other layer into memory and loading that record here, so the stickers come
// across through the same reading code as from a file.
int CStickerLayer::Copy(CLayerBase* pOther)
{
    if (!pOther || pOther->m_nLayerType != kSticker || m_nLayerType != kSticker)
        return kErrBadParam;
    // The type check above is what makes this cast valid.
    auto* source = static_cast<CStickerLayer*>(pOther);
    gCMemFile record;
    gCProgress progress(100, gCString(), gCProgress::kBar);
    if (const int rc = source->CLayer::SaveLayerData(record, 1, 0, nullptr, 1, &progress))
        return rc;
    // Writing left the position at the end of the record, so it must go back before loading. The
    // size is set first because the stickers are drawn into the layer as they load.
    int rc = record.Rewind();
    rc = rc ? rc : SetSize(uint32_t(source->Width()), uint32_t(source->Height()));
    rc = rc ? rc : LoadLayerData(record, record.Length(), &progress);
    return rc ? rc : RebuildThumbnail();
}

int CStickerLayer::ProcessData(int id, const void* data, int64_t size, int set)
{
    // The messages about sheets and deletion act only when set, and still go on to the base class
    // with their results dropped. The properties message returns directly, and there set chooses
    // between reading and applying.
    if (uint32_t(id) == kDataSheetReplaced && set)
        (void)SheetReplaced(data, size);
    else if (uint32_t(id) == kDataDeleteSticker && set && data)
        (void)DeleteThroughMessage(data);
    else if (uint32_t(id) == kDataStickerProperties && data)
        return StickerProperties(*static_cast<CStickerInstanceProp*>(const_cast<void*>(data)), set);
    else if (uint32_t(id) == kDataSheetsKept && set)
        (void)RebuildLayer();
    return CLayer::ProcessData(id, data, size, set);
}

// Stickers of a sheet follow its newly read copy; those whose index the
// copy no longer has leave the list, and their paint with them.
int CStickerLayer::SheetReplaced(const void* pOld, int64_t nNew)
{
    // The message carries the new sheet's pointer in its size. Zero means there is no new copy,
    // and all stickers of the old sheet are then removed.
    auto* fresh = reinterpret_cast<CStickerSheet*>(uintptr_t(nNew));
    CRegion region;
    // Runs backwards so that erasing does not shift the stickers still to be visited.
    for (int32_t i = StickerCount() - 1; i >= 0; --i) {
        CStickerInstance& sticker = *m_aStickers[size_t(i)];
        // The old sheet's pointer is only compared, not followed.
        if (static_cast<const void*>(sticker.Settings().m_pSheet) != pOld)
            continue;
        (void)region.AddRect(sticker.Bounds());
        if (fresh && sticker.Settings().m_nStickerIndex < fresh->StickerCount()) {
            sticker.SetSheet(fresh);
            (void)sticker.BuildSticker(1);
            (void)region.AddRect(sticker.Bounds());
        } else {
            m_aStickers.erase(m_aStickers.begin() + i);
        }
    }
    return region.IsEmpty() ? int(kErrNone) : RenderChangedStickerRegion(region);
}

int CStickerLayer::DeleteThroughMessage(const void* data)
{
    // The message is two 32-bit integers, the layer's index and then the sticker's. A message for
    // another layer, or for a sticker that does not exist, is ignored.
    const auto* address = static_cast<const int32_t*>(data);
    if (IsRefused())
        return SendLayerLockedNotice();
    if (!m_pCanvas || address[0] != m_pCanvas->LayerManager().IndexOfEntry(this) || !Sticker(address[1]))
        return kErrNone;
    CRegion region;
    (void)region.AddRect(m_aStickers[size_t(address[1])]->Bounds());
    // The bounds were added above because the sticker is gone after the deletion.
    gCRect changed;
    (void)DeleteStickerInstance(address[1], changed, 1);
    stickerscript::Deleted(address[0], address[1]);
    return RenderChangedStickerRegion(region);
}
