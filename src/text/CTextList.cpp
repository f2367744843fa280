/*
 * Keeps texts and their ids in two parallel arrays and fills them from a resource record or
 * through Add and Insert. Read takes the record's header and passes each entry to ReadEntry, whose
 * format depends on the resource file's version, and every entry ends up in Insert. The shared
 * creators look in the application's pool first and read the record only when the list is not
 * there. Some lookups also move the current index, which Text() without an argument uses.
 */
#include "text/CTextList.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "text/TextResources.h"

CTextList::CTextList(int) : gCResourceObject(kTextListRecordType) {}

int CTextList::GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable)
{
    return Read(SResKey{nID, nullptr}, pFile, pIndex, pTable);
}

int CTextList::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable)
{
    return Read(SResKey{0, &name}, pFile, pIndex, pTable);
}

int CTextList::Read(SResKey key, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable)
{
    ChooseTextResourceFile(pFile, pIndex);
    int err = FindBlock(int(kTextListRecordType), key, pFile, pIndex);
    if (err != kErrNone)
        return err;
    // The exclusivity value is read only to move past it to the count; it is not kept.
    int32_t exclusive = 0, count = 0;
    if ((err = pFile->ReadInt32(exclusive)) != kErrNone) {
        ReportTextResourceError(kErrResourceRead, u"Error reading exclusivity");
        return err;
    }
    if ((err = pFile->ReadInt32(count)) != kErrNone) {
        ReportTextResourceError(kErrResourceRead, u"Error reading number of entries");
        return err;
    }
    // The entries' form follows the version of the whole resource file.
    const int32_t version = pIndex ? pIndex->Version() : 1;
    if (version <= 0)
        return kErrNone;
    // A failure part way leaves the entries already added in the list. A count of zero or less
    // adds nothing and succeeds.
    for (int32_t i = 0; i < count; ++i)
        if ((err = ReadEntry(*pFile, version, pTable)) != kErrNone)
            return err;
    return kErrNone;
}

// From version 3 on, an entry is an id and a part number that select a string in the table.
// Version 2 stores the text followed by its id, and version 1 the text alone, so its id stays -1.
int CTextList::ReadEntry(gCFile& file, int32_t version, gCStringTable* pTable)
{
    int32_t id = -1;
    gCString text;
    int err = kErrNone;
    if (version >= 3) {
        int32_t part = 0;
        if ((err = file.ReadInt32(id)) != kErrNone || (err = file.ReadInt32(part)) != kErrNone)
            return err;
        // The caller's table wins over the application's. With neither, the entry is still added,
        // with an empty text, so later entries keep their indexes.
        if (!pTable && CAppBase::m_pApp)
            pTable = &CAppBase::m_pApp->StringTable();
        if (pTable)
            text = pTable->GetString(uint32_t(id), part);
    } else {
        if ((err = file.ReadString(text)) != kErrNone)
            return err;
        // The stored line ends in CR LF, which comes back as a last LF.
        if (!text.IsEmpty())
            text = text.GetLeft(text.Length() - 1);
        if (version == 2 && (err = file.ReadInt32(id)) != kErrNone)
            return err;
    }
    return Add(text, id);
}

CTextList* CTextList::CreateFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable)
{
    return CreateTextResource<CTextList>([&](CTextList& l) { return l.GetFromRes(nID, pFile, pIndex, pTable); });
}

CTextList* CTextList::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex,
                                    gCStringTable* pTable)
{
    return CreateTextResource<CTextList>([&](CTextList& l) { return l.GetFromRes(name, pFile, pIndex, pTable); });
}

// Returns the pooled list if there is one, otherwise puts the new one in the pool. Without an
// application there is no pool and the new list is returned as it is. If the pool cannot take it,
// the list is deleted here and the result is null.
CTextList* CTextList::Shared(gCResourceObject* pooled, CTextList* made)
{
    if (pooled)
        return static_cast<CTextList*>(pooled);
    if (!made || !CAppBase::m_pApp)
        return made;
    if (CAppBase::m_pApp->ResourcePool(kResourcePoolTextLists).Add(made) != kErrNone) {
        delete made;
        return nullptr;
    }
    return made;
}

CTextList* CTextList::CreateSharedFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex, gCStringTable* pTable)
{
    CAppBase* app = CAppBase::m_pApp;
    gCResourceObject* pooled = app ? app->FindResourceByID(kResourcePoolTextLists, uint32_t(nID)) : nullptr;
    return Shared(pooled, pooled ? nullptr : CreateFromRes(nID, pFile, pIndex, pTable));
}

CTextList* CTextList::CreateSharedFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex,
                                          gCStringTable* pTable)
{
    CAppBase* app = CAppBase::m_pApp;
    gCResourceObject* pooled = app ? app->FindResourceByName(kResourcePoolTextLists, name) : nullptr;
    return Shared(pooled, pooled ? nullptr : CreateFromRes(name, pFile, pIndex, pTable));
}

int CTextList::Add(const gCString& text, int32_t nID) { return Insert(m_aText.GetSize(), text, nID); }

int CTextList::Insert(int32_t nIndex, const gCString& text, int32_t nID)
{
    if (nIndex < 0)
        return kErrBadParam;
    // The size before the insertion marks where a gap begins: with 2 entries and nIndex 5, slots
    // 2, 3 and 4 are the gap and get the id -1 below.
    const int32_t before = m_aText.GetSize();
    if (m_aText.InsertAt(nIndex, text) != kErrNone)
        return kErrOutOfMemory;
    if (m_anID.InsertAt(nIndex, nID) != kErrNone) {
        m_aText.SetSize(before);
        return kErrOutOfMemory;
    }
    // An index past the end grows both arrays; the gap's ids are -1.
    for (int32_t i = before; i < nIndex; ++i)
        m_anID[i] = -1;
    return kErrNone;
}

// Also makes the entry current, so a later Text() returns it again. A bad index gives an empty
// string and leaves the current index alone. GetTextByIndex reads without this side effect.
gCString CTextList::Text(int32_t nIndex)
{
    if (!Valid(nIndex))
        return gCString();
    m_nCurrentIndex = nIndex;
    return m_aText[nIndex];
}

gCString CTextList::Text() const { return GetTextByIndex(m_nCurrentIndex); }

gCString CTextList::GetTextByIndex(int32_t nIndex) const { return Valid(nIndex) ? m_aText[nIndex] : gCString(); }

// With duplicate ids this takes the last match, as Index does, and makes it current through
// Text(i).
gCString CTextList::GetTextByID(int32_t nID)
{
    const int32_t i = Index(nID);
    return i >= 0 ? Text(i) : gCString();
}

// A negative start counts as 0, and a start past the end finds nothing and gives -1.
int32_t CTextList::Find(const gCString& text, int32_t nStart, int32_t fNoCase) const
{
    for (int32_t i = std::max(nStart, 0); i < m_aText.GetSize(); ++i) {
        const bool equal = fNoCase ? gCString::CompareStringsNoCase(m_aText[i], text) == 0 : m_aText[i] == text;
        if (equal)
            return i;
    }
    return -1;
}

// Searches from the end, so the last duplicate wins: for ids 7, 3, 7 the id 7 gives 2, while
// IndexForItemWithID gives 0.
int32_t CTextList::Index(int32_t nID) const
{
    for (int32_t i = m_anID.GetSize() - 1; i >= 0; --i)
        if (m_anID[i] == nID)
            return i;
    return -1;
}

int32_t CTextList::IndexForItemWithID(int32_t nID) const
{
    for (int32_t i = 0; i < m_anID.GetSize(); ++i)
        if (m_anID[i] == nID)
            return i;
    return -1;
}

// A result of -1 can mean a bad index or an entry whose id is -1.
int32_t CTextList::ID(int32_t nIndex) const { return Valid(nIndex) ? m_anID[nIndex] : -1; }

void CTextList::SetID(int32_t nIndex, int32_t nID)
{
    if (Valid(nIndex))
        m_anID[nIndex] = nID;
}

int CTextList::SetText(int32_t nIndex, const gCString& text)
{
    if (!Valid(nIndex))
        return kErrBadParam;
    m_aText[nIndex] = text;
    return kErrNone;
}

int CTextList::SetItem(int32_t nIndex, const gCString& text, int32_t nID)
{
    if (!Valid(nIndex))
        return kErrBadParam;
    m_aText[nIndex] = text;
    m_anID[nIndex] = nID;
    return kErrNone;
}

// Both arrays lose the same index, which keeps texts and ids paired. The current index is not
// adjusted, so it may then refer to the following entry.
int CTextList::RemoveItem(int32_t nIndex)
{
    if (!Valid(nIndex))
        return kErrBadParam;
    m_aText.RemoveAt(nIndex);
    m_anID.RemoveAt(nIndex);
    return kErrNone;
}

int CTextList::RemoveItemByID(int32_t nID)
{
    // Going backwards, a removal shifts only entries that were already checked, so adjacent
    // duplicates are all removed. Finding no match still counts as success.
    for (int32_t i = m_anID.GetSize() - 1; i >= 0; --i)
        if (m_anID[i] == nID)
            RemoveItem(i);
    return kErrNone;
}

int CTextList::Clear()
{
    for (int32_t i = m_aText.GetSize() - 1; i >= 0; --i) {
        const int err = RemoveItem(i);
        if (err != kErrNone)
            return err;
    }
    return kErrNone;
}

int CTextList::SetCurrentIndex(int32_t nIndex)
{
    // One past the last entry is accepted; Text() then returns an empty string.
    if (nIndex < 0 || nIndex > m_aText.GetSize())
        return kErrBadParam;
    m_nCurrentIndex = nIndex;
    return kErrNone;
}
