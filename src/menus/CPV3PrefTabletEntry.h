#pragma once
#include "menus/CPV3PreferenceEntry.h"

// The tablet's section of the preferences: whether the mouse wheel zooms
// the canvas only while Control is held (else it always zooms).
class CPV3PrefTabletEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 124980;
    static constexpr uint32_t kGroup = 124992, kLabel = 124981, kWheelToggle = 124982, kUnusedGroups[2] = {124993, 124994};
    static constexpr int kDataWheelZoomWithControl = int(0xFF001177);

    CPV3PrefTabletEntry() : CPV3PreferenceEntry(kEntryID) {}

    int LocalSetup(int light) override;
    int PrepareForShow() override;
    // Writes the setting at every confirmation.
    int ApplyChanges() override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    void UpdateButtonStates(int redraw);
};
