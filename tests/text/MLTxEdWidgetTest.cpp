/*
 * Tests a multi-line text editor through its public calls: wrapping, typing, selection, clipboard,
 * clicks, caret blinking and drawing. The fixture puts an editor with the key focus into a
 * backdrop and replaces the platform clock with one the tests advance, so click series and
 * blinking do not depend on real time. Input goes through simulated modifiers, pointer and
 * clipboard, and results are read back as text, caret positions, row starts or pixels. Edits are
 * also checked against a fresh editor given the same text, to show that changing a layout step by
 * step ends where a new layout would.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformInput.h"
#include "platform/headless/HeadlessClipboard.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ScriptedApp.h"
#include "text/CMLTxEdWidget.h"
#include "TextTestApp.h"
#include "TextWidgetKit.h"
#include "widgets/CBackdrop.h"

namespace {

// A carriage return ends a paragraph, so the two in a row enclose an empty one. The first break is
// at index 62 and the pair at 73 and 74; the edit steps below rely on these places.
const char16_t* const kParagraphs = u"The quick brown fox jumps over the lazy dog and keeps running.\r"
                                    u"Short one.\r\r"
                                    u"A third paragraph long enough to wrap across a few rows of the editor.";

gCString Str(const char16_t* s)
{
    gCString t;
    t = s;
    return t;
}

// The row starts of an editor.
std::vector<uint32_t> Starts(const CMLTxEdWidget& editor)
{
    std::vector<uint32_t> starts;
    for (int r = 0; r < editor.GetRowCount(); ++r)
        starts.push_back(editor.GetRowID(r));
    return starts;
}

// An editor of 240 x 160 pixels holding the key focus in a backdrop.
class MLTxEdTest : public TextWidgetTest {
protected:
    // The clock is installed before the editor exists, so the editor is created under it. It
    // counts microseconds, so the editor starts ten seconds after the clock's own start. The focus
    // comes last, once the editor is a child of the backdrop.
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_Clock.Advance(10000000);
        m_Backdrop.SetSize(400, 300, 0);
        m_Backdrop.CreationComplete();
        m_pEditor = Place(m_Backdrop, 240, 160);
        m_pEditor->SetFocus(0);
    }
    // The backend outlives the fixture, so modifiers are released and the clock is taken back
    // before m_Clock is destroyed with the test.
    void TearDown() override
    {
        Hold(0);
        platform::PlatformBackend::Get().UseClock(nullptr);
        TextWidgetTest::TearDown();
    }

    // The wanted size goes into the positioner, RecalcSizePosition turns it into the widget's
    // size, and SizeChanged makes the editor wrap for it; the order matters. The new editor is
    // handed to the backdrop through AddChild and is not deleted here.
    static CMLTxEdWidget* Place(CBackdrop& backdrop, int width, int height)
    {
        auto* editor = new CMLTxEdWidget;
        editor->Positioner().m_rWidth = float(width);
        editor->Positioner().m_rHeight = float(height);
        editor->SetVisibility(1, 0);
        backdrop.AddChild(editor, 0);
        editor->RecalcSizePosition(0);
        editor->SizeChanged();
        return editor;
    }

    static void Hold(uint32_t modifiers) { platform::PlatformBackend::Get().Input().SetModifiers(modifiers); }

    // Holds the modifiers for this one key press only. The taker starts as null, so m_pTaker is
    // null afterwards when the editor left the key alone, which the return value does not show.
    int Key(uint32_t key, uint32_t modifiers = 0)
    {
        Hold(modifiers);
        CWidget* taker = nullptr;
        const int rc = m_pEditor->KeyDown(taker, key);
        Hold(0);
        m_pTaker = taker;
        return rc;
    }

    std::string Text() const { return m_pEditor->GetString().Utf8(); }

    // Leaves the caret at to and the fixed end of the selection at from, so a from greater than to
    // makes a backward selection. A position past the end of the text is clamped, which the edit
    // steps use to select everything.
    void Select(int64_t from, int64_t to)
    {
        m_pEditor->SetCaretPos(uint64_t(from), 0);
        m_pEditor->SetCaretPos(uint64_t(to), 1);
    }

    // The end of the selection that stays put while the caret moves. It equals CaretPos when
    // nothing is selected.
    int64_t SelEnd() const { return m_pEditor->CharIndexFromRowPos(m_pEditor->SelEndPt()); }

    // A click at column x of the row, after the given pause.
    void Click(int row, int column, int64_t pauseMs)
    {
        m_Clock.Advance(pauseMs * 1000);
        // CaretRowPositions describes the caret's row, so the caret first goes to the start of the
        // wanted row. This also drops an earlier selection, which matters for a click with shift
        // held.
        m_pEditor->SetCaretPos(uint64_t(m_pEditor->CharIndexFromRowPos(gCPoint{0, row})), 0);
        const int x = m_pEditor->CaretRowPositions()[column] + m_pEditor->ColumnEdgeBufferWidth();
        // Three pixels below the row's top, so that the point is clearly inside the row.
        gCPoint p{x, m_pEditor->RowTop(row) + 3};
        CWidget* taker = nullptr;
        ASSERT_EQ(m_pEditor->ButtonDownL(taker, p), 0);
        EXPECT_EQ(taker, m_pEditor);
    }

    // The rows and content as a fresh editor of the same size lays them out.
    void ExpectAsLaidAfresh(const char* step)
    {
        SCOPED_TRACE(step);
        CBackdrop other;
        other.SetSize(400, 300, 0);
        other.CreationComplete();
        CMLTxEdWidget* fresh = Place(other, m_pEditor->Width(), m_pEditor->Height());
        CTextRenderer attributes;
        m_pEditor->GetTextAttributes(attributes);
        // The attributes are copied before the text is set, since a different text size would wrap
        // into other rows.
        fresh->SetTextAttributes(attributes, 0);
        ASSERT_EQ(fresh->SetText(m_pEditor->Text(), 0), 0);
        EXPECT_EQ(Starts(*m_pEditor), Starts(*fresh));
        // The pixels are compared with a redraw of the same editor, not with the fresh one: this
        // finds stale pixels, while the row starts above find wrong wrapping.
        const std::vector<uint32_t> before = Pixels(m_pEditor->ContentImage());
        m_pEditor->InvalidateOverlay(gCRect{0, 0, m_pEditor->Width(), m_pEditor->Height()});
        EXPECT_TRUE(before == Pixels(m_pEditor->ContentImage()));
    }

    platform::HeadlessClipboard& Clipboard()
    {
        // The cast is unchecked and relies on the tests running on the headless platform.
        return static_cast<platform::HeadlessClipboard&>(platform::PlatformBackend::Get().Clipboard());
    }

    platform::ManualClock m_Clock;
    CBackdrop m_Backdrop;
    CMLTxEdWidget* m_pEditor = nullptr;
    // Who took the last key sent through Key, or null.
    CWidget* m_pTaker = nullptr;
};

} // namespace

TEST_F(MLTxEdTest, ParagraphsWrapIntoRows)
{
    ASSERT_EQ(m_pEditor->SetText(Str(kParagraphs).Units(), 0), 0);
    const std::vector<uint32_t> starts = Starts(*m_pEditor);
    ASSERT_GT(starts.size(), 5u);
    const gCString& text = m_pEditor->GetString();
    CTextRenderer measure;
    m_pEditor->GetTextAttributes(measure);
    // The room for text is the editor's width less the edge buffer.
    const int available = m_pEditor->Width() - m_pEditor->ColumnEdgeBufferWidth();
    for (size_t r = 0; r < starts.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_LE(measure.CalcTextWidth(m_pEditor->RowString(int(r))), available);
        if (r == 0)
            continue;
        EXPECT_GT(starts[r], starts[r - 1]);
        // A row starts after a space or a paragraph break.
        const uint16_t before = text.Units()[starts[r] - 1];
        EXPECT_TRUE(before == ' ' || before == 13) << before;
    }
    // The empty paragraph is a row of its own.
    const int64_t empty = int64_t(std::u16string(kParagraphs).find(u"\r\r")) + 1;
    // The index found is that of the first of the two breaks, 73; one further is the empty
    // paragraph. Its row string is empty because the closing break is not part of it.
    EXPECT_EQ(m_pEditor->RowString(m_pEditor->PosFromCharIndex(empty).y).Utf8(), "");
}

TEST_F(MLTxEdTest, LineBreaksBecomeParagraphsAndATrailingOneGivesARow)
{
    // Pairs of line feed and carriage return, in either order, count as one break, while two
    // carriage returns are two. A break at the end adds an empty row, and an empty text still has
    // one row.
    struct Case {
        const char16_t* text;
        const char* stored;
        std::vector<std::string> rows;
    } cases[] = {
        {u"abc\r\rdef\r", "abc\r\rdef\r", {"abc", "", "def", ""}},
        {u"a\nb\r\nc\n\rd", "a\rb\rc\rd", {"a", "b", "c", "d"}},
        {u"", "", {""}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_pEditor->SetText(Str(c.text).Units(), 0), 0);
        EXPECT_EQ(Text(), c.stored);
        std::vector<std::string> rows;
        for (int r = 0; r < m_pEditor->GetRowCount(); ++r)
            rows.push_back(m_pEditor->RowString(r).Utf8());
        EXPECT_EQ(rows, c.rows) << c.stored;
    }
    // Typing after a final return lands on the new row.
    m_pEditor->SetText(Str(u"abc").Units(), 0);
    // Position 3 is after the last letter, so the return becomes the last character and the next
    // letter opens row 1.
    m_pEditor->SetCaretPos(3, 0);
    Key(13);
    Key('d');
    EXPECT_EQ(Text(), "abc\rd");
    EXPECT_EQ(m_pEditor->CaretPt().y, 1);
}

TEST_F(MLTxEdTest, EditsLayOutAsAFreshLayoutWould)
{
    m_pEditor->SetText(Str(kParagraphs).Units(), 0);
    // The text is 145 characters long, so this is 72, just before the full stop of the second
    // paragraph.
    const int64_t mid = m_pEditor->GetString().Length() / 2;
    struct Step {
        const char* name;
        int64_t from, to;
        std::vector<uint32_t> keys;
    } steps[] = {
        {"type in the middle", mid, mid, {'x', 'y', ' ', 'z'}},
        {"delete back over a break", 64, 64, {8, 8}},
        {"return splits a paragraph", 20, 20, {13}},
        {"a long word pushes rows down", 5, 5, {'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W'}},
        // A selection dragged downwards over rows: the caret is on the last
        // row it covers, and replacing it changes the rows above the caret.
        {"replace a downward selection", 10, 110, {'q'}},
        {"forward delete at the start", 0, 0, {127, 127, 127}},
        {"delete everything selected", 0, 10000, {8}},
    };
    // The steps run on one text without a reset, so positions refer to what the earlier steps
    // left. At 64, for example, the first backspace removes the S at 63 and the second the break
    // at 62, which joins two paragraphs.
    for (const Step& s : steps) {
        Select(s.from, s.to);
        for (uint32_t key : s.keys)
            ASSERT_EQ(Key(key), 0) << s.name;
        ExpectAsLaidAfresh(s.name);
    }
    EXPECT_EQ(Text(), "");
}

TEST_F(MLTxEdTest, KeySequences)
{
    // Each case sets the text, selects from-to and sends the keys. An arrow without shift
    // collapses a selection to the end on its side, so left over 2-4 gives 2 and does not move
    // further. Up and down keep the column: from 1 in row 0 to 4 + 1 = 5 in row 1. A code beyond
    // 16 bits adds nothing.
    const uint32_t kShift = platform::kInputShift, kCtrl = platform::kInputCommand;
    struct Case {
        const char16_t* text;
        int64_t from, to;
        std::vector<std::pair<uint32_t, uint32_t>> keys;  // key, modifiers
        const char* result;
        int64_t caret, selEnd;
    } cases[] = {
        {u"", 0, 0, {{'a', 0}, {'b', 0}, {8, 0}, {'c', 0}}, "ac", 2, 2},
        {u"abc", 0, 0, {{8, 0}}, "abc", 0, 0},
        {u"abc", 3, 3, {{127, 0}}, "abc", 3, 3},
        {u"abc", 1, 1, {{127, 0}}, "ac", 1, 1},
        {u"abcdef", 1, 4, {{'X', 0}}, "aXef", 2, 2},
        {u"abcdef", 4, 1, {{8, 0}}, "aef", 1, 1},
        {u"ab", 1, 1, {{13, 0}}, "a\rb", 2, 2},
        {u"ab", 1, 1, {{10, 0}}, "a\rb", 2, 2},
        {u"ab", 1, 1, {{0x10000, 0}, {0x4E2D, 0}}, "a\u4E2Db", 2, 2},
        {u"abcdef", 2, 4, {{CMLTxEdWidget::kKeyLeft, 0}}, "abcdef", 2, 2},
        {u"abcdef", 4, 2, {{CMLTxEdWidget::kKeyRight, 0}}, "abcdef", 4, 4},
        {u"abcdef", 2, 2, {{CMLTxEdWidget::kKeyRight, kShift}, {CMLTxEdWidget::kKeyRight, kShift}}, "abcdef", 4, 2},
        {u"abc def", 7, 7, {{CMLTxEdWidget::kKeyLeft, kCtrl}}, "abc def", 4, 4},
        {u"abc def", 0, 0, {{CMLTxEdWidget::kKeyRight, kCtrl}}, "abc def", 4, 4},
        {u"abc\rdef", 5, 5, {{CMLTxEdWidget::kKeyHome, 0}}, "abc\rdef", 4, 4},
        {u"abc\rdef", 1, 1, {{CMLTxEdWidget::kKeyEnd, 0}}, "abc\rdef", 3, 3},
        {u"abc\rdef", 5, 5, {{CMLTxEdWidget::kKeyHome, kCtrl}}, "abc\rdef", 0, 0},
        {u"abc\rdef", 1, 1, {{CMLTxEdWidget::kKeyEnd, kCtrl | kShift}}, "abc\rdef", 7, 1},
        {u"abc\rdef", 1, 1, {{CMLTxEdWidget::kKeyDown, 0}}, "abc\rdef", 5, 5},
        {u"abc\rdef", 6, 6, {{CMLTxEdWidget::kKeyUp, 0}}, "abc\rdef", 2, 2},
        {u"abc\rdef", 4, 4, {{CMLTxEdWidget::kKeyLeft, 0}}, "abc\rdef", 3, 3},
        {u"hello", 0, 0, {{'a', kCtrl}, {'x', kCtrl}, {'z', 0}, {'v', kCtrl}, {'V', kCtrl}}, "zhellohello", 11, 11},
    };
    for (const Case& c : cases) {
        m_pEditor->SetText(Str(c.text).Units(), 0);
        Select(c.from, c.to);
        for (const auto& [key, modifiers] : c.keys)
            EXPECT_EQ(Key(key, modifiers), 0);
        // Names the case in a failure message, for example "abcdef 1-4".
        const std::string trace = gCString(Str(c.text)).Utf8() + " " + std::to_string(c.from) + "-" + std::to_string(c.to);
        EXPECT_EQ(Text(), c.result) << trace;
        EXPECT_EQ(m_pEditor->CaretPos(), c.caret) << trace;
        EXPECT_EQ(SelEnd(), c.selEnd) << trace;
        // Keys that change nothing, such as a backspace at the start, still count as taken.
        EXPECT_EQ(m_pTaker, m_pEditor) << trace;
    }
}

TEST_F(MLTxEdTest, PageKeysMoveByTheView)
{
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"row\r";
    m_pEditor->SetText(Str(text.c_str()).Units(), 0);
    // A page is one row less than the full rows in view: with rows of 20 pixels it would be 160 /
    // 20 - 1 = 7, and four presses would reach row 28. The 41 rows leave room for that.
    const int page = m_pEditor->Height() / m_pEditor->GetRowHeight() - 1;
    Key(CMLTxEdWidget::kKeyPageDown);
    EXPECT_EQ(m_pEditor->CaretPt().y, page);
    Key(CMLTxEdWidget::kKeyPageDown);
    Key(CMLTxEdWidget::kKeyPageDown);
    Key(CMLTxEdWidget::kKeyPageDown);
    EXPECT_EQ(m_pEditor->CaretPt().y, 4 * page);
    // The caret's row is in view.
    EXPECT_TRUE(m_pEditor->IsRowVisible(m_pEditor->CaretPt().y));
    EXPECT_GT(m_pEditor->AbsYOffset(), 0);
}

TEST_F(MLTxEdTest, TheLengthLimitSwallowsTypingAndLongPastes)
{
    m_pEditor->SetText(Str(u"abcd").Units(), 0);
    // The limit applies to the length after the edit. A key that would exceed it is taken and
    // reported as handled but changes nothing, and a return counts as one character like the
    // others.
    m_pEditor->m_nMaxLength = 5;
    m_pEditor->SetCaretPos(4, 0);
    struct Step {
        uint32_t key;
        const char* text;
    } steps[] = {{'e', "abcde"}, {'f', "abcde"}, {13, "abcde"}, {8, "abcd"}, {13, "abcd\r"}};
    for (const Step& s : steps) {
        EXPECT_EQ(Key(s.key), 0);
        EXPECT_EQ(m_pTaker, m_pEditor);
        EXPECT_EQ(Text(), s.text);
    }
    // Over a selection the typed unit replaces it.
    Select(0, 2);
    // Two characters go and one comes, so the length falls from 5 to 4.
    Key('Z');
    EXPECT_EQ(Text(), "Zcd\r");
    Clipboard().SetText("12");
    Select(0, 0);
    EXPECT_EQ(m_pEditor->ProcessData(CMLTxEdWidget::kPasteID, nullptr, 0, 1), 0);
    // Pasting two characters into four would give 6, so the whole paste is dropped rather than cut
    // to fit.
    EXPECT_EQ(Text(), "Zcd\r");
    Select(0, 1);
    EXPECT_EQ(m_pEditor->DoPaste(), 0);
    // With one character selected the result is 4 - 1 + 2 = 5, which just fits.
    EXPECT_EQ(Text(), "12cd\r");
}

TEST_F(MLTxEdTest, PastedTextIsTrimmedAndItsLineBreaksBecomeParagraphs)
{
    // White space is trimmed at both ends only, including line breaks; inside, a two-character
    // line break becomes one paragraph break. Text made of nothing but white space pastes as
    // nothing.
    struct Case {
        const char* clipboard;
        const char* text;
    } cases[] = {
        {" \t\r\n one\r\ntwo\n\rthree\nfour \n", "one\rtwo\rthree\rfour"},
        {"a\r\n\r\nb", "a\r\rb"},
        {"\r\n\t ", ""},
    };
    for (const Case& c : cases) {
        m_pEditor->SetText(Str(u"").Units(), 0);
        Clipboard().SetText(c.clipboard);
        EXPECT_EQ(m_pEditor->DoPaste(), 0);
        EXPECT_EQ(Text(), c.text);
    }
    // Nothing on the clipboard, or a clipboard that cannot be read, leaves the selection alone.
    m_pEditor->SetText(Str(u"keep").Units(), 0);
    m_pEditor->SelectText(0);
    Clipboard().Clear();
    EXPECT_EQ(m_pEditor->DoPaste(), 0);
    EXPECT_EQ(Text(), "keep");
    Clipboard().SetText("other");
    Clipboard().SetUnavailable(true);
    EXPECT_EQ(m_pEditor->DoPaste(), 0);
    // The clipboard belongs to the platform backend and not to this test, so it is made readable
    // again.
    Clipboard().SetUnavailable(false);
    EXPECT_EQ(Text(), "keep");
}

TEST_F(MLTxEdTest, CopyAndCutUseTheClipboard)
{
    m_pEditor->SetText(Str(u"one two\rthree").Units(), 0);
    // Positions 4 to 11 run across the break at 7, which is copied as a carriage return.
    Select(4, 11);
    EXPECT_EQ(m_pEditor->ProcessData(CMLTxEdWidget::kCopyID, nullptr, 0, 1), 0);
    std::string copied;
    ASSERT_EQ(Clipboard().GetText(copied), 0);
    EXPECT_EQ(copied, "two\rthr");
    EXPECT_EQ(m_pEditor->ProcessData(CMLTxEdWidget::kCutID, nullptr, 0, 1), 0);
    EXPECT_EQ(Text(), "one ee");
    // Without a selection nothing is copied or cut.
    Clipboard().SetText("before");
    EXPECT_EQ(m_pEditor->DoCut(), 0);
    EXPECT_EQ(Text(), "one ee");
    ASSERT_EQ(Clipboard().GetText(copied), 0);
    EXPECT_EQ(copied, "before");
    // An unknown id is accepted without an error.
    EXPECT_EQ(m_pEditor->ProcessData(0x1234, nullptr, 0, 1), 0);
}

TEST_F(MLTxEdTest, ClickSeriesSelectWordRowAndAll)
{
    // The word beta covers 6 to 10, row 0 ends at 16 before its break, row 1 starts at 17 and the
    // text ends at 27.
    m_pEditor->SetText(Str(u"alpha beta gamma\rsecond row").Units(), 0);
    struct Step {
        int row, column;
        int64_t pauseMs;
        int64_t caret, selEnd;
    } steps[] = {
        {0, 8, 1000, 8, 8},     // a click places the caret
        {0, 8, 100, 10, 6},     // a second selects the word
        {0, 8, 100, 16, 0},     // a third the row
        {0, 8, 100, 27, 0},     // a fourth the whole text
        {0, 8, 100, 8, 8},      // a fifth only places the caret
        {0, 2, 400, 2, 2},      // too late for a series
        {1, 2, 100, 19, 19},    // another row starts a new series
        {1, 2, 100, 23, 17},
    };
    // Click passes the pause to the clock before pressing. A pause of 100 ms continues a series
    // and one of 400 ms ends it; changing the row also starts again at one.
    for (const Step& s : steps) {
        Click(s.row, s.column, s.pauseMs);
        EXPECT_EQ(m_pEditor->CaretPos(), s.caret) << s.row << ":" << s.column;
        EXPECT_EQ(SelEnd(), s.selEnd) << s.row << ":" << s.column;
    }
    // With shift held a click extends the selection.
    Hold(platform::kInputShift);
    // Click itself puts the caret at the start of row 1, position 17, and the press with shift
    // extends from there to 17 + 6 = 23.
    Click(1, 6, 1000);
    Hold(0);
    EXPECT_EQ(m_pEditor->CaretPos(), 23);
    EXPECT_EQ(SelEnd(), 17);
}

TEST_F(MLTxEdTest, MessagesGoToTheApplication)
{
    m_pEditor->SetText(Str(u"text").Units(), 0);
    struct Case {
        uint32_t key, modifiers;
        uint32_t message;
    } cases[] = {
        {27, 0, CMLTxEdWidget::kEscapeID},
        {'J', platform::kInputCommand, CMLTxEdWidget::kEnterID},
        {13, platform::kInputCommand, CMLTxEdWidget::kEnterID},
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, so exactly one message has to come from the one key.
        // It carries the editor as its sender.
        m_pApp->m_aMessages.clear();
        EXPECT_EQ(Key(c.key, c.modifiers), 0);
        EXPECT_EQ(m_pTaker, m_pEditor);
        ASSERT_EQ(m_pApp->m_aMessages.size(), 1u);
        EXPECT_EQ(m_pApp->m_aMessages[0].first, c.message);
        EXPECT_EQ(m_pApp->m_aMessages[0].second, m_pEditor);
    }
    EXPECT_EQ(Text(), "text");
    // Keys the editor does not know, and keys while another widget has the focus, are left alone.
    Key('q', platform::kInputCommand);
    EXPECT_EQ(m_pTaker, nullptr);
    Key(9);
    EXPECT_EQ(m_pTaker, nullptr);
    // Key calls the editor directly and not through the backdrop, so this shows that the editor
    // itself checks for the focus.
    m_Backdrop.SetFocus(0);
    Key('a');
    EXPECT_EQ(m_pTaker, nullptr);
    EXPECT_EQ(Text(), "text");
}

TEST_F(MLTxEdTest, FocusLossCollapsesTheSelectionAndHidesTheCaret)
{
    m_pEditor->SetText(Str(u"some text").Units(), 0);
    Select(2, 6);
    m_pEditor->Caret(0, 0);
    EXPECT_EQ(m_pEditor->CaretHidden(), 0);
    // The message is passed by hand, and the selection collapses to the caret at 6, not to the end
    // at 2. With m_fUnselectOnFocusLoss at 0 the selection stays.
    m_pEditor->PassMessage(CMLTxEdWidget::kFocusLostID, m_pEditor, 0);
    EXPECT_EQ(m_pEditor->CaretPos(), 6);
    EXPECT_EQ(SelEnd(), 6);
    EXPECT_EQ(m_pEditor->CaretHidden(), 1);
    m_pEditor->m_fUnselectOnFocusLoss = 0;
    Select(2, 6);
    m_pEditor->PassMessage(CMLTxEdWidget::kFocusLostID, m_pEditor, 0);
    EXPECT_EQ(SelEnd(), 2);
}

TEST_F(MLTxEdTest, TheCaretBlinksEverySixteenthHeartbeat)
{
    m_pEditor->SetText(Str(u"abc").Units(), 0);
    m_pEditor->ShowCaretNow(0);
    // Fifteen heartbeats pass without effect, so the next one, inside the loop, is the sixteenth
    // that looks at the clock. The loop ends with fifteen more for the same reason.
    for (int i = 0; i < 15; ++i)
        m_pEditor->Heartbeat();
    struct Step {
        int64_t ms;
        bool shown;
    } steps[] = {{100, true}, {300, false}, {700, false}, {800, true}, {1300, false}};
    int64_t now = 0;
    for (const Step& s : steps) {
        // The steps give times since the caret was shown, so the clock moves by the difference:
        // from 100 to 300 ms is 200,000 microseconds.
        m_Clock.Advance((s.ms - now) * 1000);
        now = s.ms;
        m_pEditor->Heartbeat();
        EXPECT_EQ(m_pEditor->CaretHidden() == 0, s.shown) << s.ms;
        for (int i = 0; i < 15; ++i)
            m_pEditor->Heartbeat();
    }
    m_pEditor->SetBlinkRate(200);
    EXPECT_EQ(m_pEditor->BlinkRate(), 200);
}

TEST_F(MLTxEdTest, SelectionAndCaretAreDrawn)
{
    m_pEditor->SetText(Str(u"ab\rcd\ref").Units(), 0);
    const int h = m_pEditor->GetRowHeight(), e = m_pEditor->ColumnEdgeBufferWidth();
    CImage image(m_pEditor->Width(), m_pEditor->Height());
    const auto at = [&](int x, int y) {
        CImNav nav(&image);
        // The alpha byte is masked out, so that only the colour is compared; white is the
        // background.
        return nav.Row(y)[x].m_nValue & 0xFFFFFF;
    };
    // Rows 0 to 2 selected from column 1 of row 0 to column 1 of row 2.
    Select(1, 7);
    // Row 2 starts at index 6, so 7 is its column 1. The selection colours row 0 from its start to
    // the right edge, row 1 over the full width with its edge buffer, and row 2 up to its end.
    image.Zero();
    ASSERT_EQ(m_pEditor->RenderArea(gCRect{0, 0, image.Width(), image.Height()}, &image, 255), 0);
    EXPECT_EQ(at(e - 2, h / 2), 0xFFFFFFu);                     // row 0 before the start
    EXPECT_NE(at(m_pEditor->Width() - 2, h / 2), 0xFFFFFFu);    // row 0 after the start
    EXPECT_NE(at(1, h + h / 2), 0xFFFFFFu);                     // the whole middle row
    EXPECT_EQ(at(m_pEditor->Width() - 2, 2 * h + h / 2), 0xFFFFFFu);  // row 2 after the end
    EXPECT_EQ(at(1, 3 * h + 2), 0xFFFFFFu);                     // below the rows
    // The caret inverts what lies under it.
    Select(0, 0);
    m_pEditor->Caret(0, 0);
    image.Zero();
    m_pEditor->RenderArea(gCRect{0, 0, image.Width(), image.Height()}, &image, 255);
    gCRect caret;
    m_pEditor->CaretRect(caret);
    EXPECT_EQ(caret.left, e);
    EXPECT_EQ(caret.right - caret.left, 2);
    EXPECT_EQ(caret.bottom - caret.top, h - 1);
    // White under the caret turns black. At position 0 the caret stands at the edge buffer, before
    // the first letter.
    EXPECT_EQ(at(caret.left, caret.top + 1), 0u);
    m_pEditor->HideCaret(0);
    m_pEditor->RenderArea(gCRect{0, 0, image.Width(), image.Height()}, &image, 255);
    EXPECT_EQ(at(caret.left, caret.top + 1), 0xFFFFFFu);
}

TEST_F(MLTxEdTest, NarrowingTheEditorWrapsAgainAndKeepsTheCaret)
{
    m_pEditor->SetText(Str(kParagraphs).Units(), 0);
    m_pEditor->SetCaretPos(40, 0);
    const size_t wide = Starts(*m_pEditor).size();
    // The same three steps as in Place. The caret is kept as an index into the text, so it stays
    // at 40 even if that character moves to another row.
    m_pEditor->Positioner().m_rWidth = 120;
    m_pEditor->RecalcSizePosition(0);
    m_pEditor->SizeChanged();
    EXPECT_GT(Starts(*m_pEditor).size(), wide);
    EXPECT_EQ(m_pEditor->CaretPos(), 40);
    ExpectAsLaidAfresh("narrow");
    // Larger text wraps again too.
    CTextRenderer attributes;
    m_pEditor->GetTextAttributes(attributes);
    attributes.m_rPointHeight = 20.0f;
    const size_t before = Starts(*m_pEditor).size();
    ASSERT_EQ(m_pEditor->SetTextAttributes(attributes, 0), 0);
    EXPECT_GT(Starts(*m_pEditor).size(), before);
    ExpectAsLaidAfresh("larger");
}

TEST_F(MLTxEdTest, SimulatedTypingAndSelectedText)
{
    m_pEditor->SetText(Str(u"abcdef").Units(), 0);
    Select(1, 3);
    // Returns the text as the key would leave it, with the selection replaced, and does not touch
    // the editor.
    EXPECT_EQ(m_pEditor->SimulateCharacterAdd('X').Utf8(), "aXdef");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(m_pEditor->GetSelectedText(0).Utf8(), "bc");
    Select(2, 2);
    EXPECT_EQ(m_pEditor->GetSelectedText(0).Utf8(), "");
    // With the argument 1 an empty selection stands for the whole text, where 0 returns nothing.
    // DeleteSelectedText below reads its first argument the same way and empties the editor.
    EXPECT_EQ(m_pEditor->GetSelectedText(1).Utf8(), "abcdef");
    // A null text of length zero is accepted without an error.
    EXPECT_EQ(m_pEditor->InsertText(nullptr, 0), 0);
    EXPECT_EQ(m_pEditor->DeleteSelectedText(1, 0), 0);
    EXPECT_EQ(Text(), "");
}

TEST_F(MLTxEdTest, AScaleChangeResizesTheTextAndWrapsAgain)
{
    m_pEditor->SetText(Str(kParagraphs).Units(), 0);
    const size_t rows = Starts(*m_pEditor).size();
    // From a scale of 2 to the editor's 1: the text's sizes halve.
    ASSERT_EQ(m_pEditor->AdjustForScaleChange(2.0f, 1), 0);
    CTextRenderer attributes;
    m_pEditor->GetTextAttributes(attributes);
    // Half of 14; the attributes for selected text have to be scaled along with the normal ones.
    EXPECT_FLOAT_EQ(attributes.m_rPointHeight, 7.0f);
    m_pEditor->GetSelectedTextAttributes(attributes);
    EXPECT_FLOAT_EQ(attributes.m_rPointHeight, 7.0f);
    // Smaller text fits more words into a row, so there are fewer rows.
    EXPECT_LT(Starts(*m_pEditor).size(), rows);
    ExpectAsLaidAfresh("smaller");
    // The same scale changes nothing.
    ASSERT_EQ(m_pEditor->AdjustForScaleChange(1.0f, 1), 0);
    m_pEditor->GetTextAttributes(attributes);
    EXPECT_FLOAT_EQ(attributes.m_rPointHeight, 7.0f);
}

TEST_F(MLTxEdTest, DraggingExtendsTheSelectionFromTheClick)
{
    // The old application is destroyed before the new one is built, so that the two do not exist
    // side by side.
    m_pApp.reset();
    auto scripted = std::make_unique<ScriptedApp<MessageApp>>();
    // Kept because m_pApp holds the application under its base type, which does not give access to
    // the script.
    ScriptedApp<MessageApp>& app = *scripted;
    m_pApp = std::move(scripted);
    m_pEditor->SetText(Str(u"first row\rsecond row\rthird row").Units(), 0);
    auto& input = platform::PlatformBackend::Get().Input();
    const auto pointAt = [&](int row, int column) {
        m_pEditor->SetCaretPos(uint64_t(m_pEditor->CharIndexFromRowPos(gCPoint{0, row})), 0);
        return gCPoint{m_pEditor->CaretRowPositions()[column] + m_pEditor->ColumnEdgeBufferWidth(),
                       m_pEditor->RowTop(row) + 3};
    };
    // Working out a point moves the caret, so the three points are computed before the press.
    const gCPoint from = pointAt(0, 2), to = pointAt(2, 3), past = pointAt(1, 4);
    const auto moveTo = [&](gCPoint local) {
        // The point is captured by value because the parameter is gone by the time the script runs
        // the step.
        return [&, local] {
            gCPoint desktop = local;
            m_pEditor->LocalToDesktop(desktop);
            input.SetPointer(desktop.x, desktop.y);
        };
    };
    moveTo(from)();
    // The button is already down when the editor is told of the press, as it would be with a
    // mouse. The script then moves through row 1 to row 2 and ends with the release that finishes
    // the drag.
    input.SetButton(platform::kInputPrimary, true);
    app.m_aScript = {moveTo(past), moveTo(to), [&] { input.SetButton(platform::kInputPrimary, false); }};
    gCPoint p = from;
    CWidget* taker = nullptr;
    m_Clock.Advance(1000000);
    ASSERT_EQ(m_pEditor->ButtonDownL(taker, p), 0);
    // Row 2 starts at 10 + 11 = 21, so column 3 is 24, and the fixed end stays at the pressed
    // column 2 of row 0.
    EXPECT_EQ(m_pEditor->CaretPos(), 21 + 3);
    EXPECT_EQ(SelEnd(), 2);
    EXPECT_EQ(m_pEditor->GetSelectedText(0).Utf8(), "rst row\rsecond row\rthi");
}
