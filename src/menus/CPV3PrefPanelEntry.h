#pragma once
#include "menus/CPV3PreferenceEntry.h"

// The panels' section of the preferences: a button that forgets where
// every panel stood, at once (not only when the preferences are confirmed),
// and says that the panels take their first places at the next start.
class CPV3PrefPanelEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 126000, kResetButton = 126005;
    static constexpr uint32_t kCmdYesNoDialog = 3001000423u;
    static constexpr int32_t kNoticeID = int32_t(3000000438u), kStrNoticeText = int32_t(3000000439u),
                             kStrOK = int32_t(3000000016u);

    CPV3PrefPanelEntry() : CPV3PreferenceEntry(kEntryID) {}

    int LocalSetup(int light) override;
    int HandleLocalButton(CPV2Control* control, int64_t value) override;
};
