#pragma once
#include "menus/CPV3PreferenceEntry.h"

// The update check's section: whether the program looks for a new version
// by itself. The preferences list does not show it.
class CPV3PrefAutoUpdateEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 126020;
    static constexpr uint32_t kLabel = 126021, kToggle = 126022;
    static constexpr int kDataAutoUpdate = int(0xFF00109F);

    CPV3PrefAutoUpdateEntry() : CPV3PreferenceEntry(kEntryID) {}

    // 24 without the label or the toggle's widget.
    int LocalSetup(int light) override;
    int PrepareForShow() override;
    // Writes the flag only when it changed.
    int ApplyChanges() override;
};
