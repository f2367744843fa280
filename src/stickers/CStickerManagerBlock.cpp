// The painting file's block of the sticker sheets a painting uses.
#include "stickers/CStickerManager.h"

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "documents/CDocument.h"
#include "stickers/StickerRecords.h"

int CStickerManager::WriteBlock(gCStream& stream, CDocument& document)
{
    const auto& pool = document.StickerSheets();
    if (pool.empty())
        return kErrNone;
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(stream, int(kTag), nPayload);
    for (CStickerSheetBase* sheet : pool)
        if (sheet && !rc)
            rc = static_cast<CStickerSheet*>(sheet)->SaveData(stream, 0);
    return rc ? rc : gCPersistencyUtils::EndRecord(stream, nPayload);
}

int CStickerManager::ReadBlock(gCStream& stream, int64_t length, CDocument& document)
{
    const int64_t start = stream.GetFilePos();
    if (length < 0 || stream.Length() - start < length)
        return kErrFileReadWrite;
    const int rc = WalkStickerBlocks(stream, start + length, [&](gCStream& s, uint32_t tag, int64_t n) {
        return tag == CStickerSheet::kTagSheet ? ReadPooledSheet(s, n, document) : int(kErrNone);
    });
    return rc;
}

// One sheet of the block: the painting's pool keeps a sheet it already has,
// a library sheet with the identifier beats the copy carried in the file,
// and otherwise the copy joins the pool.
int CStickerManager::ReadPooledSheet(gCStream& stream, int64_t length, CDocument& document)
{
    const int64_t payload = stream.GetFilePos();
    unsigned int tag = 0;
    long long idLength = 0;
    CStickerSheet::SheetID id{};
    if (length < 28 || stream.ReadUint32(tag) || stream.ReadInt64(idLength) || tag != CStickerSheet::kTagID ||
        idLength != 16)
        return kErrNone;
    if (const int rc = stream.ReadBlock(id.data(), 16))
        return rc;
    for (CStickerSheetBase* sheet : document.StickerSheets())
        if (sheet->ID() == id)
            return kErrNone;
    EnsureScanned();
    // A library sheet that cannot be read leaves the painting its own copy.
    for (auto& sheet : m_aLibrary)
        if (sheet->ID() == id && AddStickerSheetToDocumentPool(sheet.get(), &document) == kErrNone)
            return kErrNone;
    if (const int rc = stream.SetFilePos(payload - 12))
        return rc;
    auto sheet = std::make_unique<CStickerSheet>();
    if (const int rc = sheet->LoadData(stream))
        return rc;
    CStickerSheet* held = Hold(std::move(sheet));
    return AddStickerSheetToDocumentPool(held, &document);
}
