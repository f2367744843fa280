/*
 * Finds the encoded bytes of an interface image in a resource file and decides which pool and file
 * serve the shared images of a scale. ReadRecordBytes lets ChooseFile settle the file and its
 * index, then copies the record's data into a memory file, which the Load template decodes.
 * FindSharedPlace does the corresponding choice for CreateShared. Both choices depend on the
 * application object in CAppBase::m_pApp.
 */
#include "raster/CImageResources.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/CScaledImageHandler.h"
#include "framework/ErrorReport.h"
#include "framework/gCResourceIndex.h"

// A null file, or the system resource file, stands for the application's
// image files: the scale's own file when its handler has one, else the image
// file of scale 1.
void CImageResources::ChooseFile(float rScale, gCFile*& pFile, gCResourceIndex*& pIndex)
{
    CAppBase* pApp = CAppBase::m_pApp;
    // A caller's own file keeps its index. Without an application a null file stays null, and
    // ReadRecordBytes answers kErrInvalidFile.
    if (!pApp || (pFile && pFile != &pApp->MainResourceFile()))
        return;
    const CScaledImageHandler* pHandler = pApp->ImageHandlerForScale(rScale);
    // File and index are always replaced as a pair, since an index only fits its own file.
    if (pHandler && pHandler->File()) {
        pFile = pHandler->File();
        pIndex = pHandler->Index();
        return;
    }
    pFile = &pApp->ImageFile();
    pIndex = &pApp->ImageIndex();
}

int CImageResources::ReadRecordBytes(CImageBase& image, SKey key, gCFile* pFile, gCResourceIndex* pIndex,
                                     float rScale, const STexts& texts, gCMemFile& bytes)
{
    ChooseFile(rScale, pFile, pIndex);
    if (!pFile || !pFile->IsOpen())
        return kErrInvalidFile;
    // The count is read straight after this call, so the file must then stand at the start of the
    // record's data.
    int rc = image.FindBlock(int(kType), key, pFile, pIndex);
    if (rc)
        return rc;
    int nBytes = 0;
    if ((rc = pFile->ReadInt32(nBytes)) != 0) {
        ReportLoadError(texts.pSizeFailed);
        return rc;
    }
    // The byte count comes from the file: it must lie within what is left of it.
    const long long nPos = pFile->GetFilePos();
    // Comparing with the remaining length avoids adding an untested count to the position. In a
    // file of 1000 bytes with the position at 904, a count of 96 passes and 97 fails.
    if (nBytes < 0 || nBytes > pFile->GetFileLength() - nPos) {
        ReportLoadError(texts.pSizeFailed);
        return kErrResourceRead;
    }
    // Writing leaves the memory file's position behind the copied bytes; the rewind lets the
    // decoder start at the first one.
    if ((rc = bytes.WriteStream(pFile, (unsigned long long)nPos, (unsigned long long)nBytes)) != 0 ||
        (rc = bytes.Rewind()) != 0) {
        ReportLoadError(texts.pLoadFailed);
        return rc;
    }
    return kErrNone;
}

bool CImageResources::FindSharedPlace(float rScale, gCFile* pFile, gCResourceIndex* pIndex, SSharedPlace& place)
{
    CAppBase* pApp = CAppBase::m_pApp;
    if (!pApp)
        return false;
    const CScaledImageHandler* pHandler = pApp->ImageHandlerForScale(rScale);
    // The handler's file may be null here; CreateShared then loads with a null file at scale 1.0,
    // and ChooseFile picks the file.
    if (pHandler && pHandler->ImagePool())
        place = {pHandler->ImagePool(), pHandler->File(), pHandler->Index()};
    else
        place = {&pApp->ResourcePool(kResourcePoolImages), pFile, pIndex};
    return true;
}

bool CImageResources::Matches(const gCResourceObject& object, SKey key)
{
    return key.pName ? object.ResourceName() == *key.pName : object.ResourceID() == uint32_t(key.nID);
}

namespace {

void Report(int nCode, const char* pText)
{
    gCString detail;
    detail.CopyString(pText);
    ReportError(nCode, detail);
}

} // namespace

void CImageResources::ReportLoadError(const char* pText)
{
    Report(kErrResourceRead, pText);
}

void CImageResources::ReportNotWritten(const char* pOperation)
{
    Report(kErrNotImplemented, pOperation);
}
