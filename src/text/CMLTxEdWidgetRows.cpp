/*
 * Breaks the text into rows and converts between character indexes, row positions and pixels. A
 * row's ID is the index of its first character, and the row runs to the next row's first, so no
 * length is stored. After an edit, RecalcRows takes the record in m_Edit, WrapFrom finds new row
 * starts until they fall in with the old ones, and RenderRows marks what changed.
 * CalcCharacterPositions then holds both selection ends inside the rows and refills the pixel
 * positions that EndX and NewXLoc read.
 */
#include <algorithm>
#include <vector>

#include "base/ErrorCodes.h"
#include "text/CMLTxEdWidget.h"
#include "text/TextEditing.h"
#include "widgets/WidgetRects.h"

namespace {

bool EndsLine(uint16_t unit)
{
    return unit == 10 || unit == 13 || unit == 32;
}

} // namespace

// --- Rows ---

int64_t CMLTxEdWidget::RowFirst(int row) const
{
    // Between a deletion and the new layout an ID can lie past the end of the text, so it is
    // capped.
    return std::min<int64_t>(GetRowID(row), m_csText.Length());
}

int64_t CMLTxEdWidget::RowEnd(int row) const
{
    const int64_t first = RowFirst(row);
    if (row + 1 >= GetRowCount())
        return m_csText.Length();
    // Never less than the row's own first index, so a row's length cannot be negative while IDs
    // are out of date.
    return std::max(RowFirst(row + 1), first);
}

int CMLTxEdWidget::ShownLength(int row) const
{
    const int n = RowLength(row);
    // One closing space or line end is left out on rows before the last. "ab " followed by another
    // row has length 3 but shows 2; on the last row the space counts, so the caret can stand after
    // it.
    const bool trailing = row + 1 < GetRowCount() && n > 0 && EndsLine(m_csText.Units()[RowEnd(row) - 1]);
    return trailing ? n - 1 : n;
}

gCString CMLTxEdWidget::RowString(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return gCString();
    return m_csText.GetMid(RowFirst(row), ShownLength(row));
}

int64_t CMLTxEdWidget::CharIndexFromRowPos(gCPoint point) const
{
    if (GetRowCount() == 0)
        return 0;
    const int row = std::clamp(point.y, 0, GetRowCount() - 1);
    // Clamps to the row's full length, not the shown one, so a column past the closing space or
    // line end is still valid here.
    return RowFirst(row) + std::clamp(point.x, 0, RowLength(row));
}

gCPoint CMLTxEdWidget::PosFromCharIndex(int64_t index) const
{
    int lo = 0, hi = GetRowCount() - 1;
    if (hi < 0)
        return gCPoint{0, 0};
    // The last row whose first index is at most the index.
    while (lo < hi) {
        // The middle is rounded up because lo = mid must make progress: with lo 0 and hi 1,
        // rounding down would give 0 for good. The search needs row starts in ascending order.
        const int mid = lo + (hi - lo + 1) / 2;
        if (RowFirst(mid) <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return gCPoint{int(std::clamp<int64_t>(index - RowFirst(lo), 0, RowLength(lo))), lo};
}

int CMLTxEdWidget::SetRowStart(int row, int64_t start)
{
    // Adds at most one row, so starts must be set in order without skipping a row.
    if (row >= GetRowCount())
        if (const int rc = AddRow(0))
            return rc;
    return SetRowID(row, uint32_t(start));
}

// An edit lays out again from the row before the earlier of the edit and
// the caret (a selection dragged downwards ends below the rows it changes),
// and one row before that, whose line may take up a word from below.
int CMLTxEdWidget::RecalcRows()
{
    // The record is copied and cleared at once, so a later layout cannot apply the same edit
    // twice.
    const SEdit edit = m_Edit;
    m_Edit = SEdit{};
    int row = m_ptCaret.y;
    if (edit.m_nAt >= 0)
        row = std::min(row, PosFromCharIndex(edit.m_nAt).y);
    // With the caret on row 5 and the edit on row 3, layout starts at row 1.
    const int from = std::clamp(row - 2, 0, std::max(GetRowCount() - 1, 0));
    if (GetRowCount() == 0 || from == 0)
        if (const int rc = SetRowStart(0, 0))
            return rc;
    return WrapFrom(from, edit);
}

int CMLTxEdWidget::WrapFrom(int from, const SEdit& edit)
{
    const int64_t n = m_csText.Length();
    const int oldCount = GetRowCount();
    std::vector<int64_t> old;
    // The old starts are saved first, because SetRowStart overwrites the IDs as the new rows are
    // found.
    for (int r = from + 1; r < oldCount; ++r)
        old.push_back(int64_t(GetRowID(r)));
    // Three units put in for one removed give a delta of 2, so an old row start of 40 is looked
    // for at 42.
    const int64_t delta = edit.m_nInserted - edit.m_nRemoved, editEnd = edit.m_nAt + edit.m_nInserted;
    const int available = (GetColumnCount() == 1 ? Width() : GetColumnWidth(0)) - ColumnEdgeBufferWidth();
    auto* units = const_cast<uint16_t*>(m_csText.Units());
    int row = from;
    int64_t start = RowFirst(from);
    size_t j = 0;
    int matched = -1;
    while (start < n && Width() > 0) {
        const bool breakHere = units[start] == 10 || units[start] == kParagraph;
        // At least one unit goes on a row, even if the width is too small for it, or the loop
        // would not advance. A break unit at the start adds nothing here and is stepped over
        // below, giving a row that holds it alone.
        int64_t next = start + (breakHere ? 0 : std::max(m_TextAttributes.CalcBreakCharPos(units + start, available), 1));
        if (next >= n)
            break;
        // The break unit belongs to the row it ends. If the text ends with one, next becomes n and
        // an empty last row is made for the caret.
        if (units[next] == 10 || units[next] == kParagraph)
            ++next;
        // Old starts can be trusted again just past the inserted text. Without a recorded edit
        // there is no early stop, and the text is wrapped to its end.
        if (edit.m_nAt >= 0 && next >= editEnd) {
            while (j < old.size() && old[j] + delta < next)
                ++j;
            // The text from here on is unchanged, so once one start agrees the later ones do too
            // and need no measuring.
            if (j < old.size() && old[j] + delta == next) {
                matched = row + 1;
                break;
            }
        }
        if (const int rc = SetRowStart(++row, next))
            return rc;
        start = next;
    }
    // The rows from the match on are the old ones, shifted by the edit.
    const int count = matched < 0 ? row + 1 : matched + int(old.size() - j);
    const bool moved = count != oldCount;
    // The count must be right before the shifted IDs are written, as the tail may reach rows that
    // did not exist.
    if (moved)
        if (const int rc = SetRowCount(uint32_t(count), 0))
            return rc;
    for (int r = std::max(matched, 0); matched >= 0 && r < count; ++r)
        if (const int rc = SetRowID(r, uint32_t(old[j + size_t(r - matched)] + delta)))
            return rc;
    // If the row count is the same, the rows from the match on keep their place and look, so
    // painting stops just above them. Otherwise -1 paints down to the bottom.
    return RenderRows(from, moved || matched < 0 ? -1 : matched - 1);
}

int CMLTxEdWidget::RenderRows(int first, int last)
{
    const int top = RowTop(first);
    const int bottom = last < 0 ? Height() : RowTop(last + 1);
    const gCRect band = IntersectRects(gCRect{0, top, Width(), bottom}, ClientRect());
    if (IsEmptyArea(band))
        return kErrNone;
    const int rc = InvalidateOverlay(band);
    InvalidateArea(band, 0);
    return rc;
}

int CMLTxEdWidget::RebuildAllRows()
{
    // The ends are kept as character indexes, since row positions mean nothing after a new layout.
    // Putting the caret on row 0 with no edit makes RecalcRows start from the first row.
    const int64_t caret = CaretPos(), selEnd = CharIndexFromRowPos(m_ptSelEnd);
    m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
    m_Edit = SEdit{};
    if (const int rc = CalcCharacterPositions())
        return rc;
    if (const int rc = RecalcRows())
        return rc;
    m_ptCaret = PosFromCharIndex(caret);
    m_ptSelEnd = PosFromCharIndex(selEnd);
    return ShowEnds(0);
}

// --- Positions ---

int CMLTxEdWidget::FillRowPositions(int row, gCArray<int32_t>& positions)
{
    // A row of n shown characters has n + 1 boundaries, the first at 0.
    const gCString text = RowString(row);
    if (positions.SetSize(int(text.Length()) + 1) != kErrNone)
        return kErrOutOfMemory;
    positions[0] = 0;
    return text.IsEmpty() ? kErrNone : m_TextAttributes.CharPositions(text, positions.GetData(), 0);
}

int CMLTxEdWidget::CalcCharacterPositions()
{
    if (GetRowCount() == 0) {
        m_ptCaret = m_ptSelEnd = gCPoint{0, 0};
        for (gCArray<int32_t>* positions : {&m_anCaretRowPos, &m_anSelEndRowPos}) {
            if (positions->SetSize(1) != kErrNone)
                return kErrOutOfMemory;
            (*positions)[0] = 0;
        }
        return kErrNone;
    }
    // The row is clamped before the column, because the column's limit depends on the row.
    m_ptCaret.y = std::clamp(m_ptCaret.y, 0, GetRowCount() - 1);
    m_ptCaret.x = std::clamp(m_ptCaret.x, 0, ShownLength(m_ptCaret.y));
    m_ptSelEnd.y = std::clamp(m_ptSelEnd.y, 0, GetRowCount() - 1);
    m_ptSelEnd.x = std::clamp(m_ptSelEnd.x, 0, ShownLength(m_ptSelEnd.y));
    if (const int rc = FillRowPositions(m_ptCaret.y, m_anCaretRowPos))
        return rc;
    // Both ends on one row share the same positions, so the row is measured once.
    if (m_ptSelEnd.y == m_ptCaret.y)
        return m_anSelEndRowPos.Copy(m_anCaretRowPos) == kErrNone ? kErrNone : kErrOutOfMemory;
    return FillRowPositions(m_ptSelEnd.y, m_anSelEndRowPos);
}

int CMLTxEdWidget::JustificationOffset(int row) const
{
    const int justify = Justification(0);
    if (justify != CTextRenderer::eJustifyRight && justify != CTextRenderer::eJustifyCentre)
        return 0;
    CTextRenderer measure(m_TextAttributes);
    // Width 200, edge buffers of 4 and text 92 wide leave 100 spare: 50 when centred, 100 when set
    // right.
    const int spare = Width() - 2 * ColumnEdgeBufferWidth() - measure.CalcTextWidth(RowString(row));
    return justify == CTextRenderer::eJustifyCentre ? spare / 2 : spare;
}

int CMLTxEdWidget::NewXLoc(gCPoint& end, const gCArray<int32_t>& positions, int x)
{
    // Column 0 is valid in whichever row end.y names. The call then refills the array that
    // positions refers to, so it must come before the lookup.
    end.x = 0;
    if (const int rc = CalcCharacterPositions())
        return rc;
    end.x = NearestBoundary(positions, x - JustificationOffset(end.y));
    return kErrNone;
}

int CMLTxEdWidget::CalcNewCaretXLoc(int x)
{
    return NewXLoc(m_ptCaret, m_anCaretRowPos, x);
}

int CMLTxEdWidget::CalcNewSelEndXLoc(int x)
{
    return NewXLoc(m_ptSelEnd, m_anSelEndRowPos, x);
}

int CMLTxEdWidget::EndX(const gCPoint& end, const gCArray<int32_t>& positions) const
{
    const int n = positions.GetSize();
    const int x = n > 0 ? positions[std::clamp(end.x, 0, n - 1)] : 0;
    return JustificationOffset(end.y) + ColumnEdgeBufferWidth() + x;
}

// --- Size and scale ---

int CMLTxEdWidget::SizeChanged()
{
    if (const int rc = CMLTableWidget::SizeChanged())
        return rc;
    // At zero width there is nothing to wrap against, so the rows are left as they are.
    return Width() > 0 ? RebuildAllRows() : kErrNone;
}

int CMLTxEdWidget::SetTextAttributes(const CTextRenderer& attributes, int redraw)
{
    if (const int rc = CMLTableWidget::SetTextAttributes(attributes, 0))
        return rc;
    if (Width() > 0)
        if (const int rc = RebuildAllRows())
            return rc;
    InvalidateClient(redraw);
    return kErrNone;
}

int CMLTxEdWidget::AdjustForScaleChange(float scale, int rebuild)
{
    if (scale != m_rUIScale && scale > 0) {
        for (CTextRenderer* r : {&m_TextAttributes, &m_SelectedAttributes}) {
            // m_rUIScale is read as the old scale and not changed here: 12 points going from scale
            // 1 to 2 become 6.
            r->m_rPointHeight *= m_rUIScale / scale;
            r->m_nPixelHeight = 0;
        }
    }
    if (!rebuild)
        return kErrNone;
    if (!m_csText.IsEmpty())
        if (const int rc = RebuildAllRows())
            return rc;
    return RecalcSizePosition(0);
}
