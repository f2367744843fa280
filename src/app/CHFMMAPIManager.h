#pragma once
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class CImageBase;

// Mailing a picture: this desktop offers no mail service to the program,
// so the manager reports none and sends nothing.
class CHFMMAPIManager : public gCCmdTarget {
public:
    int Initialise() { return kErrNone; }
    int MAPIAvailable() const { return m_fMAPIAvailable; }
    int SendPicture(const gCString&, CImageBase*) { return kErrNone; }

private:
    int32_t m_fMAPIAvailable = 0;
};
