#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCString.h"

class gCResourceObject;

// The application's pools of shared resource objects; -1 stands for pools
// 0 to 4 in the lookups of CAppBase, so fonts answer only to their own value.
enum EResourcePoolType : int {
    kResourcePoolAll = -1,
    kResourcePoolTextLists = 0,
    kResourcePoolImages = 1,     // images of scale 1
    kResourcePoolImageLists = 2, // image lists of scale 1
    kResourcePoolSpare3 = 3,
    kResourcePoolSpare4 = 4,
    kResourcePoolFonts = 5,
    kResourcePoolCount = 6
};

// Shared resource objects, so that each record is loaded once. The pool owns
// its objects: it deletes them when emptied or destroyed; an object taken
// from a pool is never deleted by its user.
class CResourcePool : public gCBaseObject {
public:
    CResourcePool() = default;
    virtual ~CResourcePool() { Empty(); }
    CResourcePool(const CResourcePool&) = delete;
    CResourcePool& operator=(const CResourcePool&) = delete;

    // Takes the object in and sets its pooled flag: kErrNone, kErrBadParam for null, kErrOutOfMemory when
    // the pool cannot grow (the flag then stays as it was).
    int Add(gCResourceObject* pObject);
    // Takes the object out without deleting it and clears its pooled flag;
    // an index outside the pool does nothing.
    void RemoveAt(int nIndex);
    // Takes the object out and deletes it; an index outside the pool does nothing.
    void DestroyAt(int nIndex);
    // The first object with that id (or name, unit by unit), or null.
    gCResourceObject* FindByID(uint32_t nID) const;
    gCResourceObject* FindByName(const gCString& name) const;
    // The index of that very object, or -1.
    int GetIndex(const gCResourceObject* pObject) const;
    // The index clamped into the pool; null when the pool is empty.
    gCResourceObject* GetResourceAtIndex(int nIndex) const;
    int GetCount() const { return m_aObjects.GetSize(); }
    // Deletes every object in pool order; the pool is empty afterwards.
    void Empty();

private:
    gCArray<gCResourceObject*> m_aObjects;
};
