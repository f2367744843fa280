/*
 * Draws the caret and selection, times the blinking and slides the label so that the caret stays
 * in view. Both boxes come from the character positions plus the label's left edge, so the
 * positions must be current before anything here runs. Caret and Heartbeat only mark areas for
 * redrawing; the inversion itself happens in RenderSelectionAndCaret, after the base class has
 * drawn the field.
 */
#include <algorithm>

#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxEdWidget.h"
#include "text/TextEditing.h"
#include "widgets/CBackdrop.h"
#include "widgets/WidgetRects.h"

bool CTxEdWidget::HasKeyFocus()
{
    return HoldsKeyFocus(*this);
}

// The box is centred on the line height: a height of 24 and a line of 16 give top 4 and bottom 20.
// The caret is 2 pixels wide and straddles its boundary, so a boundary at 37 gives 36 to 38; at
// position 0 it starts on the label's edge instead.
gCRect CTxEdWidget::CaretBox(bool selection) const
{
    const double H = m_pImage ? m_pImage->Height() : Height();
    const double h = m_Label.TextRenderer().m_rLineHeight;
    const int32_t top = RoundHalfAway((H - h) / 2), bottom = RoundHalfAway((H + h) / 2);
    const int32_t L = m_Label.Rect().left;
    const auto at = [this](int32_t i) { return m_anPositions.GetSize() > 0 ? m_anPositions[i] : 0; };
    if (selection)
        return HasSelection() ? gCRect{L + at(SelStart()), top, L + at(SelEnd()), bottom} : gCRect{};
    const int32_t x = m_nCaret == 0 || m_anPositions.GetSize() == 0 ? 0 : at(m_nCaret) - 1;
    return gCRect{L + x, top, L + x + 2, bottom};
}

// Callers use it on both sides of a change: with 0 to mark the old boxes, then with 1 to mark the
// new ones and restart the blink.
int CTxEdWidget::Caret(int show)
{
    if (show) {
        m_BlinkTrack.m_Timer.StartTimer();
        m_BlinkTrack.m_fRunning = 1;
    }
    if (HasSelection())
        InvalidateArea(CaretBox(true), 0);
    InvalidateArea(CaretBox(false), show);
    return kErrNone;
}

int CTxEdWidget::Heartbeat()
{
    if (!HasKeyFocus())
        return kErrNone;
    const int32_t value = int32_t(m_BlinkTrack.m_fRunning ? m_BlinkTrack.CalcVal() : m_BlinkTrack.m_rEnd);
    if (value != m_nBlinkValue) {
        m_nBlinkValue = value;
        InvalidateArea(CaretBox(false), 1);
    }
    return kErrNone;
}

int CTxEdWidget::RenderSelectionAndCaret(const gCRect& area, CImage* backBuffer)
{
    if (!backBuffer || !Backdrop() || (m_fFocusOnlySelection && !HasKeyFocus()))
        return kErrNone;
    // The caret shows only while the blink value is 0; a selection does not blink.
    if (!HasSelection() && m_nBlinkValue != 0)
        return kErrNone;
    const gCRect box = CaretBox(HasSelection());
    // The box is local to the field, so it is moved by the field's own corner before it is clipped
    // to the area being drawn.
    return InvertArea(backBuffer, IntersectRects(MovedRect(box, m_rRect.left, m_rRect.top), area));
}

int CTxEdWidget::PassRenderAreaOpaque(const gCRect& rect, CImage* image, uint32_t opacity, gCRect& cover)
{
    const int rc = CTxImWidget::PassRenderAreaOpaque(rect, image, opacity, cover);
    // This pass and the transparent one test OpaqueBlit() in opposite senses, so only one of them
    // inverts; a second inversion would undo the first.
    return rc == kErrNone && OpaqueBlit() ? RenderSelectionAndCaret(rect, image) : rc;
}

int CTxEdWidget::PassRenderAreaTransparent(const gCRect& rect, CImage* image, uint32_t opacity)
{
    const int rc = CTxImWidget::PassRenderAreaTransparent(rect, image, opacity);
    return rc == kErrNone && !OpaqueBlit() ? RenderSelectionAndCaret(rect, image) : rc;
}

int CTxEdWidget::PassMessage(uint32_t id, void* data, uint64_t value)
{
    if (id == kFocusLostID && data == this) {
        if (m_fFocusOnlySelection)
            if (const int rc = UnselectText(0))
                return rc;
        // Any value but 0 hides the caret. It is set after UnselectText, whose Heartbeat may
        // change it.
        m_nBlinkValue = 1;
        InvalidateClient(1);
    }
    return CTxImWidget::PassMessage(id, data, value);
}

void CTxEdWidget::SetTabFocus(int redraw)
{
    CTxImWidget::SetTabFocus(redraw);
    SelectText(1);
}

// --- Keeping the caret in view ---

void CTxEdWidget::SetChildTxWJustify(int justify)
{
    CWidget::SPositioner& p = m_Label.Positioner();
    p.m_fXFromRight = p.m_fXPlacesRight = justify == 1;
    p.m_fCentreH = justify != 0 && justify != 1;
}

void CTxEdWidget::MoveLabel(int32_t x)
{
    SetChildTxWJustify(0);
    m_Label.Positioner().m_rX = float(x) / m_rUIScale;
    m_Label.RecalcSizePosition(0);
}

// Takes the first case that applies. In a field 100 wide with the label at 2, a character from 150
// to 158 ends past 98, so the label moves to 98 - 158 = -60. Going back to x 40 gives -20, so it
// moves to 2 - 40 = -38 and the character starts at 2.
int CTxEdWidget::EnsureCharVisible(int index)
{
    const int n = m_anPositions.GetSize();
    const int i = n > 0 ? std::clamp(index, 0, n - 1) : 0;
    const int32_t x = n > 0 ? m_anPositions[i] : 0;
    const int32_t x2 = i + 1 < n ? m_anPositions[i + 1] : x;
    const int32_t L = m_Label.Rect().left, W = Width(), labelWidth = m_Label.Width();
    if (L + x <= 1) {
        MoveLabel(2 - x);
    } else if (L + x2 > W - 2) {
        MoveLabel(W - 2 - x2);
    } else if (labelWidth > W) {
        // A label wider than the field must leave no gap: its right edge is pulled back to the
        // field's edge, or its left edge to the 2-pixel margin.
        if (m_Label.Rect().right < W)
            MoveLabel(W - labelWidth);
        else if (L > 0)
            MoveLabel(2);
    } else if (labelWidth < W) {
        m_Label.Positioner().m_rX = 2.0f / m_rUIScale;
        SetChildTxWJustify(m_nJustify);
    }
    return kErrNone;
}
