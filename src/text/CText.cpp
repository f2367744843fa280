/*
 * Loads one string from a resource record found by number or by name. Both GetFromRes forms build
 * a key for Read, which finds the block and then reads the string; the CreateFromRes forms do the
 * same on a new object.
 */
#include "text/CText.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/ErrorReport.h"
#include "text/TextResources.h"

CText::CText() : gCResourceObject(kTextRecordType) {}

int CText::GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    return Read(SResKey{nID, nullptr}, pFile, pIndex);
}

int CText::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    return Read(SResKey{0, &name}, pFile, pIndex);
}

int CText::Read(SResKey key, gCFile* pFile, gCResourceIndex* pIndex)
{
    ChooseTextResourceFile(pFile, pIndex);
    const int err = FindBlock(int(kTextRecordType), key, pFile, pIndex);
    return err != kErrNone ? err : SetFromResData(pFile);
}

// Works from the file's current position, so Read calls it only once FindBlock has succeeded. A
// failed read is reported as kErrResourceRead, but the caller gets the file's own error code.
int CText::SetFromResData(gCFile* pFile)
{
    if (!pFile)
        return kErrInvalidFile;
    const int err = pFile->ReadString(m_csText);
    if (err != kErrNone)
        ReportTextResourceError(kErrResourceRead, u"Error reading CText string.");
    return err;
}

CText* CText::CreateFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    return CreateTextResource<CText>([&](CText& t) { return t.GetFromRes(nID, pFile, pIndex); });
}

CText* CText::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    return CreateTextResource<CText>([&](CText& t) { return t.GetFromRes(name, pFile, pIndex); });
}
