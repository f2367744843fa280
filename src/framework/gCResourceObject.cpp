/*
 * Finds one record in a resource file by going from header to header, and leaves the file where a
 * loader can read the object's data. The FindBlock overloads turn an id, a name or a key into one
 * SWanted for WalkToRecord, which lets TestRecord check the records whose type fits. The file's
 * position is the state they share: it decides where the walk starts, so an index serves only to
 * set it well beforehand.
 */
#include "framework/gCResourceObject.h"

#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/gCResourceIndex.h"

int gCResourceObject::FindBlock(int nType, int nID, gCFile* pFile)
{
    return WalkToRecord(SWanted{uint32_t(nType), nID, nullptr}, pFile);
}

int gCResourceObject::FindBlock(int nType, const gCString& name, gCFile* pFile)
{
    return WalkToRecord(SWanted{uint32_t(nType), 0, &name}, pFile);
}

int gCResourceObject::FindBlock(int nType, SResKey key, gCFile* pFile, gCResourceIndex* pIndex)
{
    if (pFile && pFile->IsOpen() && pIndex && pIndex->GetCount() > 0) {
        const int nAt = key.pName ? pIndex->GetLocation(*key.pName) : pIndex->GetLocation(key.nID);
        // -1 means the index has no entry for the key; the walk below then still covers the whole
        // file.
        if (nAt != -1 && nAt != pFile->GetFilePos())
            if (int rc = pFile->SetFilePos(nAt))
                return rc;
    }
    return key.pName ? FindBlock(nType, *key.pName, pFile) : FindBlock(nType, key.nID, pFile);
}

void gCResourceObject::ChooseMainResourceFile(gCFile*& pFile, gCResourceIndex*& pIndex)
{
    CAppBase* pApp = CAppBase::m_pApp;
    if (pApp && (!pFile || pFile == &pApp->MainResourceFile())) {
        pFile = &pApp->MainResourceFile();
        pIndex = &pApp->MainResourceIndex();
    }
}

int gCResourceObject::WalkToRecord(const SWanted& wanted, gCFile* pFile)
{
    if (!pFile && CAppBase::m_pApp)
        pFile = &CAppBase::m_pApp->MainResourceFile();
    if (!pFile || !pFile->IsOpen())
        return kErrInvalidFile;
    const int64_t nLength = pFile->GetFileLength();
    const int64_t nStart = pFile->GetFilePos();
    bool fWrapped = false;
    // Every record moves the walk on by at least 12 bytes and the walk ends
    // at the second arrival at the end, so it always terminates.
    for (int64_t nPos = nStart;;) {
        // After the wrap only the records before nStart are new. A walk from 100 goes 100 to end,
        // then 0 to 100; a walk from 0 stops here right after the wrap.
        if (fWrapped && nPos >= nStart)
            return kErrResourceNotFound;
        if (gCResourceIndex::AtRecordsEnd(nPos, nLength)) {
            if (fWrapped)
                return kErrResourceNotFound;
            fWrapped = true;
            nPos = 0;
            if (int rc = pFile->Rewind())
                return rc;
            continue;
        }
        gCResourceIndex::SRecord record;
        SFound found;
        int rc = gCResourceIndex::ReadRecordHeader(*pFile, nLength, record);
        if (!rc && record.m_nType == wanted.m_nType)
            rc = TestRecord(*pFile, record.m_nEnd, wanted, found);
        if (!rc && found.m_fMatch) {
            m_nResourceID = uint32_t(found.m_nID);
            m_strResourceName = found.m_strName;
            return kErrNone;
        }
        // TestRecord may have stopped anywhere inside the record, so the seek goes to its absolute
        // end.
        if (!rc)
            rc = pFile->SetFilePos(record.m_nEnd);
        if (rc)
            return rc;
        nPos = record.m_nEnd;
    }
}

int gCResourceObject::TestRecord(gCFile& file, int64_t nEnd, const SWanted& wanted, SFound& found)
{
    int rc = file.ReadInt32(found.m_nID);
    // A search by id gives up here without reading the name; a search by name cannot judge by the
    // id and reads on.
    if (rc || (!wanted.m_pName && found.m_nID != wanted.m_nID))
        return rc;
    rc = gCResourceIndex::ReadRecordName(file, nEnd, found.m_strName);
    found.m_fMatch = !rc && (!wanted.m_pName || found.m_strName == *wanted.m_pName);
    return rc;
}
