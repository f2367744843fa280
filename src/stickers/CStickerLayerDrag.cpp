// Dragging a placed sticker with the move, rotate and zoom tools.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "framework/CAppBase.h"
#include "raster/CRegion.h"
#include "stickers/StickerScript.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
// The zoom tool's scale change per canvas pixel of horizontal movement.
constexpr float kScalePerPixel = 0.001f;
// Shift keeps a turned sticker to this many steps a turn.
constexpr float kAngleSteps = 24.0f;
constexpr uint32_t kDataCollabLayerChanged = 0xff001285;
constexpr uint32_t kDataLayerChanged = 0xff000011;

} // namespace

// Each step is worked out from the values in start, not from the sticker's current ones, so
// rounding and snapping do not add up over a long drag. A tool that is not move, rotate or zoom
// only has the sticker built again.
int CStickerLayer::DragStep(uint32_t toolType, CStickerInstance& sticker, const SDragStart& start, gCRPoint p,
                            bool snap)
{
    switch (toolType) {
    case CStrokeTool::kTypeMove:
        return sticker.SetOrigin(
            gCRPoint{start.origin.x + p.x - start.press.x, start.origin.y + p.y - start.press.y}, 1);
    case CStrokeTool::kTypeRotate: {
        const float a = std::atan2(start.origin.y - p.y, start.origin.x - p.x);
        // Angles are in turns, and the minus sign makes a clockwise drag lower them. Pressing
        // right of the origin gives a direction of pi; dragging to straight below it gives -pi/2,
        // so the change is -3pi/2 over -2pi, or 0.75, which is the same as a quarter turn
        // clockwise.
        float angle = start.angle + (a - start.direction) / -kTwoPi;
        // The whole angle is snapped, not the change, so a sticker that began between two steps
        // also lands on one: 0.30 * 24 is 7.2, rounded to 7, giving 7/24.
        if (snap)
            angle = float(RoundHalfAway(angle * kAngleSteps)) / kAngleSteps;
        return sticker.SetAngle(angle, 1);
    }
    case CStrokeTool::kTypeZoom:
        // A drag of 200 pixels to the right adds 0.2 to the scale; one to the left takes it away.
        return sticker.SetScale(start.scale + (p.x - start.press.x) * kScalePerPixel, 1);
    default:
        return sticker.BuildSticker(1);
    }
}

int CStickerLayer::Translation(uint32_t toolType)
{
    if (MoveRefused() || !IsOwnedHere())
        return SendLayerLockedNotice();
    if (!m_pCanvas || !m_pCanvas->CanvasWidget() || !CAppBase::m_pApp)
        return kErrHandled;
    SDragStart start;
    start.press = m_pCanvas->CursorOnCanvas();
    const int32_t index = StickerAtPoint(start.press);
    // A press on no sticker returns kErrNone, while a press that finds one ends in kErrHandled
    // even if nothing moved.
    if (index < 0)
        return kErrNone;
    CStickerInstance& sticker = *m_aStickers[size_t(index)];
    start.origin = sticker.Settings().m_ptOrigin;
    start.angle = sticker.Settings().m_rAngle;
    start.scale = sticker.Settings().m_rScale;
    // Taken origin minus point, the same way round as in DragStep, so that the turn starts from
    // zero.
    start.direction = std::atan2(start.origin.y - start.press.y, start.origin.x - start.press.x);
    gCRPoint last = start.press;
    bool recorded = false;
    while (CAppBase::m_pApp->LButtonStillDown()) {
        const gCRPoint p = m_pCanvas->CursorOnCanvas();
        if (p.x != last.x || p.y != last.y) {
            // The sticker as it was before the drag is what undo brings back.
            if (!recorded)
                (void)m_pCanvas->ProtectStickerChanged(this, index, &sticker);
            recorded = true;
            last = p;
            // The region takes the bounds before and after the step, so the paint at the old place
            // is cleared too.
            CRegion region;
            (void)region.AddRect(sticker.Bounds());
            (void)DragStep(toolType, sticker, start, p, CAppBase::m_pApp->IsShiftKeyDown() != 0);
            (void)region.AddRect(sticker.Bounds());
            (void)SetBackboneData(int(kDataCollabLayerChanged), nullptr, 0);
            if (const int rc = RenderChangedStickerRegion(region))
                return rc;
        }
        (void)CAppBase::m_pApp->LoopHeart(1);
    }
    (void)SetBackboneData(int(kDataLayerChanged), m_pCanvas, m_pCanvas->LayerManager().IndexOfEntry(this));
    // A click without movement changed nothing and is not reported to the script. ReadProperties
    // leaves both indices alone, so they are filled in here.
    if (recorded) {
        CStickerInstanceProp prop;
        prop.m_nLayerIndex = m_pCanvas->LayerManager().IndexOfEntry(this);
        prop.m_nStickerIndex = index;
        ReadProperties(index, prop);
        stickerscript::Changed(prop);
    }
    return kErrHandled;
}
