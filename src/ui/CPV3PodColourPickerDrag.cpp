// The main colour picker's drags: the main curve, the outer arc, the
// metallic slider and a custom picker image, by mouse and by gesture steps.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CModalScope.h"
#include "ui/UIUnits.h"
#include "ui/CPV3PodColourPicker.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
// A last point no pointer reaches: the first point of a drag always counts.
constexpr gCPoint kNoPoint{INT32_MIN, INT32_MIN};

// The inner std::max keeps the upper bound at 0 for a widget without size, as std::clamp must not
// get a high bound below its low one. A width of 200 lets x run from 0 to 199.
gCPoint ClampInto(const CWidget* widget, gCPoint at)
{
    return gCPoint{std::clamp(at.x, 0, std::max(widget->Width() - 1, 0)),
                   std::clamp(at.y, 0, std::max(widget->Height() - 1, 0))};
}

// The angle value of a point around the widget's bottom-right pixel.
float AngleValue(const CWidget* widget, gCPoint at)
{
    // Distances count leftwards and upwards from the corner, so a point inside the widget spans a
    // quarter turn, scaled here to 0 to 1. The bottom row gives 0, the right column above the
    // corner 1, and the top-left pixel of a square widget 0.5.
    return std::atan2(float(widget->Height() - 1 - at.y), float(widget->Width() - 1 - at.x)) / kPi * 2;
}

// The last point of each gesture form, shared by all panes.
gCPoint s_aGestureLast[4] = {kNoPoint, kNoPoint, kNoPoint, kNoPoint};
// Indexes s_aGestureLast, so a new form needs a further entry there, set to kNoPoint.
enum EGestureForm { kFormMetal, kFormCustom, kFormLarge, kFormSmall };

} // namespace

CColourHi CPV3PodColourPicker::ReadRecord() const
{
    CColourHi record;
    GetBackboneData(kDataColourRecord, &record, sizeof record);
    return record;
}

// On the main curve the angle and the radius each set one component; on the outer arc the angle
// alone sets the third. Components not picked are passed back as they were. The cases must agree
// with MainRecipe and ArcRecipe, or the colour picked is not the one drawn under the pointer.
void CPV3PodColourPicker::PickOnCurve(CColourHi::CColourPoint& c, gCPoint at, int large) const
{
    if (large) {
        const float dx = float(m_pMainCurve->Width() - 1 - at.x), dy = float(m_pMainCurve->Height() - 1 - at.y);
        const float a = std::atan2(dy, dx) / kPi * 2;
        const float k = float(RoundToInt(kCurveInner * Scale()));
        // The radius value runs from 0 at the inner edge k to 1 at the far edge: with a width of
        // 201 and k at 100, a distance of 150 gives 0.5. The top-left corner lies beyond the ring,
        // so the clamp is needed.
        const float u = std::clamp((std::sqrt(dx * dx + dy * dy) - k) / (float(m_pMainCurve->Width() - 1) - k), 0.0f, 1.0f);
        switch (m_nPickerType) {
        case 0: return c.SetHLS(a, u, c.s);
        case 1: return c.SetHLS(a, c.l, u);
        case 2: return c.SetHLS(c.h, a, u);
        case 3: return c.SetRGB(a, u, c.b);
        case 4: return c.SetRGB(a, c.g, u);
        case 5: return c.SetRGB(c.r, u, a);
        default: return;
        }
    }
    const float a = AngleValue(m_pOuterArc, at);
    switch (Mode()) {
    case 0: return c.SetHLS(c.h, c.l, a);
    case 1: return c.SetHLS(c.h, a, c.s);
    case 2: return c.SetHLS(a, c.l, c.s);
    case 3: return c.SetRGB(c.r, c.g, a);
    case 4: return c.SetRGB(c.r, a, c.b);
    case 5: return c.SetRGB(a, c.g, c.b);
    default: return;
    }
}

int CPV3PodColourPicker::CurveStep(CWidget* curve, gCPoint at, int large, CColourHi::CColourPoint& colour, gCPoint& last)
{
    at = ClampInto(curve, at);
    // Clamping comes before this test, so a pointer moving outside the widget sends nothing while
    // it maps to the same edge pixel.
    if (SamePoint(at, last))
        return kErrNone;
    last = at;
    PickOnCurve(colour, at, large);
    return SetBackboneData(kDataMainColour, &colour, sizeof colour);
}

int CPV3PodColourPicker::MetalStep(gCPoint at, gCPoint& last)
{
    at = ClampInto(m_pMetalSlider, at);
    if (SamePoint(at, last))
        return kErrNone;
    last = at;
    const float metallic = AngleValue(m_pMetalSlider, at);
    return SetBackboneData(kDataMetallic, &metallic, sizeof metallic);
}

int CPV3PodColourPicker::CustomStep(gCPoint at, gCPoint& last)
{
    if (SamePoint(at, last))
        return kErrNone;
    // Noted before the checks below, so a point that yields no colour is not tried again until the
    // pointer moves.
    last = at;
    CImage* image = m_pMainCurve ? m_pMainCurve->Image() : nullptr;
    if (!image || at.x < 0 || at.y < 0 || at.x >= image->Width() || at.y >= image->Height())
        return kErrNone;
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrNone;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrNone;
    const CPixel pixel = nav.Row(at.y)[at.x];
    nav.Unlock();
    // A fully transparent pixel leaves the main colour as it is.
    if (pixel.Alpha() < 1)
        return kErrNone;
    const float rgb[3] = {float(pixel.Red()) / 255, float(pixel.Green()) / 255, float(pixel.Blue()) / 255};
    return SetBackboneData(kDataMainRGB, rgb, sizeof rgb);
}

// Follows the pointer over the widget while the left button stays down;
// the step gets each position in the widget's pixels. The first failing
// step ends the drag with its code; otherwise kErrHandled.
int CPV3PodColourPicker::TrackDrag(CWidget* widget, const std::function<int(gCPoint)>& step)
{
    if (!widget || !CAppBase::m_pApp)
        return kErrHandled;
    int failure = kErrNone;
    const auto follow = [&] {
        // Once a step has failed, further calls from the tracking loop do nothing, so the first
        // code is the one returned.
        if (failure)
            return;
        gCPoint at = CAppBase::m_pApp->CursorLoc();
        widget->DesktopToLocal(at);
        failure = step(at);
        if (failure)
            EndModalitiesDownTo(widget);
    };
    // The press itself counts as a step, so a click without any movement already picks.
    follow();
    if (!failure)
        TrackLeftButton(widget, ETrackPump::kHeartbeat, follow);
    return failure ? failure : int(kErrHandled);
}

int CPV3PodColourPicker::DoLargeCurveDrag()
{
    // Read once per drag: each step changes this copy and sends it whole, so a step builds on the
    // one before and not on what the backbone holds by then.
    CColourHi record = ReadRecord();
    gCPoint last = kNoPoint;
    return TrackDrag(m_pMainCurve,
                     [&](gCPoint at) { return CurveStep(m_pMainCurve, at, 1, record.m_cPrimary, last); });
}

int CPV3PodColourPicker::DoSmallCurveDrag()
{
    CColourHi record = ReadRecord();
    gCPoint last = kNoPoint;
    return TrackDrag(m_pOuterArc, [&](gCPoint at) { return CurveStep(m_pOuterArc, at, 0, record.m_cPrimary, last); });
}

int CPV3PodColourPicker::DoMetalSliderDrag()
{
    gCPoint last = kNoPoint;
    return TrackDrag(m_pMetalSlider, [&](gCPoint at) { return MetalStep(at, last); });
}

int CPV3PodColourPicker::DoCustomColourDrag()
{
    gCPoint last = kNoPoint;
    // The point goes in unclamped, so off the image the colour stays as it is; the gesture form
    // clamps it into the widget first.
    return TrackDrag(m_pMainCurve, [&](gCPoint at) { return CustomStep(at, last); });
}

// --- Gesture steps: state 0 begins, 1 moves, others end; points in the parent's pixels.

int CPV3PodColourPicker::DoLargeCurveDrag(gCPoint point, int state)
{
    // No local variable outlives a gesture call, so the start stores the last point and the colour
    // copy where later moves find them. State 0 then goes on to pick at its own point.
    if (state == 0) {
        s_aGestureLast[kFormLarge] = kNoPoint;
        m_GestureColour = ReadRecord();
    }
    if ((state != 0 && state != 1) || !m_pMainCurve)
        return kErrHandled;
    m_pMainCurve->ParentToLocal(point);
    const int rc = CurveStep(m_pMainCurve, point, 1, m_GestureColour.m_cPrimary, s_aGestureLast[kFormLarge]);
    return rc ? rc : int(kErrHandled);
}

int CPV3PodColourPicker::DoSmallCurveDrag(gCPoint point, int state)
{
    if (state == 0) {
        s_aGestureLast[kFormSmall] = kNoPoint;
        m_GestureColour = ReadRecord();
    }
    if ((state != 0 && state != 1) || !m_pOuterArc)
        return kErrHandled;
    m_pOuterArc->ParentToLocal(point);
    const int rc = CurveStep(m_pOuterArc, point, 0, m_GestureColour.m_cPrimary, s_aGestureLast[kFormSmall]);
    return rc ? rc : int(kErrHandled);
}

int CPV3PodColourPicker::DoMetalSliderDrag(int state)
{
    if (state == 0)
        s_aGestureLast[kFormMetal] = kNoPoint;
    if ((state != 0 && state != 1) || !m_pMetalSlider || !CAppBase::m_pApp)
        return kErrHandled;
    CAppBase::m_pApp->LoopHeart(1);
    // This form is given no point, so it takes the cursor's desktop position and converts it.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    m_pMetalSlider->DesktopToLocal(at);
    const int rc = MetalStep(at, s_aGestureLast[kFormMetal]);
    return rc ? rc : int(kErrHandled);
}

int CPV3PodColourPicker::DoCustomColourDrag(gCPoint point, int state)
{
    if (state == 0)
        s_aGestureLast[kFormCustom] = kNoPoint;
    if ((state != 0 && state != 1) || !m_pMainCurve)
        return kErrHandled;
    m_pMainCurve->ParentToLocal(point);
    const int rc = CustomStep(ClampInto(m_pMainCurve, point), s_aGestureLast[kFormCustom]);
    return rc ? rc : int(kErrHandled);
}
