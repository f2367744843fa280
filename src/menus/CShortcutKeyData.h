#pragma once
#include <cstdint>

// One keyboard shortcut: a key (a framework key code: a printable key's
// character in upper case, a named key's code) with the Shift, Ctrl (the
// command modifier) and Alt flags, bound to a command. A lookup record
// holds -1 as its command.
struct CShortcutKeyData {
    int32_t m_fShift = 0;
    int32_t m_fCtrl = 0;
    int32_t m_fAlt = 0;
    int32_t m_nCommandID = -1;
    // Set once the menu bar shows the shortcut on an item, whose own
    // shortcut then runs the command.
    int32_t m_fInOSMenu = 0;
    int32_t m_nKeyCode = 0;
    int32_t m_fIgnoreShift = 0;

    // 1 when the code's character has no upper and lower case.
    static int32_t DoesCodeIgnoreShift(uint32_t code);
    // The same key and modifiers (a probe's 8 counts as 127).
    bool Matches(const CShortcutKeyData& probe) const;
};
