#pragma once
#include "widgets/CBackdrop.h"

// The backdrop draws nothing while it is held, for a change made in several
// steps; null holds nothing.
class CRedrawHold {
public:
    explicit CRedrawHold(CBackdrop* backdrop) : m_pBackdrop(backdrop)
    {
        if (m_pBackdrop)
            m_pBackdrop->SetRedrawPrevented(1);
    }
    ~CRedrawHold()
    {
        if (m_pBackdrop)
            m_pBackdrop->SetRedrawPrevented(0);
    }
    CRedrawHold(const CRedrawHold&) = delete;
    CRedrawHold& operator=(const CRedrawHold&) = delete;

private:
    CBackdrop* m_pBackdrop;
};
