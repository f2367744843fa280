#pragma once
#include "base/gCString.h"
#include "framework/CGestureData.h"
#include "ui/CPV3Control.h"
#include <cstdint>

class CRoRectWidget;
class CTxWidget;

// What a slider shows: its label (empty: the string of the control's id),
// the shown range of its 0..1 position, and whether the value is shown as a
// percentage and in whole numbers.
struct CPV3SliderCreator {
    gCString m_sLabel;
    float m_rMin = 0.0f;
    float m_rMax = 1.0f;
    int32_t m_fPercent = 1;
    int32_t m_fWholeNumbers = 1;
};

// A horizontal value slider built inside the widget it is bound to: a label,
// a track with a fill up to the grip, and the value as text. A press on the
// track moves the grip under the cursor and a drag follows it; the arrow keys
// step it, Home and End go to the ends. Every change is reported to the
// owner (id kDataValueChanged, the slider as sender, the address of the
// position as value), also while dragging (Dragging() then answers 1).
class CPV3Slider : public CPV3Control {
public:
    // Get (set 0) or set (set 1, no report) the position through a float.
    static constexpr int kDataPosition = kDataValue;
    enum EWidgetID : uint32_t { kLabel = 150321, kPressArea = 150322, kTrack = 150323, kFill = 150325,
                                kGrip = 150326, kValue = 150327 };
    // Layout in interface units.
    static constexpr float kLabelWidth = 110, kValueWidth = 52, kGripWidth = 10, kTrackHeight = 6;

    CPV3Slider() : CPV3Control(kTypeSlider) {}

    // The set-up data is the address of a CPV3SliderCreator, or 0 for a
    // 0 % to 100 % slider. 0, or 24 when a part cannot be made.
    int LocalSetup(int64_t data) override;

    // Stores the position (clamped to 0..1) and moves the fill, the grip and
    // the value text; nothing is reported.
    int UpdateValue(float position, int redraw);
    float Position() const { return m_rPosition; }
    // The shown value of the position, and the position of a shown value.
    float DisplayValue() const;
    float InternalValue(float shown) const;
    // The shown value as text with its unit ("13%", "0.5").
    gCString ValueText() const;
    int Dragging() const { return m_fDragging; }
    const CPV3SliderCreator& Creator() const { return m_Creator; }

    // The holder's questions: kDataPosition (value: the address of a float); 0 for every id.
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    // A press at x (the press area's pixels), the drag to x, the release.
    int PressAt(int x);
    int DragTo(int x);
    int Release();
    // Arrow keys step by a shown unit (a tenth without whole numbers), Home
    // and End go to the ends: 1 when the key was taken.
    int TakeKey(uint32_t key);

private:
    static int Gesture(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, EGestureState state);
    static int Key(void* user, CWidget* widget, CWidget*& taker, uint32_t key);
    int BuildParts(CWidget* widget);
    float PositionAt(int x) const;
    // Moves to the position and tells the owner when it changed.
    void MoveTo(float position);

    CPV3SliderCreator m_Creator;
    float m_rPosition = 0.0f;
    int32_t m_fDragging = 0;
    CWidget* m_pPressArea = nullptr; // the parts belong to the widget's tree
    CRoRectWidget* m_pTrack = nullptr;
    CRoRectWidget* m_pFill = nullptr;
    CRoRectWidget* m_pGrip = nullptr;
    CTxWidget* m_pValue = nullptr;
};
