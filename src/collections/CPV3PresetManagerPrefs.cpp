// The preferences block of the tool presets: for each tool's collection
// its last category and last preset, as "id|category|item" records.
#include "collections/CPV3PresetManager.h"

#include "app/AppStrings.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "collections/ChildRecords.h"
#include "framework/CAppBase.h"
#include <charconv>
#include <climits>
#include <string>
#include <vector>

namespace {

// Written with each record and tested on reading. Changing it would make ReadPersistencyBlock pass
// over records saved before.
constexpr int kTagRecord = 0;

// Treats the end of the text as one more bar, so there is at least one part even for an empty
// text. "7|Inks|Pen" has bars at 1 and 6 and gives "7", "Inks" and "Pen"; "7||" gives "7" and two
// empty parts. The length test comes first so that units is not read past the text.
std::vector<gCString> SplitAtBars(const gCString& text)
{
    std::vector<gCString> parts;
    const uint16_t* units = text.Units();
    int64_t start = 0;
    for (int64_t i = 0; i <= text.Length(); ++i)
        if (i == text.Length() || units[i] == '|') {
            parts.push_back(text.GetMid(start, i - start));
            start = i + 1;
        }
    return parts;
}

} // namespace

// Gathers the records in memory first, because the block is written with its length. When no
// collection has anything to remember, no block is written and the result is still kErrNone.
int CPV3PresetManager::WritePersistencyData(gCStream* pStream)
{
    if (!pStream || m_aCollections.empty())
        return kErrNone;
    gCMemFile records;
    for (const auto& collection : m_aCollections) {
        if (collection->LastCategory().IsEmpty() && collection->LastItem().IsEmpty())
            continue;
        const std::string id = std::to_string(collection->CollectionID());
        gCString text;
        (void)text.CopyStringUtf8(id);
        // An empty category or item still leaves its bar, so the parts keep their places for
        // RestoreRecord.
        text = text + TextOf(u"|") + collection->LastCategory() + TextOf(u"|") + collection->LastItem();
        if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, kTagRecord, text))
            return rc;
    }
    if (records.Length() == 0)
        return kErrNone;
    // The block's length is passed as an int, so a longer one is refused before the cast could cut
    // it.
    if (records.Length() > INT_MAX)
        return kErrOutOfRange;
    return gCPersistencyUtils::WritePersistencyBlock(pStream, kPersistencyID, records.Data(), int(records.Length()));
}

// A missing or empty block is the ordinary case of nothing saved and gives kErrNone. A failed
// reading is shown here and returned as kErrHandled.
int CPV3PresetManager::ReadPersistencyData(CPV3PersistencyManager* pPrefs)
{
    gCMemFile block;
    if (!pPrefs || pPrefs->GetPersistedData(uint32_t(kPersistencyID), &block) != kErrNone || block.Length() <= 0)
        return kErrNone;
    (void)block.Rewind();
    const int rc = ReadPersistencyBlock(block);
    if (rc && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(rc, AppString(kStrPrefsUnreadable));
    return rc ? int(kErrHandled) : int(kErrNone);
}

// Walks from the stream's current position to its end, so the caller rewinds first. A record with
// another tag or unreadable text is ignored, and the others are still restored.
int CPV3PresetManager::ReadPersistencyBlock(gCStream& block)
{
    return WalkChildRecords(block, block.Length() - block.GetFilePos(), [this, &block](uint32_t tag, int64_t length) {
        gCString record;
        if (tag == kTagRecord && ReadChildText(block, length, record) == kErrNone)
            RestoreRecord(record);
    });
}

void CPV3PresetManager::RestoreRecord(const gCString& record)
{
    const std::vector<gCString> parts = SplitAtBars(record);
    const std::string id = parts[0].Utf8();
    int32_t collectionID = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), collectionID);
    // The whole first part must be a number: "12x" parses as 12 but stops before the end, and an
    // empty part is an error. Either way the record is dropped.
    if (error != std::errc() || end != id.data() + id.size())
        return;
    // Undoes the signed form of the id: a stored -1293967243 becomes the command id 3001000053
    // again. The collection is made if it does not exist yet.
    CPV3ResourceCollection* collection = GetCollectionForTool(int64_t(uint32_t(collectionID)), 1);
    if (!collection)
        return;
    if (parts.size() > 2) {
        const gCFRef item(parts[2]);
        // The item's category is looked up from the item itself, not taken from the record's name.
        // If no category holds the preset any longer, the selection is cleared.
        const CPV3ResourceCategory* holder = collection->CategoryContainingItem(parts[2]);
        if (holder)
            (void)collection->UpdateSelectedItemData(holder->UID(), &item);
        else
            collection->ClearSelectedItemData(1);
    }
    // Done after the item, so that the stored category has the last word over what selecting the
    // item may have set.
    collection->SetLastCategoryByName(parts[parts.size() > 1 ? 1 : 0]);
}
