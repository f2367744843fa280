#include "framework/gCStringTable.h"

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
    if (pTable && pTable->GetFromRes(pFile) != kErrNone) {
        delete pTable;
        pTable = nullptr;
    }
    return pTable;
}

int gCStringTable::GetFromRes(gCFile* pFile)
{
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
    const int rc = gCFileIO::InitLoadFile(file, path, 1, 0);
    if (rc != kErrNone || !file.IsOpen())
        return rc;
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
    return rc ? rc : AppendFromMemory(mem, fReplace);
}

int gCStringTable::AppendFromMemory(gCMemFile& mem, int fReplace)
{
    CStringFileRecord entry;
    for (long long nPos = 0; CStringFileRecord::MayStartAt(nPos, mem.Length());) {
        int rc = entry.Parse(mem.Data(), mem.Length(), nPos);
        if (rc)
            return rc;
        const int nOld = IndexOfEither(entry.nID, entry.name);
        if (nOld >= 0 && !fReplace)
            continue;
        if (nOld >= 0)
            RemoveIndex(nOld);
        rc = Append(entry.nID, entry.text, entry.name);
        if (rc)
            return rc;
    }
    return kErrNone;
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
    return IndexOfID(nID) >= 0 ? kErrHandled : Append(nID, text, name);
}

int gCStringTable::ChangeEntry(uint32_t nID, const gCString& text)
{
    const int i = IndexOfID(nID);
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
    return nIndex >= 0 && nIndex < m_names.GetSize() ? m_names[nIndex] : gCString();
}

uint32_t gCStringTable::GetIDByIndex(int nIndex) const
{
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
        if (entry.Parse(mem.Data(), mem.Length(), nPos) != kErrNone)
            break;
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
    for (int64_t i = 0, nCount = 0; nCount < nPart; ++i) {
        if (i + 1 >= n)
            return ErrorMarker();
        if (pUnits[i] == kBar && ++nCount == nPart)
            nStart = i + 1;
    }
    if (nStart >= n)
        return ErrorMarker();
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

int gCStringTable::IndexOfEither(uint32_t nID, const gCString& name) const
{
    for (int i = 0; i < m_ids.GetSize(); ++i)
        if (m_ids[i] == nID || (m_fKeepNames && m_names[i] == name))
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
        if (m_ids.GetSize() > n)
            m_ids.RemoveAt(n);
        if (m_texts.GetSize() > n)
            m_texts.RemoveAt(n);
    }
    return rc;
}

void gCStringTable::RemoveIndex(int nIndex)
{
    m_ids.RemoveAt(nIndex);
    m_texts.RemoveAt(nIndex);
    if (m_fKeepNames)
        m_names.RemoveAt(nIndex);
}
