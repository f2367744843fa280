/*
 * Turns keys, mouse clicks and clipboard commands into changes of the text, the caret and the
 * selection. The selection is the span between m_ptCaret and m_ptSelEnd, in either order, and is
 * empty when both give the same index. Edits note the lower index, remove the selection, change
 * m_RichText and end in FinishEdit, which lays the rows out and places the caret. Movements set
 * the two points directly and then recalculate the character positions that drawing relies on. Key
 * input hides the caret first and shows it again once the key was used.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/CAppBase.h"
#include "text/CRichTextWidget.h"
#include "text/TextEditing.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr uint32_t kEnterID = 0xF0000003, kEscapeID = 0xF0000004;
constexpr uint32_t kKeyLeft = 0xFFFFFF00, kKeyRight = 0xFFFFFF01, kKeyHome = 0xFFFFFF04, kKeyEnd = 0xFFFFFF05,
                   kKeyPageDown = 0xFFFFFF07;

int Held(int (CAppBase::*query)() const)
{
    // Without an application object every modifier key counts as not held.
    return CAppBase::m_pApp ? (CAppBase::m_pApp->*query)() : 0;
}

} // namespace

int64_t CRichTextWidget::SelMin() const
{
    return std::min(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

int64_t CRichTextWidget::SelMax() const
{
    return std::max(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

// The order matters: the rows must be recalculated before an index can be turned into a row
// position, and the character positions are measured for the new caret. Both points end up equal,
// so an edit leaves no selection.
int CRichTextWidget::FinishEdit(int64_t index)
{
    m_nStableFrom = index;
    if (const int rc = RecalcRows())
        return rc;
    m_ptCaret = m_ptSelEnd = PosFromCharIndex(index);
    if (const int rc = CalcCharacterPositions())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(1);
    return rc;
}

int CRichTextWidget::RemoveSelection()
{
    const int64_t lo = SelMin(), hi = SelMax();
    // SelMax is one past the last selected character, while DeleteChars takes an inclusive end,
    // hence hi - 1.
    return hi > lo ? DeleteChars(lo, hi - 1) : kErrNone;
}

int64_t CRichTextWidget::Room() const
{
    if (m_nMaxLength < 0)
        return INT64_MAX;
    // Selected text counts as free because an insertion replaces it: with a limit of 10, a length
    // of 8 and 3 selected, there is room for 5. A negative limit means none, and text already over
    // the limit gives 0.
    return std::max<int64_t>(0, m_nMaxLength - (m_RichText.Length() - (SelMax() - SelMin())));
}

int CRichTextWidget::AddChar(uint16_t unit)
{
    // A character past the limit is swallowed.
    if (Room() < 1)
        return kErrNone;
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    if (const int rc = m_RichText.InsertCharacter(unit, int(at)))
        return rc;
    if (const int rc = ApplyTypingStyles(at, 1))
        return rc;
    return FinishEdit(at + 1);
}

// A selection is removed whole, whichever key was pressed. Otherwise backspace takes the character
// before the caret and steps back, while forward delete leaves the index where it is. At the end
// of the text, forward delete removes nothing.
int CRichTextWidget::Delete(int backspace)
{
    if (m_aRows.empty())
        return kErrNone;
    int64_t at = SelMin();
    if (SelMax() > at) {
        if (const int rc = RemoveSelection())
            return rc;
    } else if (backspace) {
        if (at == 0)
            return kErrNone;
        if (const int rc = DeleteChars(at - 1, at - 1))
            return rc;
        --at;
    } else if (at < m_RichText.Length()) {
        if (const int rc = DeleteChars(at, at))
            return rc;
    }
    return FinishEdit(at);
}

int CRichTextWidget::InsertText(const uint16_t* units, int redraw)
{
    if (!units)
        return DeleteSelectedText(0, redraw);
    // Must be read before RemoveSelection, because it counts the selected characters as room.
    const int64_t room = Room();
    std::u16string kept;
    for (int64_t n = 0; units[n] != 0 && n < room; ++n)
        kept.push_back(char16_t(units[n]));
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    // The length difference tells how much Insert really added, and both the styling and the final
    // caret index rest on it.
    const int before = m_RichText.Length();
    if (const int rc = m_RichText.Insert(reinterpret_cast<const uint16_t*>(kept.c_str()), int(at)))
        return rc;
    if (const int rc = ApplyTypingStyles(at, m_RichText.Length() - before))
        return rc;
    return FinishEdit(at + m_RichText.Length() - before);
}

int CRichTextWidget::DeleteSelectedText(int clearAll, int redraw)
{
    if (m_RichText.Length() == 0) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    // With nothing selected, clearAll empties the whole text; with a selection, only that goes.
    if (SelMax() == SelMin() && clearAll) {
        m_RichText.Reset();
        // The old points refer to rows of the text just dropped, so they are put back to the start
        // before the new layout.
        m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
        return FinishEdit(0);
    }
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    return FinishEdit(at);
}

gCString CRichTextWidget::GetSelectedText(int wholeWhenEmpty) const
{
    if (m_aRows.empty())
        return gCString();
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi == lo)
        return wholeWhenEmpty ? m_RichText.Text() : gCString();
    return m_RichText.Text().GetMid(lo, hi - lo);
}

int CRichTextWidget::SelectText(int redraw)
{
    Caret(0, 0);
    // The caret goes to the start and the far end to the last character, so scrolling to the
    // caret's row shows the top of the text.
    m_ptCaret = gCPoint{0, 0};
    m_ptSelEnd = PosFromCharIndex(m_RichText.Length());
    return ShowCaretRow(redraw);
}

int CRichTextWidget::ShowCaretRow(int redraw)
{
    if (const int rc = CalcCharacterPositions())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(redraw);
    return rc;
}

int CRichTextWidget::SelectTextRange(int from, int to, int redraw)
{
    if (m_aRows.empty())
        return kErrNone;
    // Remembered so that replacing a selection with an empty one still repaints and clears the old
    // highlight.
    const bool before = SelMax() > SelMin();
    const int n = m_RichText.Length();
    // Out-of-range values are clamped, so -3 and 50 select all of a 10-character text. from may
    // lie after to; the caret goes to from.
    m_ptCaret = PosFromCharIndex(std::clamp(from, 0, n));
    m_ptSelEnd = PosFromCharIndex(std::clamp(to, 0, n));
    if (const int rc = CalcCharacterPositions())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    if (before || SelMax() > SelMin())
        InvalidateClient(redraw);
    return rc;
}

int CRichTextWidget::UnselectText(int redraw)
{
    if (SelMax() == SelMin())
        return kErrNone;
    Caret(0, 0);
    m_ptSelEnd = m_ptCaret;
    return ShowCaretRow(redraw);
}

int CRichTextWidget::SetCaretPos(uint64_t index, int keepSelection)
{
    const bool before = SelMax() > SelMin();
    // Comparing as unsigned before the cast sends a huge index to the end of the text instead of
    // turning it negative.
    m_ptCaret = PosFromCharIndex(int64_t(std::min<uint64_t>(index, uint64_t(m_RichText.Length()))));
    if (!keepSelection)
        m_ptSelEnd = m_ptCaret;
    if (const int rc = CalcCharacterPositions())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(before || SelMax() > SelMin() ? 1 : 0);
    PassRedraw();
    return rc;
}

int CRichTextWidget::SetSelectionBackgroundColour(CPixel colour, int redraw)
{
    // The alpha is forced to 255, so the selection colour fully covers the client colour.
    m_pxSelection = CPixel(colour.m_nValue | 0xFF000000);
    if (SelMax() > SelMin())
        InvalidateClient(redraw);
    return kErrNone;
}

// --- Moving the caret ---

int CRichTextWidget::WordMove(bool right)
{
    // A row that starts at the end of the text has no word to move over; the caret stays put and
    // the caller gets the error.
    if (m_aRows[size_t(m_ptCaret.y)].m_nFirstChar >= m_RichText.Length())
        return kErrDamagedObject;
    m_ptCaret = RowWordMove(m_RichText.Text().Units(), m_ptCaret, RowCount(), right,
                            [this](int row) { return m_aRows[size_t(row)].m_nFirstChar; },
                            [this](int row) { return RowCharCount(row); });
    // Going through the index and back gives the position the layout itself uses for that
    // character, such as the start of the next row instead of the end of this one.
    m_ptCaret = PosFromCharIndex(CharIndexFromRowPos(m_ptCaret));
    return kErrNone;
}

int CRichTextWidget::VerticalMove(int rows)
{
    // Read before the row changes, since these positions belong to the old row. The caret then
    // lands in the new row by this same x, not by the same column.
    const int x = m_anCaretPositions.GetSize() > 0
                      ? m_anCaretPositions[std::clamp(m_ptCaret.x, 0, m_anCaretPositions.GetSize() - 1)]
                      : 0;
    m_ptCaret.y = std::clamp(m_ptCaret.y + rows, 0, RowCount() - 1);
    return CalcNewCaretXLoc(x);
}

int CRichTextWidget::MovementKey(uint32_t key)
{
    if (m_aRows.empty())
        return kErrNone;
    const bool shift = Held(&CAppBase::IsShiftKeyDown), control = Held(&CAppBase::IsCtrlKeyDown);
    const int64_t i = CharIndexFromRowPos(m_ptCaret), n = m_RichText.Length();
    const bool selected = SelMax() > SelMin();
    // The number of rows between the top and bottom edge of the view: rows 4 to 12 give 8. At
    // least 1, so paging also moves in a very low widget.
    const int page = std::max(1, RowAtYPos(Height() - 1) - RowAtYPos(0));
    const int last = RowCount() - 1;
    int rc = kErrNone;
    if ((key == kKeyLeft || key == kKeyRight) && control) {
        const gCPoint before = m_ptCaret;
        rc = WordMove(key == kKeyRight);
        // A word move that got nowhere returns early and leaves any selection as it was.
        if (rc == kErrNone && m_ptCaret.x == before.x && m_ptCaret.y == before.y)
            return kErrNone;
    } else if (key == kKeyLeft) {
        // Without shift, an existing selection collapses to its edge instead of moving by one: for
        // 3 to 7, left goes to 3 and right to 7.
        m_ptCaret = PosFromCharIndex(shift || !selected ? std::max<int64_t>(i - 1, 0) : SelMin());
    } else if (key == kKeyRight) {
        m_ptCaret = PosFromCharIndex(shift || !selected ? std::min(i + 1, n) : SelMax());
    } else if (const int rows = VerticalKeyRows(key, page)) {
        rc = VerticalMove(rows);
    } else if (key == kKeyHome) {
        m_ptCaret = control ? gCPoint{0, 0} : gCPoint{0, m_ptCaret.y};
    } else if (key == kKeyEnd) {
        // On a row of 12 characters that is not the last, End stops at column 11, because the
        // place after the last character is the start of the next row. The last row allows the
        // full count.
        m_ptCaret = control ? gCPoint{RowCharCount(last), last}
                            : gCPoint{m_ptCaret.y < last ? std::max(RowCharCount(m_ptCaret.y) - 1, 0)
                                                         : RowCharCount(m_ptCaret.y),
                                      m_ptCaret.y};
    }
    if (rc != kErrNone)
        return rc;
    if (shift || selected)
        InvalidateClient(0);
    // Without shift the far end follows the caret, which drops the selection; with shift it stays
    // put and the selection grows or shrinks.
    if (!shift)
        m_ptSelEnd = m_ptCaret;
    if (const int calc = CalcCharacterPositions())
        return calc;
    return EnsureRowVisible(m_ptCaret.y, 1);
}

// --- The mouse ---

int CRichTextWidget::SelectWordAtCaret()
{
    // Only the caret's row is searched, so a word never extends past it. The caret ends up at the
    // word's end and the far end at its start.
    const uint16_t* u = m_RichText.Text().Units() + m_aRows[size_t(m_ptCaret.y)].m_nFirstChar;
    int start = 0, end = 0;
    WordAround(u, RowCharCount(m_ptCaret.y), m_ptCaret.x, start, end);
    m_ptSelEnd = gCPoint{start, m_ptCaret.y};
    m_ptCaret.x = end;
    return kErrNone;
}

// m_ptSelEnd is left alone during the drag, so the selection always runs from where the button
// went down to the pointer.
int CRichTextWidget::DragCaret()
{
    return TrackLeftDrag(*this, [this](gCPoint p) {
        Caret(0, 0);
        const int before = m_ptCaret.y;
        m_ptCaret.y = std::max(RowAtYPos(p.y), 0);
        if (const int rc = CalcNewCaretXLoc(p.x))
            return rc;
        EnsureRowVisible(m_ptCaret.y, 0);
        // Every row between the old and the new caret row may change its highlight: going from row
        // 2 to row 5 repaints rows 2 to 5.
        const int upper = std::min(before, m_ptCaret.y), lower = std::max(before, m_ptCaret.y);
        InvalidateArea(gCRect{0, RowTop(upper), Width(), RowTop(lower) + Row(lower).m_nHeight + 1}, 0);
        return Caret(1, 1);
    });
}

int CRichTextWidget::ButtonDownL(CWidget*& taker, gCPoint& point)
{
    taker = this;
    if (m_aRows.empty())
        return kErrNone;
    const bool shift = Held(&CAppBase::IsShiftKeyDown);
    const bool selected = SelMax() > SelMin();
    const int row = RowAtYPos(point.y);
    // A click continues the series if it comes soon enough on the same row and column. The column
    // is looked up on the caret's row, so this has to run before the caret moves.
    const bool series = m_ClickTimer.ElapsedMilliSeconds() < uint32_t(m_nMultiClickMs) && row == m_nLastClickRow &&
                        CharIndexAtXPosOnCurrentRow(point.x) == m_nLastClickCol;
    // Counts 0, 1, 2, 3 and back to 0: a single click places the caret, then come word, row and
    // whole text, and a fifth quick click starts over.
    m_nClickCount = series ? (m_nClickCount + 1) % 4 : 0;
    m_ClickTimer.StartTimer();
    Caret(0, 0);
    m_ptCaret.y = std::max(row, 0);
    if (const int rc = CalcNewCaretXLoc(point.x))
        return rc;
    m_nLastClickCol = CharIndexAtXPosOnCurrentRow(point.x);
    m_nLastClickRow = row;
    const gCRect band{0, RowTop(m_ptCaret.y), Width(), RowTop(m_ptCaret.y) + Row(m_ptCaret.y).m_nHeight};
    if (m_nClickCount == 0) {
        // A plain click that drops a selection, or a shift click that extends one, can affect many
        // rows, so everything is repainted.
        if (shift || selected)
            InvalidateClient(0);
        if (!shift)
            m_ptSelEnd = m_ptCaret;
        if (const int rc = CalcCharacterPositions())
            return rc;
        EnsureRowVisible(m_ptCaret.y, 0);
        if (const int rc = DragCaret())
            return rc;
    } else {
        if (m_nClickCount == 1) {
            SelectWordAtCaret();
        } else if (m_nClickCount == 2) {
            m_ptSelEnd = gCPoint{0, m_ptCaret.y};
            m_ptCaret.x = RowCharCount(m_ptCaret.y);
        } else {
            m_ptSelEnd = gCPoint{0, 0};
            m_ptCaret = gCPoint{RowCharCount(RowCount() - 1), RowCount() - 1};
        }
        if (const int rc = CalcCharacterPositions())
            return rc;
        if (m_nClickCount == 3)
            InvalidateClient(0);
        else
            InvalidateArea(band, 0);
    }
    return Caret(1, 1);
}

// --- The clipboard ---

int CRichTextWidget::DoCopy()
{
    const int64_t lo = SelMin(), hi = SelMax();
    return hi > lo ? m_RichText.DoCopy(int(lo), int(hi - 1)) : kErrNone;
}

int CRichTextWidget::DoCut()
{
    if (SelMax() == SelMin())
        return kErrNone;
    // Copying comes first, so a failed copy leaves the text uncut.
    if (const int rc = DoCopy())
        return rc;
    return DeleteSelectedText(0, 1);
}

int CRichTextWidget::DoPaste()
{
    const int64_t room = Room();
    const int64_t at = SelMin();
    if (const int rc = RemoveSelection())
        return rc;
    const int before = m_RichText.Length();
    if (const int rc = m_RichText.DoPaste(int(at)))
        return rc;
    // What the limit has no room for is taken off the end of the pasted text.
    const int64_t pasted = m_RichText.Length() - before;
    // With room for 4 and 6 characters pasted at 2, characters 6 and 7 are deleted and the caret
    // ends at 6. Without a limit this branch is not reached, so at + room cannot overflow.
    if (pasted > room)
        if (const int rc = DeleteChars(at + room, at + pasted - 1))
            return rc;
    return FinishEdit(at + std::min(pasted, room));
}

// --- Keys ---

int CRichTextWidget::ControlKey(uint32_t key)
{
    if (key >= kKeyLeft && key <= kKeyEnd)
        return MovementKey(key);
    // Setting bit 0x20 makes the letters work in either case. 'J' is kept apart, so only the
    // capital sends the enter message.
    switch (key == 'J' ? 'J' : key | 0x20u) {
    case 'a': return SelectText(1);
    // Any answer other than 1 turns the style on; only 1 turns it off. Italics and underline
    // follow the same rule.
    case 'b': return SetSelectedBold(IsSelectedBold() != 1, 1);
    case 'i': return SetSelectedItalics(IsSelectedItalics() != 1, 1);
    case 'u': return SetSelectedUnderline(IsSelectedUnderline() != 1, 1);
    case 'c': return DoCopy();
    case 'x': return DoCut();
    case 'v': return DoPaste();
    case 'J': return CAppBase::m_pApp ? (CAppBase::m_pApp->PassMessage(kEnterID, this, 0), kErrNone) : kErrNone;
    default: return -1;
    }
}

int CRichTextWidget::PlainKey(uint32_t key)
{
    if (key == 13 || key == 10)
        return AddChar(13);
    // Leaves out 127, which deletes, and the codes from 0xFFFF0000 up, among them the movement
    // keys.
    if ((key >= 32 && key <= 126) || (key >= 128 && key <= 0xFFFEFFFF))
        return AddChar(uint16_t(key));
    if (key == 8 || key == 127)
        return Delete(key == 8);
    if (key >= kKeyLeft && key <= kKeyPageDown)
        return MovementKey(key);
    if (key == 27 && CAppBase::m_pApp)
        return (CAppBase::m_pApp->PassMessage(kEscapeID, this, 0), kErrNone);
    return -1;
}

bool CRichTextWidget::TakesKeys(CWidget* taker)
{
    CBackdrop* backdrop = Parent() ? Backdrop() : nullptr;
    // Nobody may have taken the key yet, and both the backdrop and the parent must name this
    // widget as the focused one.
    return !taker && backdrop && backdrop->FocusWidget() == this && Parent()->ChildWithFocus() == this;
}

int CRichTextWidget::KeyHandled(CWidget*& taker, int rc)
{
    // A negative result means the key was not used: no error is reported, taker stays as it was,
    // and others may still handle it.
    if (rc < 0)
        return kErrNone;
    if (rc != kErrNone)
        return rc;
    taker = this;
    return Caret(1, 1);
}

int CRichTextWidget::KeyDown(CWidget*& taker, uint32_t key)
{
    if (!TakesKeys(taker))
        return kErrNone;
    Caret(0, 0);
    return KeyHandled(taker, Held(&CAppBase::IsCtrlKeyDown) ? ControlKey(key) : PlainKey(key));
}

int CRichTextWidget::CommitText(CWidget*& taker, const gCString& text)
{
    if (!TakesKeys(taker))
        return kErrNone;
    Caret(0, 0);
    int rc = kErrNone;
    // Each unit is treated like a typed key, so the length limit and typing styles apply. The loop
    // stops at the first unit that fails or is not used.
    for (int64_t i = 0; i < text.Length() && rc == kErrNone; ++i)
        rc = PlainKey(text.Units()[i]);
    taker = this;
    // Raising -1 to 0 makes the text count as taken even if one of its units had no use here.
    return KeyHandled(taker, std::max(rc, 0));
}
