// The brush outline worked out for the tool and the stylus sample, and the
// old and the new outline invalidated on the canvas widget.
#include "menus/CPV2CursorManager.h"
#include "canvas/CCanvas.h"
#include "canvas/CRedrawHold.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kShiftRotation = 1.5707964f;
// The smallest outline shown, view pixels of radius (the sampler's own).
constexpr float kMinRadius = 5.0f, kMinSamplerRadius = 2.5f;
// The stroke length the oil brush's size is asked with before its stroke has gone anywhere.
constexpr float kLongStroke = 10000.0f;

// The pressure the outline shows for the tool's weight and the user's.
float DisplayPressure(int32_t type)
{
    const float w = CTabletServices::m_rLocalWeight, g = CTabletServices::m_rGlobalWeight;
    float t = w / ((1.0f - w) * (1.0f / g - 2.0f) + 1.0f);
    if (!std::isfinite(t))
        t = w;
    float p = 0;
    if (type == CPV2CursorManager::kToolOil)
        p = t < 0.5f ? 1.4f * t + 0.05f : std::min((2.0f * t - 1.0f) * 0.25f + 0.75f, 1.0f);
    else
        p = t < 0.5f ? 1.9f * t + 0.05f : std::min((2.0f * t - 1.0f) * 2.74f + 1.0f, 1.224f);
    return std::clamp(p, 0.0f, 1.0f);
}

// Sets a value for as long as the object lives.
class CStrokeLengthFor {
public:
    CStrokeLengthFor(float& length, float value, bool apply) : m_Length(length), m_rKept(length)
    {
        if (apply)
            m_Length = value;
    }
    ~CStrokeLengthFor() { m_Length = m_rKept; }
    CStrokeLengthFor(const CStrokeLengthFor&) = delete;
    CStrokeLengthFor& operator=(const CStrokeLengthFor&) = delete;

private:
    float& m_Length;
    float m_rKept;
};

bool GridSnaps()
{
    int32_t visible = 0, snapping = 0;
    (void)gCCmdTarget::GetBackboneData(CPV2CursorManager::kDataGridVisible, &visible, sizeof visible);
    (void)gCCmdTarget::GetBackboneData(CPV2CursorManager::kDataGridSnap, &snapping, sizeof snapping);
    return visible && snapping;
}

} // namespace

int CPV2CursorManager::InvalidateOutlineCursorLocation(const CTabletPoint* point, int redraw)
{
    CWidget* widget = CanvasWidget();
    const CAppBase* app = CAppBase::m_pApp;
    const bool shift = app && app->IsShiftKeyDown();
    if (!widget || !(shift || m_nCursorStyle != kStylePrecise || m_Location.m_fEraseRequest))
        return 2;
    const int button = ButtonState();
    const CLocationData old = m_Location;
    {
        const CRedrawHold hold(widget->Backdrop());
        CToolBase* tool = OutlineTool();
        if (!tool) {
            m_Location.m_nKind = -1;
            return 2;
        }
        CTabletPoint sample = point ? *point : GridSnaps() ? PointerSample() : tool->m_cTabletPoint;
        CTabletServices::m_rLocalWeight = std::clamp(tool->ToolWeight(), 0.0f, 1.0f);
        CLocationData next;
        const bool shown = WorkOutLocation(*tool, sample, button, next);
        // An update that removes the outline keeps the request, so no later
        // render (an undo, a scroll) draws the ring where the pointer has
        // left; showing the outline again clears it first.
        next.m_fEraseRequest = old.m_fEraseRequest;
        if (!shown && !old.m_fEraseRequest)
            return 2;
        const bool changed = !(next == old) || old.m_fEraseRequest;
        // The old outline first (while the location still holds it), then the new one.
        if (old.m_nKind != -1 && changed)
            InvalidateByKind(button, true);
        m_Location = next;
        if (changed)
            InvalidateByKind(button, false);
        if (m_fOutlineDrawn && app && app->IsTrevikCursorVisible())
            m_Location.m_nKind = -1;
    }
    if (redraw)
        widget->PassRedraw();
    m_fLastButtonDown = button;
    return 0;
}

bool CPV2CursorManager::WorkOutLocation(CToolBase& tool, CTabletPoint sample, int button, CLocationData& record) const
{
    const int32_t type = tool.Type();
    const float zoom = m_pCanvas->Scale();
    sample.pressure = DisplayPressure(type);
    float size = 0;
    {
        // The oil brush's head is asked at its full length until its stroke has gone somewhere.
        const bool still = type == kToolOil && (!button || tool.m_rStrokeLength <= 1.0f);
        const CStrokeLengthFor length(tool.m_rStrokeLength, kLongStroke, still);
        size = tool.CursorSize(sample);
    }
    m_pCanvas->UnTranslate(sample);
    float tilt = tool.CursorTilt(sample);
    const bool upright = type == kToolRoller || type == kToolKnife || type == kToolOil;
    if (upright && button && tool.m_rStrokeLength > 0)
        tilt = 1.0f;
    sample.tilt = tilt;
    float rotation = tool.CursorRotation(sample);
    if (CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown() && !m_pCanvas->StrokeInProgress())
        rotation = kShiftRotation;
    const float radius = size * zoom * 0.5f;
    const float extra = type == kToolSampler ? 1.0f : 0.0f;
    const bool square = ((type == kToolInkPen || type == kToolOil) && tool.GetLocalToolProperty(kPropSquareHead) != 0) ||
                        (type == kToolKnife && tool.GetLocalToolProperty(kPropKnifeType) > 1);
    record.m_Point = sample;
    record.m_nKind = type;
    record.m_nShape = square ? 1 : -1;
    record.m_fButtonDown = button;
    record.m_rRotation = rotation;
    record.m_rZoom = zoom;
    record.m_rRadius = radius + extra;
    record.m_rRadius2 = radius * tool.SingleDabAspect() + extra;
    if (radius < (type == kToolSampler ? kMinSamplerRadius : kMinRadius) || !std::isfinite(radius)) {
        record.m_nKind = -1;
        return false;
    }
    return true;
}

CTabletPoint CPV2CursorManager::PointerSample() const
{
    // Where the pointer is, in the canvas: from the desktop into the main
    // backdrop, into the canvas widget, into the canvas.
    CTabletPoint sample;
    CBackdrop* backdrop = MainBackdrop();
    if (!backdrop || !CAppBase::m_pApp)
        return sample;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    backdrop->DesktopToLocal(at);
    const gCPoint offset = m_pCanvas->WidgetSampleOffset();
    sample.x = float(at.x + offset.x);
    sample.y = float(at.y + offset.y);
    m_pCanvas->Translate(sample);
    return sample;
}

void CPV2CursorManager::InvalidateByKind(int button, bool firstPass)
{
    const CLocationData& l = m_Location;
    const bool before = m_fLastButtonDown != 0, now = button != 0, round = l.m_nShape == -1;
    switch (l.m_nKind) {
    case kToolOil:
    case kToolInkPen:
        if (round)
            InvalidateOvalArea(l, 1);
        else
            InvalidateRectangleArea(l);
        break;
    case kToolKnife:
        if (before && now) {
            if (round)
                InvalidateLineArea(l, 1.0f);
            else
                InvalidateCircleArea(l);
            break;
        }
        if (before || !now || firstPass)
            InvalidateCircleArea(l);
        if (round && (before || now))
            InvalidateLineArea(l, 1.0f);
        if (round && !now)
            InvalidateLineArea(l, 0.6f);
        break;
    case kToolSampler:
        InvalidateRectangleArea(l);
        break;
    case kToolGlitter:
    case kToolAirbrush:
    case kToolClone:
        InvalidateTiltedArea(l);
        break;
    case kToolRoller:
        if (before && now) {
            InvalidateRectangleArea(l);
            break;
        }
        if (before && firstPass)
            InvalidateRectangleArea(l);
        if (!now || firstPass) {
            InvalidateCircleArea(l);
            InvalidateLineArea(l, 0.6f);
        }
        if (now)
            InvalidateRectangleArea(l);
        break;
    default:
        InvalidateCircleArea(l);
        break;
    }
}
