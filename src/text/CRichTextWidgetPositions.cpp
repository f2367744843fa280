/*
 * Works out the x positions where the caret and the selection end can stand, and finds the style
 * run or paragraph property that covers a character. CalcCharacterPositions needs rows that are
 * already laid out: it clamps both ends to them and refreshes the two position arrays through
 * FillRowPositions. NewXLoc builds on that to move an end to the boundary nearest a pixel. The
 * property lookups start from the run or paragraph stored with a row, so they need not walk the
 * tables from the beginning.
 */
#include <algorithm>

#include "base/gRound.h"
#include "text/CRichTextWidget.h"
#include "text/TextEditing.h"

namespace {

int SetSingle(gCArray<int32_t>& positions, int32_t x)
{
    if (positions.SetSize(1) != kErrNone)
        return kErrOutOfMemory;
    positions[0] = x;
    return kErrNone;
}

} // namespace

int CRichTextWidget::EmptyLineX() const
{
    const int alignment = m_RichText.ParaPropCount() > 0 ? m_RichText.ParaPropAt(0).m_nAlignment : 0;
    // Half the available width past the left border: with 100 available and a border of 10, the
    // caret stands at 60.
    if (alignment == 1)
        return RoundHalfAway(0.5 * Available() + m_rcBorders.left);
    if (alignment == 2 || alignment == 4)
        return Width() - RoundHalfAway(m_rcBorders.right);
    return RoundHalfAway(m_rcBorders.left);
}

// Returns the highest valid index into positions, which is also the largest x the caret may have
// on the row, or -1 when the array cannot be sized.
int CRichTextWidget::FillRowPositions(int row, gCArray<int32_t>& positions)
{
    // The place after the last character of a row belongs to the start of the next row, so only
    // the final row offers it: 8 characters give 8 positions on an inner row and 9 on the last.
    const int n = row + 1 < RowCount() ? std::max(RowCharCount(row) - 1, 0) : RowCharCount(row);
    if (n == 0) {
        SetSingle(positions, EmptyLineX());
        return 0;
    }
    if (positions.SetSize(n + 1) != kErrNone)
        return -1;
    const CRowData& r = m_aRows[size_t(row)];
    const int left = RoundHalfAway(m_rcBorders.left);
    m_Renderer.GetCharacterPositions(m_RichText, r.m_nFirstChar, positions, left, left + Available(),
                                     CRichTextRenderer::CCursor{r.m_nFirstPara, r.m_nFirstRun});
    return n;
}

int CRichTextWidget::CalcCharacterPositions()
{
    // Once there is text, pending typing styles are dropped and the text's own runs decide again.
    if (m_RichText.Length() > 0)
        m_fTypingCharSet = m_fTypingParaSet = 0;
    if (m_aRows.empty() || m_RichText.Length() == 0 || Available() <= 0) {
        m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
        if (SetSingle(m_anCaretPositions, EmptyLineX()) != kErrNone)
            return kErrOutOfMemory;
        return SetSingle(m_anSelEndPositions, EmptyLineX());
    }
    m_ptCaret.y = std::clamp(m_ptCaret.y, 0, RowCount() - 1);
    const int n = FillRowPositions(m_ptCaret.y, m_anCaretPositions);
    if (n < 0)
        return kErrOutOfMemory;
    m_ptCaret.x = std::clamp(m_ptCaret.x, 0, n);
    m_ptSelEnd.y = std::clamp(m_ptSelEnd.y, 0, RowCount() - 1);
    // Both ends on one row have the same boundaries, so the measured array is copied.
    if (m_ptSelEnd.y == m_ptCaret.y) {
        m_ptSelEnd.x = std::clamp(m_ptSelEnd.x, 0, n);
        return m_anSelEndPositions.Copy(m_anCaretPositions) == kErrNone ? kErrNone : kErrOutOfMemory;
    }
    const int m = FillRowPositions(m_ptSelEnd.y, m_anSelEndPositions);
    if (m < 0)
        return kErrOutOfMemory;
    m_ptSelEnd.x = std::clamp(m_ptSelEnd.x, 0, m);
    return kErrNone;
}

int CRichTextWidget::CharIndexAtXPosOnCurrentRow(int x) const
{
    // Finds the last boundary at or left of x: with 10, 18, 25 an x of 20 gives 1, and an x of 5
    // gives -1.
    int k = -1;
    for (int i = 0; i < m_anCaretPositions.GetSize() && x >= m_anCaretPositions[i]; ++i)
        k = i;
    return k;
}

int CRichTextWidget::NewXLoc(gCPoint& end, const gCArray<int32_t>& positions, int x)
{
    // The caller must pass the position array that belongs to end, because the call below refills
    // it before it is read.
    end.x = 0;
    if (const int rc = CalcCharacterPositions())
        return rc;
    if (positions.GetSize() >= 2)
        end.x = NearestBoundary(positions, x);
    return kErrNone;
}

int CRichTextWidget::CalcNewCaretXLoc(int x)
{
    return NewXLoc(m_ptCaret, m_anCaretPositions, x);
}

int CRichTextWidget::CalcNewSelEndXLoc(int x)
{
    return NewXLoc(m_ptSelEnd, m_anSelEndPositions, x);
}

namespace {

// The last entry of the table (from first on) that starts at or before the character; -1 for none.
template <class TStart>
int LastStartingAtOrBefore(int first, int count, int64_t character, TStart start)
{
    if (count == 0 || first >= count)
        return -1;
    // Relies on ascending starts. With starts 0, 5, 9 and character 6, a first of 0 gives 1, while
    // a first of 2 gives -1 because the walk never goes back.
    int r = std::max(first, 0);
    while (r + 1 < count && start(r + 1) <= character)
        ++r;
    return start(r) <= character ? r : -1;
}

} // namespace

int CRichTextWidget::SearchRowFor(int charIndex, int startRow) const
{
    // A character above startRow would be missed by a forward walk from there, so the search then
    // begins at row 0.
    return PosFromCharIndex(charIndex).y < startRow ? 0 : std::clamp(startRow, 0, RowCount() - 1);
}

int CRichTextWidget::GetCharPropForChar(int charIndex, int startRow) const
{
    if (m_aRows.empty())
        return -1;
    return LastStartingAtOrBefore(m_aRows[size_t(SearchRowFor(charIndex, startRow))].m_nFirstRun,
                                  m_RichText.CharPropCount(), charIndex,
                                  [this](int r) { return m_RichText.CharPropAt(r).m_nStart; });
}

int CRichTextWidget::GetParagraphPropForChar(int charIndex, int startRow) const
{
    if (m_aRows.empty())
        return -1;
    return LastStartingAtOrBefore(m_aRows[size_t(SearchRowFor(charIndex, startRow))].m_nFirstPara,
                                  m_RichText.ParaPropCount(), charIndex,
                                  [this](int p) { return m_RichText.ParaPropAt(p).m_nStart; });
}
