#pragma once

// Scope guard for a newly made object: deletes it when the scope ends unless
// the guard was disarmed (m_fArmed = 0) after an owner accepted the object.
//
//   CThing* pThing = new CThing;
//   CDeleter<CThing> guard(&pThing);
//   if (aThings.Add(pThing) == kErrNone)
//       guard.m_fArmed = 0;
template <class T>
class CDeleter {
public:
    CDeleter() = default;
    explicit CDeleter(T** ppObject, int fArmed = 1) : m_ppObject(ppObject), m_fArmed(fArmed) {}
    CDeleter(const CDeleter&) = delete;
    CDeleter& operator=(const CDeleter&) = delete;
    ~CDeleter() { Delete(); }

    // Deletes the guarded object when armed and sets the variable to null.
    void Delete()
    {
        if (!m_fArmed || !m_ppObject || !*m_ppObject)
            return;
        delete *m_ppObject;
        *m_ppObject = nullptr;
    }

    T** m_ppObject = nullptr;
    int m_fArmed = 0;
};
