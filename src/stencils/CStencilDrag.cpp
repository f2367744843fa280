#include "stencils/CStencilDrag.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include <cmath>
#include <iterator>

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

CStencilDrag::EAction CStencilDrag::LeftAction(const SInput& input)
{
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
    const gCRPoint pin{float(view.Width()) / 2 + m_ptPosition.x + stencil.Pin().x,
                       float(view.Height()) / 2 + m_ptPosition.y + stencil.Pin().y};
    m_ptPinWindow = view.CanvasToWindow(pin);
    m_rStartAngle = std::atan2(m_ptPinWindow.y - press.y, m_ptPinWindow.x - press.x);
}

gCRPoint CStencilDrag::MovedPosition(const CStencilView& view, gCRPoint pointer, bool shift) const
{
    // The pointer's way in canvas pixels: unzoomed and turned back.
    const float s = view.Scale() > 0 ? view.Scale() : 1.0f, a = -kTwoPi * view.Turns();
    const float dx = (pointer.x - m_ptPress.x) / s, dy = (pointer.y - m_ptPress.y) / s;
    gCRPoint d{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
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
    float r = m_rRotation + (a - m_rStartAngle) / kTwoPi;
    if (shift) {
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
