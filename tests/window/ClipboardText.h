#pragma once
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <string>

// Text on the desktop's clipboard for as long as the object lives, as
// another program of the user's offers it (xclip): what a paste into a field
// inserts in one piece, where typing it a key at a time would race the
// field's completion.
class ClipboardText {
public:
    explicit ClipboardText(const std::string& text);
    // Whether the clipboard holds the text now.
    bool Held() const { return m_fHeld; }

private:
    ScratchFolder m_Folder;
    ChildProcess m_Owner;
    bool m_fHeld = false;
};
