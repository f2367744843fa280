/*
 * Keeps texts in parallel lists of ids, texts and, when wanted, names, where one index stands for
 * the same entry in each list. A load reads the whole file into memory, parses it entry by entry
 * and has a CLoadPlan decide which old and new entries stay before the lists are touched; the
 * editing methods change the lists directly. GetString scans for the first match and cuts one
 * variant out with PickVariant, and gives the error marker when either step fails. FindFromFile
 * runs the same parse over a file without filling a table.
 */
#include "framework/gCStringTable.h"

#include <algorithm>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "framework/CStringFileRecord.h"

namespace {

constexpr uint16_t kBar = u'|';

} // namespace

gCStringTable::gCStringTable(int fKeepNames) : m_fKeepNames(fKeepNames ? 1 : 0) {}

gCStringTable::~gCStringTable()
{
    ClearContents();
}

gCString gCStringTable::ErrorMarker()
{
    gCString marker;
    marker = u"%%String Table Error";
    return marker;
}

// --- Loading ---

gCStringTable* gCStringTable::CreateFromRes(gCFile* pFile, int fKeepNames)
{
    gCStringTable* pTable = new (std::nothrow) gCStringTable(fKeepNames);
    // A load that fails halfway discards the entries already read, so the caller gets a complete
    // table, which it then owns, or null.
    if (pTable && pTable->GetFromRes(pFile) != kErrNone) {
        delete pTable;
        pTable = nullptr;
    }
    return pTable;
}

int gCStringTable::GetFromRes(gCFile* pFile)
{
    // The table is emptied before the file is checked, so a null or closed file leaves it empty as
    // well.
    ClearContents();
    return AppendFromRes(pFile, 1);
}

int gCStringTable::GetFromRes(gCString path)
{
    return LoadRelative(path, 1, 1);
}

int gCStringTable::AppendFromRes(gCString path, int fReplace)
{
    return LoadRelative(path, fReplace, 0);
}

int gCStringTable::LoadRelative(const gCString& path, int fReplace, int fClearFirst)
{
    gCFile file;
    const int rc = gCFileIO::InitLoadFile(file, path, kOpenReadOnly, 0);
    if (rc != kErrNone || !file.IsOpen())
        return rc;
    // Clearing waits until the file is open, so a failed opening does not cost the old entries.
    if (fClearFirst)
        ClearContents();
    return AppendFromRes(&file, fReplace);
}

int gCStringTable::AppendFromRes(gCFile* pFile, int fReplace)
{
    if (!pFile || !pFile->IsOpen())
        return kErrBadParam;
    gCMemFile mem;
    const int rc = gCFileIO::LoadMemFile(mem, pFile);
    // The file is read completely before any entry is added; a failed read returns without
    // reaching the plan.
    return rc ? rc : AppendFromMemory(mem, fReplace);
}

// Loading decides entry by entry, in file order, which entries stay and in
// what order, exactly as dropping or replacing one entry at a time would;
// but it finds the entry an id or name matches through hashed lists instead
// of a walk of the table, and moves the entries only once at the end, so a
// file of n entries loads in time linear in n, not in n squared.
int gCStringTable::AppendFromMemory(gCMemFile& mem, int fReplace)
{
    CLoadPlan plan(*this);
    int rc = kErrNone;
    try {
        plan.IndexTable();
        CStringFileRecord entry;
        // The loop has no step of its own: Parse moves nPos on to the next entry.
        for (long long nPos = 0; !rc && CStringFileRecord::MayStartAt(nPos, mem.Length());) {
            rc = entry.Parse(mem.Data(), mem.Length(), nPos);
            if (!rc)
                plan.Add(entry, fReplace);
        }
    } catch (const std::bad_alloc&) {
        rc = kErrOutOfMemory;
    }
    // Apply runs after an error too, so that the entries accepted before a damaged one still reach
    // the table. The first error is the one returned.
    const int rcApply = plan.Apply();
    return rc ? rc : rcApply;
}

// --- Loading plan ---

gCStringTable::CLoadPlan::CLoadPlan(gCStringTable& table) : m_table(table), m_nOld(table.GetCount()) {}

void gCStringTable::CLoadPlan::IndexTable()
{
    // This comes before the indexing so that, if Index runs out of memory, every old entry already
    // counts as kept. If this line itself fails, m_live stays too short, which Apply checks for.
    m_live.assign(size_t(m_nOld), true);
    for (int i = 0; i < m_nOld; ++i)
        Index(m_table.m_ids[i], m_table.m_fKeepNames ? &m_table.m_names[i] : nullptr, i);
}

// Slots 0 to m_nOld - 1 are the table's entries, and slot m_nOld + k is m_added[k]. With 3 old
// entries, the second new one has slot 4.
void gCStringTable::CLoadPlan::Index(uint32_t nID, const gCString* pName, int nSlot)
{
    m_byID[nID].m_aSlots.push_back(nSlot);
    if (pName)
        m_byName[NameKey(*pName)].m_aSlots.push_back(nSlot);
}

std::u16string gCStringTable::CLoadPlan::NameKey(const gCString& name)
{
    // The units are copied by length into a type the standard library can hash, and equal keys
    // mean names equal unit by unit.
    const auto* pUnits = reinterpret_cast<const char16_t*>(name.Units());
    return std::u16string(pUnits, pUnits + name.Length());
}

int gCStringTable::CLoadPlan::FirstLive(SSlots* pSlots) const
{
    if (!pSlots)
        return -1;
    const std::vector<int>& slots = pSlots->m_aSlots;
    size_t& i = pSlots->m_nFirst;
    // A slot once dropped is never kept again, so m_nFirst only moves forward and passes each slot
    // of a list once. This is what keeps a load with many repeats linear.
    while (i < slots.size() && !m_live[size_t(slots[i])])
        ++i;
    return i < slots.size() ? slots[i] : -1;
}

void gCStringTable::CLoadPlan::Add(const CStringFileRecord& entry, int fReplace)
{
    const bool fNames = m_table.m_fKeepNames != 0;
    const auto itID = m_byID.find(entry.nID);
    const auto itName = fNames ? m_byName.find(NameKey(entry.name)) : m_byName.end();
    const int nByID = FirstLive(itID == m_byID.end() ? nullptr : &itID->second);
    const int nByName = FirstLive(itName == m_byName.end() ? nullptr : &itName->second);
    // -1 means no match and must not enter the minimum. When id and name match different entries,
    // only the earlier goes: with 1 "a" and 2 "b" in the table, a new 1 "b" replaces slot 0, and 2
    // "b" stays.
    const int nOld = nByID < 0 ? nByName : nByName < 0 ? nByID : std::min(nByID, nByName);
    if (nOld >= 0 && !fReplace)
        return;
    if (nOld >= 0)
        m_live[size_t(nOld)] = false;
    // The new slot number is above all earlier ones, which keeps the slot lists in rising order.
    const int nSlot = int(m_live.size());
    m_added.push_back(entry);
    m_live.push_back(true);
    Index(entry.nID, fNames ? &entry.name : nullptr, nSlot);
}

int gCStringTable::CLoadPlan::Apply()
{
    // Memory ran out before the table was listed: nothing was decided.
    if (m_live.size() < size_t(m_nOld))
        return kErrNone;
    int nKept = 0;
    // The old entries must be moved up first: nKept is the place where the new ones begin, and
    // AddNew then sets the final size over what is left behind.
    int rc = KeepOld(nKept);
    if (!rc)
        rc = AddNew(nKept);
    return rc;
}

// Moves the table's entries that stay together at its front; nKept counts them.
int gCStringTable::CLoadPlan::KeepOld(int& nKept)
{
    gCStringTable& t = m_table;
    int rc = kErrNone;
    for (int i = 0; i < m_nOld && !rc; ++i) {
        if (!m_live[size_t(i)])
            continue;
        // nKept never exceeds i, so a copy cannot overwrite an entry still to be moved. If entry 1
        // of three is dropped, entry 0 stays in place and entry 2 is copied to 1.
        if (i != nKept)
            rc = t.CopyEntry(i, nKept);
        ++nKept;
    }
    if (rc)
        t.Truncate(nKept);
    return rc;
}

// Appends the file's entries that stay after the first nKept. The lists
// take their final size at once: growing them entry by entry would copy
// them over and over.
int gCStringTable::CLoadPlan::AddNew(int nKept)
{
    gCStringTable& t = m_table;
    // Only new entries still live are counted, since a later entry of the same file may have
    // replaced an earlier one. Five old entries with 3 kept and 1 added give 4, so the lists may
    // shrink here.
    const int nTotal = nKept + int(std::count(m_live.begin() + m_nOld, m_live.end(), true));
    int rc = t.m_ids.SetSize(nTotal);
    if (!rc)
        rc = t.m_texts.SetSize(nTotal);
    if (!rc && t.m_fKeepNames)
        rc = t.m_names.SetSize(nTotal);
    int i = nKept;
    for (size_t k = 0; k < m_added.size() && !rc; ++k) {
        if (!m_live[size_t(m_nOld) + k])
            continue;
        t.m_ids[i] = m_added[k].nID;
        rc = gAssignElement(t.m_texts[i], m_added[k].text);
        if (!rc && t.m_fKeepNames)
            rc = gAssignElement(t.m_names[i], m_added[k].name);
        ++i;
    }
    // When a SetSize fails, i is still nKept, and lists that now differ in length are cut back to
    // the kept old entries.
    if (rc)
        t.Truncate(i);
    return rc;
}

int gCStringTable::ClearContents()
{
    m_ids.RemoveAll();
    m_texts.RemoveAll();
    m_names.RemoveAll();
    return kErrNone;
}

// --- Editing ---

int gCStringTable::AddEntry(uint32_t nID, const gCString& text, const gCString& name)
{
    // Only the id must be new. A name already in the table is accepted, and lookups by that name
    // go on finding the older entry.
    return IndexOfID(nID) >= 0 ? kErrHandled : Append(nID, text, name);
}

int gCStringTable::ChangeEntry(uint32_t nID, const gCString& text)
{
    const int i = IndexOfID(nID);
    // The entry keeps its place and its name, whereas a load with replace moves it to the end.
    return i < 0 ? kErrBadParam : gAssignElement(m_texts[i], text);
}

int gCStringTable::ChangeEntry(const gCString& name, const gCString& text)
{
    const int i = IndexOfName(name);
    return i < 0 ? kErrBadParam : gAssignElement(m_texts[i], text);
}

int gCStringTable::RemoveEntry(uint32_t nID)
{
    const int i = IndexOfID(nID);
    if (i < 0)
        return kErrBadParam;
    RemoveIndex(i);
    return kErrNone;
}

int gCStringTable::RemoveEntry(const gCString& name)
{
    const int i = IndexOfName(name);
    if (i < 0)
        return kErrBadParam;
    RemoveIndex(i);
    return kErrNone;
}

// --- Lookup ---

gCString gCStringTable::GetString(uint32_t nID, int nPart) const
{
    const int i = IndexOfID(nID);
    return i < 0 ? ErrorMarker() : PickVariant(m_texts[i], nPart);
}

gCString gCStringTable::GetString(const gCString& name, int nPart) const
{
    const int i = IndexOfName(name);
    return i < 0 ? ErrorMarker() : PickVariant(m_texts[i], nPart);
}

gCString gCStringTable::GetStringAndID(int& nID, const gCString& name, int nPart) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return ErrorMarker();
    // The id is set as soon as the name is found, even if the variant is missing and the marker
    // comes back. An unknown name leaves nID as it was.
    nID = static_cast<int>(m_ids[i]);
    return PickVariant(m_texts[i], nPart);
}

gCString gCStringTable::GetEntry(uint32_t nID) const
{
    const int i = IndexOfID(nID);
    return i < 0 ? ErrorMarker() : m_texts[i];
}

gCString gCStringTable::GetEntry(const gCString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? ErrorMarker() : m_texts[i];
}

gCString gCStringTable::GetStringByIndex(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_texts.GetSize() ? m_texts[nIndex] : gCString();
}

gCString gCStringTable::GetStringNameByIndex(int nIndex) const
{
    // Without kept names m_names is empty, so the result is empty for every index.
    return nIndex >= 0 && nIndex < m_names.GetSize() ? m_names[nIndex] : gCString();
}

uint32_t gCStringTable::GetIDByIndex(int nIndex) const
{
    // An entry may also have the id 0, so a caller that must tell the two apart compares the index
    // with GetCount.
    return nIndex >= 0 && nIndex < m_ids.GetSize() ? m_ids[nIndex] : 0;
}

int gCStringTable::GetIDByName(const gCString& name, uint32_t& nID) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return kErrHandled;
    nID = m_ids[i];
    return kErrNone;
}

// --- Reading a file without a table ---

namespace {

// The part-th variant of the first entry that matches, or the marker.
template <class Match> gCString FindInFile(gCFile* pFile, int nPart, Match fnMatch)
{
    gCMemFile mem;
    if (!pFile || !pFile->IsOpen() || gCFileIO::LoadMemFile(mem, pFile) != kErrNone)
        return gCStringTable::ErrorMarker();
    CStringFileRecord entry;
    for (long long nPos = 0; CStringFileRecord::MayStartAt(nPos, mem.Length());) {
        // A damaged entry ends the search, but a match that stands before it has already been
        // returned.
        if (entry.Parse(mem.Data(), mem.Length(), nPos) != kErrNone)
            break;
        // The first match decides, even when it lacks the wanted part. For a repeated id, a table
        // loaded with replace and without names holds the last entry instead.
        if (fnMatch(entry))
            return gCStringTable::PickVariant(entry.text, nPart);
    }
    return gCStringTable::ErrorMarker();
}

} // namespace

gCString gCStringTable::FindFromFile(gCFile* pFile, uint32_t nID, int nPart)
{
    return FindInFile(pFile, nPart, [nID](const CStringFileRecord& e) { return e.nID == nID; });
}

gCString gCStringTable::FindFromFile(gCFile* pFile, const gCString& name, int nPart)
{
    return FindInFile(pFile, nPart, [&name](const CStringFileRecord& e) { return e.name == name; });
}

// A part p > 0 starts after the p-th "|", which must stand before the last
// unit; a text that ends in "|" therefore has no last part, and an empty
// text has none at all.
gCString gCStringTable::PickVariant(const gCString& text, int nPart)
{
    const int64_t n = text.Length();
    const uint16_t* pUnits = text.Units();
    if (nPart < 0)
        return ErrorMarker();
    int64_t nStart = 0;
    // In "a|bc|", part 1 starts at unit 2 and gives "bc". For part 2 the second bar is unit 4, the
    // last of 5, so the check on i + 1 returns the marker.
    for (int64_t i = 0, nCount = 0; nCount < nPart; ++i) {
        if (i + 1 >= n)
            return ErrorMarker();
        if (pUnits[i] == kBar && ++nCount == nPart)
            nStart = i + 1;
    }
    // Only part 0 of an empty text ends here, as the loop accepts a later start only when it lies
    // before n.
    if (nStart >= n)
        return ErrorMarker();
    // Two bars in a row give an empty variant, not the marker: part 1 of "a||b" starts and ends at
    // unit 2.
    int64_t nEnd = nStart;
    while (nEnd < n && pUnits[nEnd] != kBar)
        ++nEnd;
    return text.GetMid(nStart, nEnd - nStart);
}

// --- The three lists ---

int gCStringTable::IndexOfID(uint32_t nID) const
{
    for (int i = 0; i < m_ids.GetSize(); ++i)
        if (m_ids[i] == nID)
            return i;
    return -1;
}

int gCStringTable::IndexOfName(const gCString& name) const
{
    if (!m_fKeepNames)
        return -1;
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i] == name)
            return i;
    return -1;
}

// Appends to every list or, when memory runs out, to none.
int gCStringTable::Append(uint32_t nID, const gCString& text, const gCString& name)
{
    const int n = m_ids.GetSize();
    int rc = m_ids.Add(nID);
    if (!rc)
        rc = m_texts.Add(text);
    if (!rc && m_fKeepNames)
        rc = m_names.Add(name);
    if (rc) {
        // Whatever was added before the failure is taken back, so the lists stay equally long.
        // m_names comes last and has nothing to undo.
        if (m_ids.GetSize() > n)
            m_ids.RemoveAt(n);
        if (m_texts.GetSize() > n)
            m_texts.RemoveAt(n);
    }
    return rc;
}

int gCStringTable::CopyEntry(int nFrom, int nTo)
{
    m_ids[nTo] = m_ids[nFrom];
    int rc = gAssignElement(m_texts[nTo], m_texts[nFrom]);
    if (!rc && m_fKeepNames)
        rc = gAssignElement(m_names[nTo], m_names[nFrom]);
    return rc;
}

void gCStringTable::Truncate(int nCount)
{
    // The minimum keeps this from growing a list that is shorter than the others after a failed
    // SetSize.
    m_ids.SetSize(std::min(nCount, m_ids.GetSize()));
    m_texts.SetSize(std::min(nCount, m_texts.GetSize()));
    if (m_fKeepNames)
        m_names.SetSize(std::min(nCount, m_names.GetSize()));
}

void gCStringTable::RemoveIndex(int nIndex)
{
    // There is no range check here: the index must come from a successful IndexOfID or
    // IndexOfName. Indexes of later entries drop by one.
    m_ids.RemoveAt(nIndex);
    m_texts.RemoveAt(nIndex);
    if (m_fKeepNames)
        m_names.RemoveAt(nIndex);
}
