#pragma once
#include "base/gCString.h"
#include <cstdint>

// The command channel of a live paint session: the commands applied to the
// shared painting go to the peers through it. The session installs it in
// the manager of the interface while it runs.
class CCollabCommandChannel {
public:
    virtual ~CCollabCommandChannel() = default;
    // The id of the document shared in the session; 0 while none is live.
    virtual int32_t SharedDocumentID() const = 0;
    // Sends the command, its value's type name and text to the peers. The
    // channel itself leaves out the commands that are not replicated and
    // those applied while a received command runs. 0 or the failure.
    virtual int SendCommandID(uint32_t command, const gCString& type, const gCString& value) = 0;
};
