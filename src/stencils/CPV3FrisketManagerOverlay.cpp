// A stencil handed to the transform overlay: moved, turned, scaled and
// mirrored with its handles, Tab and Shift+Tab going on to the next or the
// previous stencil, a cancel putting it back exactly as it was when the
// overlay took it (and dropping the undo record made meanwhile).
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "documents/CDocument.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "ui/ZER3AVAzoride.h"
#include <cmath>

using CXFormParams = CXFormOverlayManager::CXFormParams;
using EState = CXFormOverlayManager::EState;

namespace {

// Stencil values are translated to the overlay's parameters and back. SetXFormOverlay fills a
// setup and passes it to a command with the stencil as the callback's object; XFormCallbackProc
// then finds the manager and the current index, and XFormChange acts on the state code, writing
// most of them back through ApplyXForm. m_OverlayEdit carries the saved stencil, its old areas and
// the undo flag from one call to the next, so kStateDragStart has to come before the codes that
// read them.
constexpr uint32_t kCmdTransformSpecific = 3001000379u;

// What the overlay scales: an image stencil's picture, a ruler's bar at the
// view's zoom (its on-screen least sizes kept), nothing of a circle.
gCRPoint UnscaledSize(const CFrisketWidget& stencil, float zoom)
{
    if (stencil.Type() != CFrisketWidget::kKindRuler && stencil.Type() != CFrisketWidget::kKindImage)
        return {0, 0};
    // SizeInCanvas includes the scale, which the overlay gets separately, so it is divided out
    // here or it would count twice. An image of 400 by 100 at scale 2 and aspect 4 has root 2 and
    // gives 100 by 100.
    const gCRPoint size = stencil.SizeInCanvas(zoom);
    const float root = stencil.Type() == CFrisketWidget::kKindImage ? std::sqrt(stencil.Aspect()) : 1.0f;
    // A scale of zero or less counts as 1, which keeps the division below valid.
    const float s = stencil.Scale() > 0 ? stencil.Scale() : 1.0f;
    return {size.x / (s * root), size.y * root / s};
}

// Splits scale and aspect into two factors whose ratio is the aspect and whose product is the
// scale squared: scale 2 and aspect 4 give 4 and 1. ApplyXForm reverses this, 4 / 1 being the
// aspect and 4 / sqrt(4) the scale.
gCRPoint StencilScale(const CFrisketWidget& stencil)
{
    const float root = std::sqrt(stencil.Aspect());
    return {stencil.Scale() * root, stencil.Scale() / root};
}

// Stencil positions count from this point, the overlay's offsets from the canvas corner. On a
// canvas of 1000 by 800, position 10,-20 is offset 510,380.
gCRPoint CanvasCentre(const CCanvas& canvas)
{
    return {float(canvas.Width()) / 2, float(canvas.Height()) / 2};
}

} // namespace

int CPV3FrisketManager::SetXFormOverlay(int32_t index)
{
    if (index < 0 || index >= int32_t(m_aFriskets.size()))
        return kErrBadParam;
    CFrisketWidget& stencil = *m_aFriskets[size_t(index)];
    // Made active even when no overlay can be shown, as the check for a user interface or canvas
    // comes after.
    stencil.MakeActive(1);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CCanvas* canvas = stencil.Canvas();
    if (!ui || !canvas)
        return kErrNone;
    const gCRPoint size = UnscaledSize(stencil, canvas->Scale()), centre = CanvasCentre(*canvas);
    CPV5TransformPaneSetup setup(-1);
    setup.m_nObjectIndex = index;
    setup.m_fModesAllowed = 0;
    setup.m_fGroupA = 1;
    setup.m_fGroupB = 1;
    setup.m_fAttachHere = 1;
    CXFormParams& p = setup.m_Params;
    p.m_nFlags = kOverlayFlags;
    // Centred on 0,0 so that the pin, which counts from the stencil's middle, can serve as the
    // pivot unchanged.
    p.m_rcBounds = gCRRect{-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
    p.m_ptPivot = stencil.Pin();
    const gCRPoint scale = StencilScale(stencil);
    p.m_rScaleX = scale.x;
    p.m_rScaleY = scale.y;
    p.m_rPerspective = 1;
    p.m_rRotation = stencil.Rotation();
    p.m_ptOffset = {centre.x + stencil.Position().x, centre.y + stencil.Position().y};
    p.m_fMirrorX = stencil.FlipX();
    p.m_fMirrorY = stencil.FlipY();
    // Each stencil is an object of its own to the overlay, so that Tab hands it on.
    setup.m_pProcedure = &XFormCallbackProc;
    // This pointer comes back as the callback's first argument, where it is cast to CFrisketWidget
    // again, so it must be exactly that type.
    setup.m_pData = &stencil;
    return ui->ExecuteCommand(kCmdTransformSpecific, int64_t(reinterpret_cast<intptr_t>(&setup)), nullptr,
                              ECommandOrigin::kUser);
}

bool CPV3FrisketManager::OverlayHolds(const CFrisketWidget& stencil)
{
    const CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    return overlay && overlay->IsAttachedTo(&stencil);
}

int CPV3FrisketManager::XFormCallbackProc(void* object, int64_t, CXFormParams& params, int code)
{
    auto* stencil = static_cast<CFrisketWidget*>(object);
    // The callback has no manager of its own and reaches it through the stencil; a null object or
    // a stencil without a manager is answered with kErrNone.
    CPV3FrisketManager* manager = stencil ? stencil->Manager() : nullptr;
    // The stencil's place in the list now: one made or removed meanwhile moves it.
    return manager ? manager->XFormChange(manager->GetIndexForFrisket(stencil, 0), params, code) : int(kErrNone);
}

// Answers whether any value really changed. It records nothing for undo, so the caller must have
// done that before.
bool CPV3FrisketManager::ApplyXForm(CFrisketWidget& stencil, const CXFormParams& params)
{
    const CCanvas* canvas = stencil.Canvas();
    if (!canvas)
        return false;
    // The setters' answers are dropped below, so a change is found by comparing these values with
    // those read back at the end.
    const float before[] = {stencil.Position().x, stencil.Position().y, stencil.Rotation(), stencil.Scale(),
                            stencil.Aspect(),      stencil.Pin().x,      stencil.Pin().y,    float(stencil.FlipX()),
                            float(stencil.FlipY())};
    // The mirrors first: a mirror turns the stencil and moves its pin, which
    // the overlay's values then set as the overlay shows them.
    (void)stencil.SetFlipX(params.m_fMirrorX, 0);
    (void)stencil.SetFlipY(params.m_fMirrorY, 0);
    const gCRPoint centre = CanvasCentre(*canvas);
    (void)stencil.SetOrigin({params.m_ptOffset.x - centre.x, params.m_ptOffset.y - centre.y}, 0);
    (void)stencil.SetRotation(params.m_rRotation, 0, 0);
    const gCRPoint scale = StencilScale(stencil);
    // Equal factors are skipped, as splitting them again could shift scale and aspect by a
    // rounding error and pass for a change. Factors of zero or less are ignored, since they give
    // no usable ratio or root. The scale is worked out from the aspect the stencil holds after
    // SetAspect.
    if ((params.m_rScaleX != scale.x || params.m_rScaleY != scale.y) && params.m_rScaleX > 0 && params.m_rScaleY > 0) {
        (void)stencil.SetAspect(params.m_rScaleX / params.m_rScaleY, 0);
        (void)stencil.SetScale(params.m_rScaleX / std::sqrt(stencil.Aspect()), 0, 0);
    }
    (void)stencil.SetPin(params.m_ptPivot, 0);
    const float after[] = {stencil.Position().x, stencil.Position().y, stencil.Rotation(), stencil.Scale(),
                           stencil.Aspect(),      stencil.Pin().x,      stencil.Pin().y,    float(stencil.FlipX()),
                           float(stencil.FlipY())};
    bool changed = false;
    for (size_t i = 0; i < std::size(after); ++i)
        changed = changed || after[i] != before[i];
    if (changed)
        (void)stencil.RebuildContents(1);
    return changed;
}

int CPV3FrisketManager::XFormChange(int64_t index, const CXFormParams& params, int code)
{
    if (index < 0 || index >= int64_t(m_aFriskets.size()))
        return kErrBadParam;
    CFrisketWidget& stencil = *m_aFriskets[size_t(index)];
    SOverlayEdit& edit = m_OverlayEdit;
    // Next, previous and end return from inside the switch; the other codes go on to ApplyXForm
    // below.
    switch (code) {
    case EState::kStateDragStart:
        stencil.MakeActive(0);
        (void)stencil.SetDragShadow(1, 0);
        // While a new stencil is being placed the edit counts as recorded from the start: its
        // changes add no undo record, and a cancel rolls back the one already there.
        edit.fRecorded = m_fPlacingNewStencil != 0;
        // The old areas wait here until kStateEnd, which needs them to redo the places the stencil
        // has left. The stencil is then saved before ApplyXForm touches it.
        edit.rcMask = stencil.ClientAreaInCanvas();
        edit.rcFrame = WindowRect(stencil);
        (void)edit.Saved.SetLength(0);
        (void)edit.Saved.SetFilePos(0);
        (void)stencil.SaveData(edit.Saved, 0);
        break;
    case EState::kStateNext:
    case EState::kStatePrevious: {
        const int64_t count = int64_t(m_aFriskets.size());
        // Wraps round at both ends: of three stencils, next after 2 is 0, and previous of 0 is (0
        // + 3 - 1) % 3 = 2. Adding count first keeps the remainder from going negative.
        const int64_t next = code == EState::kStateNext ? (index + 1) % count : (index + count - 1) % count;
        // A lone stencil is its own neighbour and keeps the overlay it has.
        return next == index ? int(kErrNone) : SetXFormOverlay(int32_t(next));
    }
    case EState::kStateEnd: {
        (void)stencil.SetDragShadow(0, 1);
        (void)MergeCurrentAndTempLayer();
        // Masks are redone first, and the outline follows only if that succeeded, so the first
        // failure is the one returned.
        const int rc = stencil.Masks() ? MaskArea(edit.rcMask, stencil.ClientAreaInCanvas()) : int(kErrNone);
        return rc == kErrNone && stencil.Guides() ? OutlineArea(edit.rcFrame, WindowRect(stencil)) : rc;
    }
    case EState::kStateDragging:
    case EState::kStateDragEnd:
        (void)stencil.SetDragShadow(code == EState::kStateDragging, 1);
        break;
    case EState::kStateChanged:
        // Only the first change is recorded, before ApplyXForm writes it, so a whole transform is
        // undone in one step.
        if (!edit.fRecorded) {
            RecordChange(&stencil);
            edit.fRecorded = true;
        }
        break;
    default:
        break;
    }
    (void)ApplyXForm(stencil, params);
    // ApplyXForm has already run with the cancelled values, so the saved state is loaded over
    // them, from the start of the stream.
    if (code == EState::kStateCancel) {
        (void)edit.Saved.SetFilePos(0);
        (void)stencil.LoadData(edit.Saved, edit.Saved.Length());
        (void)stencil.RebuildContents(1);
        // Rolled back only if this edit has a record; otherwise the user's previous undo step
        // would be lost.
        if (edit.fRecorded)
            if (CDocument* document = DocumentOf(&stencil))
                document->Undo().RollBackUndo();
        // Cleared so that a second cancel does not roll back another step.
        edit.fRecorded = false;
        RebuildEverything();
    } else if (code == EState::kStateApply) {
        // Marked and scripted only on apply, so a recording gets the final placement and not the
        // steps of the drag.
        MarkModified();
        ScriptXForm(stencil);
    }
    return kErrNone;
}
