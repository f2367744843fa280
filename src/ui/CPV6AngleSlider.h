#pragma once
#include "ui/CPV4Slider.h"

// A slider of whole degrees from 0 to 359 with a round dial beside it:
// dragging around the dial sets the angle of the pointer from the dial's
// centre (clockwise from straight up; Shift snaps to 30 degrees), and a
// marker inside the dial shows it. The value reported is still the 0..1
// position; the range, percent and unit of the creator are ignored.
class CPV6AngleSlider : public CPV4Slider {
public:
    enum EAngleWidgetID : uint32_t { kAnglePressArea = 160501, kDial = 160502, kDialMarker = 160504 };
    static constexpr uint32_t kStrDegrees = 3000000274u;
    static constexpr float kDialSize = 22, kMarkerSize = 4, kMarkerRadius = 6;

    // The slider's parts with the dial at the right end of the row.
    static int BuildWidgets(CWidget* row, float labelWidth = kLabelWidth);

    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateValue(float position, int redraw, CWidget* grip) override;
    // Follows the pointer around the dial while the button is held: 0, or 6
    // without a point or a dial.
    int DialClick(const gCPoint* point);

    CWidget* Dial() const { return m_pDial; }
    CWidget* DialMarker() const { return m_pDialMarker; }

private:
    CWidget* m_pDialMarker = nullptr; // the tree owns the dial and its marker
    CWidget* m_pDial = nullptr;
};
