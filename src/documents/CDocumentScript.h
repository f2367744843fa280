#pragma once
#include "framework/gCCmdTarget.h"
#include <cstdint>

class gCStream;

// What a document needs of its script manager: setting it up for the
// document, one playback step per heartbeat, and its answers on the data
// bus. The script subsystem's manager derives from it and hands the
// documents its maker.
class CDocumentScript : public gCCmdTarget {
public:
    virtual int Initialise() = 0;
    virtual int Heartbeat() = 0;
    // The document is about to close: whatever the manager records or
    // plays for it ends now, while the document is still whole.
    virtual void DocumentClosing() {}
    // A recording in progress travels inside the painting's file: written
    // when the painting is saved (nothing when none runs), read back from
    // its block (the stream at its payload of length bytes), and resumed
    // once the whole painting is read. 0 or a code.
    virtual int PersistScriptFile(gCStream&) { return 0; }
    virtual int RestoreScriptFile(gCStream&, int64_t) { return 0; }
    // Before and after a painting file is read into the document.
    virtual int PrepareForUnpersistency() { return 0; }
    virtual int ApplyUnpersistency() { return 0; }
};
