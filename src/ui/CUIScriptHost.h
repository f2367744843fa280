#pragma once
#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include <cstdint>

// Plays script files for the user interface, which knows scripts only by
// their files. The script layer implements it and installs it; without one
// a script file is refused.
class CUIScriptHost {
public:
    // The script files' place in the file location table.
    static constexpr uint32_t kLocationScripts = 0xFF004119u;

    virtual ~CUIScriptHost() = default;
    // Loads the script file into the active painting and plays it: 0 or a code.
    virtual int PlayScript(const gCString& path) = 0;
    // True while the active painting's script records (or its recording
    // is paused): files that would change the painting wait for its end.
    virtual bool IsRecording() const = 0;
    // Shows the pane that starts recording the active painting, or, while
    // it records, stops and asks where to save the script: 0 or a code.
    virtual int ToggleRecording() { return kErrNotImplemented; }
    // Whether a new action may be recorded now: the active painting's
    // script neither records, plays nor waits.
    virtual bool CanRecordAction() const { return false; }
    // Shows the pane that starts recording a new action when one may be
    // recorded: 0 or a code.
    virtual int RecordNewAction() { return kErrNotImplemented; }

    static CUIScriptHost* Current() { return m_pCurrent; }
    static void Install(CUIScriptHost* host) { m_pCurrent = host; }
    // True for a path with the script files' extension (case does not count).
    static bool IsScriptFile(const gCString& path);

private:
    static inline CUIScriptHost* m_pCurrent = nullptr;
};
