/*
 * Turns error codes into text and shows modal boxes through the platform backend. ReportError
 * refuses to nest by means of g_fReportingError and surrounds its box with the scoped objects
 * defined below, while GetYesNoBox handles the cursor itself. Each scoped object notes the
 * application's state in its constructor and uses that note in its destructor to decide what to
 * restore.
 */
#include "framework/ErrorReport.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"

namespace {

// Indexed directly by error code, so the order must match the codes. A new code needs its text at
// the same position: a list that is too short still compiles and leaves null pointers at the end,
// from which ReportError cannot build its string.
const char* const kErrorStrings[kErrCodeCount] = {
    "Success!",
    "Generic Failure.",
    "Handled result.",
    "Operation completed successfully",
    "User has cancelled operation.",
    "Not enough memory to perform action.",
    "Bad parameter has been passed.",
    "An object couldn't be accessed because it was busy or in use already.",
    "A function call has been made to an object that is invalid.",
    "A file could not be located.",
    "The function has not been written yet.",
    "A system preference couldn't be read/written.",
    "A parameter was out of sensible range.",
    "A buffer has been accessed past its end.",
    "An error occurred opening the requested file.",
    "An error occurred on attempting to close a file stream.",
    "An error occurred on attempting to read/write data from/to a file stream.",
    "The file being accessed is invalid.",
    "The target file already existed.",
    "An error occurred on attempting to return a path name.",
    "An error occurred parsing data from a text resource file.",
    "An error occurred writing data to a binary resource file.",
    "A requested resource was not found.",
    "An error occurred reading data from a binary resource file.",
    "An error occurred on attempting to create an object.",
    "The object being accessed is damaged (overwritten?).",
    "Whatever you did, it was in really bad taste,\nwe implore you to reconsider.",
    "A network operation has failed - not fatal, execution may continue",
    "A network error occurred - networking is probably no longer functional.",
    "An object which has a key value that's already present in the dictionary cannot be inserted.",
    "The comparison callback for this dictionary returned an invalid result.",
    "An action that required a valid key to be found failed due to no key of that value being present in the dictionary.",
};

int g_fReportingError = 0;

} // namespace

const char* ErrorText(int code) {
    // Negative codes and those from kErrCodeCount upwards read the generic entry instead of memory
    // outside the table.
    return kErrorStrings[(code >= 0 && code < kErrCodeCount) ? code : kErrGeneric];
}

void GetErrorString(int code, gCString* text) {
    if (text)
        text->CopyString(ErrorText(code));
}

void ReportError(int code) {
    ReportError(code, gCString());
}

void ReportError(int code, gCString detail) {
    if (g_fReportingError)
        return;
    g_fReportingError = 1;
    {
        // The order matters. CHideCursor notes both cursors before anything changes, and then
        // CShowSystemCursor brings up the arrow for the box. Destruction runs backwards: the
        // heartbeat resumes, the arrow goes if it was brought up here, and the earlier cursor
        // returns.
        CHideCursor hide;
        CShowSystemCursor arrow;
        CStopHeartbeat stop;
        std::string message = ErrorText(code);
        if (!detail.IsEmpty())
            message += "\n" + detail.Utf8();
        platform::PlatformBackend::Get().Alert("Error.", message, {});
    }
    // Cleared only after the scoped objects are gone, so a report raised while they restore things
    // is dropped too.
    g_fReportingError = 0;
}

int gMessageBox(gCString message, gCString title) {
    return platform::PlatformBackend::Get().Alert(title.Utf8(), message.Utf8(), {});
}

int GetYesNoBox(gCString message, gCString title) {
    CAppBase* app = CAppBase::m_pApp;
    // Non-zero only when there is an application object, which is why app needs no further test
    // below.
    int wasHidden = app && !app->IsSystemCursorVisible();
    if (wasHidden)
        app->ShowSystemCursor();
    int answer = platform::PlatformBackend::Get().Alert(title.Utf8(), message.Utf8(), {"Yes", "No"});
    if (wasHidden)
        app->HideSystemCursor();
    // The answer is the button's index: 0 is "Yes", and any other value counts as no.
    return answer == 0 ? 1 : 0;
}

// --- Scoped objects ------------------------------------------------------
// Each acts on the application object when there is one, and does nothing
// otherwise (tools and tests run without one).

CStopHeartbeat::CStopHeartbeat() {
    CAppBase* app = CAppBase::m_pApp;
    // Noted before stopping, so that blocks nest: an inner object finds the heartbeat already
    // stopped, notes 0 and leaves the restart to the outer one.
    m_fWasBeating = app && app->IsBeating();
    if (app)
        app->StopHeartbeat();
}

CStopHeartbeat::~CStopHeartbeat() {
    // The application pointer is read afresh, since the object may have gone during the block.
    if (m_fWasBeating && CAppBase::m_pApp)
        CAppBase::m_pApp->StartHeartbeat();
}

CHideSystemCursor::CHideSystemCursor() {
    CAppBase* app = CAppBase::m_pApp;
    m_fWasVisible = app && app->IsSystemCursorVisible();
    if (app)
        app->HideSystemCursor();
}

CHideSystemCursor::~CHideSystemCursor() {
    if (m_fWasVisible && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
}

CShowSystemCursor::CShowSystemCursor() {
    CAppBase* app = CAppBase::m_pApp;
    // A missing application counts as visible; this keeps the call below, and the destructor, off
    // a null pointer.
    m_fWasVisible = !app || app->IsSystemCursorVisible();
    if (!m_fWasVisible)
        app->ShowSystemCursor();
}

CShowSystemCursor::~CShowSystemCursor() {
    if (!m_fWasVisible && CAppBase::m_pApp)
        CAppBase::m_pApp->HideSystemCursor();
}

CHideCursor::CHideCursor() {
    CAppBase* app = CAppBase::m_pApp;
    // Both states must be read before HideCursor changes them.
    m_fSystemVisible = app && app->IsSystemCursorVisible();
    m_fTrevikVisible = app && app->IsTrevikCursorVisible();
    if (app)
        app->HideCursor();
}

CHideCursor::~CHideCursor() {
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return;
    // At most one cursor is brought back: the system cursor wins if both were visible, and nothing
    // is shown if neither was.
    if (m_fSystemVisible)
        app->ShowSystemCursor();
    else if (m_fTrevikVisible)
        app->ShowTrevikCursor();
}
