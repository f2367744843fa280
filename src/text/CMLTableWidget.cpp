/*
 * Keeps a table whose rows differ in height, and turns row numbers into vertical positions and
 * back through a cached list of running sums. Measuring a row stores its height and marks the sums
 * stale; the next position query rebuilds them. Changes to one row take its old total height
 * first, then measure, scroll the rows below by the difference and render the row again. Changes
 * that affect the wrapping of many rows, such as column widths or text attributes, go through
 * SetRowHeight, which measures them all.
 */
#include "text/CMLTableWidget.h"

#include <algorithm>
#include <climits>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CGradient.h"

namespace {
// Pixels kept blank above and below the text of a row; with both buffers a row takes 8 more than
// its own height.
constexpr int kRowBuffer = 4;
} // namespace

int CMLTableWidget::CRowData::InitRow(int columns, int height, CPixel back, CPixel text)
{
    m_nHeight = height;
    m_pxBackColour = back;
    m_pxTextColour = text;
    // The list is resized only when its size differs from the column count.
    return m_aCells.GetSize() == columns ? kErrNone : m_aCells.SetSize(columns);
}

CMLTableWidget::CMLTableWidget()
{
    SetAutoRollover(1, 0);
    // Both renderers wrap, because heights are measured with the normal attributes alone while a
    // selected row is drawn with the selected ones.
    m_TextAttributes.m_fWordWrap = 1;
    m_SelectedAttributes.m_fWordWrap = 1;
    SetRowTopBufferHeight(kRowBuffer, 0);
    SetRowBottomBufferHeight(kRowBuffer, 0);
    SetDividerColour(CPixel(0x80808080), 0);
    SetUsingDividers(1, 0);
}

CMLTableWidget::~CMLTableWidget()
{
    delete m_pGradient;
}

uint32_t CMLTableWidget::TypeID() const
{
    return gFourCC("mltb");
}

CTableWidget::CRowData* CMLTableWidget::MakeRow(CPixel defaultColour) const
{
    // MLRow casts rows to this class's CRowData without a check, so the table's rows have to be
    // made here. The result is null when memory runs out.
    return new (std::nothrow) CRowData(defaultColour);
}

// --- Geometry ---

int CMLTableWidget::RowHeight(int row) const
{
    return HasRow(row) ? MLRow(row)->m_nHeight : 0;
}

int CMLTableWidget::RowTotalHeight(int row) const
{
    return RowHeight(row) + RowTopBufferHeight() + RowBottomBufferHeight();
}

int CMLTableWidget::RowHeightSum(int n) const
{
    const int rows = GetRowCount();
    if (m_fSumsStale) {
        // Entry i is the height of the rows above row i, and the extra last entry is the whole
        // content. Totals of 20 and 30 give 0, 20, 50.
        m_aSums.resize(size_t(rows) + 1);
        m_aSums[0] = 0;
        for (int i = 0; i < rows; ++i)
            m_aSums[size_t(i) + 1] = m_aSums[size_t(i)] + RowTotalHeight(i);
        m_fSumsStale = false;
    }
    // A count outside the rows, such as -1, asks for the height of the whole content.
    return m_aSums[size_t(n < 0 || n > rows ? rows : n)];
}

int CMLTableWidget::RowAtYPos(int y) const
{
    // A point above the content belongs to no row.
    if (y < -AbsYOffset())
        return -1;
    // Called only for its side effect of refreshing the sums before they are searched directly.
    RowHeightSum(-1);
    // The first row whose bottom lies below y; the count when none does.
    const auto bottoms = m_aSums.begin() + 1;
    // A bottom edge belongs to the row below it. With sums 0, 20, 50, content position 19 gives
    // row 0, 20 gives row 1, and 50 gives 2, the row count.
    return int(std::upper_bound(bottoms, m_aSums.end(), y + AbsYOffset()) - bottoms);
}

// --- Row heights ---

int CMLTableWidget::MeasureRow(int row)
{
    // The table's row height is the floor; text cells can only raise it, and image cells do not
    // count.
    int height = GetRowHeight();
    const int inset = ColumnEdgeBufferWidth();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const uint16_t* units = GetColumnIsImage(c) ? nullptr : GetCellText(row, c);
        if (!units)
            continue;
        gCString text;
        text = units;
        // The text wraps within the column's width less its edge buffer, the same width RenderCell
        // gives the cell image, so the measured lines match the drawn ones.
        height = std::max(height, m_TextAttributes.CalcTextHeight(text, GetColumnWidth(c) - inset));
    }
    MLRow(row)->m_nHeight = height;
    m_fSumsStale = true;
    return kErrNone;
}

int CMLTableWidget::RecalcRowHeight(int first, int last)
{
    // A last of -1 means the first row alone. The range is cut to the rows that exist.
    const int end = std::min(last == -1 ? first : last, GetRowCount() - 1);
    for (int row = std::max(first, 0); row <= end; ++row)
        if (const int rc = MeasureRow(row))
            return rc;
    return kErrNone;
}

int CMLTableWidget::SetRowHeight(int height, int redraw)
{
    // The row at the top of the view is noted before the heights change. Afterwards the offset is
    // set to that row's new top, kept within 0 and the furthest scroll position, so the same row
    // stays in view where the content allows it.
    const int top = RowAtYPos(0);
    StoreRowHeight(std::max(height, 1));
    if (GetRowCount()) {
        if (const int rc = RecalcRowHeight(0, GetRowCount() - 1))
            return rc;
        StoreYOffset(std::max(std::min(RowHeightSum(top), ContentHeight() - Height()), 0));
    }
    if (const int rc = InvalidateOverlay(ClientRect()))
        return rc;
    InvalidateClient(0);
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CMLTableWidget::SetTextAttributes(const CTextRenderer& attributes, int redraw)
{
    m_TextAttributes = attributes;
    return SetRowHeight(GetRowHeight(), redraw);
}

int CMLTableWidget::ShiftRowsBelow(int row, int oldTotal)
{
    // The band starts at the higher of the old and new bottoms, so that a
    // shrinking row pulls the rows below up to its new bottom; rows that come
    // into view from below are rendered at once.
    const int total = RowTotalHeight(row);
    // A row at 100 that shrinks from 40 to 28 scrolls from 128 by -12; one that grows from 28 to
    // 40 also scrolls from 128, by 12. The row's own top depends only on the rows above it.
    const int from = RowTop(row) + std::min(oldTotal, total);
    return ContentScroll(from, Height() - from, total - oldTotal, 1, 0);
}

int CMLTableWidget::ForceRowHeight(int row, int height, int redraw)
{
    if (!HasRow(row))
        return kErrBadParam;
    const int oldTotal = RowTotalHeight(row);
    // The height is stored as given, without the floor MeasureRow applies, and lasts until the row
    // is next measured.
    MLRow(row)->m_nHeight = height;
    m_fSumsStale = true;
    if (row + 1 < GetRowCount()) {
        if (const int rc = ShiftRowsBelow(row, oldTotal))
            return rc;
        if (const int rc = RebuildRow(row + 1, 0))
            return rc;
    }
    if (const int rc = RebuildRow(row, 0))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CMLTableWidget::ForceRowTotalHeight(int row, int total, int)
{
    // With the default buffers of 4 and 4, a total of 40 leaves a row height of 32.
    return ForceRowHeight(row, total - RowTopBufferHeight() - RowBottomBufferHeight(), 1);
}

// --- Adding rows ---

int CMLTableWidget::InitNewRow(int row)
{
    // Rows count from 0, so even rows take the alternate colour. It is stored in the row and does
    // not follow the row's index later.
    const CPixel back = (row & 1) ? m_pxClientColour : GetAltRowColour();
    if (const int rc = MLRow(row)->InitRow(GetColumnCount(), GetRowHeight(), back, CPixel(0xFF000000)))
        return rc;
    return RecalcRowHeight(row, -1);
}

int CMLTableWidget::AddRow(int redraw)
{
    CTableWidget::CRowData* made = nullptr;
    if (const int rc = NewRow(GetRowCount(), DefaultTextColour(), made))
        return rc;
    if (const int rc = InitNewRow(GetRowCount() - 1))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CMLTableWidget::InsertRow(int index, int redraw)
{
    // An index equal to the row count is allowed and appends.
    if (index < 0 || index > GetRowCount())
        return kErrBadParam;
    CTableWidget::CRowData* made = nullptr;
    if (const int rc = NewRow(index, DefaultTextColour(), made))
        return rc;
    if (const int rc = InitNewRow(index))
        return rc;
    // The row is already in the table and measured here, so its top is the place where the old
    // rows must open up by its total height.
    const int top = RowTop(index);
    if (const int rc = ContentScroll(top, Height() - top, RowTotalHeight(index), 1, 0))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CMLTableWidget::SetRowCount(uint32_t count, int redraw)
{
    const int n = int(std::min<uint32_t>(count, INT_MAX));
    const int old = GetRowCount();
    // Only growth needs new rows initialised and measured; the base handles the rest.
    if (n <= old)
        return CTableWidget::SetRowCount(count, redraw);
    for (int row = old; row < n; ++row) {
        CTableWidget::CRowData* made = nullptr;
        if (const int rc = NewRow(row, DefaultTextColour(), made))
            return rc;
        if (const int rc = InitNewRow(row))
            return rc;
    }
    // If the first added row is out of view, so are the others, and there is nothing to render.
    if (IsRowVisible(old))
        if (const int rc = ReRenderAll(0))
            return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

// --- Colours ---

CPixel CMLTableWidget::RowBackColour(int row) const
{
    return HasRow(row) ? MLRow(row)->m_pxBackColour : CPixel(0);
}

int CMLTableWidget::SetRowBackColour(int row, CPixel colour, int redraw)
{
    if (!HasRow(row))
        return kErrBadParam;
    MLRow(row)->m_pxBackColour = colour;
    // The background is picked line by line while drawing, so no cell is rendered again. The text
    // colour is part of the rendered cell image, which is why SetRowTextColour rebuilds the row.
    InvalidateArea(RowStrip(row), redraw);
    return kErrNone;
}

int CMLTableWidget::SetRowTextColour(int row, CPixel colour, int redraw)
{
    if (!HasRow(row))
        return kErrBadParam;
    MLRow(row)->m_pxTextColour = colour;
    return RebuildRow(row, redraw);
}

// --- Cells and columns ---

int CMLTableWidget::SetCellText(int row, int column, const gCString& text, int redraw)
{
    if (!HasRow(row) || column < 0 || column >= GetColumnCount() || GetColumnIsImage(column))
        return kErrBadParam;
    // Must be taken before the text is stored and measured, as ShiftRowsBelow needs the height the
    // screen still shows.
    const int oldTotal = RowTotalHeight(row);
    if (const int rc = StoreCellText(row, column, text))
        return rc;
    if (const int rc = RecalcRowHeight(row, -1))
        return rc;
    // Without an area there is nothing to scroll or render; the text and the new height are kept.
    if (Width() <= 0 || Height() <= 0)
        return kErrNone;
    if (const int rc = ShiftRowsBelow(row, oldTotal))
        return rc;
    if (const int rc = RebuildRow(row, 0))
        return rc;
    return SendMessage(kNoteRowsChanged, uint64_t(redraw));
}

int CMLTableWidget::SetColumnWidth(int column, int width, int redraw)
{
    if (const int rc = CTableWidget::SetColumnWidth(column, width, 0))
        return rc;
    // Setting the same row height again measures all rows against the new width.
    return SetRowHeight(GetRowHeight(), redraw);
}

int CMLTableWidget::SetColumnIsImage(int column, int image, int redraw)
{
    if (const int rc = CTableWidget::SetColumnIsImage(column, image, 0))
        return rc;
    return SetRowHeight(GetRowHeight(), redraw);
}

void CMLTableWidget::SetGradient(CGradient* gradient, int redraw)
{
    // The table owns the gradient. Passing the current one again must not delete it, and null
    // removes it.
    if (gradient != m_pGradient)
        delete m_pGradient;
    m_pGradient = gradient;
    InvalidateClient(redraw);
}
