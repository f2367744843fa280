/*
 * Renders the cells of the variable-height table and picks the background colour for each line of
 * a row. RenderCell sizes the column's shared scratch images, fills one with text or an image, and
 * hands it to FinishCell with its position and shadow choice. LineColour works apart from this and
 * reads the row's state at drawing time. A size change with a single column also measures the rows
 * again.
 */
#include <algorithm>

#include "base/ErrorCodes.h"
#include "raster/CGradient.h"
#include "text/CMLTableWidget.h"
#include "widgets/WidgetRects.h"

int CMLTableWidget::RenderTextCell(int row, int column, CImage* scratch, int& shadow)
{
    const CRowData* r = MLRow(row);
    // Cleared first, so a cell without text leaves nothing of the cell rendered before it in this
    // column.
    scratch->Zero();
    const uint16_t* units = GetCellText(row, column);
    shadow = units && UseTextShadow();
    if (!units)
        return kErrNone;
    CTextRenderer& renderer = r->m_fSelected ? m_SelectedAttributes : m_TextAttributes;
    // The coverage is never inverted here: an inverted cell would paint its
    // whole background in the text colour and leave the glyphs transparent.
    renderer.m_eJustify = Justification(column);
    // One renderer serves many cells, so justification and colour are set anew for each.
    renderer.m_pxColour = r->m_pxTextColour;
    gCString text;
    text = units;
    return renderer.RenderText(text, scratch, 0);
}

int CMLTableWidget::RenderCell(int row, int column, const gCRect* clip)
{
    if (HasCellBuildProc())
        return CTableWidget::RenderCell(row, column, clip);
    if (!HasRow(row) || column < 0 || column >= GetColumnCount() || !CellScratch(column))
        return kErrNone;
    const int left = ColumnLeft(column), top = RowTop(row) + RowTopBufferHeight();
    // The cell starts below the top buffer but includes the bottom one: a row height of 20 with
    // buffers of 4 gives an image 24 high, 4 below the row's top.
    const int width = GetColumnWidth(column), height = RowHeight(row) + RowBottomBufferHeight();
    CImage* scratch = CellScratch(column);
    if (scratch->SetSize(std::max(width - ColumnEdgeBufferWidth(), 1), std::max(height, 1)) ||
        ShadowScratch(column)->SetSize(std::max(width, 1), std::max(height, 1)))
        return kErrOutOfMemory;
    // Cells outside the clip, or outside the client area when there is none, end here before the
    // costly rendering.
    const gCRect box = IntersectRects(clip ? *clip : ClientRect(), gCRect{left, top, left + width, top + scratch->Height()});
    if (IsEmptyArea(box))
        return kErrNone;
    int shadow = 0;
    if (GetColumnIsImage(column)) {
        CImage* image = GetCellImage(row, column);
        shadow = image && UseImageShadow();
        if (const int rc = RenderImageCell(image, scratch, Justification(column)))
            return rc;
    } else if (const int rc = RenderTextCell(row, column, scratch, shadow)) {
        return rc;
    }
    return FinishCell(column, box, left, top, shadow);
}

CPixel CMLTableWidget::LineColour(int row, int y, const SLineColours& colours) const
{
    if (!HasRow(row))
        return colours.m_pxClient;
    const CRowData* r = MLRow(row);
    CPixel colour = colours.m_pxSelect;
    // The order sets the priority: selection replaces everything in the row's body, rollover
    // replaces the row's colour and gradient, and the divider wins over them all.
    if (!r->m_fSelected) {
        colour = DrawingColour(r->m_pxBackColour, colours.m_nOpacity, colours.m_fOpaque);
        if (m_pGradient) {
            // The gradient spans the widget's height, not the row's, so it stays still while rows
            // scroll over it.
            const CPixel tint = m_pGradient->GetColourAtPoint(y, Height());
            colour.AlphaBlend255(tint.Alpha(), tint);
        }
        if (AutoRollover() && row == RolloverRow())
            colour = colours.m_pxRollover;
    }
    // The divider is the row's last line: a row at 100 with a total of 28 has it at 127.
    if (UsingDividers() && y == RowTop(row) + RowTotalHeight(row) - 1)
        colour = DrawingColour(DividerColour(), colours.m_nOpacity, colours.m_fOpaque);
    return colour;
}

int CMLTableWidget::SizeChanged()
{
    if (const int rc = ResizeContent())
        return rc;
    if (const int rc = EnsureRowVisible(RowAtYPos(0), 0))
        return rc;
    // The cell images are made again before SetRowHeight wraps the text and measures the rows.
    if (GetColumnCount() == 1) {
        if (const int rc = CreateRenderImages())
            return rc;
        if (const int rc = SetRowHeight(GetRowHeight(), 0))
            return rc;
    }
    return ReRenderAfterResize();
}
