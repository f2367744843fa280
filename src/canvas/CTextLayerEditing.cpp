// Editing a text layer in place: the embedded editor's overrides (the edit
// gate, the one-step undo copy, coordinates through the layer's box), the
// press on the layer with its drags, and the clipboard and undo commands.
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "framework/CAppBase.h"
#include "widgets/CBackdrop.h"

using namespace textrects;

namespace {

// One full turn in radians. The rotation is kept in turns, so angles are divided or multiplied by
// this.
constexpr float kTwoPi = 6.2831855f;
constexpr int32_t kIdCurrentTool = int(0xff00003b);
// A click outside the text while editing moves it only after this many canvas pixels.
constexpr float kMoveThreshold = 4.0f;

enum EDragMode { kDragNone, kDragMove, kDragRotate, kDragScale };

// Asks the application about a key through a member pointer, and answers false when there is no
// application.
bool Held(int (CAppBase::*test)() const) { return CAppBase::m_pApp && (CAppBase::m_pApp->*test)(); }

} // namespace

// --- The embedded editor ---

CTextLayer::CTextLayerRichTextWidget::CTextLayerRichTextWidget(CTextLayer* owner)
{
    m_fFitToText = 1;
    (void)SetUseCustomRenderData(1, 0);
    (void)SetUseShadow(0, 0);
    (void)SetBorders(gCRRect{0, 0, 0, 0}, 0);
    // The overrides below reach the layer through this pointer and test it before use.
    m_pLayer = owner;
}

CTextLayer::CTextLayerRichTextWidget::~CTextLayerRichTextWidget() = default;

// Starting to edit takes the undo copy and announces the change. Stopping drops a remaining
// selection and repaints the box without it.
int CTextLayer::CTextLayerRichTextWidget::SetEditable(int on)
{
    // Reduced to 0 or 1 so that the comparison with the stored flag holds. A call with 5 while
    // editing is on changes nothing and must not retake the undo copy.
    on = on != 0;
    if (!m_pLayer || on == m_fEditable)
        return kErrNone;
    m_fEditable = on;
    if (on) {
        // The text as it stands when editing begins. Escape and undo return to it unless a later
        // edit replaces the copy.
        m_rtUndoText = RichText();
        (void)SetBackboneData(kIdTextChanging, m_pLayer, 0);
        return Caret(1, 1);
    }
    if (CaretPt().x != SelEndPt().x || CaretPt().y != SelEndPt().y) {
        (void)UnselectText(1);
        const gCRect area = Rounded(Grown(m_pLayer->BoxBounds(), 1));
        m_pLayer->InvalidateCanvasArea(area, 0);
        (void)m_pLayer->RenderLayer(area, 1, 1);
    }
    return Caret(0, 1);
}

// Exchanges text and copy, so a second call brings back what the first one undid. With "ab" shown
// and "a" in the copy, the text becomes "a" and the copy "ab".
void CTextLayer::CTextLayerRichTextWidget::SwapWithUndoCopy()
{
    // Kept first, because SetText replaces the text that must become the new copy.
    CRichText current = RichText();
    (void)SetText(m_rtUndoText, 0);
    m_rtUndoText = current;
}

void CTextLayer::CTextLayerRichTextWidget::BackdropToLocal(gCPoint& point)
{
    if (m_pLayer)
        m_pLayer->TranslateFromUIToWidget(point);
}

void CTextLayer::CTextLayerRichTextWidget::LocalToBackdrop(gCPoint& point)
{
    if (m_pLayer)
        m_pLayer->TranslateFromWidgetToUI(point);
}

void CTextLayer::CTextLayerRichTextWidget::BackdropToLocal(gCRect& rect)
{
    gCPoint a{rect.left, rect.top}, b{rect.right, rect.bottom};
    // The corners are points, so this picks the point overload and does not call itself.
    BackdropToLocal(a), BackdropToLocal(b);
    rect = gCRect{a.x, a.y, b.x, b.y};
}

void CTextLayer::CTextLayerRichTextWidget::LocalToBackdrop(gCRect& rect)
{
    gCPoint a{rect.left, rect.top}, b{rect.right, rect.bottom};
    LocalToBackdrop(a), LocalToBackdrop(b);
    rect = gCRect{a.x, a.y, b.x, b.y};
}

// Gate run before the base class changes the text. A nonzero result stops the edit, and callers
// return it unchanged.
int CTextLayer::CTextLayerRichTextWidget::BeforeEdit(bool takeUndoCopy)
{
    if (m_pLayer)
        if (m_pLayer->EditRefused())
            return SendLayerLockedNotice();
    const bool selected = CaretPt().x != SelEndPt().x || CaretPt().y != SelEndPt().y;
    // Without a selection the older copy stays. Typing "abc" one character at a time therefore
    // leaves the copy from before the "a", and one undo removes the whole run.
    if (takeUndoCopy && selected)
        m_rtUndoText = RichText();
    // Sent after the gate has let the edit through and before the text changes.
    if (m_pLayer)
        m_pLayer->NotifyTextChange();
    return kErrNone;
}

int CTextLayer::CTextLayerRichTextWidget::AddChar(uint16_t unit)
{
    const int rc = BeforeEdit(true);
    return rc ? rc : CRichTextWidget::AddChar(unit);
}

int CTextLayer::CTextLayerRichTextWidget::Delete(int backspace)
{
    const int rc = BeforeEdit(true);
    return rc ? rc : CRichTextWidget::Delete(backspace);
}

int CTextLayer::CTextLayerRichTextWidget::DeleteSelectedText(int clearAll, int redraw)
{
    const int rc = BeforeEdit(true);
    return rc ? rc : CRichTextWidget::DeleteSelectedText(clearAll, redraw);
}

int CTextLayer::CTextLayerRichTextWidget::InsertText(const uint16_t* units, int redraw)
{
    // The undo copy is left alone here, so an insertion does not overwrite one taken earlier.
    const int rc = BeforeEdit(false);
    return rc ? rc : CRichTextWidget::InsertText(units, redraw);
}

int CTextLayer::CTextLayerRichTextWidget::DoPaste()
{
    if (int rc = BeforeEdit(false))
        return rc;
    // A paste takes the copy with or without a selection, unlike typing. It comes after the gate,
    // so a refused paste keeps the previous copy.
    m_rtUndoText = RichText();
    return CRichTextWidget::DoPaste();
}

// Moving the caret leaves the text as it is, so the edit gate is not asked and the keys work on a
// locked layer too.
int CTextLayer::CTextLayerRichTextWidget::MovementKey(uint32_t key)
{
    if (m_pLayer)
        m_pLayer->NotifyTextChange();
    return CRichTextWidget::MovementKey(key);
}

int CTextLayer::CTextLayerRichTextWidget::CanPaste()
{
    return m_fEditable && RichText().CanPaste();
}

int CTextLayer::CTextLayerRichTextWidget::Caret(int show, int)
{
    // Typing and clicks see the caret at once, not a blink later.
    if (show)
        SetCaretPhase(0);
    // The caller's second argument is ignored. While the layer has the suppress flag set around an
    // edit, the base class gets 0, otherwise 1.
    return CRichTextWidget::Caret(show, m_fSuppressCaretUpdate ? 0 : 1);
}

void CTextLayer::CTextLayerRichTextWidget::InvalidateArea(const gCRect& rect, int redraw)
{
    if (m_pLayer)
        m_pLayer->RedrawBoxArea(rect, redraw);
}

// --- The press ---

int CTextLayer::ButtonDownL(CWidget* canvasWidget, CWidget*& captured, gCPoint& point)
{
    if (!m_pCanvas || !CAppBase::m_pApp)
        return kErrNone;
    // The canvas's own tool; the backbone's answer for a canvas without one.
    int32_t tool = 0;
    if (const CStrokeTool* current = m_pCanvas->CurrentTool())
        tool = current->Type();
    else
        (void)GetBackboneData(kIdCurrentTool, &tool, sizeof tool);
    // True when text is being edited with the text tool and the press misses it. Empty text never
    // counts, since a press then places it.
    const bool outside = Editing() && tool == kToolText && Text().Length() > 0 && !PointInText(point);
    int mode = kDragNone;
    // The order decides when several apply: Ctrl or the rotate tool wins over Alt or the scale
    // tool, and both win over moving. The keys work whatever tool is chosen.
    if (Held(&CAppBase::IsCtrlKeyDown) || tool == kToolRotate)
        mode = kDragRotate;
    else if (Held(&CAppBase::IsAltKeyDown) || tool == kToolScale)
        mode = kDragScale;
    else if (outside || tool == kToolMove)
        mode = kDragMove;
    if (mode == kDragNone) {
        if (tool != kToolText)
            return kErrNone;
        if (Text().Length() == 0) {
            CTabletPoint at;
            at.x = float(point.x), at.y = float(point.y);
            // Converts the press to canvas coordinates in place. The origin is set from it before
            // editing starts, so the caret appears at the right spot.
            m_pCanvas->Translate(at);
            SetInitialTextOrigin(gCRPoint{at.x, at.y});
            SetEditable(1);
            return kErrHandled;
        }
        return ClickInside(captured, point);
    }
    captured = canvasWidget;
    if (MoveRefused())
        return SendLayerLockedNotice();
    return Drag(mode, outside);
}

int CTextLayer::ClickInside(CWidget*& captured, gCPoint point)
{
    if (!m_fVisible || !PointInText(point))
        return kErrNone;
    SetEditable(1);
    NotifyTextChange();
    gCPoint box = point;
    TranslateFromUIToWidget(box);
    // The editor reports its capture here rather than to the caller. If it wants the drag, the
    // canvas widget is named instead, since the canvas receives the mouse.
    CWidget* taker = nullptr;
    const int rc = m_wndText.ButtonDownL(taker, box);
    (void)UpdateUIWithChangedProperties();
    if (rc)
        return rc;
    if (taker)
        captured = m_pCanvas->CanvasWidget();
    return taker ? int(kErrHandled) : int(kErrNone);
}

// Runs its own loop until the button is released. Each step is worked out from the values at the
// press, not from the previous step, so rounding does not add up.
int CTextLayer::Drag(int mode, bool outside)
{
    const gCPoint size = CanvasSize();
    const gCRPoint start = m_pCanvas->CursorOnCanvas(), origin = Offset();
    const float r0 = Rotation();
    const CRichText original = Text();
    // The pivot is the box centre: the canvas centre plus the offset at the press.
    const float cx = float(size.x) / 2 + origin.x, cy = float(size.y) / 2 + origin.y;
    const float a0 = std::atan2(cy - start.y, cx - start.x);
    gCRPoint last = start;
    bool started = false;
    while (CAppBase::m_pApp->LButtonStillDown()) {
        const gCRPoint p = m_pCanvas->CursorOnCanvas();
        if (p.x == last.x && p.y == last.y) {
            (void)CAppBase::m_pApp->LoopHeart(1);
            continue;
        }
        if (!started) {
            // A press outside the text may be a plain click. A movement of (3, 2) is about 3.6
            // pixels and is ignored, while (4, 0) starts the drag. Once started, the threshold no
            // longer applies.
            if (outside && std::hypot(p.x - start.x, p.y - start.y) < kMoveThreshold) {
                (void)CAppBase::m_pApp->LoopHeart(1);
                continue;
            }
            (void)SetBackboneData(kIdTextChanging, this, 0);
            started = true;
        }
        // Read before the placement changes, so the cells the text leaves are repainted too.
        const gCRRect before = BoxBounds();
        if (mode == kDragMove) {
            m_wndText.m_ptOffset = gCRPoint{origin.x + p.x - start.x, origin.y + p.y - start.y};
        } else if (mode == kDragRotate) {
            // The angle swept around the pivot, in turns. A difference of a quarter circle, pi/2,
            // changes the rotation by -0.25. The jump of atan2 at its limit adds a whole turn,
            // which looks the same.
            float t = r0 + (std::atan2(cy - p.y, cx - p.x) - a0) / -kTwoPi;
            // Shift snaps to 24 steps a turn, 15 degrees each: 0.1 becomes 2.4, then 2, then 2/24.
            if (Held(&CAppBase::IsShiftKeyDown))
                t = float(RoundToInt(t * 24.0f)) / 24.0f;
            m_wndText.m_rRotation = t;
        } else {
            // Half a percent per canvas pixel: 100 to the right gives 1.5. 200 to the left would
            // give 0, and the lower limit keeps the factor at 0.001.
            const float k = std::max(std::min(1.0f + (p.x - start.x) * 0.005f, 1000.0f), 0.001f);
            // Scaled from a fresh copy of the text at the press, because the factor covers the
            // whole drag and would otherwise compound.
            CRichText scaled = original;
            scaled.RescaleText(k);
            if (const int rc = m_wndText.SetText(scaled, 1))
                return rc;
        }
        last = p;
        if (const int rc = RenderAfterPlacement(before, 1, 1))
            return rc;
        (void)CAppBase::m_pApp->LoopHeart(1);
    }
    // The press outside never became a drag, so it acts as a click that clears the selection.
    if (!started && outside) {
        (void)m_wndText.UnselectText(1);
        const gCRect area = Rounded(Grown(BoxBounds(), 1));
        InvalidateCanvasArea(area, 0);
        (void)RenderLayer(area, 1, 1);
    }
    // A recording script gets the text where the drag left it.
    (void)ScriptText(-1);
    return kErrHandled;
}

int CTextLayer::RenderAfterPlacement(const gCRRect& before, int render, int notify)
{
    const gCRect a = Rounded(Grown(before, 1)), b = Rounded(Grown(BoxBounds(), 1));
    InvalidateCanvasArea(a, 0);
    InvalidateCanvasArea(b, 0);
    // Rendering covers the old and the new place in one pass. Columns 0 to 10 and 5 to 20 give 0
    // to 20.
    const gCRect both{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    return RenderLayer(both, render, notify);
}

// --- Clipboard and undo ---

template <class Edit> int CTextLayer::EditInPlace(Edit edit)
{
    // Measured before the edit, since UpdateLayerChangedArea compares them with the box afterwards
    // to keep the text's anchor in place.
    const gCPoint size = BoxSize();
    const gCRRect bounds = Grown(BoxBounds(), 1);
    m_wndText.m_fSuppressCaretUpdate = 1;
    const int rc = edit();
    // Cleared before the result is tested, so a failed edit does not leave caret updates
    // suppressed.
    m_wndText.m_fSuppressCaretUpdate = 0;
    if (rc)
        return rc;
    (void)UpdateUIWithChangedProperties();
    return UpdateLayerChangedArea(size, bounds, 1);
}

int CTextLayer::DoCopy()
{
    if (!Editing())
        return kErrNone;
    return EditInPlace([this] { return m_wndText.CRichTextWidget::DoCopy(); });
}

int CTextLayer::DoCut()
{
    if (!Editing())
        return kErrNone;
    if (EditRefused()) {
        (void)SendLayerLockedNotice();
        // A locked layer refuses the removal, but the selected text still reaches the clipboard.
        return m_wndText.CRichTextWidget::DoCopy();
    }
    return EditInPlace([this] { return m_wndText.DoCut(); });
}

int CTextLayer::DoPaste()
{
    if (!Editing())
        return kErrNone;
    if (EditRefused())
        return SendLayerLockedNotice();
    return EditInPlace([this] { return m_wndText.DoPaste(); });
}

int CTextLayer::DoUndo()
{
    if (!Editing())
        return kErrNone;
    const gCPoint size = BoxSize();
    const gCRRect bounds = Grown(BoxBounds(), 1);
    // The copy and the text trade places, so undoing twice restores the edit.
    m_wndText.SwapWithUndoCopy();
    return UpdateLayerChangedArea(size, bounds, 1);
}
