// The tracing image placed with the transform overlay.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "raster/CImage.h"
#include "stencils/CTracingManager.h"
#include "tools/CStrokeRecorder.h"
#include "ui/ZER3AVAzoride.h"

using CXFormParams = CXFormOverlayManager::CXFormParams;

// SetXFormOverlay adds this point and XFormChange subtracts it, so both must use the same rounding
// or the image would drift with each edit.
gCRPoint CTracingManager::CanvasMiddle() const
{
    return gCRPoint{float(RoundToInt(float(m_pCanvas->Width()) / 2)),
                    float(RoundToInt(float(m_pCanvas->Height()) / 2))};
}

// Only a visible free or tiled image gets the overlay. In the other cases nothing opens, the saved
// originals stay as they were and the result is still kErrNone.
int CTracingManager::SetXFormOverlay()
{
    const CImage* image = m_Def.m_pImage.get();
    const bool movable = m_Def.m_nFitMode == CTracingImageDef::kFree || m_Def.m_nFitMode == CTracingImageDef::kTiled;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!movable || !image || !(m_Def.m_rOpacity > 0) || !m_Def.m_fVisible || !ui)
        return kErrNone;
    const float halfW = float(image->Width()) / 2, halfH = float(image->Height()) / 2;
    CPV5TransformPaneSetup setup(-1);
    setup.m_fModesAllowed = 0;
    setup.m_fGroupA = 0;
    setup.m_fGroupB = 0;
    setup.m_fAttachHere = 1;
    CXFormParams& p = setup.m_Params;
    p.m_nFlags = kOverlayFlags;
    // The bounds are centred on zero, so the overlay's offset is where the image's middle lies. A
    // 200 x 100 image gives -100, -50, 100, 50.
    p.m_rcBounds = gCRRect{-halfW, -halfH, halfW, halfH};
    p.m_rScaleX = p.m_rScaleY = m_Def.m_rScale;
    p.m_rPerspective = 1;
    const gCRPoint middle = CanvasMiddle();
    // On an 800 x 600 canvas the stored offset (10, -5) becomes (410, 295).
    p.m_ptOffset = gCRPoint{middle.x + float(m_Def.m_ptOffset.x), middle.y + float(m_Def.m_ptOffset.y)};
    setup.m_pProcedure = &XFormCallbackProc;
    // This raw pointer comes back as self in XFormCallbackProc, so the manager must live as long
    // as the overlay can call it.
    setup.m_pData = this;
    // Saved before the command runs, so that a callback made during it already finds the placement
    // to restore and compare with.
    m_ptOriginalOffset = m_Def.m_ptOffset;
    m_rOriginalScale = m_Def.m_rScale;
    return ui->ExecuteCommand(kCmdTransformSpecific, int64_t(reinterpret_cast<intptr_t>(&setup)), nullptr,
                              ECommandOrigin::kUser);
}

int CTracingManager::XFormCallbackProc(void* self, int64_t, CXFormParams& params, int code)
{
    auto* manager = static_cast<CTracingManager*>(self);
    return manager ? manager->XFormChange(params, code) : int(kErrNone);
}

// Takes in one step of the edit: a cancel restores the saved placement, and other codes convert
// the overlay's placement back to an offset from the canvas's middle.
int CTracingManager::XFormChange(const CXFormParams& params, int code)
{
    // The overlay letting go changes nothing: after a cancel it still holds
    // the dragged placement, which must not come back.
    if (!m_pCanvas->CanvasWidget() || code == CXFormOverlayManager::kStateEnd)
        return kErrNone;
    CTracingImageDef& d = m_Def;
    if (code == CXFormOverlayManager::kStateCancel) {
        d.m_ptOffset = m_ptOriginalOffset;
        d.m_rScale = m_rOriginalScale;
    } else {
        // From the canvas's middle as the overlay was given it, so that a
        // placement taken back unchanged is the same on an odd-sized canvas too.
        const gCRPoint middle = CanvasMiddle();
        d.m_ptOffset = gCPoint{RoundToInt(params.m_ptOffset.x - middle.x), RoundToInt(params.m_ptOffset.y - middle.y)};
        // One scale is read back because the setup gave both axes the same.
        d.m_rScale = params.m_rScaleX;
        // Clamped before the comparison, so that the notice, the script and the redraw all see the
        // settled values.
        d.ClampSettings();
    }
    // Compared with the placement the overlay opened with, not with the previous step's.
    const bool changed = d.m_ptOffset.x != m_ptOriginalOffset.x || d.m_ptOffset.y != m_ptOriginalOffset.y ||
                         d.m_rScale != m_rOriginalScale;
    if (changed && code != CXFormOverlayManager::kStateCancel)
        (void)SetBackboneData(kDataChanged, this, 0);
    // Steps on the way are not scripted, only the applied result.
    if (code == CXFormOverlayManager::kStateApply)
        if (CStrokeRecorder* recorder = CToolBase::m_pRecorder; recorder && recorder->Recording())
            (void)recorder->ScriptTracingXForm(d.m_ptOffset, d.m_rScale);
    // A cancel needs this too, to show the restored placement.
    Rerender(true);
    // Applied or cancelled, the edit is over: the overlay lets go.
    if (code == CXFormOverlayManager::kStateApply || code == CXFormOverlayManager::kStateCancel)
        if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
            overlay->DetachFrom(this, 1);
    return kErrNone;
}
