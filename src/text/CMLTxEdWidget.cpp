/*
 * Holds the editor's text and carries out its changes, selection and clipboard work. Typing,
 * deleting and pasting all end in Splice, which replaces a range of the string, records the edit,
 * lays out the rows and places the caret. Caret and selection end are points in the laid-out rows,
 * so ranges are turned into character indices before the text changes and back into points after
 * the layout.
 */
#include "text/CMLTxEdWidget.h"

#include <algorithm>
#include <string>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "text/TextEditing.h"

namespace {

bool IsLineBreak(uint16_t unit)
{
    return unit == 10 || unit == 13;
}

// The 0-terminated units with each CR LF and LF CR pair and each lone LF as one CR.
gCString AsParagraphs(const uint16_t* units)
{
    std::u16string out;
    for (size_t i = 0; units && units[i] != 0; ++i) {
        const uint16_t u = units[i];
        // Two different break units in a row are one pair; two equal ones are two paragraphs. The
        // units 97 13 10 10 98 become 97 13 13 98. Reading one ahead stays inside the text, since
        // the current unit is not the ending 0.
        if (IsLineBreak(u) && IsLineBreak(units[i + 1]) && units[i + 1] != u)
            ++i;
        out.push_back(IsLineBreak(u) ? char16_t(CMLTxEdWidget::kParagraph) : char16_t(u));
    }
    gCString text;
    text = out.c_str();
    return text;
}

gCString OneUnit(uint16_t unit)
{
    gCString text;
    text.Insert(unit, 0);
    return text;
}

} // namespace

CMLTxEdWidget::CMLTxEdWidget()
{
    m_pxClientColour = CPixel(0xFFFFFFFF);
    SetAltRowColour(CPixel(0xFFFFFFFF), 0);
    SetSelectBackColour(CPixel(0xA0000000), 0);
    for (CTextRenderer* r : {&m_TextAttributes, &m_SelectedAttributes}) {
        r->m_csFace = u"Helvetica";
        r->m_rPointHeight = 14.0f;
        r->m_nPixelHeight = 0;
        // Each row already holds one wrapped line, so the renderer must not wrap it again.
        r->m_fWordWrap = 0;
    }
    m_TextAttributes.m_pxColour = CPixel(0xFF000000);
    m_SelectedAttributes.m_pxColour = CPixel(0xFFFFFFFF);
    // The rows are the base's plain rows: no buffers, dividers or rollover.
    SetRowTopBufferHeight(0, 0);
    SetRowBottomBufferHeight(0, 0);
    SetUsingDividers(0, 0);
    SetAutoRollover(0, 0);
    SetUseTextShadow(0, 0);
    SetShadowOpacity(255, 0);
    SetShadowOffset(gCPoint{1, 1}, 0);
    SetShadowColour(CPixel(0x80000000), 0);
    SetShadowRadius(1.5f, 0);
    SetAutoSelectRow(0);
    SetMultiSelect(0, 0);
    EnableEvent(0xFFFFFFFF, 0);
    SetCanGetFocus(1);
}

uint32_t CMLTxEdWidget::TypeID() const
{
    return gFourCC("mxwg");
}

// --- The text ---

int CMLTxEdWidget::SetText(const uint16_t* text, int redraw)
{
    m_csText = AsParagraphs(text);
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    // A recorded edit refers to the old text and would mislead the next layout.
    m_Edit = SEdit{};
    if (Width() > 0)
        if (const int rc = RebuildAllRows())
            return rc;
    InvalidateClient(redraw);
    return kErrNone;
}

int64_t CMLTxEdWidget::SelMin() const
{
    // The caret may lie before or after the selection end, so the two are ordered by character
    // index.
    return std::min(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

int64_t CMLTxEdWidget::SelMax() const
{
    return std::max(CharIndexFromRowPos(m_ptCaret), CharIndexFromRowPos(m_ptSelEnd));
}

gCString CMLTxEdWidget::GetSelectedText(int all) const
{
    if (!HasSelection())
        return all ? m_csText : gCString();
    return m_csText.GetMid(SelMin(), SelMax() - SelMin());
}

gCString CMLTxEdWidget::SimulateCharacterAdd(uint32_t unit) const
{
    // Works on a copy; the text, the caret and the rows stay as they are.
    gCString result = m_csText;
    result.Replace(SelMin(), SelMax() - SelMin(), OneUnit(uint16_t(unit)));
    return result;
}

// --- Editing ---

int CMLTxEdWidget::Splice(int64_t from, int64_t to, const gCString& inserted, int redraw)
{
    const int64_t count = inserted.Length();
    if (const int rc = m_csText.Replace(from, to - from, inserted))
        return rc;
    // Tells the layout what moved. Replacing 1..3 of "hello" by "XYZ" gives "hXYZlo", the edit {1,
    // 2, 3} and a caret at index 4.
    m_Edit = SEdit{from, to - from, count};
    if (const int rc = RecalcRows())
        return rc;
    // Only valid after RecalcRows, because the point depends on the new row starts. The character
    // positions in turn need the new caret.
    m_ptCaret = m_ptSelEnd = PosFromCharIndex(from + count);
    if (const int rc = CalcCharacterPositions())
        return rc;
    const int rc = EnsureRowVisible(m_ptCaret.y, redraw);
    if (redraw)
        PassRedraw();
    return rc;
}

int CMLTxEdWidget::AddChar(uint16_t unit)
{
    return Splice(SelMin(), SelMax(), OneUnit(unit), 1);
}

int CMLTxEdWidget::Delete(int backward)
{
    const int64_t lo = SelMin(), hi = SelMax();
    if (hi > lo)
        return Splice(lo, hi, gCString(), 1);
    // Without a selection lo is the caret, and one unit goes before or after it. At either end of
    // the text nothing happens.
    if (backward)
        return lo > 0 ? Splice(lo - 1, lo, gCString(), 1) : kErrNone;
    return lo < m_csText.Length() ? Splice(lo, lo + 1, gCString(), 1) : kErrNone;
}

int CMLTxEdWidget::InsertText(const uint16_t* text, int redraw)
{
    if (!text)
        return DeleteSelectedText(0, redraw);
    gCString inserted;
    inserted = text;
    return Splice(SelMin(), SelMax(), inserted, redraw);
}

int CMLTxEdWidget::DeleteSelectedText(int all, int redraw)
{
    // A selection takes precedence; all matters only when there is none.
    if (HasSelection())
        return Splice(SelMin(), SelMax(), gCString(), redraw);
    if (all && !m_csText.IsEmpty())
        return Splice(0, m_csText.Length(), gCString(), redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

// --- The clipboard ---

int CMLTxEdWidget::CopySelection(bool cut)
{
    // The 0 arguments keep a copy or cut without a selection from taking the whole text.
    return CopyOrCutSelection(cut, GetSelectedText(0), [this] { return DeleteSelectedText(0, 1); });
}

int CMLTxEdWidget::DoCopy()
{
    return CopySelection(false);
}

int CMLTxEdWidget::DoCut()
{
    return CopySelection(true);
}

int CMLTxEdWidget::DoPaste()
{
    gCString pasted;
    const int rc = PasteTextOrReport(pasted);
    // An empty clipboard is nothing to paste, as is no text at all.
    if (rc != kErrNone || pasted.IsEmpty())
        return rc == kErrHandled ? kErrNone : rc;
    gCString text = AsParagraphs(pasted.Units());
    gCString blanks;
    blanks = u"\t \n\r";
    text.Trim(blanks);
    // The replaced selection does not count, and a text that is too long is refused whole. With a
    // limit of 10, a text of 8 and 3 selected, 5 units fit but 6 do not. A negative limit means
    // none.
    if (m_nMaxLength >= 0 && m_csText.Length() - (SelMax() - SelMin()) + text.Length() > m_nMaxLength)
        return kErrNone;
    return Splice(SelMin(), SelMax(), text, 1);
}

int CMLTxEdWidget::ProcessData(int id, const void*, int64_t, int)
{
    return ClipboardRequest(*this, id);
}

// --- Caret and selection ---

int CMLTxEdWidget::ShowEnds(int redraw)
{
    if (const int rc = CalcCharacterPositions())
        return rc;
    // The client is invalidated even when scrolling fails; the error is returned afterwards.
    const int rc = EnsureRowVisible(m_ptCaret.y, 0);
    InvalidateClient(redraw);
    return rc;
}

int CMLTxEdWidget::SelectText(int redraw)
{
    // The caret goes to the start, so selecting everything brings the first row into view, not the
    // last.
    m_ptCaret = gCPoint{0, 0};
    m_ptSelEnd = PosFromCharIndex(m_csText.Length());
    return ShowEnds(redraw);
}

int CMLTxEdWidget::UnselectText(int redraw)
{
    m_ptSelEnd = m_ptCaret;
    return ShowEnds(redraw);
}

int CMLTxEdWidget::SetCaretPos(uint64_t index, int extend)
{
    // The rows of the old selection are noted first, since they must be redrawn to lose their
    // highlight. Moving from a selection on rows 2 to 5 to a caret on row 7 invalidates rows 2 to
    // 7.
    const int before = std::min(m_ptCaret.y, m_ptSelEnd.y), after = std::max(m_ptCaret.y, m_ptSelEnd.y);
    // The comparison is unsigned, so an index past the end, however large, becomes the end of the
    // text.
    m_ptCaret = PosFromCharIndex(int64_t(std::min<uint64_t>(index, uint64_t(m_csText.Length()))));
    if (!extend)
        m_ptSelEnd = m_ptCaret;
    if (const int rc = CalcCharacterPositions())
        return rc;
    InvalidateRows(std::min({before, m_ptCaret.y, m_ptSelEnd.y}), std::max({after, m_ptCaret.y, m_ptSelEnd.y}), 1);
    return kErrNone;
}
