// One placed sticker under the on-canvas transform overlay: its handles move,
// scale, turn and mirror the sticker while they are dragged; applying keeps
// the change as one undo step, cancelling puts the sticker back and leaves
// none. A recorded transform is applied the same way.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/CUICommandHost.h"
#include "raster/CRegion.h"
#include "stickers/CSticker.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerScript.h"

#include <algorithm>
#include <cmath>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// The overlay offers moving, turning, scaling and mirroring, no corners.
constexpr int32_t kStickerOverlayFlags = CXFormParams::kFlagMove | CXFormParams::kFlagRotate |
                                         CXFormParams::kFlagScale | CXFormParams::kFlagMirror;
constexpr uint32_t kDataLayerChanged = 0xff000011;
constexpr uint32_t kDataCollabLayerChanged = 0xff001285;

// The edit under way: the sticker as the overlay found it, kept once the
// first change has recorded it for undo. One overlay edit runs at a time.
struct SOverlayEdit {
    // True while original holds the values to go back to and an undo step stands for them.
    bool saved = false;
    CStickerInstance::Param original;
};

// One edit shared by all sticker layers, so a second overlay edit must not start while one is
// running.
SOverlayEdit& Edit()
{
    static SOverlayEdit edit;
    return edit;
}

// Unordered values (NaN) count as a difference.
bool Differs(float a, float b) { return !(a == b); }

// The rotation is compared with its sign turned, as the overlay and the sticker count turns in
// opposite senses. Mirror flags are compared as true or false, so 1 and 2 are equal. The vertical
// scale is left out because Take does not use it.
bool Differs(const CStickerInstance::Param& s, const CXFormParams& p)
{
    return Differs(p.m_ptOffset.x, s.m_ptOrigin.x) || Differs(p.m_ptOffset.y, s.m_ptOrigin.y) ||
           Differs(p.m_rRotation, -s.m_rAngle) || Differs(p.m_rScaleX, s.m_rScale) ||
           Differs(p.m_rPerspective, s.m_rPerspectiveScale) || (p.m_fMirrorX != 0) != (s.m_fMirrorHoriz != 0) ||
           (p.m_fMirrorY != 0) != (s.m_fMirrorVert != 0);
}

// Needed beside Differs, which counts NaN as a change and would let it through to the sticker.
bool Finite(const CXFormParams& p)
{
    return std::isfinite(p.m_ptOffset.x) && std::isfinite(p.m_ptOffset.y) && std::isfinite(p.m_rRotation) &&
           std::isfinite(p.m_rScaleX) && std::isfinite(p.m_rPerspective);
}

// The overlay's values into the sticker, not yet rebuilt.
void Take(CStickerInstance& sticker, const CXFormParams& p)
{
    (void)sticker.SetOrigin(p.m_ptOffset, 0);
    (void)sticker.SetAngle(-p.m_rRotation, 0);
    (void)sticker.SetScale(p.m_rScaleX, 0);
    (void)sticker.SetPerspectiveScale(p.m_rPerspective, 0);
    (void)sticker.SetMirrorHoriz(p.m_fMirrorX != 0, 0);
    (void)sticker.SetMirrorVert(p.m_fMirrorY != 0, 0);
}

// Puts back just the values that Take sets; other settings are not touched. Like Take, it leaves
// the building to RepaintSticker.
void Restore(CStickerInstance& sticker, const CStickerInstance::Param& p)
{
    (void)sticker.SetOrigin(p.m_ptOrigin, 0);
    (void)sticker.SetAngle(p.m_rAngle, 0);
    (void)sticker.SetScale(p.m_rScale, 0);
    (void)sticker.SetPerspectiveScale(p.m_rPerspectiveScale, 0);
    (void)sticker.SetMirrorHoriz(p.m_fMirrorHoriz, 0);
    (void)sticker.SetMirrorVert(p.m_fMirrorVert, 0);
}

} // namespace

CXFormOverlayManager::CXFormParams CStickerLayer::OverlayParams(const CStickerInstance& sticker)
{
    const Param& s = sticker.Settings();
    const CSticker* picture = s.m_pSheet ? s.m_pSheet->Sticker(s.m_nStickerIndex) : nullptr;
    const gCPoint largest = s.m_pSheet ? s.m_pSheet->LargestSticker() : gCPoint{0, 0};
    // The sticker's size is the length given to the longest side in its sheet. With a largest
    // sticker of 200 by 100 and a size of 50, k is 0.25, so a picture of 100 by 80 gets bounds of
    // 25 by 20. The 1 avoids a division by zero when there is no sheet.
    const float k = s.m_rSize / float(std::max({largest.x, largest.y, int32_t(1)}));
    const float w = picture ? float(picture->Size().x) * k : 0, h = picture ? float(picture->Size().y) * k : 0;
    CXFormParams p;
    p.m_nFlags = kStickerOverlayFlags;
    // The bounds lie around zero, since the offset below carries the sticker's origin.
    p.m_rcBounds = gCRRect{-w / 2, -h / 2, w / 2, h / 2};
    // The overlay draws the bounds at scale times perspective, as the sticker is drawn.
    p.m_rScaleX = p.m_rScaleY = s.m_rScale;
    p.m_rPerspective = s.m_rPerspectiveScale;
    p.m_rRotation = -s.m_rAngle;
    p.m_ptOffset = s.m_ptOrigin;
    // What rounding leaves over: 10.3 gives 0.3, and 10.7 gives -0.3 because it rounds up to 11.
    p.m_ptSubPixel = gCRPoint{s.m_ptOrigin.x - float(RoundHalfAway(s.m_ptOrigin.x)),
                              s.m_ptOrigin.y - float(RoundHalfAway(s.m_ptOrigin.y))};
    p.m_fMirrorX = s.m_fMirrorHoriz;
    p.m_fMirrorY = s.m_fMirrorVert;
    return p;
}

int CStickerLayer::SetXFormOverlay(int index)
{
    if (MoveRefused() || !IsOwnedHere())
        return SendLayerLockedNotice();
    const CStickerInstance* sticker = Sticker(index);
    if (!sticker)
        return kErrBadParam;
    const Param& s = sticker->Settings();
    const CSticker* picture = s.m_pSheet ? s.m_pSheet->Sticker(s.m_nStickerIndex) : nullptr;
    // A missing or empty picture gives the handles nothing to hold, so no overlay comes up and no
    // error is returned; only a wrong index is an error.
    if (!m_pCanvas || !m_pCanvas->CanvasWidget() || !picture || picture->Size().x <= 0 || picture->Size().y <= 0)
        return kErrNone;
    CPV5TransformPaneSetup setup(m_pCanvas->LayerManager().IndexOfEntry(this));
    setup.m_nObjectIndex = index;
    setup.m_fModesAllowed = 0;
    setup.m_fAttachHere = 1;
    setup.m_Params = OverlayParams(*sticker);
    // The overlay calls back with this layer as the object and the sticker's index as the value,
    // so the layer must outlive the overlay's use of it.
    setup.m_pProcedure = &CStickerLayer::XFormCallbackProc;
    setup.m_pData = this;
    if (CUICommandHost::Current())
        return CUICommandHost::Execute(CUICommandHost::kCmdTransformSpecificLayer, &setup, this);
    // Without the user interface's pane the handles still come.
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    return overlay ? overlay->AttachToObject(setup.m_Params, setup.m_pProcedure, this, index) : int(kErrNone);
}

int CStickerLayer::XFormCallbackProc(void* object, int64_t value, CXFormParams& params, int state)
{
    auto* layer = static_cast<CStickerLayer*>(object);
    if (!layer || !layer->m_pCanvas || !layer->m_pCanvas->CanvasWidget())
        return kErrNone;
    const auto index = int32_t(value);
    // Checked on each call, because the list may have changed since the overlay was attached.
    // OverlayChange relies on this when it indexes the list and divides by the count.
    if (!layer->Sticker(index))
        return kErrBadParam;
    return layer->OverlayChange(index, params, state);
}

// Next and previous move the overlay to another sticker, and the end state does nothing. Other
// states may change the sticker: the first real change stores its settings and records undo, later
// ones only repaint, and cancelling or applying then depends on whether anything was stored.
int CStickerLayer::OverlayChange(int32_t index, const CXFormParams& params, int state)
{
    const int32_t count = StickerCount();
    if (state == CXFormOverlayManager::kStateNext || state == CXFormOverlayManager::kStatePrevious) {
        const bool next = state == CXFormOverlayManager::kStateNext;
        // Wraps at both ends: with three stickers, next from 2 gives (2 + 1) % 3 = 0, and previous
        // from 0 gives 3 - 1 = 2. A lone sticker leads back to itself, and nothing happens.
        const int32_t j = next ? (index + 1) % count : (index < 1 ? count : index) - 1;
        return j != index ? SetXFormOverlay(j) : int(kErrNone);
    }
    SOverlayEdit& edit = Edit();
    // Forgets the earlier edit, so the first change of this drag stores new settings and makes its
    // own undo step.
    if (state == CXFormOverlayManager::kStateDragStart)
        edit.saved = false;
    if (state == CXFormOverlayManager::kStateEnd)
        return kErrNone;
    CStickerInstance& sticker = *m_aStickers[size_t(index)];
    const bool cancel = state == CXFormOverlayManager::kStateCancel;
    int rc = kErrNone;
    // The undo step was made by the first change, so it is rolled back only when that change took
    // place. A cancel without one falls through and leaves the sticker alone.
    if (cancel && edit.saved) {
        rc = RepaintSticker(index, [&] { Restore(sticker, edit.original); });
        if (CCanvasUndo* undo = m_pCanvas->Undo())
            undo->RollBackUndo();
        edit.saved = false;
        return rc;
    }
    if (!cancel && Finite(params) && Differs(sticker.Settings(), params)) {
        if (!edit.saved) {
            edit.saved = true;
            // Copied before Take runs, as cancelling needs the settings from before the first
            // change.
            edit.original = sticker.Settings();
            (void)m_pCanvas->ProtectStickerChanged(this, index, &sticker);
        }
        rc = RepaintSticker(index, [&] { Take(sticker, params); });
    }
    // Applying without any change sends no messages and records nothing. The script gets the
    // sticker's own values, with the angle in its sense and not the overlay's.
    if (state == CXFormOverlayManager::kStateApply && edit.saved) {
        const int32_t at = m_pCanvas->LayerManager().IndexOfEntry(this);
        (void)SetBackboneData(int(kDataCollabLayerChanged), nullptr, 0);
        if (at >= 0)
            (void)SetBackboneData(int(kDataLayerChanged), m_pCanvas, at);
        const Param& s = sticker.Settings();
        stickerscript::Transformed(index, s.m_rScale, s.m_rAngle, s.m_ptOrigin, s.m_fMirrorHoriz, s.m_fMirrorVert);
    }
    return rc;
}

// Runs the change, builds the sticker and repaints both its old and its new bounds. The bounds
// must be read on each side of the build, or paint would stay at the old place.
template <class F>
int CStickerLayer::RepaintSticker(int32_t index, F&& change)
{
    CStickerInstance& sticker = *m_aStickers[size_t(index)];
    CRegion region;
    (void)region.AddRect(sticker.Bounds());
    change();
    const int rc = sticker.BuildSticker(1);
    (void)region.AddRect(sticker.Bounds());
    const int shown = RenderChangedStickerRegion(region);
    // The repaint is done even when the build failed, and the build's error is the one returned.
    return rc ? rc : shown;
}

// Does in one call what an overlay edit does over several, without touching the shared edit state.
int CStickerLayer::TransformSticker(int index, const CXFormParams& params)
{
    if (MoveRefused() || !IsOwnedHere())
        return SendLayerLockedNotice();
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return kErrNone;
    CStickerInstance* sticker = Sticker(index);
    if (!sticker || !Finite(params))
        return kErrBadParam;
    // Equal values end here, before an undo step is made for nothing.
    if (!Differs(sticker->Settings(), params))
        return kErrNone;
    (void)m_pCanvas->ProtectStickerChanged(this, index, sticker);
    const int rc = RepaintSticker(index, [&] { Take(*sticker, params); });
    (void)SetBackboneData(int(kDataCollabLayerChanged), nullptr, 0);
    // A layer that is not in the canvas's list has no index to report, so the message is left out.
    if (const int32_t at = m_pCanvas->LayerManager().IndexOfEntry(this); at >= 0)
        (void)SetBackboneData(int(kDataLayerChanged), m_pCanvas, at);
    return rc;
}
