#pragma once
#include <algorithm>
#include <cstdint>
#include <new>

#include "base/CPixel.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "raster/CImage.h"
#include "text/CTextRenderer.h"
#include "widgets/CCoWidget.h"

class gCCmdTarget;
class CTimer;

// A list of rows of equal height, one cell per column, each cell a text or
// an image. The cells are rendered once into a content image the size of the
// widget; painting lays the row backgrounds, the selection, the rollover row
// and the dividers, then composites the content over them. What the user does
// reaches the message target as the notifications below.
//
// Main thread only. Accessors clamp a row or column index into the table;
// on a table without rows they answer 6 or null.
class CTableWidget : public CCoWidget {
public:
    enum ENotification : uint32_t {
        kNoteRowsChanged = 0xF0100001,
        kNoteColumnsChanged = 0xF0100002,
        kNoteScrolled = 0xF0100003,
        kNoteSelectionChanged = 0xF0100005,
        kNotePress = 0xF0100006,
        kNoteClick = 0xF0100007,
        kNoteDoubleClick = 0xF0100008,
    };
    // The answer to kNotePress by which the owner takes the press over.
    static constexpr int kPressHandled = 2;
    static constexpr int32_t kNoRollover = -1000000;
    static constexpr uint32_t kDoubleClickMs = 500;

    struct CColumnInfo {
        int32_t m_nWidth = 0;
        int32_t m_nJustify = 0;
        int32_t m_fImage = 0;
        int32_t m_fUnused = 1;
        int32_t m_nLeft = 0;
        int32_t m_nFadeLeft = 0;
        int32_t m_nFadeRight = 0;
        gCRPoint m_ptContents;
    };

    // One row: its id, selection flag, cells (an owned UTF-16 buffer or an
    // image, by the column's kind), cell colours, cell ids and user objects.
    class CRowData {
    public:
        explicit CRowData(CPixel defaultColour) : m_pxDefault(defaultColour) {}
        virtual ~CRowData();
        CRowData(const CRowData&) = delete;
        CRowData& operator=(const CRowData&) = delete;

        // A null cell, id 0 and the default colour at the index; on failure
        // the arrays are as before.
        int InsertColumn(int index);
        int AppendColumn() { return InsertColumn(m_aCells.GetSize()); }

        uint32_t m_nID = 0;
        int32_t m_fSelected = 0;
        gCArray<void*> m_aCells;
        gCArray<CPixel> m_aColours;
        gCArray<uint32_t> m_aColumnIDs;
        gCArray<gCResourceObject*> m_aUserObjects;
        CPixel m_pxDefault;
    };

    using CellBuildProc = int (*)(void* user, CTableWidget* table, int row, int column, const gCRect* clip);
    using RowCompareProc = int (*)(const CRowData* a, const CRowData* b, uint64_t context);

    CTableWidget();
    ~CTableWidget() override;

    uint32_t TypeID() const override;
    static CTableWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index);
    static CTableWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index);
    int SetFromResData(gCFile* file) override;

    // --- Notifications ---
    int SendMessage(uint32_t id, uint64_t data);

    // --- Appearance ---
    int SetDefaultTextColour(CPixel colour, int applyToCells, int redraw);
    void SetAltRowColour(CPixel colour, int redraw) { StoreAndInvalidate(m_pxAltRow, colour, redraw); }
    CPixel GetAltRowColour() const { return m_pxAltRow; }
    void SetSelectBackColour(CPixel colour, int redraw) { StoreAndInvalidate(m_pxSelectBack, colour, redraw); }
    CPixel GetSelectBackColour() const { return m_pxSelectBack; }
    void SetUsingDividers(int on, int redraw) { StoreAndInvalidate(m_fUsingDividers, on, redraw); }
    int UsingDividers() const { return m_fUsingDividers; }
    void SetDividerColour(CPixel colour, int redraw);
    CPixel DividerColour() const { return m_pxDivider; }
    virtual int SetTextAttributes(const CTextRenderer& attributes, int redraw);
    void GetTextAttributes(CTextRenderer& attributes) const { attributes = m_TextAttributes; }
    int SetSelectedTextAttributes(const CTextRenderer& attributes, int redraw);
    void GetSelectedTextAttributes(CTextRenderer& attributes) const { attributes = m_SelectedAttributes; }
    int WheelScrollLines() const { return m_nWheelLines; }
    void SetWheelScrollLines(int lines) { m_nWheelLines = lines; }
    int32_t AbsYOffset() const { return m_nYOffset; }

    // --- Shadows ---
    int SetUseImageShadow(int on, int redraw);
    int UseImageShadow() const { return m_fImageShadow; }
    int SetUseTextShadow(int on, int redraw);
    int UseTextShadow() const { return m_fTextShadow; }
    int SetShadowOffset(const gCPoint& offset, int redraw);
    gCPoint ShadowOffset() const { return m_ptShadowOffset; }
    int SetShadowColour(CPixel colour, int redraw);
    CPixel ShadowColour() const { return m_pxShadow; }
    int SetShadowOpacity(int opacity, int redraw);
    int ShadowOpacity() const { return m_nShadowOpacity; }
    int SetShadowRadius(float radius, int redraw);
    float ShadowRadius() const { return m_rShadowRadius; }

    // --- Rows ---
    virtual int SetRowTextColour(int row, CPixel colour, int redraw);
    int RowTextColour(int row, CPixel& colour) const;
    virtual int SetRowHeight(int height, int redraw);
    int GetRowHeight() const { return m_nRowHeight; }
    int GetRowCount() const { return m_aRows.GetSize(); }
    virtual int AddRow(int redraw);
    virtual int SetRowCount(uint32_t count, int redraw);
    virtual int InsertRow(int index, int redraw);
    int RemoveRow(int index, int redraw);
    int Clear(int redraw);
    int SetRowTopBufferHeight(int height, int redraw);
    int SetRowBottomBufferHeight(int height, int redraw);
    int RowTopBufferHeight() const { return m_nRowTopBuffer; }
    int RowBottomBufferHeight() const { return m_nRowBottomBuffer; }
    int SetRowID(int row, uint32_t id);
    uint32_t GetRowID(int row) const;
    int FindRowByID(uint32_t id) const;
    CRowData* Row(int row) const;

    // --- Cells ---
    virtual int SetCellText(int row, int column, const gCString& text, int redraw);
    const uint16_t* GetCellText(int row, int column) const;
    int SetCellImage(int row, int column, CImage* image, int redraw);
    CImage* GetCellImage(int row, int column) const;
    int SetUserObject(int row, int column, gCResourceObject* object, int redraw);
    gCResourceObject* UserObject(int row, int column) const;
    int SetColumnID(int row, int column, uint32_t id);
    uint32_t GetColumnID(int row, int column) const;

    // --- Columns ---
    int GetColumnCount() const { return m_aColumns.GetSize(); }
    int AddColumn(int width, int text, int redraw);
    virtual int SetColumnWidth(int column, int width, int redraw);
    int GetColumnWidth(int column) const;
    virtual int SetColumnIsImage(int column, int image, int redraw);
    int GetColumnIsImage(int column) const { return m_aColumns[column].m_fImage; }
    int SetColumnFadeLeft(int column, int width, int redraw);
    int SetColumnFadeRight(int column, int width, int redraw);
    int ColumnFadeLeft(int column) const { return m_aColumns[column].m_nFadeLeft; }
    int ColumnFadeRight(int column) const { return m_aColumns[column].m_nFadeRight; }
    int SetJustification(int column, CTextRenderer::EJustify justify, int redraw);
    CTextRenderer::EJustify Justification(int column) const;
    int SetColumnEdgeBufferWidth(int width, int redraw);
    int ColumnEdgeBufferWidth() const { return m_nEdgeBuffer; }
    gCRPoint CellContentsOffset(int column) const { return m_aColumns[column].m_ptContents; }
    void SetCellContentsOffset(int column, gCRPoint offset) { m_aColumns[column].m_ptContents = offset; }

    // --- Sorting ---
    int Sort(int column, int numeric, int ascending, int redraw);
    int Sort(int column, RowCompareProc compare, uint64_t context, int ascending, int redraw);
    int SortColumn() const { return m_nSortColumn; }
    int SortAscending() const { return m_fSortAscending; }
    // The order of two rows' cells in an image column or a numeric column as
    // the built-in sort sees it (a missing text last).
    static int CompareCells(const CRowData* a, const CRowData* b, int column, int image);
    // A row and its text as a string (null when missing) while sorting by text.
    struct SKeyedRow {
        CRowData* m_pRow = nullptr;
        const gCString* m_pKey = nullptr;
    };

    // --- Geometry ---
    // Rows of their own heights override these four; everything else in the
    // table reaches the row geometry through them.
    virtual int RowTotalHeight(int) const { return m_nRowHeight; }
    // The heights of the first n rows; n below 0 or above the count means all.
    virtual int RowHeightSum(int n) const;
    virtual int RowTop(int row) const { return row * m_nRowHeight - m_nYOffset; }
    virtual int RowAtYPos(int y) const { return (y + m_nYOffset) / m_nRowHeight; }
    int RowBottom(int row) const { return RowTop(row + 1) - 1; }
    int ContentHeight() const { return RowHeightSum(-1); }
    int IsRowVisible(int row) const;
    int ColumnLeft(int column) const { return m_aColumns[column].m_nLeft - m_nXOffset; }
    int ColumnAtXPos(int x) const;
    int EnsureRowVisible(int row, int redraw);

    // --- Scrolling ---
    int VScrollToPixelLocation(int offset, int redraw);
    int VScroll(float fraction, int rows, int redraw);
    int VScroll(int trackLength, int gripLength, gCPoint& gripPosition, int redraw);
    int VScrollUpOnePixel() { return VScrollToPixelLocation(m_nYOffset - 1, 1); }
    int VScrollDownOnePixel() { return VScrollToPixelLocation(m_nYOffset + 1, 1); }
    int VScrollUpOneLine() { return VScrollToPixelLocation(m_nYOffset - m_nRowHeight, 1); }
    int VScrollDownOneLine() { return VScrollToPixelLocation(m_nYOffset + m_nRowHeight, 1); }
    int VScrollUpOnePage() { return VScrollToPixelLocation(m_nYOffset - PageStep(), 1); }
    int VScrollDownOnePage() { return VScrollToPixelLocation(m_nYOffset + PageStep(), 1); }
    int VScrollToTop() { return VScroll(0.0f, -1, 1); }
    int VScrollToBottom() { return VScroll(1.0f, -1, 1); }
    float GetVScrollPos(int rows) const;
    float GetVScrollGripSize(int rows) const;
    int CalcGripHeight(int track) const;
    int CalcGripYPos(int track, int grip) const;

    // --- Selection ---
    int SelectRow(int row, int redraw);
    int SelectSingleRow(int row, int redraw);
    int UnselectRow(int row, int redraw);
    int SelectAllRows(int select, int redraw);
    int GetSelectedRowCount() const;
    int GetSelectedRow(int from) const;
    void SetAutoSelectRow(int on) { m_fAutoSelect = on; }
    int GetAutoSelectRow() const { return m_fAutoSelect; }
    int SetMultiSelect(int multi, int redraw);
    int GetMultiSelect() const { return m_fMultiSelect; }
    int AutoRollover() const { return m_fAutoRollover; }
    void SetAutoRollover(int on, int redraw);
    CPixel RolloverColour() const { return m_pxRollover; }
    void SetRolloverColour(CPixel colour, int redraw);
    int RolloverRow() const { return m_nRolloverRow; }

    // --- Input ---
    int KeyDown(CWidget*& taker, uint32_t key) override;
    int Heartbeat() override;
    int ButtonDownL(CWidget*& taker, gCPoint& point) override;
    int ButtonUpL(CWidget*& taker, gCPoint& point) override;
    int MouseWheel(CWidget*& taker, gCPoint& point, gCPoint delta) override;
    int MovementKey(uint32_t key);
    // Forgets the click shared by all tables, as at start-up.
    static void ResetDoubleClick();

    // --- Drawing ---
    int SizeChanged() override;
    int RenderArea(const gCRect& area, CImage* backBuffer, uint32_t opacity) override;
    void SetCellBuildProc(CellBuildProc proc, void* user) { m_pCellBuild = proc; m_pCellBuildUser = user; }
    int RebuildRow(int row, int redraw);
    int RebuildCell(int row, int column, int redraw);
    int InvalidateOverlay(const gCRect& area);
    void DiscardRenderImages();
    int CreateRenderImages();
    virtual int RenderCell(int row, int column, const gCRect* clip);
    int ContentScroll(int top, int height, int delta, int rerender, int redraw);
    int DoShadow(int column, const gCRect& box, int x, int y);
    const CImage& ContentImage() const { return m_imContent; }
    CImage* CellScratch(int column) const { return m_apCellScratch[column]; }
    CImage* ShadowScratch(int column) const { return m_apShadowScratch[column]; }

    // Ramps the alpha of a line of w pixels by the fades at its two ends.
    static void FadeLine(CPixel* line, int32_t w, int32_t fadeLeft, int32_t fadeRight);

    gCCmdTarget* m_pMessageTarget = nullptr;
    int32_t m_fSendAsData = 0;
    CTextRenderer m_TextAttributes;
    CTextRenderer m_SelectedAttributes;

protected:
    // The painting colours of one paint, each already scaled by the opacity.
    struct SLineColours {
        CPixel m_pxClient, m_pxAlt, m_pxRollover, m_pxSelect, m_pxDivider;
        uint32_t m_nOpacity;
        int m_fOpaque;
    };
    // The background of pixel row y of the view, which lies in the row.
    virtual CPixel LineColour(int row, int y, const SLineColours& colours) const;
    // A new, empty row record; a table with its own rows makes its own kind.
    virtual CRowData* MakeRow(CPixel defaultColour) const { return new (std::nothrow) CRowData(defaultColour); }
    // Rows were added, removed or reordered.
    virtual void RowsChanged() {}
    int NewRow(int index, CPixel colour, CRowData*& made);
    // Replaces a text cell's buffer with a copy of the text (5 when memory
    // runs out, the old text kept).
    int StoreCellText(int row, int column, const gCString& text);
    void KillRow(CRowData* row);
    int ReRenderAll(int redraw);
    // Re-renders the whole view and notes the change of rows and of size.
    int ReRenderAfterResize();
    gCRect RowStrip(int row) const;
    gCRect ClientRect() const { return gCRect{0, 0, Width(), Height()}; }
    int RenderImageCell(CImage* image, CImage* scratch, int justify);
    // Fades the column's cell image and copies it, or its shadow, into the content.
    int FinishCell(int column, const gCRect& box, int x, int y, int shadow);
    int HasCellBuildProc() const { return m_pCellBuild != nullptr; }
    CPixel DefaultTextColour() const { return m_pxDefaultText; }
    void StoreRowHeight(int height) { m_nRowHeight = height; }
    void StoreYOffset(int offset) { m_nYOffset = offset; }
    int ResizeContent() { return m_imContent.SetSize(std::max(Width(), 1), std::max(Height(), 1)); }

private:
    template <class T>
    void StoreAndInvalidate(T& field, T value, int redraw)
    {
        field = value;
        InvalidateClient(redraw);
    }
    int PageStep() const { return m_nRowHeight * (Height() / m_nRowHeight - 1); }
    int ClampOffset(int offset) const;
    int SortByText(int column, int direction);
    int RenderIfVisibleThenNote(int visible, int redraw);
    int KeepOffsetInRange();
    void FreeCell(CRowData* row, int column);
    void RecomputeLefts();
    int Justified(int column) const;
    int RenderCellContents(int row, int column, int& shadow);
    int BlitScratch(int column, const gCRect& box, int x, int y);
    int AfterShadowChange(int redraw);
    int ToggleOrSelect(int row);
    int CellAt(const gCPoint& point, int32_t cell[2]) const;
    int HasKeyFocus() const;

    int32_t m_nRowHeight = 16;
    gCArray<CColumnInfo> m_aColumns;
    gCArray<CRowData*> m_aRows;
    int32_t m_nEdgeBuffer = 8;
    CPixel m_pxAltRow{0xFFFFFFFF};
    CPixel m_pxSelectBack{0xA0FFFFFF};
    CPixel m_pxDefaultText{0xFF000000};
    CImage m_imContent;
    gCArray<CImage*> m_apCellScratch;
    gCArray<CImage*> m_apShadowScratch;
    int32_t m_nYOffset = 0;
    int32_t m_nXOffset = 0;
    int32_t m_fImageShadow = 1;
    int32_t m_fTextShadow = 1;
    int32_t m_nShadowOpacity = 255;
    gCPoint m_ptShadowOffset{1, 1};
    CPixel m_pxShadow{0x80000000};
    float m_rShadowRadius = 1.5f;
    int32_t m_fAutoSelect = 1;
    int32_t m_fMultiSelect = 1;
    int32_t m_nSortColumn = 0;
    int32_t m_fSortAscending = 1;
    int32_t m_fAutoRollover = 0;
    int32_t m_nRolloverRow = kNoRollover;
    CPixel m_pxRollover{0x83FFFFFF};
    int32_t m_nRowTopBuffer = 0;
    int32_t m_nRowBottomBuffer = 0;
    int32_t m_nWheelLines = 4;
    CPixel m_pxDivider{0x80808080};
    int32_t m_fUsingDividers = 1;
    CellBuildProc m_pCellBuild = nullptr;
    void* m_pCellBuildUser = nullptr;

    static CTimer* s_pDoubleClick;
    static int32_t s_nPreviousSelected;
};
