/*
 * Builds a labelled slider inside its bound widget and keeps the fill, grip and value text in step
 * with one stored position from 0 to 1. LocalSetup settles the range first, then makes the parts,
 * then shows the starting position through UpdateValue, which clamps and stores it. Presses, drags
 * and keys arrive through the two static callbacks and end in MoveTo, which updates the parts and
 * reports a real change to the owner. A position set through ProcessLocalData goes straight to
 * UpdateValue, so nothing is reported.
 */
#include "panels/CPV3Slider.h"
#include "app/AppStrings.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/WindowGeometry.h"
#include "framework/gCCmdTarget.h"
#include "panels/PanelLayout.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kTextSize = 12;
constexpr CPixel kTrackColour{0xFFB8B8B8}, kFillColour{0xFF4A7FD0}, kGripColour{0xFF505050};

float Clamp01(float value)
{
    // NaN would pass through std::clamp unchanged, so it becomes 0 first.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// A bar with fully rounded ends.
CRoRectWidget* PlaceBar(CWidget* parent, uint32_t id, float x, float y, float w, float h, CPixel colour)
{
    return PlaceRoundedBox(parent, id, x, y, w, h, h / 2, colour);
}

} // namespace

int CPV3Slider::LocalSetup(int64_t data)
{
    if (data)
        m_Creator = *reinterpret_cast<const CPV3SliderCreator*>(intptr_t(data));
    // A reversed range is swapped and an empty one becomes 0 to 1, because InternalValue and
    // TakeKey divide by max - min.
    if (m_Creator.m_rMin > m_Creator.m_rMax)
        std::swap(m_Creator.m_rMin, m_Creator.m_rMax);
    else if (m_Creator.m_rMin == m_Creator.m_rMax)
        m_Creator.m_rMin = 0.0f, m_Creator.m_rMax = 1.0f;
    if (const int rc = BuildParts(m_pRoot))
        return rc;
    return UpdateValue(m_rPosition, 0);
}

int CPV3Slider::BuildParts(CWidget* widget)
{
    gCString label = m_Creator.m_sLabel.IsEmpty() ? AppString(uint32_t(m_nControlID)) : m_Creator.m_sLabel;
    if (IsMissingText(label))
        label = gCString();
    const float width = float(widget->UIWidth()), height = float(widget->UIHeight());
    // A narrow widget still gets an area of two grip widths. 300 units leave 300 - 110 - 52 = 138.
    const float areaWidth = std::max(width - kLabelWidth - kValueWidth, 2 * kGripWidth);
    PlaceTextLabel(widget, kLabel, label, 0, 0, kLabelWidth, height, kTextSize);
    m_pPressArea = PlaceWidget<CWidget>(widget, kPressArea, kLabelWidth, 0, areaWidth, height);
    if (!m_pPressArea)
        return kErrCreateObject;
    m_pTrack = PlaceBar(m_pPressArea, kTrack, 0, (height - kTrackHeight) / 2, areaWidth, kTrackHeight, kTrackColour);
    m_pFill = m_pTrack ? PlaceBar(m_pTrack, kFill, 0, 0, areaWidth, kTrackHeight, kFillColour) : nullptr;
    m_pGrip = PlaceBar(m_pPressArea, kGrip, 0, height / 2 - 8, kGripWidth, 16, kGripColour);
    m_pValue = PlaceTextLabel(widget, kValue, gCString(), kLabelWidth + areaWidth + 4, 0, kValueWidth - 4, height,
                              kTextSize);
    if (!m_pTrack || !m_pFill || !m_pGrip || !m_pValue)
        return kErrCreateObject;
    // The area has no image of its own: every point of it takes presses.
    m_pPressArea->SetOpaqueThreshold(1);
    m_pPressArea->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventKey, 1);
    m_pPressArea->SetMouseGesture(&Gesture, this);
    m_pPressArea->SetKeyDown(&Key, this);
    return kErrNone;
}

int CPV3Slider::UpdateValue(float position, int redraw)
{
    m_rPosition = Clamp01(position);
    if (m_pValue)
        m_pValue->SetText(ValueText(), 0, redraw);
    if (m_pFill && m_pTrack) {
        const int32_t filled = RoundHalfAway(float(m_pTrack->Width()) * m_rPosition);
        m_pFill->SetVisibility(filled > 0 ? 1 : 0, 0);
        // The width stays at 1 or more, so an empty fill is shown by hiding it instead.
        m_pFill->SetWidth(std::max(filled, 1), 0);
    }
    if (m_pGrip && m_pPressArea) {
        // The grip's left edge covers the area less the grip's own width: 138 pixels with a grip
        // of 10 give 128, and position 0.5 puts it at 64.
        const int32_t travel = std::max(m_pPressArea->Width() - m_pGrip->Width(), 0);
        m_pGrip->SetXPos(RoundHalfAway(float(travel) * m_rPosition), 0);
    }
    // The parts above change without redrawing, then the whole control is redrawn once.
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

float CPV3Slider::DisplayValue() const
{
    // With a range of -10 to 10 and no percentage, position 0.25 shows -10 + 0.25 * 20 = -5.
    const float shown = m_Creator.m_rMin + m_rPosition * std::fabs(m_Creator.m_rMax - m_Creator.m_rMin);
    return m_Creator.m_fPercent ? shown * 100.0f : shown;
}

float CPV3Slider::InternalValue(float shown) const
{
    // Clamping in the internal range keeps the result within 0..1; a shown 50 % of 0..1 gives 0.5.
    const float value = std::clamp(m_Creator.m_fPercent ? shown / 100.0f : shown, m_Creator.m_rMin, m_Creator.m_rMax);
    return (value - m_Creator.m_rMin) / std::fabs(m_Creator.m_rMax - m_Creator.m_rMin);
}

gCString CPV3Slider::ValueText() const
{
    gCString text;
    if (m_Creator.m_fWholeNumbers)
        text.SetReal(float(RoundHalfAway(DisplayValue())), 0);
    else
        text.SetReal(DisplayValue(), 1);
    return m_Creator.m_fPercent ? text + TextOf(u"%") : text;
}

int CPV3Slider::ProcessLocalData(int id, const void*, int64_t data, int set)
{
    auto* value = reinterpret_cast<float*>(intptr_t(data));
    if (id != kDataPosition || !value)
        return kErrNone;
    if (set)
        UpdateValue(*value, 1);
    else
        *value = m_rPosition;
    return kErrNone;
}

// The grip's centre goes under x; a track too short to travel stays put.
float CPV3Slider::PositionAt(int x) const
{
    if (!m_pPressArea || !m_pGrip)
        return m_rPosition;
    const int32_t grip = m_pGrip->Width();
    const int32_t travel = m_pPressArea->Width() - grip;
    if (travel <= 0)
        return m_rPosition;
    // The inverse of the grip placement in UpdateValue: x 69, grip 10 and travel 128 give 64 / 128
    // = 0.5.
    return Clamp01(float(x - grip / 2) / float(travel));
}

void CPV3Slider::MoveTo(float position)
{
    position = Clamp01(position);
    // Dragging on past an end clamps to the same position, so it causes no redraw and no report.
    if (position == m_rPosition)
        return;
    UpdateValue(position, 1);
    Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&m_rPosition)));
}

int CPV3Slider::PressAt(int x)
{
    // Set before the move, so the owner already finds Dragging() at 1 in the press's own report.
    m_fDragging = 1;
    MoveTo(PositionAt(x));
    return kErrNone;
}

int CPV3Slider::DragTo(int x)
{
    if (m_fDragging)
        MoveTo(PositionAt(x));
    return kErrNone;
}

// The last drag step was already reported; the release tells the owner the
// value is final.
int CPV3Slider::Release()
{
    if (!m_fDragging)
        return kErrNone;
    // Cleared before the report, so Dragging() answers 0 there and marks the value as final.
    m_fDragging = 0;
    Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&m_rPosition)));
    return kErrNone;
}

int CPV3Slider::TakeKey(uint32_t key)
{
    const float range = std::fabs(m_Creator.m_rMax - m_Creator.m_rMin) * (m_Creator.m_fPercent ? 100.0f : 1.0f);
    // One shown unit as a share of the shown range: 1 / 100 = 0.01 for 0 % to 100 %, 0.1 / 5 =
    // 0.02 for 0 to 5 in tenths.
    const float step = (m_Creator.m_fWholeNumbers ? 1.0f : 0.1f) / range;
    switch (key) {
    case kKeyLeft:
    case kKeyDown: MoveTo(m_rPosition - step); return 1;
    case kKeyRight:
    case kKeyUp: MoveTo(m_rPosition + step); return 1;
    case kKeyHome: MoveTo(0.0f); return 1;
    case kKeyEnd: MoveTo(1.0f); return 1;
    default: return 0;
    }
}

int CPV3Slider::Gesture(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, EGestureState state)
{
    auto* slider = static_cast<CPV3Slider*>(user);
    taker = widget;
    if (state == kGestureBegan)
        slider->PressAt(point.x);
    else if (state == kGestureChanged)
        slider->DragTo(point.x);
    else
        slider->Release();
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int CPV3Slider::Key(void* user, CWidget* widget, CWidget*& taker, uint32_t key)
{
    // The taker is set just for keys the slider handles; others leave it as it was.
    if (static_cast<CPV3Slider*>(user)->TakeKey(key))
        taker = widget;
    return kErrNone;
}
