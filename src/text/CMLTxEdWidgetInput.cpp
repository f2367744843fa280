/*
 * Turns keys and mouse presses into edits, selections and caret moves. KeyDown hands a key to
 * ControlKey, PlainKey or MovementKey and claims it through taker when it was used. In a selection
 * m_ptCaret is the end that moves and m_ptSelEnd the end that stays; making them equal clears it.
 * A pixel x becomes a column through CalcNewCaretXLoc, and after either end is set directly
 * CalcCharacterPositions must run, because drawing reads the positions it caches.
 */
#include <algorithm>

#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CMLTxEdWidget.h"
#include "text/TextEditing.h"

namespace {

// A key the editor leaves to others.
constexpr int kNotTaken = -1;

int Held(int (CAppBase::*query)() const)
{
    return CAppBase::m_pApp ? (CAppBase::m_pApp->*query)() : 0;
}

// PlainKey asks this before its switch, so a movement key's code must lie outside both ranges to
// reach MovementKey. 127 falls in the gap between them and so reaches Delete.
bool IsTypedChar(uint32_t key)
{
    return (key >= 0x20 && key <= 0x7E) || (key >= 0x80 && key <= 0xFFFEFFFF);
}

} // namespace

// --- Keys ---

int CMLTxEdWidget::KeyDown(CWidget*& taker, uint32_t key)
{
    // A key already taken, or one meant for another widget, is passed over without an error.
    if (taker || !Parent() || Parent()->ChildWithFocus() != this || !HoldsKeyFocus(*this))
        return kErrNone;
    if (const int rc = Caret(0, 0))
        return rc;
    const bool control = Held(&CAppBase::IsCtrlKeyDown);
    // MovementKey restarts the caret itself, so this path returns without the closing Caret call.
    if (control && key >= kKeyLeft && key <= kKeyEnd) {
        const int rc = MovementKey(key);
        if (rc == kErrNone)
            taker = this;
        return rc;
    }
    const int rc = control ? ControlKey(key) : PlainKey(key);
    // taker stays unset, so the key remains open to others, and the caller sees success.
    if (rc == kNotTaken)
        return kErrNone;
    if (rc != kErrNone)
        return rc;
    taker = this;
    return Caret(1, 1);
}

int CMLTxEdWidget::ControlKey(uint32_t key)
{
    if (key == 'J' || key == 10 || key == 13)
        return SendToApp(kEnterID);
    // Setting bit 0x20 folds the case: 'C' (0x43) and 'c' (0x63) both give 0x63.
    switch (key | 0x20u) {
    case 'c': return DoCopy();
    case 'v': return DoPaste();
    case 'x': return DoCut();
    case 'a': return SelectText(1);
    default: return kNotTaken;
    }
}

int CMLTxEdWidget::PlainKey(uint32_t key)
{
    if (IsTypedChar(key))
        return TypeChar(uint16_t(key));
    switch (key) {
    case 8: return Delete(1);
    case 127: return Delete(0);
    case 10:
    case 13: return TypeChar(kParagraph);
    case 27: return SendToApp(kEscapeID);
    default: return key >= kKeyLeft && key <= kKeyPageDown ? MovementKey(key) : kNotTaken;
    }
}

// At the length limit a typed unit is swallowed, as is a 0 unit, which
// would end the text early for everything that reads it as units.
int CMLTxEdWidget::TypeChar(uint16_t unit)
{
    // The selection counts as already gone, since typing replaces it. With a limit of 10 and 10
    // units, 3 of them selected, 10 - 3 + 1 = 8 passes; with none selected 11 is refused. A
    // negative limit means no limit.
    if (unit == 0 || (m_nMaxLength >= 0 && m_csText.Length() - (SelMax() - SelMin()) + 1 > m_nMaxLength))
        return kErrNone;
    return AddChar(unit);
}

int CMLTxEdWidget::SendToApp(uint32_t id)
{
    return CAppBase::m_pApp ? CAppBase::m_pApp->PassMessage(id, this, 0) : kErrNone;
}

// --- Moving the caret ---

int CMLTxEdWidget::VerticalMove(int rows)
{
    // EndX includes the old row's justification offset, and CalcNewCaretXLoc takes off the new
    // row's, so just the edge buffer is removed here. This keeps the caret at about the same pixel
    // x across rows of different widths.
    const int x = EndX(m_ptCaret, m_anCaretRowPos) - ColumnEdgeBufferWidth();
    m_ptCaret.y = std::clamp(m_ptCaret.y + rows, 0, GetRowCount() - 1);
    return CalcNewCaretXLoc(x);
}

int CMLTxEdWidget::MovementKey(uint32_t key)
{
    if (GetRowCount() == 0)
        return kErrNone;
    const bool shift = Held(&CAppBase::IsShiftKeyDown), control = Held(&CAppBase::IsCtrlKeyDown);
    // The rows of the old selection are noted before the caret moves, so the repaint at the end
    // can cover them too.
    const int low = std::min(m_ptCaret.y, m_ptSelEnd.y), high = std::max(m_ptCaret.y, m_ptSelEnd.y);
    // Without Shift, Left and Right on a selection go to its near edge instead of one character
    // on.
    const bool collapse = HasSelection() && !shift;
    const int64_t at = CaretPos();
    const int last = GetRowCount() - 1;
    // A page is one row less than fits: height 200 and rows of 20 give 10 - 1 = 9. It is at least
    // 1, so the key still moves in a very low widget.
    const int page = std::max(Height() / std::max(GetRowHeight(), 1) - 1, 1);
    int rc = kErrNone;
    if ((key == kKeyLeft || key == kKeyRight) && control) {
        const gCPoint moved = RowWordMove(m_csText.Units(), m_ptCaret, GetRowCount(), key == kKeyRight,
                                          [this](int row) { return RowFirst(row); },
                                          [this](int row) { return RowLength(row); });
        // Going through the index settles the place: the full length of one row becomes column 0
        // of the next.
        m_ptCaret = PosFromCharIndex(CharIndexFromRowPos(moved));
    } else if (key == kKeyLeft) {
        m_ptCaret = PosFromCharIndex(collapse ? SelMin() : std::max<int64_t>(at - 1, 0));
    } else if (key == kKeyRight) {
        m_ptCaret = PosFromCharIndex(collapse ? SelMax() : std::min(at + 1, m_csText.Length()));
    } else if (const int rows = VerticalKeyRows(key, page)) {
        rc = VerticalMove(rows);
    } else if (key == kKeyHome) {
        m_ptCaret = control ? gCPoint{0, 0} : gCPoint{0, m_ptCaret.y};
    } else if (key == kKeyEnd) {
        const int row = control ? last : m_ptCaret.y;
        m_ptCaret = gCPoint{ShownLength(row), row};
    }
    if (rc != kErrNone)
        return rc;
    // With Shift held m_ptSelEnd stays where it was, which extends the selection.
    if (!shift)
        m_ptSelEnd = m_ptCaret;
    if (const int calc = CalcCharacterPositions())
        return calc;
    if (const int shown = EnsureRowVisible(m_ptCaret.y, 0))
        return shown;
    Caret(1, 0);
    InvalidateRows(std::min(low, m_ptCaret.y), std::max(high, m_ptCaret.y), 1);
    return kErrNone;
}

void CMLTxEdWidget::InvalidateRows(int a, int b, int redraw)
{
    const int lo = std::min(a, b), hi = std::max(a, b);
    InvalidateArea(gCRect{0, RowTop(lo), Width(), RowTop(hi) + GetRowHeight()}, redraw);
}

// --- The mouse ---

int CMLTxEdWidget::DragSelect()
{
    // Moves just the caret end, so the selection grows from where the press left m_ptSelEnd. A
    // pointer above or below the rows is held to the first or last one.
    return TrackLeftDrag(*this, [this](gCPoint now) {
        Caret(0, 0);
        const int before = m_ptCaret.y;
        m_ptCaret.y = std::clamp(RowAtYPos(now.y), 0, GetRowCount() - 1);
        if (const int rc = CalcNewCaretXLoc(now.x - ColumnEdgeBufferWidth()))
            return rc;
        EnsureRowVisible(m_ptCaret.y, 0);
        InvalidateRows(before, m_ptCaret.y, 0);
        return Caret(1, 1);
    });
}

int CMLTxEdWidget::ButtonDownL(CWidget*& taker, gCPoint& point)
{
    taker = this;
    if (GetRowCount() == 0)
        return kErrNone;
    const int row = std::clamp(RowAtYPos(point.y), 0, GetRowCount() - 1);
    // The elapsed time must be read before the timer is restarted below. Quick presses on one row
    // count 0, 1, 2, 3 and then 0 again: place the caret, select the word, the row, the whole
    // text.
    const bool series = m_timClick.ElapsedMilliSeconds() < uint32_t(m_nClickTime) && row == m_nClickRow;
    m_nClickCount = series ? (m_nClickCount + 1) % 4 : 0;
    m_timClick.StartTimer();
    m_nClickRow = row;
    Caret(0, 0);
    // The row is set before the x is worked out, because the column is looked up in that row's
    // positions.
    m_ptCaret.y = row;
    if (const int rc = CalcNewCaretXLoc(point.x - ColumnEdgeBufferWidth()))
        return rc;
    const int last = GetRowCount() - 1;
    if (m_nClickCount == 0) {
        if (!Held(&CAppBase::IsShiftKeyDown))
            m_ptSelEnd = m_ptCaret;
    } else if (m_nClickCount == 1) {
        int start = 0, end = 0;
        // The units passed start at the row's first character, so start and end come back as
        // columns of this row.
        WordAround(m_csText.Units() + RowFirst(row), ShownLength(row), m_ptCaret.x, start, end);
        m_ptSelEnd = gCPoint{start, row};
        m_ptCaret.x = end;
    } else if (m_nClickCount == 2) {
        m_ptSelEnd = gCPoint{0, row};
        m_ptCaret.x = ShownLength(row);
    } else {
        m_ptSelEnd = gCPoint{0, 0};
        m_ptCaret = gCPoint{ShownLength(last), last};
    }
    if (const int rc = CalcCharacterPositions())
        return rc;
    InvalidateClient(0);
    if (m_nClickCount == 0)
        if (const int rc = DragSelect())
            return rc;
    return Caret(1, 1);
}
