/*
 * Holds resource objects in one array and owns each from a successful Add until RemoveAt hands it
 * back or DestroyAt, Empty or the destructor deletes it. Lookups walk the array from index 0, so
 * their cost grows with the pool and the first of several matches wins.
 */
#include "framework/CResourcePool.h"

#include "framework/gCResourceObject.h"

int CResourcePool::Add(gCResourceObject* pObject)
{
    if (!pObject)
        return kErrBadParam;
    // The flag waits for the array to accept the object: after a failed Add the object still
    // belongs to the caller.
    if (int rc = m_aObjects.Add(pObject))
        return rc;
    pObject->SetPooled(1);
    return kErrNone;
}

void CResourcePool::RemoveAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_aObjects.GetSize())
        return;
    m_aObjects[nIndex]->SetPooled(0);
    m_aObjects.RemoveAt(nIndex);
}

void CResourcePool::DestroyAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_aObjects.GetSize())
        return;
    gCResourceObject* pObject = m_aObjects[nIndex];
    // The slot goes first, so the array never holds a pointer to a deleted object while the
    // destructor runs.
    m_aObjects.RemoveAt(nIndex);
    delete pObject;
}

gCResourceObject* CResourcePool::FindByID(uint32_t nID) const
{
    for (int i = 0; i < m_aObjects.GetSize(); ++i)
        if (m_aObjects[i]->ResourceID() == nID)
            return m_aObjects[i];
    return nullptr;
}

gCResourceObject* CResourcePool::FindByName(const gCString& name) const
{
    for (int i = 0; i < m_aObjects.GetSize(); ++i)
        if (m_aObjects[i]->ResourceName() == name)
            return m_aObjects[i];
    return nullptr;
}

int CResourcePool::GetIndex(const gCResourceObject* pObject) const
{
    for (int i = 0; i < m_aObjects.GetSize(); ++i)
        if (m_aObjects[i] == pObject)
            return i;
    return -1;
}

gCResourceObject* CResourcePool::GetResourceAtIndex(int nIndex) const
{
    return m_aObjects.GetSize() ? m_aObjects[nIndex] : nullptr;
}

void CResourcePool::Empty()
{
    for (int i = 0; i < m_aObjects.GetSize(); ++i)
        delete m_aObjects[i];
    m_aObjects.RemoveAll();
}
