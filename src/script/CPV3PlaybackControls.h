#pragma once
#include "base/CTimer.h"
#include "base/gCString.h"
#include "script/CPauseLight.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3PushButton;
class CScriptManager;
class CTxWidget;

// The strip on screen while a script plays: what the playback is doing
// (playing, paused with a pulsing light, waiting for the user), how far
// through its file it is, and before a long recorded wait a button that
// skips it with a countdown. Its buttons pause and resume and close it,
// which stops the script. It follows the active painting's script through
// the state broadcasts and closes itself when the playback ends; both ends
// bring back the interface as it was before the playback (state 99).
//
// In auto-hide mode the strip keeps out of the way while the script runs:
// a click outside it pauses and shows it, the space bar toggles.
class CPV3PlaybackControls : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129850;
    // The recording strip, which makes way when the playback strip shows.
    static constexpr int32_t kRecordingStripID = 129700;
    enum EWidget : uint32_t {
        kPlayButton = 129851,
        kPercentText = 129853,
        kCloseButton = 129854,
        kSkipButton = 129855,
        kSkipTimeText = 129857,
        kSkipIcon = 129858,
        kPauseIndicator = 129720,
        kStateCaption = 129721,
    };
    // The play and pause pictures of the play/pause button, by index in their list.
    static constexpr int32_t kIconList = 120099, kIconPlay = 0, kIconPause = 1;
    static constexpr uint32_t kStrTitle = 129800, kStrActionTitle = 3000000998u, kStrStop = 3000000621u,
                              kStrDone = 3000000590u, kStrAutoHideNotice = 3000000934u, kStrAutoHideTitle = 129815u,
                              kStrStopped = 3000000616u, kStrPlaying = 3000000622u, kStrPaused = 3000000630u,
                              kStrWaiting = 3000000618u;
    // The interface state kept while a script plays.
    static constexpr int32_t kPlaybackInterfaceState = 99;
    // The state value of a playback that has ended.
    static constexpr int32_t kStateEnded = 9;
    // The framework's code of the space bar.
    static constexpr uint32_t kKeySpace = 143;

    // What the strip shows for a script state: the caption, the button's
    // picture, and whether the pause light pulses (1), stops (0) or stays as it is (-1).
    struct SStateLook {
        uint32_t nCaption;
        int32_t nIcon;
        int32_t nPulse;
    };
    static SStateLook LookForState(int32_t state);
    // The fraction as a whole percentage, halves away from zero: "42%".
    static gCString PercentText(float fraction);
    // Hours, minutes and seconds without leading zeros: 75 s read "0:1:15".
    static gCString SkipTimeText(int32_t seconds);

    CPV3PlaybackControls();
    ~CPV3PlaybackControls() override;

    // Set before Show when an action plays directly: another title, and the strip is not modal.
    void SetActionPlayback(int32_t on);
    // In solo mode the other panes make way while the strip is up.
    void SetSoloMode(int32_t on) { m_fPanelSolo = on; }
    int32_t ShownState() const { return m_nShownState; }
    int32_t AutoHides() const { return m_fAutoHideControls; }
    int32_t SkipSeconds() const { return m_nSkipSeconds; }

    // Shows the state (-1: the active script's).
    int UpdatePlayStateIndicators(int32_t state, int redraw);
    // Writes the percentage (fraction -1: the playback's position) into the text (null: the strip's).
    int UpdatePercentIndicator(float fraction, int fit, CTxWidget* text);
    // The skip button with the seconds of the coming wait (-1: the active script's).
    void ShowDelaySkipButton(float seconds, int animate);
    void HideDelaySkipButton(int animate);
    void UpdateSkipTime(int redraw);
    // Auto-hide mode: pause and show, or hide and resume.
    int ToggleControlHideState();

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel tint) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    static int PercentHeart(void* user, CWidget* widget);
    static int SkipTimerHeart(void* user, CWidget* widget);
    int BuildContent();
    CWidget* Find(uint32_t id) const;
    void StopPauseIndicator();
    void ShowStateLook(int32_t state, const SStateLook& look);
    int EndOfPlayback();
    // Stops a script that still runs and brings the interface back, once.
    void StopAndRestore();
    static bool Running(const CScriptManager* manager);

    CTxWidget* m_pSkipTimeText = nullptr; // a child of the skip button
    int32_t m_fAutoHideControls = 0;
    int32_t m_fActionPlayback = 0;
    int32_t m_nShownState = -1;
    int32_t m_nSkipSeconds = 0;
    int32_t m_fRestored = 0;
    CTimer m_PercentClock;
    CTimer m_SkipClock;
    CPauseLight m_PauseLight;
};
