// A text layer follows document resizes and turns, the free transform and
// the transform overlay by changing its placement and font sizes, never its
// pixels: the cells are rendered again from the text afterwards.
#include <cmath>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "cells/CDynamicTransformInfo.h"
#include "framework/SDocResize.h"

using namespace textrects;

namespace {

constexpr float kTwoPi = 6.2831855f;
// The single-precision sine of half a turn.
constexpr float kSinHalfTurn = 8.742278e-8f;

float Fraction(float v)
{
    const float f = v - std::trunc(v);
    return f < 0 ? f + 1.0f : f;
}

// The overlay's state between its calls: one text layer is under it at a time.
struct SOverlayState {
    CRichText m_rtOldText;
    gCRPoint m_ptOriginalOffset;
    float m_rOriginalRotation = 0;
    float m_rOldScale = 1.0f;
    // Set at a drag's first real change; cancelling restores the layer only when it is set.
    int32_t m_fStateSaved = 0;
    int32_t m_fWasEditable = 0;
};

SOverlayState& OverlayState()
{
    static SOverlayState state;
    return state;
}

} // namespace

// Turns the offset, which is measured from the canvas centre, by a fraction of a full turn. The
// angle is negated, so 0.25 takes (x, y) to (y, -x): (10, 0) becomes (0, -10).
void CTextLayer::RotateOffset(float turns)
{
    const float a = -kTwoPi * turns, c = std::cos(a), s = std::sin(a);
    const gCRPoint o = Offset();
    m_wndText.m_ptOffset = gCRPoint{o.x * c - o.y * s, o.y * c + o.x * s};
}

// Font sizes times the factor, without redraw; the first baseline follows.
void CTextLayer::RescaleFonts(float factor)
{
    (void)m_wndText.RescaleText(factor, 0);
    m_rFirstBaseline = m_wndText.FirstBaseline();
}

void CTextLayer::RefreshAfterDocumentChange()
{
    (void)UpdateUIWithChangedProperties();
    (void)RebuildThumbnail();
}

// Editing ends and the old bounds are taken before the size changes, because the render afterwards
// needs the area the text used to cover. If SetSize fails, the placement stays as it was.
int CTextLayer::Resize(const SDocResize& resize)
{
    if (Editing())
        EndEditing(true);
    const gCRRect before = BoxBounds();
    const gCPoint old = Size();
    if (const int rc = SetSize(uint32_t(resize.m_nWidth), uint32_t(resize.m_nHeight)))
        return rc;
    const gCPoint now = Size();
    gCRPoint o = Offset();
    if (resize.m_fScale && old.x > 0 && old.y > 0) {
        // The width's ratio alone sizes the fonts, while the offset follows each axis: from 100 x
        // 100 to 200 x 100 the fonts double and an offset of (10, 10) becomes (20, 10).
        const float k = float(now.x) / float(old.x);
        RescaleFonts(k);
        o = gCRPoint{o.x * k, o.y * float(now.y) / float(old.y)};
    } else {
        // Offsets count from the centre, so the centre's own shift is taken out. Growing from 100
        // to 200 wide with a resize offset of 50 adds 50 + 50 - 100 = 0, and the text stays on the
        // same spot of the picture.
        o.x += float(resize.m_nOffsetX) + float(old.x) / 2 - float(now.x) / 2;
        o.y += float(resize.m_nOffsetY) + float(old.y) / 2 - float(now.y) / 2;
    }
    m_wndText.m_ptOffset = o;
    const int rc = RenderAfterPlacement(before, 0, 1);
    RefreshAfterDocumentChange();
    return rc;
}

// Swaps the sides, then turns the rotation and the offset by the same fraction, so that the text
// keeps its place in the picture. A rotation of 0.5 with direction 1 gives 1.25, wrapped to 0.25.
int CTextLayer::RotateDocument90(int direction)
{
    if (Editing())
        EndEditing(true);
    const gCPoint old = Size();
    if (const int rc = SetSize(uint32_t(old.y), uint32_t(old.x)))
        return rc;
    const float b = direction ? 0.75f : 0.25f;
    m_wndText.m_rRotation = Fraction(Rotation() + b);
    RotateOffset(b);
    const int rc = RenderLayer(Rounded(Grown(BoxBounds(), 1)), 0, 0);
    RefreshAfterDocumentChange();
    return rc;
}

int CTextLayer::RotateDocument180()
{
    if (Editing())
        EndEditing(true);
    m_Cells.Zero();
    m_wndText.m_rRotation = Fraction(Rotation() + 0.5f);
    const gCRPoint o = Offset();
    // The same result as RotateOffset for half a turn, with the cosine taken as -1: (10, 20) goes
    // to about (-10, -20).
    m_wndText.m_ptOffset = gCRPoint{-o.x - kSinHalfTurn * o.y, kSinHalfTurn * o.x - o.y};
    const int rc = RenderLayer(Rounded(Grown(BoxBounds(), 1)), 0, 0);
    RefreshAfterDocumentChange();
    return rc;
}

int CTextLayer::Transform(const CDynamicTransformInfo& info, gCPoint, int)
{
    if (MoveRefused())
        return SendLayerLockedNotice();
    CTmpLayerLoader loader(this);
    m_Cells.Zero();
    const gCRRect before = BoxBounds();
    // Mirroring comes later and negates the rotation, so each mirror flips the turn beforehand: a
    // turn of 0.1 on level text goes in as 0.9, and the mirror brings it back to 0.1. Two mirrors
    // cancel out.
    float r = info.m_rRotation;
    if (info.m_fMirrorH)
        r = -r;
    if (info.m_fMirrorV)
        r = -r;
    if (r != 0) {
        m_wndText.m_rRotation = Fraction(Rotation() + r);
        RotateOffset(r);
    }
    // Only the horizontal scale reaches the fonts; a vertical one moves the text without
    // stretching it.
    if (info.m_rScaleX != 1.0f)
        RescaleFonts(info.m_rScaleX);
    if (info.m_rScaleX != 1.0f || info.m_rScaleY != 1.0f)
        m_wndText.m_ptOffset = gCRPoint{Offset().x * info.m_rScaleX, Offset().y * info.m_rScaleY};
    if (info.m_fMirrorH) {
        m_wndText.m_rRotation = Fraction(-Rotation());
        m_wndText.m_ptOffset.x = -Offset().x;
    }
    if (info.m_fMirrorV) {
        m_wndText.m_rRotation = Fraction(-Rotation());
        m_wndText.m_ptOffset.y = -Offset().y;
    }
    // Added last, so that the shift is neither scaled nor mirrored.
    m_wndText.m_ptOffset.x += info.m_rOffsetX;
    m_wndText.m_ptOffset.y += info.m_rOffsetY;
    const int rc = RenderAfterPlacement(before, 1, 1);
    RefreshAfterDocumentChange();
    return rc;
}

int CTextLayer::TestHitTransformObject(const gCRPoint& point)
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return kNothingHit;
    CTabletPoint at;
    at.x = point.x, at.y = point.y;
    m_pCanvas->UnTranslate(at);
    return PointInText(gCPoint{RoundToInt(at.x), RoundToInt(at.y)}) ? int(kErrNone) : kNothingHit;
}

// A refused layer gets its notice here and counts as not hit; otherwise a hit returns whatever
// SetXFormOverlay returned.
int CTextLayer::HitTransformObject(const gCRPoint& point)
{
    if (MoveRefused()) {
        (void)SendLayerLockedNotice();
        return kNothingHit;
    }
    return TestHitTransformObject(point) == kErrNone ? SetXFormOverlay() : kNothingHit;
}

int CTextLayer::SetXFormOverlay()
{
    if (MoveRefused())
        return SendLayerLockedNotice();
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    if (!m_pCanvas || !m_pCanvas->CanvasWidget() || !overlay)
        return kErrHandled;
    const gCPoint box = BoxSize(), size = CanvasSize();
    CXFormOverlayManager::CXFormParams params;
    params.m_nFlags = 135;
    // The bounds lie around the box's own centre, and the offset is moved to count from the canvas
    // corner: on an 800 x 600 canvas, (10, -20) becomes (410, 280). The overlay's rotation has the
    // opposite sign; XFormCallbackProc undoes both.
    params.m_rcBounds = gCRRect{-float(box.x) / 2, -float(box.y) / 2, float(box.x) / 2, float(box.y) / 2};
    params.m_rRotation = -Rotation();
    params.m_ptOffset = gCRPoint{float(size.x) / 2 + Offset().x, float(size.y) / 2 + Offset().y};
    return overlay->AttachToObject(params, &CTextLayer::XFormCallbackProc, this, 0);
}

int CTextLayer::XFormCallbackProc(void* object, int64_t, CXFormOverlayManager::CXFormParams& params, int state)
{
    auto* layer = static_cast<CTextLayer*>(object);
    if (!layer || !layer->m_pCanvas || !layer->m_pCanvas->CanvasWidget())
        return kErrHandled;
    SOverlayState& saved = OverlayState();
    CTextLayerRichTextWidget& w = layer->m_wndText;
    // Handled before the parameters are compared, so ending changes no placement; it drops the
    // saved text and gives back editing if the drag's start took it away.
    if (state == CXFormOverlayManager::kStateEnd) {
        saved.m_rtOldText = CRichText();
        layer->m_rFirstBaseline = w.FirstBaseline();
        if (saved.m_fWasEditable)
            (void)w.SetEditable(1);
        return kErrNone;
    }
    if (state == CXFormOverlayManager::kStateDragStart) {
        saved.m_fStateSaved = 0;
        saved.m_rOldScale = params.m_rScaleX;
        saved.m_fWasEditable = w.m_fEditable;
        if (w.m_fEditable)
            (void)w.SetEditable(0);
    } else if (state == CXFormOverlayManager::kStateApply) {
        (void)layer->ScriptText(-1);
    }
    const gCPoint size = layer->CanvasSize();
    const gCRPoint target{params.m_ptOffset.x - float(size.x) / 2, params.m_ptOffset.y - float(size.y) / 2};
    // The comparisons are exact: a call that repeats the current values saves nothing and renders
    // nothing.
    const bool moved = !(w.m_ptOffset.x == target.x && w.m_ptOffset.y == target.y);
    const bool turned = !(params.m_rRotation == -w.m_rRotation);
    const bool scaled = !(saved.m_rOldScale == params.m_rScaleX);
    const gCRRect before = layer->BoxBounds();
    // Must run before the assignments below, since it captures the values a cancel restores. The
    // flag keeps later steps of the drag from overwriting them.
    if ((moved || turned || scaled) && !saved.m_fStateSaved) {
        saved.m_fStateSaved = 1;
        (void)SetBackboneData(kIdTextChanging, layer, 0);
        saved.m_rtOldText = layer->Text();
        saved.m_ptOriginalOffset = w.m_ptOffset;
        saved.m_rOriginalRotation = w.m_rRotation;
    }
    if (moved)
        w.m_ptOffset = target;
    if (turned)
        w.m_rRotation = -params.m_rRotation;
    if (scaled) {
        // Always applied to the text saved at the first change, never compounded.
        CRichText copy = saved.m_rtOldText;
        copy.RescaleText(params.m_rScaleX);
        if (const int rc = w.SetText(copy, 1))
            return rc;
        // Updated only after SetText succeeds, so a failed scale still counts as a change at the
        // next call.
        saved.m_rOldScale = params.m_rScaleX;
    }
    if (moved || turned || scaled)
        if (const int rc = layer->RenderAfterPlacement(Grown(before, 1), 1, 1))
            return rc;
    if (state == CXFormOverlayManager::kStateCancel && saved.m_fStateSaved) {
        // Taken before the old placement returns, so that the area the dragged text covered is
        // rendered again too.
        const gCRRect again = layer->BoxBounds();
        w.m_rRotation = saved.m_rOriginalRotation;
        w.m_ptOffset = saved.m_ptOriginalOffset;
        if (const int rc = w.SetText(saved.m_rtOldText, 1))
            return rc;
        (void)layer->RenderAfterPlacement(Grown(again, 1), 1, 1);
        (void)SetBackboneData(kIdRollBackUndo, nullptr, 0);
    }
    return kErrNone;
}
