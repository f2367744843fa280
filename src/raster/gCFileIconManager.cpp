/*
 * Makes two empty image lists on demand and gives them to the application's image-list pool; every
 * icon request itself is answered with null.
 */
#include "raster/gCFileIconManager.h"

#include <new>

#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "raster/gCImageList.h"

gCFileIconManager::~gCFileIconManager()
{
    // Only a refused list is still owned here; deleting a pooled one would free it twice.
    for (SList* pList : {&m_First, &m_Second})
        if (pList->m_fRefused)
            delete pList->m_pList;
}

int gCFileIconManager::MakeList(SList& list)
{
    // Repeated calls make nothing twice: after a refused first list, the next Initialise goes
    // straight on to the second.
    if (list.m_pList)
        return kErrNone;
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrCreateObject;
    list.m_pList = new (std::nothrow) gCImageList(1);
    if (!list.m_pList)
        return kErrCreateObject;
    if (app->ResourcePool(kResourcePoolImageLists).Add(list.m_pList) == kErrNone)
        return kErrNone;
    // Kept, so that it is not made again; the pool never owned it.
    list.m_fRefused = true;
    return kErrCreateObject;
}

int gCFileIconManager::Initialise()
{
    if (const int rc = MakeList(m_First))
        return rc;
    return MakeList(m_Second);
}

CImage* gCFileIconManager::GetIcon(gCFRef&, int)
{
    if (!m_First.m_pList || !m_Second.m_pList)
        Initialise();
    return nullptr;
}

CImage* gCFileIconManager::GetMacIcon(unsigned int, int)
{
    return nullptr;
}
