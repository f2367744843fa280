#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CTimeTrack.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "formats/CRichText.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "text/CRichTextRenderer.h"
#include "widgets/CCoWidget.h"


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
        std::unique_ptr<CImage> m_pCustom;
        std::unique_ptr<CImage8> m_pShadow;
    };

    CRichTextWidget();
    ~CRichTextWidget() override;

    uint32_t TypeID() const override;
    // A new editor read from its 'riwg' record (the colour widget's chunks); null on failure.
    static CRichTextWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CRichTextWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    virtual int SetText(const gCString& text, int redraw);
    virtual int SetText(const CRichText& text, int redraw);
    virtual const gCString& Text() const { return m_RichText.Text(); }
    virtual CRichText& RichText() { return m_RichText; }
    virtual int SetBorders(const gCRRect& borders, int redraw);
    // Every run's size times factor; laid out again as after SetText.
    virtual int RescaleText(float factor, int redraw);
    // The default character style, which text without runs shows in.
    int SetDefaultTextColour(CPixel colour, int redraw);
    int SetDefaultFontSize(float size, int redraw);
    int SetDefaultFontProperty(const CRichTextFont& font, int redraw);
    int SetDefaultCharacterStyle(CRichText::EStyle style, int on, int redraw);
    // Gives every row a second image with the runs' custom bytes by coverage.
    virtual int SetUseCustomRenderData(int on, int redraw);
    int UseCustomRenderData() const { return m_fCustomRenderData; }
    int AdjustForScaleChange(float previousScale, int refresh) override;
    // Sizes the widget to its text (the text layer's editors).
    virtual int AutoSize();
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
    // The same in interface units.
    gCPoint CalcUITextArea(int width);
    // The row's characters in the text; null past the end.
    const uint16_t* RowString(int i) const;
    virtual int MeasurePretypeHeight(int withBorders);
    float FirstBaseline() const { return m_rFirstBaseline; }

    // Caret and selection end as (column, row).
    gCPoint CaretPt() const { return m_ptCaret; }
    gCPoint SelEndPt() const { return m_ptSelEnd; }
    // The x of each character boundary on the caret's and the selection end's rows.
    virtual int CalcCharacterPositions();
    const gCArray<int32_t>& CaretRowPositions() const { return m_anCaretPositions; }
    const gCArray<int32_t>& SelEndRowPositions() const { return m_anSelEndPositions; }
    // The last boundary of the caret row at or left of x; -1 left of the first.
    int CharIndexAtXPosOnCurrentRow(int x) const;
    // Puts the caret (or the selection end) on the boundary of its row nearest to x.
    virtual int CalcNewCaretXLoc(int x);
    virtual int CalcNewSelEndXLoc(int x);
    // The index of the style run (paragraph) in force at the character; -1 for none.
    int GetCharPropForChar(int charIndex, int startRow) const;
    int GetParagraphPropForChar(int charIndex, int startRow) const;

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
    virtual int UnselectText(int redraw);
    virtual int SetCaretPos(uint64_t index, int keepSelection);
    int64_t CaretPos() const { return CharIndexFromRowPos(m_ptCaret); }
    virtual int MovementKey(uint32_t key);
    void ResetClickSeries() { m_nClickCount = 0; }
    int ClickCount() const { return m_nClickCount; }
    int SetSelectionBackgroundColour(CPixel colour, int redraw);
    // The most characters typing, inserting and pasting may leave; -1 for no limit.
    int32_t m_nMaxLength = -1;
    CPixel SelectionBackgroundColour() const { return m_pxSelection; }

    // Styles. With a selection the setters change its text; with none they
    // set the style of the next typed text, which serves one insertion.
    // Getters return 0 and the value, or 2 when the selected runs differ.
    // 1 when the selected runs (or, with no selection, the typing style or
    // the run before the caret) have the style, 0 when not, 2 when they differ.
    virtual int IsSelectedInStyle(CRichText::EStyle style);
    virtual int SetSelectedStyle(CRichText::EStyle style, int on, int redraw);
    int IsSelectedBold() { return IsSelectedInStyle(CRichText::eBold); }
    int IsSelectedItalics() { return IsSelectedInStyle(CRichText::eItalic); }
    int IsSelectedUnderline() { return IsSelectedInStyle(CRichText::eUnderline); }
    int SetSelectedBold(int on, int redraw) { return SetSelectedStyle(CRichText::eBold, on, redraw); }
    int SetSelectedItalics(int on, int redraw) { return SetSelectedStyle(CRichText::eItalic, on, redraw); }
    int SetSelectedUnderline(int on, int redraw) { return SetSelectedStyle(CRichText::eUnderline, on, redraw); }
    virtual float GetSelectedFontSize();
    virtual int SetSelectedFontSize(float size, int redraw);
    virtual int GetSelectedFont(CRichTextFont& font);
    virtual int SetSelectedFont(const CRichTextFont& font, int redraw);
    virtual int GetSelectedColour(CPixel& colour);
    virtual int SetSelectedColour(CPixel colour, int redraw);
    virtual int GetSelectedCustomData(uint8_t index, uint8_t& value);
    virtual int SetSelectedCustomData(uint8_t index, uint8_t value, int redraw);
    virtual int SetSelectedParagraphAlignment(CRichText::EAlignment alignment, int redraw);
    virtual int GetSelectedParagraphAlignment(CRichText::EAlignment& alignment);
    virtual int SetGlobalParagraphAlignment(CRichText::EAlignment alignment, int redraw);
    virtual int GetGlobalParagraphAlignment(CRichText::EAlignment& alignment);
    int TypingCharStyleSet() const { return m_fTypingCharSet; }
    int TypingParaStyleSet() const { return m_fTypingParaSet; }
    virtual int DoCopy();
    virtual int DoCut();
    virtual int DoPaste();
    virtual int CanPaste() { return m_RichText.CanPaste(); }
    // The framework's cut, copy and paste requests.
    using CCoWidget::ProcessData;
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    int KeyDown(CWidget*& taker, uint32_t key) override;
    int ButtonDownL(CWidget*& taker, gCPoint& point) override;
    // Composed text: each unit typed as a key without control would type it.
    int CommitText(CWidget*& taker, const gCString& text) override;

    int SizeChanged() override;
    // Composes the rows that meet the area over the background, with the
    // selection recoloured, the drop shadow and the caret.
    int RenderArea(const gCRect& rect, CImage* image, uint32_t opacity) override;
    virtual int RenderAreaOutsideRows(const gCRect& rect, CImage* image, uint32_t opacity);

    // The caret: shown, it blinks from a fresh start; hidden, it stays so
    // until the next blink evaluation.
    virtual int Caret(int show, int redraw);
    // The caret's rectangle in widget pixels; its right edge.
    int CaretRect(gCRect& rect) const;
    int CaretPhase() const { return m_nCaretPhase; }
    // Whether the caret may show at all (it still blinks when it does).
    int CaretEnabled() const { return m_fShowCaret; }
    // The selected x range of the row [from, to), empty when none of it is
    // selected; INT_MIN and INT_MAX stand for the row's start and end.
    void SelectedSpan(int row, int& from, int& to) const;
    virtual int SetBlinkRate(int ms);
    virtual int BlinkRate() const { return int(m_BlinkTrack.m_rPeriod); }
    int Heartbeat() override;
    int PassMessage(uint32_t id, void* data, uint64_t value) override;

    // The drop shadow under the text.
    virtual int RebuildShadows();
    virtual int RebuildShadowRow(int row);
    int SetUseShadow(int on, int redraw);
    int UseShadow() const { return m_fUseShadow; }
    int SetShadowOffset(const gCPoint& offset, int redraw);
    gCPoint ShadowOffset() const { return m_ptShadowOffset; }
    int SetShadowColour(CPixel colour, int redraw);
    CPixel ShadowColour() const { return m_pxShadowColour; }
    int SetShadowOpacity(int opacity, int redraw);
    int ShadowOpacity() const { return m_nShadowOpacity; }
    int SetShadowRadius(float radius, int redraw);
    float ShadowRadius() const { return m_rShadowRadius; }

    // Scrolling.
    int WheelScrollLines() const { return m_nWheelLines; }
    void SetWheelScrollLines(int lines) { m_nWheelLines = lines; }
    int VScroll(float fraction, int redraw);
    int VScroll(int barLength, int gripLength, const gCPoint& gripPos, int redraw);
    int VScrollUpOnePixel(int redraw) { return VScrollToPixelLocation(m_nScrollOffset - 1, redraw); }
    int VScrollDownOnePixel(int redraw) { return VScrollToPixelLocation(m_nScrollOffset + 1, redraw); }
    int VScrollToTop(int) { return VScrollToPixelLocation(0, 1); }
    int VScrollToBottom(int) { return VScrollToPixelLocation(ContentSize() - Height(), 1); }
    float GetVScrollPos() const;
    float GetVScrollGripSize() const;
    int CalcGripHeight(int barLength) const;
    int CalcGripYPos(int barLength, int gripLength) const;
    int MouseWheel(CWidget*& taker, gCPoint& point, gCPoint delta) override;

protected:
    // Whether the key events go to this editor now.
    virtual bool TakesKeys(CWidget* taker);
    // Lay out by sizing the widget to the text (AutoSize).
    int32_t m_fFitToText = 0;
    // 0 shows the caret until the next blink evaluation, 50 hides it.
    void SetCaretPhase(int32_t phase) { m_nCaretPhase = phase; }

private:
    int Available() const;
    // Hides the caret and lays the text out again after a default-style change.
    int DefaultRebuild(int redraw);
    // Lays out row g: characters start..last, from the cursor first on, measured as line, drawn into its image.
    int LayRow(int g, int start, int last, const CRichTextRenderer::CCursor& first,
               const CRichTextRenderer::CLineMeasure& line, bool bottomBorder);
    int AlignmentOffset(int para, float lineWidth) const;
    int RowCharCount(int i) const;
    int64_t SelMin() const;
    int64_t SelMax() const;
    // Ends an edit: rows, caret and selection end at index, its row shown, redrawn.
    int FinishEdit(int64_t index);
    int RemoveSelection();
    // How many characters may replace the selection under the limit.
    int64_t Room() const;
    int StyleOf(const CRichText::CCharProp& run, CRichText::EStyle style) const;
    int ControlKey(uint32_t key);
    int PlainKey(uint32_t key);
    // Ends a handled key: errors are returned unclaimed; on success the
    // event is claimed and the caret shown. -1 means not handled.
    int KeyHandled(CWidget*& taker, int rc);
    // Fills positions with the boundaries of the row; its character count.
    int FillRowPositions(int row, gCArray<int32_t>& positions);
    int EmptyLineX() const;
    // Puts end (the caret or the selection end) on its row's boundary nearest to x.
    int NewXLoc(gCPoint& end, const gCArray<int32_t>& positions, int x);
    // Positions again, the caret's row in view, the widget invalidated.
    int ShowCaretRow(int redraw);
    // The row a search for the character's style starts from: startRow, or the first row for an earlier character.
    int SearchRowFor(int charIndex, int startRow) const;
    // Runs selected (or, with none, in force before the caret): the one
    // value they agree on through get, or 2 when they differ.
    template <class T, class TGet>
    int SelectedRunValue(TGet get, T& value);
    // The run in force at the character; the default run without runs.
    const CRichText::CCharProp& RunAt(int64_t index) const;
    // Deletes a..b; a text left empty keeps the look of what it held.
    int DeleteChars(int64_t a, int64_t b);
    // The typing style, first taken from the run before the caret.
    CRichText::CCharProp& TypingCharProp(uint32_t plainColour);
    // Applies a run change to the selection (its line breaks included) or to the typing style.
    template <class TApply, class TTyping>
    int ApplyToSelection(TApply apply, TTyping typing, int redraw);
    // Last index of a range from lo to hi - 1 stretched over the line breaks that follow.
    int64_t StyledRangeEnd() const;
    // Gives the inserted characters b .. b + n - 1 the typing styles.
    int ApplyTypingStyles(int64_t b, int64_t n);
    // Keeps the look of the text a deletion emptied for what is typed next.
    void KeepLookOfEmptiedText(const CRichText::CCharProp& run, const gCString& font, const CRichText::CParagraphProp& para);
    int RelayoutFromTop();
    // The old row (index into old) that a row starting at d with the cursor
    // would repeat, the text from there on being unchanged; -1 for none.
    int MatchingOldRow(const std::vector<CRowData>& old, int r0, int d, const CRichTextRenderer::CCursor& cursor,
                       int64_t stableFrom) const;
    // Appends the old rows from j on, shifted to the new text; the change in height above them.
    int KeepOldRows(std::vector<CRowData>& old, size_t j);
    int WordMove(bool right);
    int VerticalMove(int rows);
    int SelectWordAtCaret();
    int DragCaret();
    // Whether the backdrop's key focus is elsewhere.
    bool FocusElsewhere();
    template <class T>
    int SetShadowValue(T& field, T value, int redraw);

    CRichText m_RichText;
    CRichTextRenderer m_Renderer;
    std::vector<CRowData> m_aRows;
    gCRRect m_rcBorders{4, 4, 4, 4};
    int32_t m_nScrollOffset = 0;
    gCPoint m_ptCaret{0, 0};
    gCPoint m_ptSelEnd{0, 0};
    float m_rFirstBaseline = 0;
    // What the last layout laid out, and where an edit since then ends: the
    // text and its styles from there on are the laid ones, shifted.
    struct CLaidText {
        int32_t m_nLength = 0;
        int32_t m_nRuns = 0;
        int32_t m_nParas = 0;
    } m_Laid;
    int64_t m_nStableFrom = -1;
    CRichText::CCharProp m_TypingChar;
    CRichText::CParagraphProp m_TypingPara;
    CRichTextFont m_TypingFont;
    int32_t m_fTypingCharSet = 0;
    int32_t m_fTypingParaSet = 0;
    CPixel m_pxSelection{0xFF202050};
    gCArray<int32_t> m_anCaretPositions;
    gCArray<int32_t> m_anSelEndPositions;
    int32_t m_nMultiClickMs = 250;
    CTimer m_ClickTimer;
    int32_t m_nClickCount = 0;
    int32_t m_nLastClickCol = -999;
    int32_t m_nLastClickRow = -999;
    CTimeTrack m_BlinkTrack{0.0f, 100.0f, 500.0f, 2.0f, CTimeTrack::kPingPong, 1};
    int32_t m_nCaretPhase = 50;
    int32_t m_nHeartbeatCount = 0;
    int32_t m_fShowCaret = 1;
    int32_t m_nWheelLines = 4;
    int32_t m_fCustomRenderData = 0;
    int32_t m_fUseShadow = 1;
    int32_t m_nShadowOpacity = 225;
    gCPoint m_ptShadowOffset{1, 1};
    CPixel m_pxShadowColour{0xFF000000};
    float m_rShadowRadius = 3.0f;
    int32_t m_fShadowsDirty = 1;
};
