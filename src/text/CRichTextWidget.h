#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "formats/CRichText.h"
#include "text/CRichTextRenderer.h"
#include "widgets/CCoWidget.h"

class CImage;

// The multi-line rich-text editor: owns a rich text, lays it out into rows
// of at most the widget's width, and keeps one rendered image per row so
// that drawing composes prepared rows. An edit lays out again only from the
// row before the first changed one. Rows have content coordinates; the
// vertical scroll offset turns them into widget coordinates.
class CRichTextWidget : public CCoWidget {
public:
    struct CRowData {
        int32_t m_nHeight = 0;
        int32_t m_nTop = 0;
        int32_t m_nFirstChar = 0;
        int32_t m_nFirstRun = 0;
        int32_t m_nFirstPara = 0;
        std::unique_ptr<CImage> m_pImage;
    };

    CRichTextWidget();
    ~CRichTextWidget() override;

    uint32_t TypeID() const override;

    virtual int SetText(const gCString& text, int redraw);
    virtual int SetText(const CRichText& text, int redraw);
    virtual const gCString& Text() const { return m_RichText.Text(); }
    virtual CRichText& RichText() { return m_RichText; }
    virtual int SetBorders(const gCRRect& borders, int redraw);
    const gCRRect& Borders() const { return m_rcBorders; }

    // Rows.
    virtual int RebuildAllRows();
    virtual int RecalcRows();
    int RowCount() const { return int(m_aRows.size()); }
    const CRowData& Row(int i) const;
    int RowTop(int i) const;
    int RowBottom(int i) const;
    int RowAtYPos(int y) const;
    int RowStringLength(int i) const;
    int ContentSize() const;
    int64_t CharIndexFromRowPos(const gCPoint& pos) const;
    gCPoint PosFromCharIndex(int64_t index) const;
    // (w, h) of the text laid out at that width, borders included.
    virtual gCPoint CalcTextArea(int width);
    virtual int MeasurePretypeHeight(int withBorders);
    float FirstBaseline() const { return m_rFirstBaseline; }

    // Caret and selection end as (column, row).
    gCPoint CaretPt() const { return m_ptCaret; }
    gCPoint SelEndPt() const { return m_ptSelEnd; }

    // Scrolling.
    int AbsYOffset() const { return m_nScrollOffset; }
    virtual int VScrollToPixelLocation(int offset, int redraw);
    virtual int IsRowVisible(int row) const;
    // Scrolls the least that shows the row; a visible row leaves the view alone.
    virtual int EnsureRowVisible(int row, int redraw);

    // Editing: each change lays the rows out again from the row before it,
    // puts caret and selection end at the index given and shows its row.
    virtual int AddChar(uint16_t unit);
    virtual int Delete(int backspace);
    virtual int InsertText(const uint16_t* units, int redraw);
    virtual int DeleteSelectedText(int clearAll, int redraw);
    gCString GetSelectedText(int wholeWhenEmpty) const;
    virtual int SelectText(int redraw);
    virtual int SelectTextRange(int from, int to, int redraw);
    int64_t CaretPos() const { return CharIndexFromRowPos(m_ptCaret); }
    virtual int MovementKey(uint32_t key);
    // 1 when the selected runs (or, with no selection, the run before the
    // caret) have the style, 0 when not, 2 when they differ.
    virtual int IsSelectedInStyle(CRichText::EStyle style);
    virtual int SetSelectedStyle(CRichText::EStyle style, int on, int redraw);
    virtual int DoCopy();
    virtual int DoCut();
    virtual int DoPaste();
    int KeyDown(CWidget*& taker, uint32_t key) override;

    int SizeChanged() override;
    // The background, then every row image that meets the area.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;

private:
    int Available() const;
    // Lays out row g: characters start..last measured as line, drawn into its image.
    int LayRow(int g, int start, int last, const CRichTextRenderer::CLineMeasure& line, bool bottomBorder);
    int AlignmentOffset(int para, float lineWidth) const;
    int RowCharCount(int i) const;
    int64_t SelMin() const;
    int64_t SelMax() const;
    // Ends an edit: rows, caret and selection end at index, its row shown, redrawn.
    int FinishEdit(int64_t index);
    int RemoveSelection();
    int StyleOf(const CRichText::CCharProp& run, CRichText::EStyle style) const;
    int ControlKey(uint32_t key);

    CRichText m_RichText;
    CRichTextRenderer m_Renderer;
    std::vector<CRowData> m_aRows;
    gCRRect m_rcBorders{4, 4, 4, 4};
    int32_t m_nScrollOffset = 0;
    gCPoint m_ptCaret{0, 0};
    gCPoint m_ptSelEnd{0, 0};
    float m_rFirstBaseline = 0;
};
