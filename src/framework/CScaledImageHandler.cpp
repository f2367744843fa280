/*
 * Sets up the file, index and two pools of one scale, either borrowed from the application or
 * created here. InitHandler picks the way, and m_fShared records it, because ReleaseOwnFiles
 * deletes the four objects only when they are not shared.
 */
#include "framework/CScaledImageHandler.h"

#include <new>

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "framework/CAppBase.h"
#include "framework/CResourcePool.h"
#include "framework/gCResourceIndex.h"

CScaledImageHandler::~CScaledImageHandler()
{
    ReleaseOwnFiles();
}

int CScaledImageHandler::InitHandler(float rScale, gCFRef* pFile)
{
    if (!pFile)
        return kErrBadParam;
    // A failed second call thus leaves the handler uninitialised, while a null file returns
    // earlier and changes nothing.
    m_fInitialised = 0;
    m_rScale = rScale;
    // The comparison is exact, which works because 1.0 has an exact float form. The shared way
    // ignores pFile, though it must still be non-null.
    const int rc = rScale == 1.0f ? ShareApplicationFiles() : OpenOwnFiles(*pFile);
    if (rc)
        return rc;
    m_fInitialised = 1;
    return kErrNone;
}

int CScaledImageHandler::OpenOwnFiles(gCFRef& file)
{
    ReleaseOwnFiles();
    m_fShared = 0;
    m_pFile = new (std::nothrow) gCFile;
    if (!m_pFile)
        return kErrOutOfMemory;
    if (gCFileIO::InitLoadFile(*m_pFile, file, nullptr, kOpenReadOnly) != kErrNone || !m_pFile->IsOpen()) {
        ReleaseOwnFiles();
        return kErrCreateObject;
    }
    m_pIndex = new (std::nothrow) gCResourceIndex;
    // The index is built from the open file, so the file comes first; an index error skips the
    // pools.
    int rc = m_pIndex ? m_pIndex->SetupIndex(m_pFile) : kErrOutOfMemory;
    if (!rc) {
        m_pImagePool = new (std::nothrow) CResourcePool;
        m_pImageListPool = new (std::nothrow) CResourcePool;
        if (!m_pImagePool || !m_pImageListPool)
            rc = kErrOutOfMemory;
    }
    if (rc)
        ReleaseOwnFiles();
    return rc;
}

int CScaledImageHandler::ShareApplicationFiles()
{
    CAppBase* pApp = CAppBase::m_pApp;
    if (!pApp)
        return kErrCreateObject;
    // Own objects must go before m_fShared is set, since ReleaseOwnFiles returns at once when it
    // is 1 and they would leak.
    ReleaseOwnFiles();
    m_fShared = 1;
    m_pFile = &pApp->ImageFile();
    m_pIndex = &pApp->ImageIndex();
    m_pImagePool = &pApp->ResourcePool(kResourcePoolImages);
    m_pImageListPool = &pApp->ResourcePool(kResourcePoolImageLists);
    return kErrNone;
}

void CScaledImageHandler::ReleaseOwnFiles()
{
    if (m_fShared)
        return;
    delete m_pFile;
    delete m_pIndex;
    delete m_pImagePool; // its destructor empties it
    delete m_pImageListPool;
    m_pFile = nullptr;
    m_pIndex = nullptr;
    m_pImagePool = nullptr;
    m_pImageListPool = nullptr;
}
