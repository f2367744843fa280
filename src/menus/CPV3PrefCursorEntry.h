#pragma once
#include "menus/CPV3PreferenceEntry.h"

// The cursor's section of the preferences: three buttons that choose the
// cursor's style as one choice (precise cross, brush outline, tool icons),
// the large precise cursor and the precise cursor's opacity, which counts
// only for the precise style. OK sends all three to the cursor manager.
class CPV3PrefCursorEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 124935;
    static constexpr int32_t kPreciseButton = 124936, kOutlineButton = 124937, kIconsButton = 124938,
                             kLargeToggle = 124948, kOpacitySlider = 124949;
    static constexpr uint32_t kFirstLabel = 124944, kStrOpacity = 3000000101u;
    static constexpr uint32_t kCmdStyle = 3001000454u, kCmdMagnify = 3001000456u, kCmdOpacity = 3001000457u;
    static constexpr int kButtons = 4;

    CPV3PrefCursorEntry() : CPV3PreferenceEntry(kEntryID) {}

    int LocalSetup(int light) override;
    int PrepareForShow() override;
    int ApplyChanges() override;
    int HandleLocalButton(CPV2Control* control, int64_t value) override;
    // Shows the button as the one chosen (the others free); the opacity
    // slider takes part only for the precise style.
    int ActivateItem(int32_t buttonID, int redraw);
    int32_t SelectedStyleButton() const { return m_nSelectedStyleButton; }

private:
    int32_t m_nSelectedStyleButton = -1;
};
