#pragma once

class CBackdrop;

// Keeps the main window (or the given backdrop) from redrawing for its
// lifetime, so that a change made in several steps is shown only once it is whole.
class CRedrawHold {
public:
    CRedrawHold();
    // Null holds nothing back.
    explicit CRedrawHold(CBackdrop* backdrop);
    ~CRedrawHold();
    CRedrawHold(const CRedrawHold&) = delete;
    CRedrawHold& operator=(const CRedrawHold&) = delete;

private:
    CBackdrop* m_pBackdrop = nullptr;
};
