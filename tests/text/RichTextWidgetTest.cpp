/*
 * Tests the rich text widget from its row layout up to editing with keys, mouse, clipboard and
 * input method. RichTextRowsTest uses a bare widget, RichTextEditTest a focused editor in a
 * backdrop with a clock moved by hand, and RichTextRecordTest builds widgets from compiled records
 * or puts them in a headless window. Most editing tests set a text, place the caret or a
 * selection, send input and then read the state back. ExpectRowsOfAFreshLayout compares the rows
 * left by an edit with those a new widget makes from the same text.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "platform/PlatformClock.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "platform/PlatformInput.h"
#include "text/CRichTextWidget.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidgetConstructor.h"
#include "TextWidgetKit.h"

namespace {

class RichTextRowsTest : public TextWidgetTest {
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        m_Widget.Positioner().m_rWidth = 200;
        m_Widget.Positioner().m_rHeight = 60;
        m_Widget.SetVisibility(1, 0);
        // The size has to be worked out before a text is set, because rows are wrapped to the
        // widget's width.
        ASSERT_EQ(m_Widget.RecalcSizePosition(0), 0);
    }
    CRichTextWidget m_Widget;
};

} // namespace

TEST_F(RichTextRowsTest, AFinalLineBreakMakesAnEmptyLastRow)
{
    ASSERT_EQ(m_Widget.SetText(S(u"ab\r"), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 2);
    const auto& first = m_Widget.Row(0);
    const auto& second = m_Widget.Row(1);
    EXPECT_EQ(first.m_nFirstChar, 0);
    // The carriage return at 2 belongs to the first row, so the empty row starts at 3, which is
    // also the length of the text.
    EXPECT_EQ(second.m_nFirstChar, 3);
    EXPECT_EQ(second.m_nTop, first.m_nHeight);
    // The first row has the top border only, the second the bottom border only.
    EXPECT_EQ(first.m_nHeight - 4, second.m_nHeight - 4);
    EXPECT_EQ(m_Widget.ContentSize(), first.m_nHeight + second.m_nHeight);
    ASSERT_NE(first.m_pImage, nullptr);
    // The row image is wider than the widget by the height of the row.
    EXPECT_EQ(first.m_pImage->Width(), 200 + first.m_nHeight);
}

TEST_F(RichTextRowsTest, EmptyTextHasOnePretypeRow)
{
    ASSERT_EQ(m_Widget.SetText(gCString(), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 1);
    // A single row is both first and last, so it carries the top and the bottom border, 4 pixels
    // each.
    EXPECT_EQ(m_Widget.Row(0).m_nHeight, m_Widget.MeasurePretypeHeight(0) + 8);
    const gCPoint area = m_Widget.CalcTextArea(1000);
    EXPECT_EQ(area.y, m_Widget.Row(0).m_nHeight);
    // The width of an empty text follows its height: a tenth of it, but at least 4 pixels, so 30
    // gives 4 and 60 gives 6.
    EXPECT_EQ(area.x, std::max(4, area.y / 10));
}

TEST_F(RichTextRowsTest, PositionsAndCharacterIndices)
{
    ASSERT_EQ(m_Widget.SetText(S(u"one\rtwo\rthree"), 0), 0);
    ASSERT_EQ(m_Widget.RowCount(), 3);
    // "one\r" takes 0 to 3 and "two\r" 4 to 7, which leaves 8 for the "t" of "three".
    EXPECT_EQ(m_Widget.Row(2).m_nFirstChar, 8);
    // A position holds the column in x and the row in y.
    EXPECT_EQ(m_Widget.PosFromCharIndex(8).x, 0);
    EXPECT_EQ(m_Widget.PosFromCharIndex(8).y, 2);
    EXPECT_EQ(m_Widget.PosFromCharIndex(5).x, 1);
    EXPECT_EQ(m_Widget.PosFromCharIndex(5).y, 1);
    // A column past the end stops at the row's length with its line break: 4 + 4 = 8, which is
    // also the start of the next row.
    EXPECT_EQ(m_Widget.CharIndexFromRowPos(gCPoint{99, 1}), 8);
    // A row past the end becomes the last one, so this is column 2 of row 2: 8 + 2 = 10.
    EXPECT_EQ(m_Widget.CharIndexFromRowPos(gCPoint{2, 9}), 10);
    // The line break counts towards the length of its row; the last row has none.
    EXPECT_EQ(m_Widget.RowStringLength(0), 4);
    EXPECT_EQ(m_Widget.RowStringLength(2), 5);
    // A y above the rows finds nothing, while one far below them gives the last row.
    EXPECT_EQ(m_Widget.RowAtYPos(-1), -1);
    EXPECT_EQ(m_Widget.RowAtYPos(0), 0);
    EXPECT_EQ(m_Widget.RowAtYPos(10000), 2);
}

TEST_F(RichTextRowsTest, LongTextWrapsWithinTheWidth)
{
    ASSERT_EQ(m_Widget.SetText(S(u"many words that will not fit on a single row of two hundred pixels"), 0), 0);
    ASSERT_GT(m_Widget.RowCount(), 1);
    for (int i = 1; i < m_Widget.RowCount(); ++i)
        EXPECT_EQ(m_Widget.Row(i).m_nTop, m_Widget.Row(i - 1).m_nTop + m_Widget.Row(i - 1).m_nHeight);
}

TEST_F(RichTextRowsTest, EnsureRowVisibleScrollsOnlyWhenNeeded)
{
    ASSERT_EQ(m_Widget.SetText(S(u"1\r2\r3\r4\r5\r6\r7\r8"), 0), 0);
    ASSERT_GT(m_Widget.ContentSize(), 60);
    EXPECT_EQ(m_Widget.AbsYOffset(), 0);
    const int last = m_Widget.RowCount() - 1;
    ASSERT_EQ(m_Widget.EnsureRowVisible(last, 0), 0);
    // The view moves just far enough for the bottom of the last row to meet the bottom of the 60
    // pixel view.
    EXPECT_EQ(m_Widget.AbsYOffset(), m_Widget.ContentSize() - 60);
    EXPECT_TRUE(m_Widget.IsRowVisible(last));
    // An already visible row leaves the view where it is.
    const int offset = m_Widget.AbsYOffset();
    ASSERT_TRUE(m_Widget.IsRowVisible(last - 1));
    m_Widget.EnsureRowVisible(last - 1, 0);
    EXPECT_EQ(m_Widget.AbsYOffset(), offset);
    m_Widget.EnsureRowVisible(0, 0);
    EXPECT_EQ(m_Widget.AbsYOffset(), 0);
}

TEST_F(RichTextRowsTest, RowsAreDrawnOverTheBackground)
{
    ASSERT_EQ(m_Widget.SetText(S(u"Ink"), 0), 0);
    CImage target(200, 60);
    ASSERT_TRUE(target.IsValid());
    {
        CImNav nav(&target);
        nav.Fill(CPixel(0xFFFFFFFF));
    }
    ASSERT_EQ(m_Widget.RenderArea(gCRect{0, 0, 200, 60}, &target, 255), 0);
    CImNav nav(&target);
    // A pixel counts as ink when its lowest byte is under half. Such pixels are split at the
    // bottom of row 0, and none may lie below it.
    int dark = 0, below = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if ((nav.Row(y)[x].m_nValue & 0xFF) < 0x80)
                (y < m_Widget.Row(0).m_nHeight ? dark : below) += 1;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(below, 0);
}

namespace {

// A rich-text editor holding the key focus in a backdrop.
class RichTextEditTest : public TextWidgetTest {
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        // Time stands still until a test advances this clock, so click series and caret blinking
        // don't depend on the speed of the machine.
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_Backdrop.SetSize(400, 200, 0);
        m_Backdrop.CreationComplete();
        m_pEditor = new CRichTextWidget;
        m_pEditor->Positioner().m_rWidth = 300;
        m_pEditor->Positioner().m_rHeight = 100;
        m_pEditor->SetVisibility(1, 0);
        m_pEditor->SetCanGetFocus(1);
        ASSERT_EQ(m_Backdrop.AddChild(m_pEditor, 0), 0);
        m_pEditor->SetFocus(0);
    }
    void TearDown() override
    {
        // Modifiers and clock are set on the shared platform backend, so they would reach the next
        // test. The clock is also a member of this fixture and must not stay installed once the
        // fixture is gone.
        Hold(0);
        platform::PlatformBackend::Get().UseClock(nullptr);
        TextWidgetTest::TearDown();
    }
    static void Hold(uint32_t modifiers) { platform::PlatformBackend::Get().Input().SetModifiers(modifiers); }
    // A left click at the x of the boundary before column col of the row, a little right.
    void ClickAt(int row, int col, int dx = 1)
    {
        // The caret goes to the row first, because CaretRowPositions gives the boundaries of the
        // caret's row.
        m_pEditor->SelectTextRange(int(m_pEditor->CharIndexFromRowPos(gCPoint{col, row})),
                                   int(m_pEditor->CharIndexFromRowPos(gCPoint{col, row})), 0);
        gCPoint point{m_pEditor->CaretRowPositions()[col] + dx, m_pEditor->RowTop(row) + 2};
        // Well beyond the time within which clicks form a series, so this click is a first one
        // whatever came before.
        m_Clock.Advance(1000000);
        Click(point);
    }
    void Click(gCPoint point)
    {
        CWidget* taker = nullptr;
        EXPECT_EQ(m_pEditor->ButtonDownL(taker, point), 0);
        EXPECT_EQ(taker, m_pEditor);
    }
    // The caret may sit at either end of the selection: SelectTextRange(10, 60) leaves it at 60
    // with SelEndPt at 10. Taking the smaller and the larger of the two makes the checks
    // independent of the direction.
    int64_t SelStart() const { return std::min(m_pEditor->CaretPos(), m_pEditor->CharIndexFromRowPos(m_pEditor->SelEndPt())); }
    int64_t SelEnd() const { return std::max(m_pEditor->CaretPos(), m_pEditor->CharIndexFromRowPos(m_pEditor->SelEndPt())); }
    void Beats(int n)
    {
        for (int i = 0; i < n; ++i)
            m_pEditor->Heartbeat();
    }

    platform::ManualClock m_Clock;
    // Sends the keys one by one; the editor has to accept each and name itself as the taker.
    void Keys(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t key : keys) {
            CWidget* taker = nullptr;
            EXPECT_EQ(m_pEditor->KeyDown(taker, key), 0);
            EXPECT_EQ(taker, m_pEditor) << key;
        }
    }

    CBackdrop m_Backdrop;
    CRichTextWidget* m_pEditor = nullptr;
};

} // namespace

TEST_F(RichTextEditTest, TypingAndLineBreaks)
{
    Keys({'a', 'b', 13});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\r"));
    EXPECT_EQ(m_pEditor->RowCount(), 2);
    EXPECT_EQ(m_pEditor->CaretPt().x, 0);
    EXPECT_EQ(m_pEditor->CaretPt().y, 1);
    // Key 10 breaks the line like 13 does. The two backspaces then remove the "d" and that break,
    // leaving only the "c".
    Keys({'c', 10, 'd', 8, 8});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\rc"));
    // Home moves to the start of the row, before the "c", and Delete takes the character after the
    // caret.
    Keys({0xFFFFFF04, 127});
    EXPECT_EQ(m_pEditor->Text(), S(u"ab\r"));
}

TEST_F(RichTextEditTest, LeftWithASelectionGoesToItsEarlierEnd)
{
    m_pEditor->SetText(S(u"hello"), 0);
    m_pEditor->SelectTextRange(4, 1, 0);
    // The caret is already at 1, the earlier end. The key only drops the selection and does not
    // step on to 0.
    Keys({0xFFFFFF00});
    EXPECT_EQ(m_pEditor->CaretPos(), 1);
    EXPECT_EQ(m_pEditor->GetSelectedText(0), gCString());
    m_pEditor->SelectTextRange(1, 4, 0);
    // The same to the right: the caret stays at the later end, 4, and does not move to 5.
    Keys({0xFFFFFF01});
    EXPECT_EQ(m_pEditor->CaretPos(), 4);
}

TEST_F(RichTextEditTest, ControlBoldOnAPartlyBoldSelectionMakesAllBold)
{
    m_pEditor->SetText(S(u"plain bold"), 0);
    m_pEditor->SelectTextRange(6, 10, 0);
    ASSERT_EQ(m_pEditor->SetSelectedStyle(CRichText::eBold, 1, 0), 0);
    // The answer is 1 when the whole selection has the style, 0 when none of it has and 2 when it
    // is mixed.
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 1);
    m_pEditor->SelectTextRange(0, 10, 0);
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 2);
    Hold(platform::kInputCommand);
    // On a mixed selection the key sets the style everywhere; only on a fully bold one does it
    // take it away, as the next key shows. Small and capital letters act alike.
    Keys({'b'});
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 1);
    Keys({'B'});
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::eBold), 0);
    EXPECT_EQ(m_pEditor->IsSelectedInStyle(CRichText::ePlain), 1);
    Keys({'a'});
    EXPECT_EQ(m_pEditor->GetSelectedText(0), S(u"plain bold"));
}

TEST_F(RichTextEditTest, CutAndPasteKeepTheText)
{
    m_pEditor->SetText(S(u"one two"), 0);
    m_pEditor->SelectTextRange(0, 4, 0);
    Hold(platform::kInputCommand);
    Keys({'x'});
    EXPECT_EQ(m_pEditor->Text(), S(u"two"));
    m_pEditor->SelectTextRange(3, 3, 0);
    Keys({'v'});
    EXPECT_EQ(m_pEditor->Text(), S(u"twoone "));
    // The caret ends up behind the pasted text: 3 + 4 = 7.
    EXPECT_EQ(m_pEditor->CaretPos(), 7);
}

TEST_F(RichTextEditTest, EscapeAndControlJAreSent)
{
    const size_t before = m_pApp->m_aMessages.size();
    Keys({27});
    Hold(platform::kInputCommand);
    Keys({'J'});
    // Neither key is typed into the text; each sends one message, which carries the editor as its
    // sender.
    ASSERT_EQ(m_pApp->m_aMessages.size(), before + 2);
    EXPECT_EQ(m_pApp->m_aMessages[before].first, 0xF0000004u);
    EXPECT_EQ(m_pApp->m_aMessages[before + 1].first, 0xF0000003u);
    EXPECT_EQ(m_pApp->m_aMessages[before + 1].second, m_pEditor);
}

TEST_F(RichTextEditTest, ATypingStyleServesOneInsertion)
{
    m_pEditor->SetText(S(u"ab"), 0);
    m_pEditor->SetCaretPos(2, 0);
    // With nothing selected the style is kept for the next insertion, and the text itself stays as
    // it was.
    ASSERT_EQ(m_pEditor->SetSelectedBold(1, 0), 0);
    EXPECT_EQ(m_pEditor->TypingCharStyleSet(), 1);
    EXPECT_EQ(m_pEditor->IsSelectedBold(), 1);
    EXPECT_EQ(m_pEditor->RichText().Text(), S(u"ab"));
    Keys({'c'});
    // The insertion has used the typing style up; the "c" now carries the bold in its own run.
    EXPECT_EQ(m_pEditor->TypingCharStyleSet(), 0);
    m_pEditor->SelectTextRange(2, 3, 0);
    EXPECT_EQ(m_pEditor->IsSelectedBold(), 1);
    m_pEditor->SelectTextRange(0, 2, 0);
    EXPECT_EQ(m_pEditor->IsSelectedBold(), 0);
    // Characters 1 and 2 are the plain "b" and the bold "c", hence the mixed answer.
    m_pEditor->SelectTextRange(1, 3, 0);
    EXPECT_EQ(m_pEditor->IsSelectedBold(), 2);
}

TEST_F(RichTextEditTest, EmptiedTextKeepsItsLookForTheNextTyping)
{
    m_pEditor->SetText(S(u"ab"), 0);
    m_pEditor->SelectText(0);
    ASSERT_EQ(m_pEditor->SetSelectedColour(CPixel(0xFF00FF00), 0), 0);
    ASSERT_EQ(m_pEditor->SetSelectedFontSize(30, 0), 0);
    // Dropping the selection makes the two backspaces delete one character each, so the text
    // becomes empty by the second.
    m_pEditor->SetCaretPos(2, 0);
    Keys({8, 8});
    EXPECT_EQ(m_pEditor->Text().Length(), 0);
    Keys({'z'});
    CPixel colour;
    // Nothing is selected here, so the "z" before the caret answers, and it must have the look of
    // the deleted text.
    EXPECT_EQ(m_pEditor->GetSelectedColour(colour), 0);
    EXPECT_EQ(colour.m_nValue, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(m_pEditor->GetSelectedFontSize(), 30.0f);
}

TEST_F(RichTextEditTest, GettersAnswerTwoOnMixedSelections)
{
    m_pEditor->SetText(S(u"one two"), 0);
    m_pEditor->SelectTextRange(4, 7, 0);
    ASSERT_EQ(m_pEditor->SetSelectedColour(CPixel(0xFFFF0000), 0), 0);
    ASSERT_EQ(m_pEditor->SetSelectedFontSize(24, 0), 0);
    // Data written for 5 is read back below by asking for 1. As 5 is 4 + 1, the first argument
    // works as a set of bits and not as an index.
    ASSERT_EQ(m_pEditor->SetSelectedCustomData(5, 9, 0), 0);
    CRichTextFont serif;
    serif.m_csFamilyName = S(u"Serif");
    ASSERT_EQ(m_pEditor->SetSelectedFont(serif, 0), 0);

    CPixel colour;
    uint8_t custom = 0;
    CRichTextFont font;
    EXPECT_EQ(m_pEditor->GetSelectedColour(colour), 0);
    EXPECT_EQ(colour.m_nValue, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(m_pEditor->GetSelectedFontSize(), 24.0f);
    EXPECT_EQ(m_pEditor->GetSelectedCustomData(1, custom), 0);
    EXPECT_EQ(custom, 9);
    EXPECT_EQ(m_pEditor->GetSelectedFont(font), 0);
    EXPECT_EQ(font.m_csFamilyName, serif.m_csFamilyName);

    // Characters 2 to 5 are "e tw", half of them plain and half styled.
    m_pEditor->SelectTextRange(2, 6, 0);
    EXPECT_EQ(m_pEditor->GetSelectedColour(colour), 2);
    // The size is itself the return value, so a mixed selection is reported as 0 and not as 2.
    EXPECT_FLOAT_EQ(m_pEditor->GetSelectedFontSize(), 0.0f);
    EXPECT_EQ(m_pEditor->GetSelectedCustomData(1, custom), 2);
    EXPECT_EQ(m_pEditor->GetSelectedFont(font), 2);
    // Nothing selected: the run before the caret answers.
    m_pEditor->SetCaretPos(6, 0);
    EXPECT_FLOAT_EQ(m_pEditor->GetSelectedFontSize(), 24.0f);
    m_pEditor->SetCaretPos(2, 0);
    EXPECT_FLOAT_EQ(m_pEditor->GetSelectedFontSize(), 16.0f);
}

TEST_F(RichTextEditTest, ParagraphAlignmentOfSelectionAndWhole)
{
    m_pEditor->SetText(S(u"left\nright"), 0);
    // The range lies inside the second paragraph, which starts at 5; alignment is set for the
    // paragraph as a whole.
    m_pEditor->SelectTextRange(6, 8, 0);
    ASSERT_EQ(m_pEditor->SetSelectedParagraphAlignment(CRichText::eRight, 0), 0);
    CRichText::EAlignment alignment = CRichText::eLeft;
    EXPECT_EQ(m_pEditor->GetSelectedParagraphAlignment(alignment), 0);
    EXPECT_EQ(alignment, CRichText::eRight);
    // One paragraph is still left-aligned, so the whole text gives the mixed answer.
    EXPECT_EQ(m_pEditor->GetGlobalParagraphAlignment(alignment), 2);
    ASSERT_EQ(m_pEditor->SetGlobalParagraphAlignment(CRichText::eCentre, 0), 0);
    EXPECT_EQ(m_pEditor->GetGlobalParagraphAlignment(alignment), 0);
    EXPECT_EQ(alignment, CRichText::eCentre);
    // A centred row puts its first boundary right of the left border.
    m_pEditor->SetCaretPos(0, 0);
    EXPECT_GT(m_pEditor->CaretRowPositions()[0], 4);
}

TEST_F(RichTextEditTest, MovementKeyTable)
{
    // The rows start at 0, 8 and 12, with line breaks at 7 and 11, and the text ends at 14.
    m_pEditor->SetText(S(u"abc def\rabc\rab"), 0);
    ASSERT_EQ(m_pEditor->RowCount(), 3);
    const uint32_t kLeft = 0xFFFFFF00, kRight = 0xFFFFFF01, kUp = 0xFFFFFF02, kDown = 0xFFFFFF03,
                   kHome = 0xFFFFFF04, kEnd = 0xFFFFFF05, kPageDown = 0xFFFFFF07;
    // Each case gives the caret before the key, the key with its modifiers, and the caret and the
    // other selection end after it. Up from 9 keeps column 1 and reaches 1; Page Down from 1 keeps
    // it too and reaches 12 + 1 = 13. Down on the last row stays put. End stops before the line
    // break, at 7. With the command modifier, Right from 5 finds the next word start across the
    // break, at 8.
    struct Case {
        int from;
        uint32_t key;
        uint32_t modifiers;
        int caret;
        int selEnd;
    } cases[] = {
        {0, kLeft, 0, 0, 0},
        {0, kLeft, platform::kInputShift, 0, 0},
        {14, kRight, platform::kInputShift, 14, 14},
        {9, kUp, 0, 1, 1},
        {1, kDown, 0, 9, 9},
        {13, kDown, 0, 13, 13},
        {5, kHome, 0, 0, 0},
        {9, kHome, platform::kInputCommand, 0, 0},
        {1, kEnd, 0, 7, 7},
        {13, kEnd, 0, 14, 14},
        {1, kEnd, platform::kInputCommand, 14, 14},
        {1, kPageDown, 0, 13, 13},
        {7, kLeft, platform::kInputCommand, 4, 4},
        {2, kRight, platform::kInputCommand, 4, 4},
        {5, kRight, platform::kInputCommand, 8, 8},
        {1, kRight, platform::kInputShift, 2, 1},
    };
    for (const Case& c : cases) {
        // Modifiers of the case before are released first, so they cannot affect where the caret
        // and the selection start.
        Hold(0);
        m_pEditor->SetCaretPos(uint64_t(c.from), 0);
        Hold(c.modifiers);
        Keys({c.key});
        EXPECT_EQ(m_pEditor->CaretPos(), c.caret) << c.from << " " << std::hex << c.key;
        EXPECT_EQ(m_pEditor->CharIndexFromRowPos(m_pEditor->SelEndPt()), c.selEnd) << c.from << " " << std::hex << c.key;
    }
}

TEST_F(RichTextEditTest, ClickSeriesSelectWordRowAndAll)
{
    m_pEditor->SetText(S(u"abc def\rghi"), 0);
    // Column 5 lies inside "def", which covers 4 to 7.
    ClickAt(0, 5);
    EXPECT_EQ(m_pEditor->ClickCount(), 0);
    EXPECT_EQ(m_pEditor->CaretPos(), 5);
    EXPECT_EQ(SelStart(), SelEnd());
    const gCPoint again{m_pEditor->CaretRowPositions()[5] + 1, m_pEditor->RowTop(0) + 2};
    // The clock has not moved since the last click, so this one continues the series. The count
    // starts at 0, which makes a double click 1.
    Click(again);
    EXPECT_EQ(m_pEditor->ClickCount(), 1);
    EXPECT_EQ(SelStart(), 4);
    EXPECT_EQ(SelEnd(), 7);
    Click(again);
    EXPECT_EQ(m_pEditor->ClickCount(), 2);
    EXPECT_EQ(SelStart(), 0);
    // The third click takes the row without its line break at 7; the fourth takes all 11
    // characters.
    EXPECT_EQ(SelEnd(), 7);
    Click(again);
    EXPECT_EQ(m_pEditor->ClickCount(), 3);
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelEnd(), 11);
    // A click after the series' time starts a new one.
    m_Clock.Advance(300000);
    Click(again);
    EXPECT_EQ(m_pEditor->ClickCount(), 0);
}

TEST_F(RichTextEditTest, DoubleClickBeforeASpaceSelectsTheSpace)
{
    m_pEditor->SetText(S(u"abc def"), 0);
    ClickAt(0, 3);
    const gCPoint again{m_pEditor->CaretRowPositions()[3] + 1, m_pEditor->RowTop(0) + 2};
    // One pixel right of boundary 3 is on the space itself, so the space is selected and neither
    // of the words beside it.
    Click(again);
    EXPECT_EQ(SelStart(), 3);
    EXPECT_EQ(SelEnd(), 4);
    // A second click on another character starts a new series.
    ClickAt(0, 1);
    Click(gCPoint{m_pEditor->CaretRowPositions()[5] + 1, m_pEditor->RowTop(0) + 2});
    EXPECT_EQ(m_pEditor->ClickCount(), 0);
}

TEST_F(RichTextEditTest, ShiftClickExtendsTheSelection)
{
    m_pEditor->SetText(S(u"abcdef"), 0);
    ClickAt(0, 1);
    Hold(platform::kInputShift);
    // Keeps the click out of the series begun by the first one, which would select a word instead.
    m_Clock.Advance(1000000);
    Click(gCPoint{m_pEditor->CaretRowPositions()[4] + 1, m_pEditor->RowTop(0) + 2});
    EXPECT_EQ(SelStart(), 1);
    EXPECT_EQ(SelEnd(), 4);
}

TEST_F(RichTextEditTest, SelectedRowsAreDrawnOnTheSelectionColour)
{
    m_pEditor->SetText(S(u"a\rb\rc"), 0);
    // A shadow could tint the pixels that are compared with exact colours below.
    m_pEditor->SetUseShadow(0, 0);
    m_pEditor->SetSelectionBackgroundColour(CPixel(0xFF0000FF), 0);
    // The range holds the break of row 0, all of row 1 with its break, and just the "c" of row 2.
    m_pEditor->SelectTextRange(1, 5, 0);
    CImage target(300, 100);
    {
        CImNav nav(&target);
        nav.Fill(CPixel(0xFFFFFFFF));
    }
    ASSERT_EQ(m_pEditor->RenderArea(gCRect{0, 0, 300, 100}, &target, 255), 0);
    CImNav nav(&target);
    // Column 250 is far right of the short texts. The selection colour reaches it only in rows
    // whose line break is selected, so row 2 stays white there.
    const auto at = [&](int row) { return nav.Row(m_pEditor->RowTop(row) + m_pEditor->Row(row).m_nHeight / 2)[250].m_nValue; };
    EXPECT_EQ(at(0), 0xFF0000FFu);
    EXPECT_EQ(at(1), 0xFF0000FFu);
    EXPECT_EQ(at(2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RichTextEditTest, CaretIsTwoPixelsPlusOneFortiethOfTheRow)
{
    // The larger border makes a taller row, so that the height-dependent part of the width is
    // tried with two heights.
    for (int border : {4, 20}) {
        m_pEditor->SetBorders(gCRRect{4, float(border), 4, float(border)}, 0);
        m_pEditor->SetText(S(u"x"), 0);
        gCRect caret;
        m_pEditor->CaretRect(caret);
        const int h = m_pEditor->Row(0).m_nHeight;
        // Both edges belong to the caret, hence the + 1. The division drops the remainder: a row
        // of 39 pixels gives 2, one of 40 gives 3.
        EXPECT_EQ(caret.right - caret.left + 1, 2 + h / 40) << h;
        EXPECT_EQ(caret.top, border);
        EXPECT_EQ(caret.bottom, h - border);
    }
}

TEST_F(RichTextEditTest, CaretBlinksOnEverySixteenthHeartbeat)
{
    m_pEditor->SetText(S(u"x"), 0);
    m_pEditor->Caret(0, 0);
    // 50 is the phase of a hidden caret.
    EXPECT_EQ(m_pEditor->CaretPhase(), 50);
    m_pEditor->Caret(1, 0);
    Beats(1);
    EXPECT_EQ(m_pEditor->CaretPhase(), 0);
    m_Clock.Advance(300000);
    // The 300000 that have passed don't show yet, because fifteen heartbeats are one short of the
    // next update. The sixteenth takes the new time into account.
    Beats(15);
    EXPECT_EQ(m_pEditor->CaretPhase(), 0);
    Beats(1);
    EXPECT_NE(m_pEditor->CaretPhase(), 0);
    m_Clock.Advance(500000);
    Beats(16);
    EXPECT_EQ(m_pEditor->CaretPhase(), 0);
    // Losing the key focus hides it.
    m_pEditor->PassMessage(0xF0000001, m_pEditor, 0);
    EXPECT_EQ(m_pEditor->CaretPhase(), 50);
}

TEST_F(RichTextEditTest, WheelAndScrollBarValues)
{
    m_pEditor->SetText(S(u"short"), 0);
    CWidget* taker = nullptr;
    gCPoint point{10, 10};
    // The text is shorter than the view, so there is nothing to scroll, though the editor still
    // takes the wheel.
    EXPECT_EQ(m_pEditor->MouseWheel(taker, point, gCPoint{0, -1}), 0);
    EXPECT_EQ(taker, m_pEditor);
    EXPECT_EQ(m_pEditor->AbsYOffset(), 0);
    m_pEditor->VScrollToPixelLocation(30, 0);
    EXPECT_EQ(m_pEditor->AbsYOffset(), 0);

    std::u16string lines;
    // Thirty line breaks make 31 rows, well over the 100 pixels of the view.
    for (int i = 0; i < 30; ++i)
        lines += u"line\r";
    m_pEditor->SetText(S(lines.c_str()), 0);
    const int content = m_pEditor->ContentSize();
    ASSERT_GT(content, 300);
    m_pEditor->VScrollToTop(0);
    EXPECT_EQ(m_pEditor->MouseWheel(taker, point, gCPoint{0, -1}), 0);
    // One wheel step moves the view by 96 pixels, and a negative y moves it down the text.
    EXPECT_EQ(m_pEditor->AbsYOffset(), 96);
    EXPECT_EQ(m_pEditor->MouseWheel(taker, point, gCPoint{0, 1}), 0);
    EXPECT_EQ(m_pEditor->AbsYOffset(), 0);
    m_pEditor->VScrollToBottom(0);
    // The furthest offset is the content height less the view height of 100.
    EXPECT_EQ(m_pEditor->AbsYOffset(), content - 100);
    m_pEditor->VScrollToPixelLocation(100, 0);
    // Not the scale VScroll uses: an offset of 100 reads as 1.0 here, while VScroll(1.0f) further
    // down goes to the very end.
    EXPECT_FLOAT_EQ(m_pEditor->GetVScrollPos(), 1.0f);
    // A grip of 20 leaves 80 of the 100 pixel track to move in, and the offset of 100 takes its
    // share of the scroll range.
    EXPECT_EQ(m_pEditor->CalcGripYPos(100, 20), 100 * 80 / (content - 100));
    // The grip covers as much of the track as the view covers of the content.
    EXPECT_EQ(m_pEditor->CalcGripHeight(100), 100 * 100 / content);
    m_pEditor->VScroll(1.0f, 0);
    EXPECT_EQ(m_pEditor->AbsYOffset(), content - 100);
    // An already visible row leaves the scrolled view alone.
    const int last = m_pEditor->RowCount() - 1;
    EXPECT_EQ(m_pEditor->EnsureRowVisible(last - 1, 0), 0);
    EXPECT_EQ(m_pEditor->AbsYOffset(), content - 100);
    EXPECT_EQ(m_pEditor->EnsureRowVisible(last + 1, 0), kErrBadParam);
}

TEST_F(RichTextEditTest, ShadowMasksFollowTheSetting)
{
    m_pEditor->SetText(S(u"shade"), 0);
    CImage target(300, 100);
    ASSERT_EQ(m_pEditor->RenderArea(gCRect{0, 0, 300, 100}, &target, 255), 0);
    ASSERT_NE(m_pEditor->Row(0).m_pShadow, nullptr);
    // The mask is as wide as the widget, unlike the row image, which is wider.
    EXPECT_EQ(m_pEditor->Row(0).m_pShadow->Width(), 300);
    EXPECT_EQ(m_pEditor->Row(0).m_pShadow->Height(), m_pEditor->Row(0).m_nHeight);
    m_pEditor->SetUseShadow(0, 0);
    // The setting is checked after another drawing, which must leave the row without its mask.
    ASSERT_EQ(m_pEditor->RenderArea(gCRect{0, 0, 300, 100}, &target, 255), 0);
    EXPECT_EQ(m_pEditor->Row(0).m_pShadow, nullptr);
}

namespace {

class RichTextRecordTest : public TextWidgetTest {
protected:
    CWidget* Build(gCFile* file) { return CWidgetConstructor::Construct(1, gFourCC("riwg"), nullptr, file, 1.0f); }
};

} // namespace

TEST_F(RichTextRecordTest, RecordReadsBack)
{
    // The colr entry is the one read back below, as the client colour.
    gCFile* file = Compile("record riwg 1 \"R\"\n colr int 0xFFF0F0E0\n vsbl int 1\n"
                           " shad int 0 int 0xFF000000 real 3 int 4 int 4 int 180 int 0 int 0\nend\n");
    std::unique_ptr<CWidget> made(Build(file));
    ASSERT_NE(made, nullptr);
    auto* editor = dynamic_cast<CRichTextWidget*>(made.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->TypeID(), gFourCC("riwg"));
    EXPECT_EQ(editor->GetClientColour().m_nValue, 0xFFF0F0E0u);
}

TEST_F(RichTextRecordTest, DamagedRecordsFailCleanly)
{
    // Every cut of a good record is read without harm.
    CResourceCompiler compiler;
    ASSERT_EQ(compiler.Compile("record riwg 1 \"R\"\n colr int 0xFFF0F0E0\n vsbl int 1\nend\n", ""), 0);
    const std::vector<uint8_t> bytes(compiler.Output().Data(), compiler.Output().Data() + compiler.Output().GetSize());
    const std::string path = m_Folder / "cut.trf";
    // The cuts run from an empty file to one that lacks just its last byte.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, cut, f);
        std::fclose(f);
        gCFile file;
        gCString name;
        name.CopyStringUtf8(path);
        // A cut file may be refused on opening already, which is as good an outcome as a failed
        // build.
        if (file.Open(name, kOpenReadOnly) != 0)
            continue;
        std::unique_ptr<CWidget> made(Build(&file));
        // No widget is a valid result for a damaged record, but one that is made must have the
        // right type.
        if (made) {
            EXPECT_EQ(made->TypeID(), gFourCC("riwg"));
        }
        (void)file.Close();
    }
}

namespace {

// The rows of the editor against those of a fresh layout of the same text.
void ExpectRowsOfAFreshLayout(CRichTextWidget& editor, int line)
{
    // Adds the caller's line to any failure, since several calls in one test would otherwise look
    // the same.
    SCOPED_TRACE(line);
    CRichTextWidget fresh;
    fresh.Positioner().m_rWidth = float(editor.Width());
    fresh.Positioner().m_rHeight = float(editor.Height());
    fresh.SetVisibility(1, 0);
    ASSERT_EQ(fresh.RecalcSizePosition(0), 0);
    // Passes the rich text and not just its characters, so fonts, sizes and alignments count in
    // the fresh layout as well.
    ASSERT_EQ(fresh.SetText(editor.RichText(), 0), 0);
    // Stops here on a different count, because the loop uses the same index on both widgets.
    ASSERT_EQ(editor.RowCount(), fresh.RowCount());
    for (int i = 0; i < fresh.RowCount(); ++i) {
        EXPECT_EQ(editor.Row(i).m_nFirstChar, fresh.Row(i).m_nFirstChar) << i;
        EXPECT_EQ(editor.Row(i).m_nTop, fresh.Row(i).m_nTop) << i;
        EXPECT_EQ(editor.Row(i).m_nHeight, fresh.Row(i).m_nHeight) << i;
        // Run and paragraph are indices. An edit that adds or removes a run shifts them for later
        // rows, even for those that are not laid out again.
        EXPECT_EQ(editor.Row(i).m_nFirstRun, fresh.Row(i).m_nFirstRun) << i;
        EXPECT_EQ(editor.Row(i).m_nFirstPara, fresh.Row(i).m_nFirstPara) << i;
    }
}

} // namespace

TEST_F(RichTextEditTest, AKeystrokeLaysOutOnlyTheRowsAroundIt)
{
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"words on a row that wraps at the edge of the editor\r";
    m_pEditor->SetText(S(text.c_str()), 0);
    ASSERT_GT(m_pEditor->RowCount(), 20);
    const int row = m_pEditor->RowCount() / 2;
    const int64_t at = m_pEditor->CharIndexFromRowPos(gCPoint{3, row});
    // The addresses serve only to tell images apart: a row that was not laid out again still has
    // the same image.
    std::vector<const CImage*> before;
    for (int i = 0; i < m_pEditor->RowCount(); ++i)
        before.push_back(m_pEditor->Row(i).m_pImage.get());
    m_pEditor->SetCaretPos(uint64_t(at), 0);
    Keys({'x'});
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
    int relaid = 0;
    for (int i = 0; i < m_pEditor->RowCount(); ++i)
        relaid += m_pEditor->Row(i).m_pImage.get() != before[size_t(i)];
    // Typing one letter may touch the row itself and its neighbours, but not the rest of the forty
    // paragraphs.
    EXPECT_LE(relaid, 3);
    Keys({8});
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
}

TEST_F(RichTextEditTest, EditsThatMoveLineBreaksMatchAFreshLayout)
{
    std::u16string text;
    for (int i = 0; i < 30; ++i)
        text += u"short words wrap here\r";
    m_pEditor->SetText(S(text.c_str()), 0);
    const int64_t at = m_pEditor->CharIndexFromRowPos(gCPoint{5, 10});
    m_pEditor->SetCaretPos(uint64_t(at), 0);
    // The long word moves the breaks of its row, and the carriage return at the end adds a
    // paragraph.
    m_pEditor->InsertText(S(u"averyveryverylongwordthatcannotfitintherowatall and more\r").Units(), 0);
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
    m_pEditor->SelectTextRange(int(at), int(at) + 40, 0);
    Keys({127});
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
    // The range starts before the edited place and ends after it, so the larger size changes both
    // heights and breaks over several rows.
    m_pEditor->SelectTextRange(int(at) - 30, int(at) + 30, 0);
    ASSERT_EQ(m_pEditor->SetSelectedFontSize(30, 0), 0);
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
    m_pEditor->SetCaretPos(uint64_t(at), 0);
    // With no selection this sets the typing style, so the first letter brings a new run into the
    // middle of the text.
    ASSERT_EQ(m_pEditor->SetSelectedBold(1, 0), 0);
    Keys({'B', 'o', 'l', 'd'});
    ExpectRowsOfAFreshLayout(*m_pEditor, __LINE__);
}

TEST_F(RichTextRecordTest, InputMethodCommitsTypeIntoTheFocusedEditor)
{
    auto* backdrop = new CBackdrop;
    auto* editor = new CRichTextWidget;
    editor->Positioner().m_rWidth = 200;
    editor->Positioner().m_rHeight = 50;
    editor->SetVisibility(1, 0);
    editor->SetCanGetFocus(1);
    ASSERT_EQ(backdrop->AddChild(editor, 0), 0);
    ASSERT_EQ(m_pApp->MakeWindow(backdrop, 0, 0x20, gCRPoint{320, 200}, gCRPoint{0, 0}, nullptr, 1), 0);
    platform::HeadlessWindow* window = m_pDesktop->LastWindow();
    ASSERT_NE(window, nullptr);
    editor->SetFocus(0);
    editor->SetText(S(u"cafe"), 0);
    editor->SetCaretPos(3, 0);
    // The two UTF-8 bytes are one character, so the caret moves by one, from 3 to 4.
    window->InjectCommit("\xC3\xA9");  // a dead acute and e, composed
    EXPECT_EQ(editor->Text(), S(u"caf\u00E9e"));
    EXPECT_EQ(editor->CaretPos(), 4);
    // A selection is replaced, a line break typed as a carriage return.
    editor->SelectTextRange(0, 3, 0);
    // Three bytes for the euro sign and a line feed make two characters in place of "caf", so the
    // caret ends at 2.
    window->InjectCommit("\xE2\x82\xAC\n");
    EXPECT_EQ(editor->Text(), S(u"\u20AC\r\u00E9e"));
    EXPECT_EQ(editor->CaretPos(), 2);
    // The text goes to the widget that holds the key focus.
    auto* other = new CRichTextWidget;
    other->Positioner().m_rWidth = 100;
    other->Positioner().m_rHeight = 30;
    other->SetVisibility(1, 0);
    other->SetCanGetFocus(1);
    ASSERT_EQ(backdrop->AddChild(other, 0), 0);
    other->SetFocus(0);
    window->InjectCommit("x");
    EXPECT_EQ(editor->Text(), S(u"\u20AC\r\u00E9e"));
    EXPECT_EQ(other->Text(), S(u"x"));
}

TEST_F(RichTextEditTest, BackgroundBelowTheRowsMatchesTheOneBehindThem)
{
    m_pEditor->SetText(S(u"top"), 0);
    m_pEditor->SetClientColour(CPixel(0xFFF0F0E0), 0);
    CImage target(300, 100);
    {
        CImNav nav(&target);
        // Black differs from the client colour, so any part of the background left undrawn would
        // show.
        nav.Fill(CPixel(0xFF000000));
    }
    ASSERT_EQ(m_pEditor->RenderArea(gCRect{0, 0, 300, 100}, &target, 255), 0);
    CImNav nav(&target);
    // Column 290 is right of the short text. The first sample lies in the only row, the second at
    // y 90 in the empty space below it.
    EXPECT_EQ(nav.Row(m_pEditor->Row(0).m_nHeight / 2)[290].m_nValue, 0xFFF0F0E0u);
    EXPECT_EQ(nav.Row(90)[290].m_nValue, 0xFFF0F0E0u);
}

TEST_F(RichTextEditTest, DefaultStyleAndPretypeHeight)
{
    m_pEditor->SetText(S(u"plain"), 0);
    const int before = m_pEditor->Row(0).m_nHeight;
    // Text without a size of its own follows the default, so the existing row grows.
    ASSERT_EQ(m_pEditor->SetDefaultFontSize(32, 0), 0);
    EXPECT_GT(m_pEditor->Row(0).m_nHeight, before);
    ASSERT_EQ(m_pEditor->SetDefaultTextColour(CPixel(0x00123456), 0), 0);
    // The colour is passed with a zero top byte and is stored as opaque.
    EXPECT_EQ(m_pEditor->RichText().DefaultCharProp().m_nColour, 0xFF123456u);
    // An empty text is as tall as an "M" in the typing style.
    m_pEditor->SetText(gCString(), 0);
    const int plain = m_pEditor->MeasurePretypeHeight(0);
    // There is nothing to select, so the size becomes the typing style; the empty row takes its
    // new height at once, with 4 pixels of border above and below.
    ASSERT_EQ(m_pEditor->SetSelectedFontSize(40, 0), 0);
    const int typing = m_pEditor->MeasurePretypeHeight(0);
    EXPECT_GT(typing, plain);
    EXPECT_EQ(m_pEditor->Row(0).m_nHeight, typing + 8);
    const gCPoint area = m_pEditor->CalcTextArea(100);
    EXPECT_EQ(area.y, typing + 8);
    EXPECT_EQ(area.x, std::max(4, area.y / 10));
}

TEST_F(RichTextEditTest, ScaleChangeDoublesBordersAndSelectedSize)
{
    m_pEditor->SetText(S(u"ab cd"), 0);
    m_pEditor->SelectTextRange(0, 2, 0);
    ASSERT_EQ(m_pEditor->SetSelectedFontSize(20, 0), 0);
    // Twice the scale turns borders of 4 into 8, the default size of 16 into 32 and the selected
    // size of 20 into 40.
    m_pEditor->SetUIScale(2.0f, 0);
    EXPECT_FLOAT_EQ(m_pEditor->Borders().left, 8.0f);
    EXPECT_FLOAT_EQ(m_pEditor->Borders().bottom, 8.0f);
    EXPECT_FLOAT_EQ(m_pEditor->RichText().DefaultCharProp().m_rSize, 32.0f);
    EXPECT_FLOAT_EQ(m_pEditor->RichText().CharPropAt(m_pEditor->RichText().GetCharPropIndexForChar(0)).m_rSize, 40.0f);
    // A selection of mixed sizes keeps its sizes.
    m_pEditor->SelectTextRange(0, 5, 0);
    const float first = m_pEditor->RichText().CharPropAt(m_pEditor->RichText().GetCharPropIndexForChar(0)).m_rSize;
    // The selection now holds sizes 40 and 32, so going from scale 2 to 4 must leave the 40 alone.
    m_pEditor->SetUIScale(4.0f, 0);
    EXPECT_FLOAT_EQ(m_pEditor->RichText().CharPropAt(m_pEditor->RichText().GetCharPropIndexForChar(0)).m_rSize, first);
}

TEST_F(RichTextEditTest, CustomRenderDataGivesRowsASecondImage)
{
    m_pEditor->SetText(S(u"mask"), 0);
    EXPECT_EQ(m_pEditor->Row(0).m_pCustom, nullptr);
    m_pEditor->SelectText(0);
    ASSERT_EQ(m_pEditor->SetSelectedCustomData(2, 200, 0), 0);
    ASSERT_EQ(m_pEditor->SetUseCustomRenderData(1, 0), 0);
    {
        // The block ends the row reference and the navigator before the setting is switched off,
        // which drops the image they refer to.
        const auto& row = m_pEditor->Row(0);
        ASSERT_NE(row.m_pCustom, nullptr);
        EXPECT_EQ(row.m_pCustom->Width(), row.m_pImage->Width());
        EXPECT_EQ(row.m_pCustom->Height(), row.m_pImage->Height());
        CImNav nav(row.m_pCustom.get());
        // The largest pixel value is enough to show that the custom data was drawn somewhere in
        // the image.
        uint32_t most = 0;
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                most = std::max(most, nav.Row(y)[x].m_nValue);
        EXPECT_NE(most, 0u);
    }
    ASSERT_EQ(m_pEditor->SetUseCustomRenderData(0, 0), 0);
    EXPECT_EQ(m_pEditor->Row(0).m_pCustom, nullptr);
}

TEST_F(RichTextEditTest, FrameworkCutCopyPasteAndRowStrings)
{
    m_pEditor->SetText(S(u"one\rtwo"), 0);
    ASSERT_NE(m_pEditor->RowString(1), nullptr);
    EXPECT_EQ(m_pEditor->RowString(1)[0], u't');
    // There are two rows, so index 2 is past the end and gives no string.
    EXPECT_EQ(m_pEditor->RowString(2), nullptr);
    m_pEditor->SelectTextRange(4, 7, 0);
    // This command cuts the selection and the one further down pastes it, with the same effect as
    // the keys but without any key input.
    EXPECT_EQ(m_pEditor->ProcessData(int(0xF000000A), nullptr, 0, 1), 0);
    EXPECT_EQ(m_pEditor->Text(), S(u"one\r"));
    EXPECT_EQ(m_pEditor->CanPaste(), 1);
    m_pEditor->SetCaretPos(0, 0);
    EXPECT_EQ(m_pEditor->ProcessData(int(0xF000000C), nullptr, 0, 1), 0);
    EXPECT_EQ(m_pEditor->Text(), S(u"twoone\r"));
}

TEST_F(RichTextEditTest, ANewSizeKeepsTheSelectedCharacters)
{
    std::u16string text;
    for (int i = 0; i < 6; ++i)
        text += u"several words that wrap ";
    m_pEditor->SetText(S(text.c_str()), 0);
    m_pEditor->SelectTextRange(10, 60, 0);
    // Half the width wraps the text into other rows. Caret and selection end must still stand for
    // characters 60 and 10, although their rows and columns change.
    m_pEditor->SetSize(150, 100, 0);
    EXPECT_EQ(m_pEditor->CaretPos(), 60);
    EXPECT_EQ(m_pEditor->CharIndexFromRowPos(m_pEditor->SelEndPt()), 10);
    EXPECT_EQ(m_pEditor->GetSelectedText(0).Length(), 50);
}

TEST_F(RichTextEditTest, StyleRunAndParagraphOfACharacter)
{
    m_pEditor->SetText(S(u"ab\ncd"), 0);
    // Bold on character 1 alone gives it a run of its own, so its index must differ from that of
    // character 0.
    m_pEditor->SelectTextRange(1, 2, 0);
    ASSERT_EQ(m_pEditor->SetSelectedBold(1, 0), 0);
    const int bold = m_pEditor->GetCharPropForChar(1, 0);
    ASSERT_GE(bold, 0);
    EXPECT_EQ(m_pEditor->RichText().CharPropAt(bold).m_fBold, 1);
    EXPECT_NE(m_pEditor->GetCharPropForChar(0, 0), bold);
    // A character before the row asked for is looked for from the first row.
    EXPECT_EQ(m_pEditor->GetCharPropForChar(1, m_pEditor->RowCount() - 1), bold);
}
