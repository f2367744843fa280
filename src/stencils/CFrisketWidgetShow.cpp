// How a stencil shows over the canvas: its drop shadow (the full one at
// rest, the quick one while dragged) and the flash that marks it active.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CWidgetEffectFrisketShadow.h"
#include <algorithm>
#include <new>

namespace {

// The shadow at rest and while dragged: radius, offset (pixels), and the
// shadow's opacity.
constexpr float kRestRadius = 1.5f, kDragRadius = 4.0f;
constexpr gCPoint kRestOffset{1, 1}, kDragOffset{3, 3};
constexpr int32_t kShadowOpacity = 148;
// The flash of an activated stencil: from beyond opaque to its mode's
// opacity in a second, stepping every 40 ms.
constexpr float kFlashStart = 512, kFlashMs = 1000, kFlashStepMs = 40;

} // namespace

int CFrisketWidget::AttachShadow()
{
    if (ShadowEffect())
        return kErrNone;
    auto* shadow = new (std::nothrow) CWidgetEffectFrisketShadow;
    if (!shadow)
        return kErrOutOfMemory;
    (void)shadow->SetShadowRadiusA(kRestRadius, 0);
    (void)shadow->SetShadowOffsetA(kRestOffset, 0);
    (void)shadow->SetShadowRadiusB(kDragRadius, 0);
    (void)shadow->SetShadowOffsetB(kDragOffset, 0);
    (void)shadow->SetOpacity(kShadowOpacity, 0);
    const int rc = AddEffectU(shadow, 0, 0);
    if (rc) {
        delete shadow;
        SetRenderProc(nullptr, nullptr);
    }
    return rc;
}

CWidgetEffectFrisketShadow* CFrisketWidget::ShadowEffect() const
{
    return dynamic_cast<CWidgetEffectFrisketShadow*>(EffectUnder(0));
}

int CFrisketWidget::SetDragShadow(int dragging, int redraw)
{
    CWidgetEffectFrisketShadow* shadow = ShadowEffect();
    return shadow ? shadow->SetDoB(dragging, redraw) : int(kErrNone);
}

void CFrisketWidget::MakeActive(int animate)
{
    SetMeHighestPriority(0);
    const float full = float(m_nFullOpacity);
    if (!animate) {
        m_tsOpacity.Jump(full);
        SetOpacity(uint32_t(m_nFullOpacity), 1);
        return;
    }
    m_tsOpacity.m_rMsPerStep = kFlashStepMs;
    m_tsOpacity.m_rStepSize = (kFlashStart - full) * kFlashStepMs / kFlashMs;
    m_tsOpacity.Aim(kFlashStart, full);
    EnableEvent(kEventHeartbeat, 1);
    (void)Heartbeat();
}

int CFrisketWidget::Heartbeat()
{
    if (!m_tsOpacity.m_fRunning)
        return kErrNone;
    // Values above 255 keep the stencil fully opaque for a while.
    const uint32_t opacity = uint32_t(std::clamp(RoundToInt(m_tsOpacity.Now()), 0, 255));
    if (opacity != Opacity())
        SetOpacity(opacity, 1);
    return kErrNone;
}
