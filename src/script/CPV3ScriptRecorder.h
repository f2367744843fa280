#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

// The small modal pane that starts a script recording: it explains what is
// recorded and offers one choice, a script that plays back only at this
// painting's size. Record shows the recording strip and has the active
// painting's script start recording; Cancel starts nothing.
class CPV3ScriptRecorder : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129750;
    enum EWidget : uint32_t { kExplanation = 129751, kFixedSize = 129752 };
    static constexpr uint32_t kStrTitle = 129750, kStrExplanation = 129751, kStrRecord = 3000000609u;
    // The feature flags of a recording: every flag (it plays at its own size
    // only), or those of the program's own recordings, which play at once
    // into the painting that is open.
    static constexpr uint32_t kAllFeatureFlags = 0xFFFF, kPlainFeatureFlags = 1;

    // The explanation as shown: every "@" a line break.
    static gCString ExplanationText(const gCString& text);
    // The flags a recording starts with for the state of the check box.
    static uint32_t FeatureFlags(int32_t fixedSize) { return fixedSize ? kAllFeatureFlags : kPlainFeatureFlags; }

    CPV3ScriptRecorder();
    ~CPV3ScriptRecorder() override;

protected:
    int LocalSetup(int64_t value) override;
    int LocalCloseModalPane(int result) override;

private:
    // The recording strip shown for a script recording.
    static int ShowRecordingStrip();
};
