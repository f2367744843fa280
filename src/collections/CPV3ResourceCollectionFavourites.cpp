// The favourites, the last category and item picked, and the block of the
// preferences that keeps them.
#include "collections/CPV3ResourceCollection.h"

#include "app/AppStrings.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/ErrorReport.h"
#include <vector>

namespace {

// Keeps a collection's favourites and its last picked category and item, and stores all three as
// tagged records in one block of the preferences. Writing gathers the records in memory and puts
// them out under m_nPersistencyID; reading fetches that block and walks it record by record,
// dropping favourites whose file no longer opens. The picks are held as text, a category name and
// a file reference, so they don't depend on list positions. A record is a 4-byte tag, an 8-byte
// length and the payload, which makes the header 12 bytes.
constexpr long long kRecordHeader = 12;

bool Readable(gCFRef& ref)
{
    // Existence alone is not enough: the file must also open for reading. The handle is local, so
    // it is gone before the caller goes on.
    gCFile file;
    return ref.Exists() && file.Open(&ref, kOpenReadOnly) == kErrNone;
}

// The string of one record's payload, read from those bytes only.
gCString PayloadText(gCStream& block, long long nLength)
{
    // The payload gets a stream of its own, so a string with a wrong inner length cannot run on
    // into the next record.
    gCMemFile payload;
    // nLength sizes this buffer, so the caller must have checked it against the block first, as
    // ReadPersistencyBlock does.
    std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
    if (nLength > 0 && (block.ReadBlock(bytes.data(), nLength) != kErrNone ||
                        payload.WriteBlock(bytes.data(), nLength) != kErrNone))
        return gCString();
    (void)payload.Rewind();
    gCString text;
    if (payload.ReadString(text) != kErrNone)
        return gCString();
    text.Trim(TextOf(u"\t \n\r"));
    return text;
}

} // namespace

// Returns kErrNone whether or not the file was added, so the result tells a caller nothing about a
// refusal. Without a validity proc no file is accepted.
int CPV3ResourceCollection::AddFavourite(const gCFRef* pRef, int fAnnounce)
{
    if (!pRef || !m_pValidityProc)
        return kErrNone;
    auto candidate = std::make_unique<gCFRef>(*pRef);
    {
        // The inner scope ends the open handle before the list is changed.
        gCFile file;
        if (!candidate->Exists() || file.Open(candidate.get(), kOpenReadOnly) != kErrNone ||
            !IsObjectValid(&file, candidate.get()))
            return kErrNone;
    }
    // Duplicates are found by file reference; an existing entry keeps its place and nothing is
    // announced.
    if (m_Favourites.ObjectIndexByReference(pRef->FileReference()) >= 0)
        return kErrNone;
    // Makes room for one more by dropping entries from the end. It is a loop because
    // ReadPersistencyBlock adds entries without checking this limit, so more than one may have to
    // go.
    while (m_Favourites.ObjectCount() >= kMaxFavourites)
        (void)m_Favourites.DeleteObjectByIndex(m_Favourites.ObjectCount() - 1);
    if (m_Favourites.AddObject(std::move(candidate), 0) == kErrNone && fAnnounce)
        (void)gCCmdTarget::SetUIData(kDataFavouriteAdded, this, m_Favourites.ObjectCount() - 1);
    return kErrNone;
}

// The pick is recorded before the proc runs, so the proc already sees the new last category and
// item. Without a proc the answer is kErrHandled, though the pick is still recorded.
int CPV3ResourceCollection::SelectItem(int32_t nCategoryUID, int nIndex)
{
    (void)UpdateSelectedItemData(nCategoryUID, nIndex);
    return m_pSelectItemProc ? m_pSelectItemProc(this, nCategoryUID, nIndex) : int(kErrHandled);
}

// Both values are cleared first: an unknown category leaves both empty, and an index without an
// object leaves just the category.
int CPV3ResourceCollection::UpdateSelectedItemData(int32_t nCategoryUID, int nIndex)
{
    ClearSelectedItemData(0);
    CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
    if (!category)
        return kErrNone;
    m_sLastCategory = category->CategoryName();
    if (const gCFRef* object = category->ObjectFileByIndex(nIndex))
        m_sLastItem = object->FileReference();
    return kErrNone;
}

// Like the overload by index, but the item is remembered only if the category really lists that
// file.
int CPV3ResourceCollection::UpdateSelectedItemData(int32_t nCategoryUID, const gCFRef* pRef)
{
    ClearSelectedItemData(0);
    CPV3ResourceCategory* category = CategoryByUID(nCategoryUID);
    if (!category)
        return kErrNone;
    m_sLastCategory = category->CategoryName();
    if (pRef && category->ObjectIndexByReference(pRef->FileReference()) >= 0)
        m_sLastItem = pRef->FileReference();
    return kErrNone;
}

void CPV3ResourceCollection::ClearSelectedItemData(int fKeepCategory)
{
    m_sLastItem = gCString();
    if (!fKeepCategory)
        m_sLastCategory = gCString();
}

// An unknown UID keeps the former category, and the last item is untouched either way.
void CPV3ResourceCollection::SetLastCategoryByUID(int32_t nUID)
{
    if (const CPV3ResourceCategory* category = CategoryByUID(nUID))
        m_sLastCategory = category->CategoryName();
}

void CPV3ResourceCollection::SetLastCategoryByName(const gCString& name)
{
    // The name stored is the found category's own, not the text passed in.
    if (const CPV3ResourceCategory* category = CategoryByName(name))
        m_sLastCategory = category->CategoryName();
}

int CPV3ResourceCollection::WritePersistencyData(gCStream* pStream)
{
    // An id of -1 marks a collection that keeps nothing in the preferences.
    if (!pStream || m_nPersistencyID == -1)
        return kErrNone;
    // The records are collected here first because the enclosing block needs its total length when
    // it is written. After a failure the remaining steps are skipped and pStream receives nothing.
    gCMemFile records;
    int rc = kErrNone;
    for (int i = 0; !rc && i < m_Favourites.ObjectCount(); ++i)
        rc = gCPersistencyUtils::WritePersistencyData(&records, kTagFavourite,
                                                      m_Favourites.ObjectFileByIndex(i)->FileReference());
    if (!rc && !m_sLastCategory.IsEmpty())
        rc = gCPersistencyUtils::WritePersistencyData(&records, kTagLastCategory, m_sLastCategory);
    if (!rc && !m_sLastItem.IsEmpty())
        rc = gCPersistencyUtils::WritePersistencyData(&records, kTagLastItem, m_sLastItem);
    // With no favourites and no picks, no block is written at all, and that counts as success.
    if (rc || records.Length() == 0)
        return rc;
    // The block writer is given the length as an int, so a larger total must stop here before the
    // cast.
    if (records.Length() > INT32_MAX)
        return kErrCreateObject;
    return gCPersistencyUtils::WritePersistencyBlock(pStream, m_nPersistencyID, records.Data(), int(records.Length()));
}

int CPV3ResourceCollection::ReadPersistencyData(CPV3PersistencyManager* pPrefs)
{
    gCMemFile block;
    // A missing or empty block is not an error and leaves the current favourites and picks as they
    // are.
    if (!pPrefs || m_nPersistencyID == -1 || pPrefs->GetPersistedData(uint32_t(m_nPersistencyID), &block) != kErrNone ||
        block.Length() <= 0)
        return kErrNone;
    (void)block.Rewind();
    const int rc = ReadPersistencyBlock(block);
    if (rc)
        ReportError(kErrFileReadWrite, AppString(kStrPrefsUnreadable));
    return rc;
}

int CPV3ResourceCollection::ReadPersistencyBlock(gCStream& block)
{
    m_Favourites.ClearCategoryContents();
    // A tail shorter than one header is ignored. In a 40-byte block, a first record with 20 bytes
    // of payload ends at 32; the 8 bytes left end the loop with kErrNone.
    while (block.Length() - block.GetFilePos() >= kRecordHeader) {
        unsigned int tag = 0;
        long long length = 0;
        if (block.ReadUint32(tag) != kErrNone || block.ReadInt64(length) != kErrNone)
            return kErrHandled;
        const long long start = block.GetFilePos();
        // A length that runs backwards or past the block ends the reading;
        // what was read so far stays.
        if (length < 0 || length > block.Length() - start)
            return kErrHandled;
        const gCString text = PayloadText(block, length);
        // A category is restored only if the collection knows it now, so the categories must be in
        // place before this runs.
        if (int(tag) == kTagLastCategory && CategoryByName(text)) {
            m_sLastCategory = text;
        } else if (int(tag) == kTagLastItem && !text.IsEmpty()) {
            gCFRef item(text);
            if (item.Exists())
                m_sLastItem = text;
        } else if (int(tag) == kTagFavourite && !text.IsEmpty()) {
            auto favourite = std::make_unique<gCFRef>(text);
            if (Readable(*favourite))
                (void)m_Favourites.AddObject(std::move(favourite), -1);
        }
        // Jumps to the record's end however much was read, which also steps over unknown tags.
        if (block.SetFilePos(start + length) != kErrNone)
            return kErrHandled;
    }
    return kErrNone;
}
