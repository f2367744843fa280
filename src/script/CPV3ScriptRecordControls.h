#pragma once
#include "script/CPV6RecordActionData.h"
#include "script/CPauseLight.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CScriptManager;

// The strip on screen while the user records a script: whether the
// recording runs or is paused (a pulsing light), a button that starts,
// pauses and resumes it and one that saves it through the save-script
// pane, and the buttons that add a note box (one that waits and one that
// does not) and place or take away a highlight of the canvas. Closing the
// strip while recording leads to the save pane too. It follows the active
// painting's script through the state broadcasts. Recording an action, it
// offers no notes nor highlights, and its save stores the action in its
// category of the actions collection.
class CPV3ScriptRecordControls : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129700;
    enum EWidget : uint32_t {
        kRecordButton = 129710,
        kSaveButton = 129711,
        kWaitingNoteButton = 129712,
        kNoteButton = 129713,
        kHighlightButton = 129714,
        kDismissHighlightButton = 129715,
        kPauseIndicator = 129720,
        kStateCaption = 129721,
    };
    // The strips' pictures: play and pause for the playback, then record and
    // record paused, by index in their list.
    static constexpr int32_t kIconList = 120099, kIconPause = 1, kIconRecord = 2, kIconRecordPaused = 3;
    static constexpr uint32_t kStrTitle = 129700, kStrSave = 120094, kStrIdle = 3000000611u,
                              kStrRecording = 3000000612u, kStrPaused = 3000000617u, kStrPlaying = 3000000622u;
    // The note box editor and the canvas highlight editor.
    static constexpr int32_t kNoteEditorID = 140100;
    // The command that leads to the start-recording pane.
    static constexpr uint32_t kCmdRecordScript = 3001000300u;
    // What the save-script pane is shown with when the strip was closed while recording.
    static constexpr int64_t kClosedWhileRecording = 200011;
    // The red of the record picture.
    static constexpr uint32_t kRecordRed = 0xFFFF0000u;
    // The name an unnamed action is stored under.
    static constexpr uint32_t kStrUntitled = 3000000534u, kStrScriptSuffix = 292u;
    // The actions pane, where a stored action is shown.
    static constexpr int32_t kActionsPanelID = 160400;

    // What the strip shows for a script state: each button active (1),
    // inactive (0) or as it was (-1), the caption, the record button's
    // picture, and the light pulsing (1), out (0) or as it was (-1). The
    // note and highlight buttons follow nAnnotate.
    struct SStateLook {
        int32_t nRecord;
        int32_t nSave;
        int32_t nAnnotate;
        uint32_t nCaption;
        int32_t nIcon;
        int32_t nPulse;
    };
    static SStateLook LookForState(int32_t state);

    CPV3ScriptRecordControls();
    ~CPV3ScriptRecordControls() override;

    // Shows the state (-1: the active script's).
    int UpdateRecordStateIndicators(int32_t state, int redraw);
    // Pauses a running recording and shows the save-script pane with the
    // reason: 0, or 6 without a script to save. An action is stored in its
    // category instead (unless the strip was closed).
    int DoScriptSave(int64_t reason = 0);
    // An action recording (a copy of the record is kept) or, with null, a
    // script recording.
    void SetupForRecordType(const CPV6RecordActionData* record);
    const CPV6RecordActionData* RecordActionData() const { return m_pRecordActionData.get(); }
    int32_t ShownState() const { return m_nShownState; }
    // The button that takes the highlight away is active while recording
    // with a highlight shown (state -1: the active script's).
    void UpdateCloseHighlight(int32_t state, int redraw);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel tint) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int BuildContent();
    CWidget* Find(uint32_t id) const;
    void SetButtonActive(uint32_t id, int32_t active);
    void ShowIcon(int32_t icon);
    // The recording paused for the editor the command opens, and resumed
    // when it could not be opened.
    int OpenNoteEditor(int32_t state, int wait);
    int OpenHighlightEditor(int32_t state);
    int DismissHighlight(CScriptManager& manager, int32_t state);
    // Stores the recording as the action of the record: 0, or 6 when its
    // category or folder is gone (nothing is stored) or its name is refused.
    int SaveAction(CScriptManager& manager);

    int32_t m_nShownState = -1;
    std::unique_ptr<CPV6RecordActionData> m_pRecordActionData;
    CPauseLight m_PauseLight;
};
