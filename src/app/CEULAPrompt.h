#pragma once
#include "base/gCArray.h"
#include "base/gCString.h"
#include <cstdint>

class CUIModule;
class gCFRef;
class gCStream;

// The end-user agreement: the text of "eula.txt" with Accept and Decline.
// Accepting sets the user interface's agreement-accepted flag; declining
// stops the use of the stored preferences and quits the program.
//
// The pane itself (its scrolling labels and buttons) waits for the pane
// framework; this holds its text, its buttons and what closing it does.
class CEULAPrompt {
public:
    static constexpr int32_t kPanelID = 151800;
    static constexpr int32_t kAcceptButton = 151811, kDeclineButton = 151810;
    static constexpr int32_t kHideAccepted = 1000, kHideDeclined = 1001;
    // The largest agreement file read; a longer one is not shown.
    static constexpr int64_t kMaxFileBytes = int64_t(1) << 20;

    explicit CEULAPrompt(CUIModule* ui) : m_pUI(ui) {}

    // "eula.txt" in the current language folder, else in the Languages
    // folder: kErrNone with the reference set, kErrHandled when there is
    // none, kErrBadParam for a null reference.
    static int InitEULARef(gCFRef* pRef);

    // Finds and reads the agreement file. Whatever happens, kErrNone: a
    // missing, unreadable or too short text leaves the pane empty.
    int LocalSetup();
    // Keeps the text of lines (UTF-16, byte-order mark honoured) read to the
    // end of the stream: the first kept line is the title, the others the
    // body; without two kept lines there is no content.
    void SetText(gCStream& text);
    // The lines of a text, trimmed of tabs, spaces and line ends, that are
    // longer than one character.
    static gCArray<gCString> KeptLines(gCStream& text);

    // Accept hides with kHideAccepted, Decline with kHideDeclined; other
    // controls are ignored. The result of the hide.
    int LocalButtonClicked(int32_t control);
    // Return accepts and Escape declines, also on an empty pane; other keys
    // are not taken (kErrNone).
    int RootKey(uint32_t key);
    // kHideAccepted: the agreement counts as accepted, kErrNone. Any other
    // code: the stored preferences stop being used, the program quits and
    // kErrCompleted is returned.
    int PrepareForHide(int32_t code);
    void DoPostHideOperations(int32_t code) { m_nHideCode = code; }

    const gCString& Title() const { return m_sTitle; }
    const gCArray<gCString>& Lines() const { return m_aLines; }
    // The buttons exist only with content.
    int HasButtons() const { return !m_sTitle.IsEmpty(); }
    int32_t HideCode() const { return m_nHideCode; }

private:
    // Hides with kHideAccepted for the accepting input, kHideDeclined for the
    // declining one; the result of the hide, or kErrNone for other input.
    int HideOn(uint32_t input, uint32_t accept, uint32_t decline);

    CUIModule* m_pUI; // not owned; may be null
    gCString m_sTitle;
    gCArray<gCString> m_aLines;
    int32_t m_nHideCode = 0;
};
