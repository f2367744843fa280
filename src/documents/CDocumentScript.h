#pragma once
#include "framework/gCCmdTarget.h"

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
};
