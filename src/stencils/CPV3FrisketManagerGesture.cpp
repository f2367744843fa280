// Touchpad gestures on a stencil: two fingers pinching scale it, turning
// turn it and moving together move it.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CXFormOverlayManager.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CStencilDrag.h"
#include "stencils/CStencilView.h"
#include <algorithm>
#include <cmath>

int CPV3FrisketManager::GestureProc(void* user, CWidget* widget, CWidget*& taker, const gCPoint&,
                                    const CGestureData& data, EGestureState state)
{
    auto* manager = static_cast<CPV3FrisketManager*>(user);
    auto* stencil = dynamic_cast<CFrisketWidget*>(widget);
    if (!manager || !stencil || !manager->Takes(*stencil) || !stencil->Canvas())
        return kErrNone;
    taker = widget;
    // While the transform overlay is up the fingers transform its object, as over the canvas.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current()) {
        CWidget* overlayTaker = nullptr;
        if (const int rc = overlay->ViewGesture(*stencil->Canvas(), data, state, overlayTaker); rc || overlayTaker)
            return rc;
    }
    return manager->Gesture(*stencil, data, state);
}

int CPV3FrisketManager::Gesture(CFrisketWidget& stencil, const CGestureData& data, EGestureState state)
{
    CCanvas* canvas = stencil.Canvas();
    if (!canvas)
        return kErrNone;
    if (state == kGestureBegan) {
        m_Gesture = SGestureStart{&stencil, stencil.Scale(), stencil.Rotation(), gCRPoint{0, 0},
                                  stencil.ClientAreaInCanvas(), WindowRect(stencil), false};
        return kErrNone;
    }
    // A gesture whose start another stencil saw is not this one's.
    if (m_Gesture.pStencil != &stencil)
        return kErrNone;
    // A value the touchpad could not give leaves that part as it is.
    const float product = m_Gesture.rScale * data.m_rScale;
    const float scale = std::isfinite(product) ? std::clamp(product, stencil.MinScale(), CFrisketWidget::kMaxScale)
                                               : stencil.Scale();
    float rotation = std::isfinite(data.m_rRotation) ? std::fmod(m_Gesture.rRotation - data.m_rRotation, 1.0f)
                                                     : stencil.Rotation();
    rotation = rotation < 0 ? rotation + 1.0f : rotation;
    gCRPoint pan = data.m_ptOffset;
    if (!std::isfinite(pan.x) || !std::isfinite(pan.y))
        pan = m_Gesture.ptLastPan;
    // The fingers' way since the last step, in canvas pixels.
    const gCRPoint step = CStencilDrag::CanvasWay(CStencilView(*canvas),
                                                  {pan.x - m_Gesture.ptLastPan.x, pan.y - m_Gesture.ptLastPan.y});
    const bool changes = scale != stencil.Scale() || rotation != stencil.Rotation() || step.x != 0 || step.y != 0;
    if (changes && !m_Gesture.fRecorded) {
        RecordChange(&stencil);
        m_Gesture.fRecorded = true;
    }
    if (changes) {
        (void)stencil.SetScale(scale, 1, 0);
        (void)stencil.SetRotation(rotation, 1, 0);
        (void)stencil.SetOrigin({stencil.Position().x + step.x, stencil.Position().y + step.y}, 0);
        m_Gesture.ptLastPan = pan;
        (void)stencil.RebuildContents(1);
    }
    if (state != kGestureEnded)
        return kErrNone;
    m_Gesture.pStencil = nullptr;
    return m_Gesture.fRecorded ? EndDrag(stencil, m_Gesture.rcArea, m_Gesture.rcFrame) : int(kErrNone);
}
