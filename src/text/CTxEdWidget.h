#pragma once
#include <cstdint>

#include "base/CTimeTrack.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "text/CTxImWidget.h"

class gCCmdTarget;

// The single-line text field: a text-on-image widget whose label holds the
// edited text, with a blinking caret, a selection (caret to anchor, in
// either order), keyboard and mouse editing, word moves, the clipboard,
// secure, numeric and maximum-length modes. The label slides sideways so
// that the caret stays in view. Return and escape go to the notify target,
// or else to the application.
class CTxEdWidget : public CTxImWidget {
public:
    // Framework messages and data ids the field sends or answers.
    static constexpr uint32_t kEnterID = 0xF0000003;
    static constexpr uint32_t kEscapeID = 0xF0000004;
    static constexpr uint32_t kFocusLostID = 0xF0000001;
    static constexpr int kCutID = int(0xF000000A), kCopyID = int(0xF000000B), kPasteID = int(0xF000000C);
    // Framework key codes.
    static constexpr uint32_t kKeyLeft = 0xFFFFFF00, kKeyRight = 0xFFFFFF01, kKeyUp = 0xFFFFFF02,
                              kKeyDown = 0xFFFFFF03, kKeyHome = 0xFFFFFF04, kKeyEnd = 0xFFFFFF05,
                              kKeyPageUp = 0xFFFFFF06, kKeyPageDown = 0xFFFFFF07;

    class CTxEdWidgetDataHolder : public CTxImWidgetDataHolder {
    public:
        CPixel m_pxTextColour{0xFF000000};
    };

    CTxEdWidget();
    ~CTxEdWidget() override = default;

    uint32_t TypeID() const override;
    static CTxEdWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CTxEdWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    // A new whole text, through the numeric and length filters (2 when
    // refused); all of it ends selected. The label is fitted to it whatever
    // the fit flag says.
    using CTxImWidget::SetText;
    int SetText(const gCString& text, int fit, int redraw) override;
    // The label always sizes itself to its text: caret, selection and
    // drawing are measured on it, so a field refuses to turn this off.
    int SetAutoSizeImage(int) override { return kErrNone; }
    // The field keeps no text list (the list is released).
    int SetTextList(CTextList* list) override;
    int Justify() const override { return m_nJustify; }
    int SetJustify(int justify, int fit, int redraw) override;

    virtual int SetBlinkRate(int ms);
    virtual int BlinkRate() const { return int(m_BlinkTrack.m_rPeriod); }
    virtual int SelectText(int redraw);
    virtual int UnselectText(int redraw);
    virtual int DoCut();
    virtual int DoCopy();
    virtual int DoPaste();
    virtual int SetCaretPos(uint32_t position, int extend, int redraw);
    virtual void SetNumeric(int numeric, int realAllowed);
    virtual int SetSecure(int secure, int redraw);
    virtual int Secure() const { return m_Label.Secure(); }
    virtual int SetSecureChar(uint16_t unit, int redraw);
    virtual uint16_t SecureChar() const { return m_Label.SecureChar(); }
    virtual int GetResultantStringForAddedChar(uint16_t unit, gCString& result, int apply);
    // Types one unit over the selection, without the filters (KeyDown and
    // the input method apply them first: see TypeChar).
    virtual int AddChar(uint16_t unit);
    virtual int RemoveSingleChar(int before);
    virtual int CalcCharacterPositions();
    virtual int RenderSelectionAndCaret(const gCRect& area, CImage* backBuffer);
    virtual int Caret(int show);
    virtual int EnsureCharVisible(int index);
    virtual int MovementKey(uint32_t key);

    // Types a unit as a keystroke does: the numeric and length filters, then
    // AddChar. A refused unit is swallowed (0).
    int TypeChar(uint16_t unit);
    // Text committed by an input method: each unit typed in turn.
    int CommitText(const gCString& text);
    gCString GetSelectedText(int whole) const;
    int DeleteSelectedText(int all, int redraw);
    int InsertText(const uint16_t* units, int redraw);

    int32_t CaretPos() const { return m_nCaret; }
    int32_t AnchorPos() const { return m_nAnchor; }
    const gCArray<int32_t>& CharPositions() const { return m_anPositions; }
    int32_t BlinkValue() const { return m_nBlinkValue; }
    // The selection box (empty without a selection) or the caret box, in local pixels.
    gCRect CaretBox(bool selection) const;

    int ProcessData(int id, const void* data, int64_t size, int set);
    int KeyDown(CWidget*& taker, uint32_t key) override;
    int CommitText(CWidget*& taker, const gCString& text) override;
    int Heartbeat() override;
    int ButtonDownL(CWidget*& taker, gCPoint& point) override;
    int PassMessage(uint32_t id, void* data, uint64_t value) override;
    void SetTabFocus(int redraw) override;
    int PassRenderAreaOpaque(const gCRect& rect, CImage* image, uint32_t opacity, gCRect& cover) override;
    int PassRenderAreaTransparent(const gCRect& rect, CImage* image, uint32_t opacity) override;
    int SetFromResData(gCFile* file) override;
    int ParseResData(int code, gCMemFile* stream, CTxEdWidgetDataHolder* holder);

    int32_t m_nMaxLength = -1;
    gCCmdTarget* m_pNotifyTarget = nullptr;

private:
    bool HasSelection() const { return m_nCaret != m_nAnchor; }
    int32_t SelStart() const { return m_nCaret < m_nAnchor ? m_nCaret : m_nAnchor; }
    int32_t SelEnd() const { return m_nCaret < m_nAnchor ? m_nAnchor : m_nCaret; }
    int32_t Last() const { return m_anPositions.GetSize() > 0 ? m_anPositions.GetSize() - 1 : 0; }
    bool HasKeyFocus();
    // Whether a number text passes the numeric mode's tests.
    bool PassesNumberTest(const gCString& text) const;
    // The text after the numeric and length filters; 2 when refused.
    int FilterText(const gCString& text, gCString& accepted) const;
    // Replaces the selection by the units and puts caret and anchor after them.
    gCString Spliced(const uint16_t* units, int64_t count);
    int SetEditedText(const gCString& text, int redraw);
    int HitTest(int32_t x) const;
    int WordMove(bool right);
    int Notify(uint32_t id, CWidget*& taker);
    int CopySelection(bool cut);
    // Hands a changed secure setting to the label; caret and anchor go to 0.
    template <class T, class TSet>
    int ChangeLabel(T current, T value, TSet set, int redraw);
    int DragSelect();
    // Anchors the label at its offset from the left (0), from the right (1)
    // or centred (any other value); it takes effect at the next placement.
    void SetChildTxWJustify(int justify);
    // Anchors the label at the left, x pixels from the field's edge, and places it.
    void MoveLabel(int32_t x);

    int32_t m_nCaret = 0;
    int32_t m_nAnchor = 0;
    gCArray<int32_t> m_anPositions;
    CTimeTrack m_BlinkTrack{0.0f, 100.0f, 500.0f, 2.0f, CTimeTrack::kPingPong, 1};
    int32_t m_nBlinkValue = 0;
    int32_t m_fFocusOnlySelection = 1;
    int32_t m_nJustify = 0;
    int32_t m_fNumeric = 0;
    int32_t m_fRealAllowed = 1;
    int32_t m_nDoubleClickMs = 200;
    CTimer m_ClickTimer;
    int32_t m_nClickCount = 0;
};
