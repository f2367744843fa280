#pragma once
// Another program's window on the desktop, unmanaged so the window manager
// leaves the focus where it is put: the focus goes to it for a while and
// then back to one of the program's windows, and whether a window of the
// program was unmapped meanwhile is seen on the spot (a poll of the window
// list would miss a hide and show between two reads).
#include <chrono>
#include <string>

struct _XDisplay;

class FocusElsewhere {
public:
    explicit FocusElsewhere(const std::string& display);
    ~FocusElsewhere();
    FocusElsewhere(const FocusElsewhere&) = delete;
    FocusElsewhere& operator=(const FocusElsewhere&) = delete;

    bool Open() const { return m_pDisplay != nullptr; }

    // Whether `watched` left the screen between the focus going away and a
    // second after it came back to `back`.
    bool UnmappedWhileAway(unsigned long watched, unsigned long back, std::chrono::milliseconds away);

private:
    _XDisplay* m_pDisplay;
};
