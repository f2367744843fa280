#pragma once
#include "base/gCString.h"

// Shows the text of an error code, a line feed and the detail (when there is
// one) in a box titled "Error.", with the heartbeat stopped and the platform
// arrow shown. A report made while another report's box is open is dropped.
void ReportError(int code, gCString detail);
void ReportError(int code);
// The text of a code; the text of kErrGeneric for codes outside kErrNone .. kErrCodeCount - 1.
void GetErrorString(int code, gCString* text);
const char* ErrorText(int code);
// A modal box that shows the message unchanged; returns the platform's answer.
int gMessageBox(gCString message, gCString title);
// 1 when the user answers "Yes", else 0.
int GetYesNoBox(gCString message, gCString title);

// Scoped objects that suspend the heartbeat or hide and show the cursors for
// the length of a block and restore what they found.
class CStopHeartbeat {
public:
    CStopHeartbeat();
    ~CStopHeartbeat();
private:
    int m_fWasBeating;
};

class CHideSystemCursor {
public:
    CHideSystemCursor();
    ~CHideSystemCursor();
private:
    int m_fWasVisible;
};

class CShowSystemCursor {
public:
    CShowSystemCursor();
    ~CShowSystemCursor();
private:
    int m_fWasVisible;
};

class CHideCursor {
public:
    CHideCursor();
    ~CHideCursor();
private:
    int m_fSystemVisible;
    int m_fTrevikVisible;
};
