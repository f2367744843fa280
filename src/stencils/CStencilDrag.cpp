/*
 * Turns mouse positions into new values for a stencil's position, rotation, scale, aspect and
 * ruler length. Restart records the stencil's values and the press point, and Step works from
 * those records, so rounding does not add up over a drag. LeftAction or RightAction picks the
 * action for Step; a ruler's end is found with GripAt, taken with HoldGrip and dragged with
 * GripStep. HoldGrip measures from the recorded press, so it must follow the constructor or
 * Restart.
 */
#include "stencils/CStencilDrag.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kTwoPi = 6.2831855f;
// A grip's band across the ruler and its depth from each end (interface units).
constexpr float kGripHalfBand = 19, kGripDepth = 12;

gCRPoint Direction(float turns)
{
    return {std::cos(kTwoPi * turns), std::sin(kTwoPi * turns)};
}

// The window point of the ruler's centre moved along its length by that
// many canvas pixels.
gCRPoint AlongRuler(const CFrisketWidget& ruler, const CStencilView& view, float distance)
{
    const gCRPoint d = Direction(ruler.Rotation());
    return view.CanvasToWindow({float(view.Width()) / 2 + ruler.Position().x + distance * d.x,
                                float(view.Height()) / 2 + ruler.Position().y + distance * d.y});
}

// The signed distance of the end a grip holds from the ruler's centre.
float EndOffset(const CFrisketWidget& ruler, int32_t grip)
{
    return (grip == 0 ? -0.5f : 0.5f) * ruler.RulerLength() * ruler.Scale();
}

} // namespace

CStencilDrag::EAction CStencilDrag::LeftAction(const SInput& input)
{
    // The tests run in order of precedence: with space and Ctrl both held, the stencil moves.
    if (input.space || input.tool == kMoveTool || input.placing)
        return kMove;
    if (input.turnKey || input.tool == kRotateTool)
        return kRotate;
    if (input.ctrl || input.tool == kZoomTool)
        return input.shift ? kAspect : kScale;
    return kNone;
}

CStencilDrag::EAction CStencilDrag::RightAction(const SInput& input)
{
    if (input.turnKey)
        return kRotate;
    return input.ctrl ? kScale : kMove;
}

CStencilDrag::CStencilDrag(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint press)
{
    Restart(stencil, view, press);
}

void CStencilDrag::Restart(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint press)
{
    m_ptPress = press;
    m_ptPosition = stencil.Position();
    m_rScale = stencil.Scale();
    m_rRotation = stencil.Rotation();
    m_rAspect = stencil.Aspect();
    // The position counts from the canvas centre and the pin from the position, so the pin's
    // canvas point is the sum of all three.
    const gCRPoint pin{float(view.Width()) / 2 + m_ptPosition.x + stencil.Pin().x,
                       float(view.Height()) / 2 + m_ptPosition.y + stencil.Pin().y};
    m_ptPinWindow = view.CanvasToWindow(pin);
    m_rStartAngle = std::atan2(m_ptPinWindow.y - press.y, m_ptPinWindow.x - press.x);
}

gCRPoint CStencilDrag::CanvasWay(const CStencilView& view, gCRPoint way)
{
    // A zoom of zero or less counts as 1, which avoids dividing by zero. At zoom 2 and a quarter
    // turn, a way of (0, 20) becomes (0, 10) and then (10, 0).
    const float s = view.Scale() > 0 ? view.Scale() : 1.0f, a = -kTwoPi * view.Turns();
    const float dx = way.x / s, dy = way.y / s;
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

gCRPoint CStencilDrag::MovedPosition(const CStencilView& view, gCRPoint pointer, bool shift) const
{
    gCRPoint d = CanvasWay(view, {pointer.x - m_ptPress.x, pointer.y - m_ptPress.y});
    if (shift) {
        if (std::fabs(d.x) <= std::fabs(d.y))
            d.x = 0;
        else
            d.y = 0;
    }
    return {m_ptPosition.x + d.x, m_ptPosition.y + d.y};
}

float CStencilDrag::TurnedRotation(gCRPoint pointer, bool shift) const
{
    const float a = std::atan2(m_ptPinWindow.y - pointer.y, m_ptPinWindow.x - pointer.x);
    // Radians become turns here. Where atan2 jumps between pi and -pi the result shifts by one
    // whole turn, which is the same direction.
    float r = m_rRotation + (a - m_rStartAngle) / kTwoPi;
    if (shift) {
        // Half a step is added with the value's own sign, so truncating rounds to the nearest step
        // on both sides of zero: 0.06 turns is 1.44 steps and gives 1/24, -0.07 is -1.68 and gives
        // -2/24.
        const float steps = kTurnSteps * r;
        r = std::trunc(steps + (steps < 0 ? -0.5f : 0.5f)) / kTurnSteps;
    }
    return r;
}

bool CStencilDrag::Step(CFrisketWidget& stencil, const CStencilView& view, EAction action, gCRPoint pointer,
                        bool shift) const
{
    const float before[] = {stencil.Position().x, stencil.Position().y, stencil.Rotation(), stencil.Scale(),
                            stencil.Aspect()};
    // Scale and aspect follow the horizontal distance alone: 100 pixels to the right add 0.1 to
    // the scale or 0.5 to the aspect.
    const float dx = pointer.x - m_ptPress.x;
    switch (action) {
    case kMove:
        (void)stencil.SetOrigin(MovedPosition(view, pointer, shift), 1);
        break;
    case kRotate:
        (void)stencil.SetRotation(TurnedRotation(pointer, shift), 1, 1);
        break;
    case kScale:
        (void)stencil.SetScale(m_rScale + kScalePerPixel * dx, 1, 1);
        break;
    case kAspect:
        (void)stencil.SetAspect(m_rAspect + kAspectPerPixel * dx, 1);
        break;
    case kNone:
        return false;
    }
    const float after[] = {stencil.Position().x, stencil.Position().y, stencil.Rotation(), stencil.Scale(),
                           stencil.Aspect()};
    for (size_t i = 0; i < std::size(after); ++i)
        if (after[i] != before[i])
            return true;
    return false;
}

int32_t CStencilDrag::GripAt(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint pointer)
{
    if (stencil.Type() != CFrisketWidget::kKindRuler)
        return -1;
    const gCRPoint centre = AlongRuler(stencil, view, 0);
    const float a = -kTwoPi * (view.Turns() + stencil.Rotation()), u = stencil.UIScale() > 0 ? stencil.UIScale() : 1;
    const float dx = pointer.x - centre.x, dy = pointer.y - centre.y;
    const float across = dy * std::cos(a) + dx * std::sin(a), along = dx * std::cos(a) - dy * std::sin(a);
    // Half the bar in window pixels, at least 5. A bar of 200 pixels at interface scale 1 has its
    // grips from 88 to 100 on either side of the centre; at 24 or less they meet in the middle.
    const float half = std::max(10.0f, view.Scale() * stencil.Scale() * stencil.RulerLength()) / 2;
    // Off the bar's ends is off the ruler.
    if (std::fabs(across) > kGripHalfBand * u || std::fabs(along) < half - kGripDepth * u || std::fabs(along) > half)
        return -1;
    return along > 0 ? 1 : 0;
}

void CStencilDrag::HoldGrip(const CFrisketWidget& stencil, const CStencilView& view, int32_t grip)
{
    m_nGrip = grip;
    if (grip < 0)
        return;
    const gCRPoint end = AlongRuler(stencil, view, EndOffset(stencil, grip));
    m_ptGrab = {end.x - m_ptPress.x, end.y - m_ptPress.y};
}

bool CStencilDrag::GripStep(CFrisketWidget& stencil, const CStencilView& view, gCRPoint pointer, bool keepTurn,
                            bool keepLength, bool shift) const
{
    if (m_nGrip < 0)
        return false;
    const float before[] = {stencil.Rotation(), stencil.RulerLength(), stencil.Position().x, stencil.Position().y};
    // The turn comes before the length, so that the anchor and the direction below belong to the
    // new rotation.
    if (!keepTurn)
        (void)stencil.SetRotation(TurnedRotation(pointer, shift), 1, 0);
    if (!keepLength) {
        // The other end stays where it is; the centre follows half the change.
        const float fixed = -EndOffset(stencil, m_nGrip), oldLength = stencil.RulerLength() * stencil.Scale();
        const gCRPoint anchor = AlongRuler(stencil, view, fixed);
        const float s = view.Scale() > 0 ? view.Scale() : 1.0f;
        const float wanted = std::hypot(pointer.x + m_ptGrab.x - anchor.x, pointer.y + m_ptGrab.y - anchor.y) / s;
        (void)stencil.SetRulerLength(wanted / stencil.Scale(), 0);
        // The length is read again so that the shift matches what the ruler now has. Pulling grip
        // 1 from 200 to 260 gives a change of 30: the centre moves 30 along the ruler and the far
        // end stays at -100. The pin counts from the position, so it moves back by 30 to keep its
        // canvas place.
        const float k = fixed > 0 ? 0.5f : -0.5f, change = k * (oldLength - stencil.RulerLength() * stencil.Scale());
        const gCRPoint d = Direction(stencil.Rotation());
        (void)stencil.SetPin({stencil.Pin().x - change * d.x, stencil.Pin().y - change * d.y}, 0);
        (void)stencil.SetOrigin({stencil.Position().x + change * d.x, stencil.Position().y + change * d.y}, 0);
    }
    (void)stencil.RebuildContents(1);
    const float after[] = {stencil.Rotation(), stencil.RulerLength(), stencil.Position().x, stencil.Position().y};
    for (size_t i = 0; i < std::size(after); ++i)
        if (after[i] != before[i])
            return true;
    return false;
}
