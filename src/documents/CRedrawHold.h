#pragma once

class CBackdrop;

// Keeps the main window from redrawing for its lifetime, so that a change
// made in several steps is shown only once it is whole.
class CRedrawHold {
public:
    CRedrawHold();
    ~CRedrawHold();
    CRedrawHold(const CRedrawHold&) = delete;
    CRedrawHold& operator=(const CRedrawHold&) = delete;

private:
    CBackdrop* m_pBackdrop = nullptr;
};
