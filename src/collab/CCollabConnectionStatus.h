#pragma once
#include "base/gCString.h"

// The outcome of a log-in as the interface is told it (UI data 0xFF001268,
// the status as the value).
class CCollabConnectionStatus {
public:
    enum EStatus : int {
        kSuccess = 0,
        kNoConnection = 1,
        kDetailsBlank = 2,
        kLoginFailed = 3,
        kServerProblem = 4,
    };
    // The status's text; empty for any other value.
    static gCString StatusMessage(int status);
};
