#pragma once
#include <cstdint>

#include "base/CTimeTrack.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "text/CMLTableWidget.h"

// A multi-line plain-text editor on a table: the text is one string whose
// paragraphs end in a carriage return, and each row shows one wrapped line
// of it. A row holds no cells; its id is the index of its first character.
// Caret and selection end are (column, row) points; the characters between
// them are selected. Keys, clicks and drags edit and select, the clipboard
// carries plain text, and the caret blinks while the editor has the keys.
//
// Main thread only.
class CMLTxEdWidget : public CMLTableWidget {
public:
    // Messages sent to the application and data ids answered.
    static constexpr uint32_t kEnterID = 0xF0000003, kEscapeID = 0xF0000004, kFocusLostID = 0xF0000001;
    static constexpr int kCutID = int(0xF000000A), kCopyID = int(0xF000000B), kPasteID = int(0xF000000C);
    static constexpr uint32_t kKeyLeft = 0xFFFFFF00, kKeyRight = 0xFFFFFF01, kKeyUp = 0xFFFFFF02,
                              kKeyDown = 0xFFFFFF03, kKeyHome = 0xFFFFFF04, kKeyEnd = 0xFFFFFF05,
                              kKeyPageUp = 0xFFFFFF06, kKeyPageDown = 0xFFFFFF07;
    static constexpr uint16_t kParagraph = 13;

    CMLTxEdWidget();
    ~CMLTxEdWidget() override = default;

    uint32_t TypeID() const override;

    // --- Events ---
    using CMLTableWidget::ProcessData;
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    int KeyDown(CWidget*& taker, uint32_t key) override;
    int Heartbeat() override;
    int ButtonDownL(CWidget*& taker, gCPoint& point) override;
    int PassMessage(uint32_t id, void* data, uint64_t value) override;
    // Moves the caret through the text in place of the table's row moves.
    int MovementKey(uint32_t key);

    // --- Drawing and size ---
    int RenderArea(const gCRect& area, CImage* backBuffer, uint32_t opacity) override;
    // From the scale given to the widget's: the text's point sizes follow,
    // and with rebuild the rows are laid out again and the size recomputed.
    int AdjustForScaleChange(float scale, int rebuild) override;
    int SizeChanged() override;
    // New text attributes lay the rows out again.
    int SetTextAttributes(const CTextRenderer& attributes, int redraw) override;

    // --- Caret and selection ---
    virtual int SetBlinkRate(int ms);
    virtual int BlinkRate() const { return int(m_ttBlink.m_rPeriod); }
    virtual int SelectText(int redraw);
    virtual int UnselectText(int redraw);
    virtual void ResetClickSeries() { m_nClickCount = 0; }
    virtual int SetCaretPos(uint64_t index, int extend);
    virtual int64_t CaretPos() const { return CharIndexFromRowPos(m_ptCaret); }
    virtual gCPoint CaretPt() const { return m_ptCaret; }
    gCPoint SelEndPt() const { return m_ptSelEnd; }
    virtual int HideCaret(int redraw);
    virtual int ShowCaretNow(int redraw);
    // restart 0 marks the caret drawn before a change, 1 restarts its blinking.
    virtual int Caret(int restart, int redraw);
    int CaretHidden() const { return m_fCaretHidden; }
    void CaretRect(gCRect& rect) const;

    // --- The text ---
    // Line feeds become carriage returns; caret and selection end go to the start.
    virtual int SetText(const uint16_t* text, int redraw);
    virtual const uint16_t* String() const { return m_csText.Units(); }
    virtual const uint16_t* Text() const { return m_csText.Units(); }
    virtual const gCString& GetString() const { return m_csText; }
    virtual gCString GetSelectedText(int all) const;
    // The text as typing the unit would leave it.
    gCString SimulateCharacterAdd(uint32_t unit) const;

    // --- Editing ---
    virtual int AddChar(uint16_t unit);
    virtual int Delete(int backward);
    virtual int InsertText(const uint16_t* text, int redraw);
    virtual int DeleteSelectedText(int all, int redraw);
    virtual int DoCut();
    virtual int DoCopy();
    virtual int DoPaste();

    // --- Rows and positions ---
    virtual int CalcCharacterPositions();
    virtual int64_t CharIndexFromRowPos(gCPoint point) const;
    virtual gCPoint PosFromCharIndex(int64_t index) const;
    virtual int RecalcRows();
    virtual int RebuildAllRows();
    virtual int CalcNewCaretXLoc(int x);
    virtual int CalcNewSelEndXLoc(int x);
    // The row's text without its trailing space or paragraph break.
    gCString RowString(int row) const;
    int RowJustificationOffset() const { return JustificationOffset(m_ptCaret.y); }
    const gCArray<int32_t>& CaretRowPositions() const { return m_anCaretRowPos; }
    const gCArray<int32_t>& SelEndRowPositions() const { return m_anSelEndRowPos; }

    int32_t m_fShowCaret = 1;
    int32_t m_fUnselectOnFocusLoss = 1;
    int64_t m_nMaxLength = -1;
    int32_t m_nClickTime = 250;

protected:
    CPixel LineColour(int row, int y, const SLineColours& colours) const override;
    // A row's text, without its trailing space or paragraph break.
    int RenderTextCell(int row, int column, CImage* scratch, int& shadow) override;

private:
    // An edit not yet laid out: where it starts, how many units it removed
    // and how many it put there.
    struct SEdit {
        int64_t m_nAt = -1;
        int64_t m_nRemoved = 0;
        int64_t m_nInserted = 0;
    };

    int64_t RowFirst(int row) const;
    int64_t RowEnd(int row) const;
    int RowLength(int row) const { return int(RowEnd(row) - RowFirst(row)); }
    int ShownLength(int row) const;
    int JustificationOffset(int row) const;
    int64_t SelMin() const;
    int64_t SelMax() const;
    bool HasSelection() const { return SelMin() != SelMax(); }
    // Positions again, the caret's row in view, the client invalidated.
    int ShowEnds(int redraw);
    // Replaces the characters from..to (exclusive) by the text and lays out
    // again; caret and selection end go to the end of the new text.
    int Splice(int64_t from, int64_t to, const gCString& inserted, int redraw);
    // Puts the end on the boundary of its row nearest to x (text pixels).
    int NewXLoc(gCPoint& end, const gCArray<int32_t>& positions, int x);
    int FillRowPositions(int row, gCArray<int32_t>& positions);
    // Lays rows out from the row 'from' on; rows that start as before the
    // edit, shifted by it, end the work.
    int WrapFrom(int from, const SEdit& edit);
    int SetRowStart(int row, int64_t start);
    int RenderRows(int first, int last);
    int TypeChar(uint16_t unit);
    int ControlKey(uint32_t key);
    int PlainKey(uint32_t key);
    int SendToApp(uint32_t id);
    int CopySelection(bool cut);
    int VerticalMove(int rows);
    int DragSelect();
    // Invalidates the rows between the two row indices (either order).
    void InvalidateRows(int a, int b, int redraw);
    int PaintSelection(const gCRect& area, CImage* backBuffer, uint32_t opacity);
    int EndX(const gCPoint& end, const gCArray<int32_t>& positions) const;

    gCString m_csText;
    gCPoint m_ptCaret{0, 0};
    gCPoint m_ptSelEnd{0, 0};
    int32_t m_fCaretHidden = 1;
    int32_t m_nBeatCount = 0;
    CTimeTrack m_ttBlink{0.0f, 100.0f, 500.0f, 2.0f, CTimeTrack::kPingPong, 1};
    CTimer m_timClick;
    int32_t m_nClickCount = 0;
    int32_t m_nClickRow = -999;
    gCArray<int32_t> m_anCaretRowPos;
    gCArray<int32_t> m_anSelEndRowPos;
    SEdit m_Edit;
};
