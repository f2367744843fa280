/*
 * Paints an editable text widget over its table base class and runs its blinking caret. RenderArea
 * lets the base draw the rows, then lays either the selection or the caret on top, not both. Both
 * are placed from m_ptCaret, m_ptSelEnd and the pixel positions cached for their rows, so those
 * positions must be up to date before a paint. Heartbeat turns the m_ttBlink transition into
 * m_fCaretHidden, which the focus, show and hide calls also set.
 */
#include <algorithm>

#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CMLTxEdWidget.h"
#include "text/TextEditing.h"
#include "widgets/WidgetRects.h"

namespace {

constexpr int kHeartbeatsPerBlink = 16;

// The colour with its alpha scaled by a coverage and by (opacity + 1) / 256.
CPixel Covered(CPixel colour, uint32_t coverage, uint32_t opacity)
{
    // Full alpha 255 with coverage 128 gives 128; opacity 255 keeps 128, while opacity 127 gives
    // 128 * 128 >> 8 = 64.
    const uint32_t alpha = (colour.Alpha() * coverage / 255 * (opacity + 1)) >> 8;
    return CPixel((alpha << 24) | (colour.m_nValue & 0xFFFFFF));
}

} // namespace

// --- Rows ---

CPixel CMLTxEdWidget::LineColour(int, int y, const SLineColours& colours) const
{
    // The offset goes in before the division, so a stripe belongs to a row and not to a band of
    // the view: height 20 and a sum of 45 give row 2, which is even and takes m_pxAlt.
    const int row = (y + AbsYOffset()) / std::max(GetRowHeight(), 1);
    return (row & 1) ? colours.m_pxClient : colours.m_pxAlt;
}

int CMLTxEdWidget::RenderTextCell(int row, int, CImage* scratch, int& shadow)
{
    scratch->Zero();
    shadow = UseTextShadow();
    const CTableWidget::CRowData* r = Row(row);
    CTextRenderer& renderer = r && r->m_fSelected ? m_SelectedAttributes : m_TextAttributes;
    renderer.m_eJustify = Justification(0);
    return renderer.RenderText(RowString(row), scratch, 0);
}

// The selection: from the earlier end's x to the later end's, over whole
// rows between them; the text in it takes the selected text colour.
int CMLTxEdWidget::PaintSelection(const gCRect& area, CImage* backBuffer, uint32_t opacity)
{
    // The ends are compared as character indexes, so a selection made backwards is painted like
    // one made forwards.
    const bool caretFirst = CaretPos() <= CharIndexFromRowPos(m_ptSelEnd);
    const gCPoint a = caretFirst ? m_ptCaret : m_ptSelEnd, b = caretFirst ? m_ptSelEnd : m_ptCaret;
    const int xa = EndX(a, caretFirst ? m_anCaretRowPos : m_anSelEndRowPos);
    const int xb = EndX(b, caretFirst ? m_anSelEndRowPos : m_anCaretRowPos);
    const int h = GetRowHeight(), W = Width();
    // With the ends on rows 1 and 4 the spans are row 1 from xa, rows 2 to 3 in full, and row 4 up
    // to xb. On a single row the first span covers everything, as the last has no width.
    const gCRect spans[3] = {
        gCRect{xa, RowTop(a.y), a.y == b.y ? xb : W, RowTop(a.y) + h},
        gCRect{0, RowTop(a.y) + h, W, RowTop(b.y)},
        gCRect{0, RowTop(b.y), a.y == b.y ? 0 : xb, RowTop(b.y) + h},
    };
    const CPixel back = DrawingColour(GetSelectBackColour(), opacity, 0);
    const CPixel text = m_SelectedAttributes.m_pxColour;
    const CImage& content = ContentImage();
    // Both images are walked with the same coordinates, so the area is also cut to the content
    // image's size.
    const gCRect bounds{0, 0, std::min(W, content.Width()), std::min(Height(), content.Height())};
    for (const gCRect& span : spans) {
        const gCRect r = IntersectRects(IntersectRects(span, area), bounds);
        if (IsEmptyArea(r))
            continue;
        CImNav out(backBuffer, &r);
        CImNav in(&const_cast<CImage&>(content), &r);
        if (!out.m_fLocked || !in.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < out.m_nHeight; ++y)
            for (int32_t x = 0; x < out.m_nWidth; ++x) {
                // The back colour must go down first; the text is then blended over it, with the
                // content image's alpha as its coverage.
                CPixel::m_pBlendProc(out.Row(y) + x, back);
                CPixel::m_pBlendProc(out.Row(y) + x, Covered(text, in.Row(y)[x].Alpha(), opacity));
            }
    }
    return kErrNone;
}

int CMLTxEdWidget::RenderArea(const gCRect& area, CImage* backBuffer, uint32_t opacity)
{
    if (const int rc = CMLTableWidget::RenderArea(area, backBuffer, opacity))
        return rc;
    if (!Active() || opacity == 0)
        return kErrNone;
    if (HasSelection())
        return PaintSelection(area, backBuffer, opacity);
    if (!m_fShowCaret || m_fCaretHidden)
        return kErrNone;
    gCRect caret;
    CaretRect(caret);
    return InvertArea(backBuffer, IntersectRects(IntersectRects(caret, area), ClientRect()));
}

// --- The caret ---

void CMLTxEdWidget::CaretRect(gCRect& rect) const
{
    // At column 0 the caret starts at the text's edge; elsewhere it starts one pixel before the
    // boundary. Positions 0, 7, 15 and column 2 give x = 14.
    const int n = m_anCaretRowPos.GetSize();
    const int column = std::clamp(m_ptCaret.x, 0, std::max(n - 1, 0));
    const int x = column == 0 || n == 0 ? 0 : m_anCaretRowPos[column] - 1;
    const int left = JustificationOffset(m_ptCaret.y) + ColumnEdgeBufferWidth() + x;
    const int top = RowTop(m_ptCaret.y);
    rect = gCRect{left, top, left + 2, top + GetRowHeight() - 1};
}

// Marks the caret's rectangle where it stands now. Callers use Caret(0, 0) before a move, to
// unhide it and mark the old place, and Caret(1, ...) afterwards, to mark the new place and
// restart the blink.
int CMLTxEdWidget::Caret(int restart, int redraw)
{
    if (restart) {
        m_ttBlink.m_Timer.StartTimer();
        m_ttBlink.m_fRunning = 1;
    } else {
        m_fCaretHidden = 0;
    }
    gCRect rect;
    CaretRect(rect);
    InvalidateArea(rect, redraw);
    return kErrNone;
}

int CMLTxEdWidget::HideCaret(int redraw)
{
    m_fCaretHidden = 1;
    InvalidateClient(redraw);
    return kErrNone;
}

int CMLTxEdWidget::ShowCaretNow(int redraw)
{
    m_ttBlink.m_Timer.StartTimer();
    m_ttBlink.m_fRunning = 1;
    m_fCaretHidden = 0;
    InvalidateClient(redraw);
    return kErrNone;
}

int CMLTxEdWidget::SetBlinkRate(int ms)
{
    m_ttBlink.m_rPeriod = float(std::max(ms, 1));
    return kErrNone;
}

int CMLTxEdWidget::Heartbeat()
{
    // The beat is counted just while the widget holds the key focus, and 15 of 16 beats end here.
    if (!HoldsKeyFocus(*this) || (++m_nBeatCount % kHeartbeatsPerBlink) != 0)
        return kErrNone;
    const int state = int(m_ttBlink.m_fRunning ? m_ttBlink.CalcVal() : m_ttBlink.m_rEnd);
    // Repaints on a change of state alone, so steady beats cost no drawing.
    if (state != m_fCaretHidden) {
        m_fCaretHidden = state;
        gCRect rect;
        CaretRect(rect);
        InvalidateArea(rect, 1);
    }
    return kErrNone;
}

int CMLTxEdWidget::PassMessage(uint32_t id, void* data, uint64_t value)
{
    // Setting m_ptSelEnd to the caret empties the selection. The base class still gets the message
    // afterwards.
    if (id == kFocusLostID && data == this) {
        if (m_fUnselectOnFocusLoss)
            m_ptSelEnd = m_ptCaret;
        m_fCaretHidden = 1;
        InvalidateClient(0);
    }
    return CMLTableWidget::PassMessage(id, data, value);
}
