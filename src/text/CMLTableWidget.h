#pragma once
#include <cstdint>
#include <vector>

#include "text/CTableWidget.h"

class CGradient;

// A table whose rows are as tall as their tallest cell: text cells wrap at
// their column's width, and no row is lower than the table's row height.
// Each row keeps a blank top buffer and a bottom buffer that belongs to its
// cells, its own background and text colour; a vertical gradient may lie
// behind the rows, and the row under the mouse is highlighted.
//
// Main thread only. Row writes outside the rows are refused with 6.
class CMLTableWidget : public CTableWidget {
public:
    class CRowData : public CTableWidget::CRowData {
    public:
        using CTableWidget::CRowData::CRowData;
        // Sizes the cell list to the columns, all empty, and sets the fields.
        int InitRow(int columns, int height, CPixel back, CPixel text);

        int32_t m_nHeight = 0;
        CPixel m_pxBackColour;
        CPixel m_pxTextColour;
    };

    CMLTableWidget();
    ~CMLTableWidget() override;

    uint32_t TypeID() const override;

    // --- Rows ---
    int SetTextAttributes(const CTextRenderer& attributes, int redraw) override;
    int SetRowTextColour(int row, CPixel colour, int redraw) override;
    int SetRowHeight(int height, int redraw) override;
    int AddRow(int redraw) override;
    int SetRowCount(uint32_t count, int redraw) override;
    int InsertRow(int index, int redraw) override;
    int ForceRowHeight(int row, int height, int redraw);
    int ForceRowTotalHeight(int row, int total, int redraw);
    int RecalcRowHeight(int first, int last);
    int RowHeight(int row) const;
    CPixel RowBackColour(int row) const;
    int SetRowBackColour(int row, CPixel colour, int redraw);

    // --- Cells and columns ---
    int SetCellText(int row, int column, const gCString& text, int redraw) override;
    int SetColumnWidth(int column, int width, int redraw) override;
    int SetColumnIsImage(int column, int image, int redraw) override;
    void SetGradient(CGradient* gradient, int redraw);
    CGradient* Gradient() const { return m_pGradient; }

    // --- Geometry ---
    int RowTotalHeight(int row) const override;
    int RowHeightSum(int n) const override;
    int RowTop(int row) const override { return RowHeightSum(row) - AbsYOffset(); }
    int RowAtYPos(int y) const override;

    // --- Scrolling ---
    using CTableWidget::VScroll;
    int VScroll(float fraction, int redraw) { return CTableWidget::VScroll(fraction, -1, redraw); }

    // --- Drawing ---
    int SizeChanged() override;
    int RenderCell(int row, int column, const gCRect* clip) override;

protected:
    CPixel LineColour(int row, int y, const SLineColours& colours) const override;
    CTableWidget::CRowData* MakeRow(CPixel defaultColour) const override;
    void RowsChanged() override { m_fSumsStale = true; }
    // Renders a text cell into the column's cell image; shadow says whether
    // the base's shadow draws it.
    virtual int RenderTextCell(int row, int column, CImage* scratch, int& shadow);

private:
    CRowData* MLRow(int row) const { return static_cast<CRowData*>(Row(row)); }
    int HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
    int InitNewRow(int row);
    int MeasureRow(int row);
    // Moves the view below the row's old bottom by the change of its height.
    int ShiftRowsBelow(int row, int oldTotal);

    CGradient* m_pGradient = nullptr;
    // Running sums of the rows' total heights, rebuilt after any change.
    mutable std::vector<int32_t> m_aSums;
    mutable bool m_fSumsStale = true;
};
