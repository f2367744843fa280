#pragma once
#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"

// Loads a swapped-out map for the length of an operation on its cells and
// swaps it out again afterwards: by Finish when the operation succeeded (its
// code is the operation's), else when the scope ends.
class CLoadedForOperation {
public:
    explicit CLoadedForOperation(CPaintCellMap& map) : m_map(map), m_fWasOut(map.IsSwappedOut() != 0)
    {
        m_nLoad = m_fWasOut ? map.Load() : kErrNone;
    }
    ~CLoadedForOperation()
    {
        if (m_fWasOut && m_nLoad == kErrNone && !m_fDone)
            m_map.Unload();
    }
    CLoadedForOperation(const CLoadedForOperation&) = delete;
    CLoadedForOperation& operator=(const CLoadedForOperation&) = delete;

    // 0, or why the map could not be loaded.
    int LoadResult() const { return m_nLoad; }
    // Swaps the map out again when it was out: 0 or that code.
    int Finish()
    {
        m_fDone = true;
        return m_fWasOut ? m_map.Unload() : kErrNone;
    }

private:
    CPaintCellMap& m_map;
    bool m_fWasOut;
    bool m_fDone = false;
    int m_nLoad = kErrNone;
};
