#pragma once
#include <cstdint>

#include "base/gCString.h"

class gCProgress;

// What the foundation asks of the application above it: boxes that report
// errors and messages, the path of progress messages, the platform's cursor
// while a progress reporter or a file chooser is up, and the roots of
// relative file references. The framework installs its answer when the
// application object is made and removes it when that object goes; with
// nothing installed, reports and messages are dropped, progress is not sent
// and the roots are empty. Main thread only.
class gCAppServices {
public:
    // The four messages of a progress reporter, in their order.
    enum EProgress : int32_t { kProgressCreated = 0, kProgressShown = 1, kProgressUpdate = 2, kProgressEnded = 3 };

    virtual ~gCAppServices() = default;

    // The text of the code, a line feed and the detail, in an error box.
    virtual void ReportError(int nCode, const gCString& detail) = 0;
    // A modal box that shows the message unchanged.
    virtual int ShowMessageBox(const gCString& message, const gCString& title) = 0;
    // One message of a progress reporter (its value, when it has one); a
    // non-zero answer cancels the reporter.
    virtual int PassProgress(EProgress nMessage, gCProgress* pProgress, uint64_t nValue) = 0;
    // The platform's cursor in place of the drawn one while a progress
    // reporter exists, and back.
    virtual void DoSystemCursorTemp() = 0;
    virtual void EndSystemCursorTemp() = 0;
    // The platform's arrow, the drawn cursor hidden, while a file chooser is
    // open, and back.
    virtual void BeginChooser() = 0;
    virtual void EndChooser() = 0;
    // The roots of relative file references: the application's folder and
    // the folder of its support files.
    virtual gCString ApplicationRoot() = 0;
    virtual gCString SupportRoot() = 0;

    // ReportError of the installed services; nothing without them.
    static void Report(int nCode, const gCString& detail);

    // The installed services, or null.
    static gCAppServices* Installed() { return m_pInstalled; }
    // Installs the services (null removes them).
    static void Install(gCAppServices* pServices) { m_pInstalled = pServices; }

private:
    static gCAppServices* m_pInstalled;
};
