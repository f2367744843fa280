/*
 * Drives a single-line text field the way a user would, with keys, clicks, input method commits
 * and clipboard commands, and checks its text, caret and anchor after each. The fixture puts the
 * field in a backdrop on the headless backend and replaces the clock by a manual one, so click
 * intervals and caret blinking depend on Advance alone. Modifier keys are state in the backend's
 * input, set before a key is sent and released after it. The selection runs between anchor and
 * caret, in either order, and is empty when they are equal.
 */
#include <memory>
#include <string>

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformInput.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxEdWidget.h"
#include "TextWidgetKit.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidgetConstructor.h"

namespace {

// A field of 300 x 24 pixels holding the key focus in a backdrop.
class TextFieldTest : public TextWidgetTest {
protected:
    // The base SetUp must run first: it selects the backend that the clock is given to and creates
    // the application. The backdrop owns the field, so m_pField is not deleted here.
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        m_Backdrop.SetSize(400, 100, 0);
        m_Backdrop.CreationComplete();
        m_pField = new CTxEdWidget;
        m_pField->Positioner().m_rWidth = 300;
        m_pField->Positioner().m_rHeight = 24;
        m_pField->SetVisibility(1, 0);
        ASSERT_EQ(m_Backdrop.AddChild(m_pField, 0), 0);
        m_pField->SetFocus(0);
    }
    // The backend is reached through a global, so held modifiers would carry over and the clock
    // pointer would outlast m_Clock, a member of this fixture. Both are reset before the base
    // cleans up.
    void TearDown() override
    {
        Hold(0);
        platform::PlatformBackend::Get().UseClock(nullptr);
        TextWidgetTest::TearDown();
    }

    static void Hold(uint32_t modifiers) { platform::PlatformBackend::Get().Input().SetModifiers(modifiers); }

    // Sends each key; returns the text.
    std::string Type(std::initializer_list<uint32_t> keys)
    {
        // Keys go straight to the field, past any focus handling, and whatever Hold has set
        // applies to all of them.
        for (uint32_t key : keys) {
            CWidget* taker = nullptr;
            m_pField->KeyDown(taker, key);
        }
        return m_pField->String().Utf8();
    }

    // The first call moves anchor and caret together; the second, with 1, moves the caret and
    // leaves the anchor. The caret may come first, as in Select(5, 2).
    void Select(int anchor, int caret)
    {
        m_pField->SetCaretPos(uint32_t(anchor), 0, 0);
        m_pField->SetCaretPos(uint32_t(caret), 1, 0);
    }

    platform::ManualClock m_Clock;
    CBackdrop m_Backdrop;
    CTxEdWidget* m_pField = nullptr;
};

} // namespace

TEST_F(TextFieldTest, TextFilters)
{
    // SetText takes a text whole or refuses it with kErrHandled and keeps the old one.
    // Whole-number fields round halves away from zero, so -2.5 gives -3, and refuse 3000000000.5,
    // which is beyond the signed 32-bit range. Real fields keep "2.6" as written. Four characters
    // under a limit of 3 are refused, not cut.
    struct Case {
        int numeric, real, maxLength;
        const char16_t* text;
        int result;
        const char* shown;
    } cases[] = {
        {1, 0, -1, u"2.6", 0, "3"},
        {1, 0, -1, u"-2.5", 0, "-3"},
        {1, 0, -1, u"1.5e40", kErrHandled, "old"},
        {1, 0, -1, u"3000000000.5", kErrHandled, "old"},
        {1, 1, -1, u"2.6", 0, "2.6"},
        {1, 1, -1, u"abc", kErrHandled, "old"},
        {0, 1, 3, u"abcd", kErrHandled, "old"},
        {0, 1, 3, u"abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        // The filters left by the previous case are lifted first, since a numeric field would
        // refuse "old". A maximum length of -1 means no limit.
        m_pField->SetNumeric(0, 1);
        m_pField->m_nMaxLength = -1;
        ASSERT_EQ(m_pField->SetText(S(u"old"), 1, 0), 0);
        m_pField->SetNumeric(c.numeric, c.real);
        m_pField->m_nMaxLength = c.maxLength;
        EXPECT_EQ(m_pField->SetText(S(c.text), 1, 0), c.result) << S(c.text).Utf8();
        EXPECT_EQ(m_pField->String().Utf8(), c.shown) << S(c.text).Utf8();
    }
    // A new text ends all selected.
    EXPECT_EQ(m_pField->AnchorPos(), 0);
    EXPECT_EQ(m_pField->CaretPos(), 3);
}

TEST_F(TextFieldTest, TypedCharactersPassTheFilters)
{
    // Typing is filtered by character, unlike SetText: a refused key is dropped and the rest go
    // on, so 12.5 typed into a whole-number field leaves 125. In the fourth case 8 takes back the
    // b, and after the two 0xFFFFFF00 keys 127 removes the a, leaving "c". The last case shows
    // that keys beyond ASCII are taken as code points.
    struct Case {
        int numeric, real, maxLength;
        std::initializer_list<uint32_t> keys;
        const char* shown;
    } cases[] = {
        {1, 0, -1, {'-', '1', '2', '.', '5'}, "-125"},
        {1, 1, -1, {'1', '2', '.', '5', 'x'}, "12.5"},
        {0, 1, 3, {'a', 'b', 'c', 'd'}, "abc"},
        {0, 1, -1, {'a', 'b', 8, 'c', 0xFFFFFF00, 0xFFFFFF00, 127}, "c"},
        {0, 1, -1, {'x', 0x00E9, 0x4E2D}, "x\xC3\xA9\xE4\xB8\xAD"},
    };
    for (const Case& c : cases) {
        m_pField->SetNumeric(0, 1);
        m_pField->m_nMaxLength = -1;
        m_pField->SetText(gCString(), 1, 0);
        m_pField->SetNumeric(c.numeric, c.real);
        m_pField->m_nMaxLength = c.maxLength;
        EXPECT_EQ(Type(c.keys), c.shown);
    }
}

TEST_F(TextFieldTest, TypingReplacesTheSelection)
{
    m_pField->SetText(S(u"1234"), 1, 0);
    // Selects "23", which the typed 5 replaces; caret and anchor then meet just behind it, at 2.
    Select(1, 3);
    EXPECT_EQ(Type({'5'}), "154");
    EXPECT_EQ(m_pField->CaretPos(), 2);
    EXPECT_EQ(m_pField->AnchorPos(), 2);
}

TEST_F(TextFieldTest, InputMethodCommitsTakeTheTypingRoad)
{
    m_pField->SetText(gCString(), 1, 0);
    m_pField->m_nMaxLength = 2;
    // Three characters meet a limit of 2: the first two go in, the third is dropped, and the call
    // still returns 0. SetText would have refused the whole text.
    EXPECT_EQ(m_pField->CommitText(S(u"\u00E9t\u00E9")), 0);
    EXPECT_EQ(m_pField->String(), S(u"\u00E9t"));
    m_pField->m_nMaxLength = -1;
    m_pField->SetText(S(u"7"), 1, 0);
    m_pField->SetNumeric(1, 0);
    // SetText leaves everything selected, so without this the commit would replace the 7 instead
    // of adding to it. Of "a1" the letter is dropped and the 1 goes in behind.
    m_pField->SetCaretPos(1, 0, 0);
    m_pField->CommitText(S(u"a1"));
    EXPECT_EQ(m_pField->String(), S(u"71"));
}

TEST_F(TextFieldTest, MovementKeys)
{
    // In "abc def" the words start at 0 and 4 and the text ends at 7. With the command key, left
    // goes to the start of a word, while right goes from 0 to 4 but from the space at 3 to the
    // end. A plain arrow on a selection collapses it to the edge on that side, whichever end the
    // caret was on. Shift moves the caret and keeps the anchor.
    struct Case {
        int anchor, caret;
        uint32_t modifiers;
        uint32_t key;
        int anchorAfter, caretAfter;
    } cases[] = {
        {7, 7, platform::kInputCommand, CTxEdWidget::kKeyLeft, 4, 4},
        {4, 4, platform::kInputCommand, CTxEdWidget::kKeyLeft, 0, 0},
        {0, 0, platform::kInputCommand, CTxEdWidget::kKeyRight, 4, 4},
        {3, 3, platform::kInputCommand, CTxEdWidget::kKeyRight, 7, 7},
        {2, 5, 0, CTxEdWidget::kKeyLeft, 2, 2},
        {5, 2, 0, CTxEdWidget::kKeyLeft, 2, 2},
        {2, 5, 0, CTxEdWidget::kKeyRight, 5, 5},
        {3, 3, platform::kInputShift, CTxEdWidget::kKeyRight, 3, 4},
        {3, 3, platform::kInputShift, CTxEdWidget::kKeyPageUp, 3, 0},
        {3, 3, 0, CTxEdWidget::kKeyEnd, 7, 7},
        {0, 0, 0, CTxEdWidget::kKeyUp, 0, 0},
        {7, 7, 0, CTxEdWidget::kKeyDown, 7, 7},
    };
    m_pField->SetText(S(u"abc def"), 1, 0);
    for (const Case& c : cases) {
        Select(c.anchor, c.caret);
        Hold(c.modifiers);
        CWidget* taker = nullptr;
        EXPECT_EQ(m_pField->KeyDown(taker, c.key), 0);
        Hold(0);
        // The field claims the key even where the caret can't move, such as up at 0.
        EXPECT_EQ(taker, m_pField);
        EXPECT_EQ(m_pField->AnchorPos(), c.anchorAfter) << c.anchor << "-" << c.caret << " key " << (c.key & 0xFF);
        EXPECT_EQ(m_pField->CaretPos(), c.caretAfter) << c.anchor << "-" << c.caret << " key " << (c.key & 0xFF);
    }
}

TEST_F(TextFieldTest, ClicksPickTheNearerBoundary)
{
    m_pField->SetText(S(u"abcdef"), 1, 0);
    // Six characters have seven boundaries, the last being the end of the text.
    const gCArray<int32_t>& at = m_pField->CharPositions();
    ASSERT_EQ(at.GetSize(), 7);
    const int32_t left = m_pField->Label().Rect().left, w = at[3] - at[2];
    // With a width of 2, at[2] + 1 and at[3] - 1 would be the same pixel, yet the cases expect
    // different carets for them.
    ASSERT_GT(w, 2);
    // The switch to the next boundary lies past the middle of the character: for a width of 10,
    // offset 5 still gives 2 and offset 9 gives 3. Clicks outside the text go to its nearer end.
    struct Case {
        int32_t x;
        int caret;
    } cases[] = {
        {at[2] + 1, 2},
        {at[2] + (w * 6) / 10 - 1, 2},
        {at[3] - 1, 3},
        {-5, 0},
        {at[6] + 50, 6},
    };
    for (const Case& c : cases) {
        // The clock counts microseconds. A full second between clicks keeps them from being taken
        // as a double click.
        m_Clock.Advance(1000000);
        // The positions count from the label's left edge, so that edge is added to get the click
        // point.
        gCPoint p{left + c.x, 10};
        CWidget* taker = nullptr;
        EXPECT_EQ(m_pField->ButtonDownL(taker, p), 0);
        EXPECT_EQ(m_pField->CaretPos(), c.caret) << c.x;
        EXPECT_EQ(m_pField->AnchorPos(), c.caret) << c.x;
    }
}

TEST_F(TextFieldTest, DoubleAndTripleClicksSelectWordAndAll)
{
    m_pField->SetText(S(u"abc def"), 1, 0);
    const gCArray<int32_t>& at = m_pField->CharPositions();
    // One pixel into the e of "def", so the double click must select from 4 to 7.
    gCPoint p{m_pField->Label().Rect().left + at[5] + 1, 10};
    CWidget* taker = nullptr;
    m_Clock.Advance(1000000);
    m_pField->ButtonDownL(taker, p);
    // A tenth of a second apart, the clicks count as one series: the second selects the word, the
    // third the whole text.
    m_Clock.Advance(100000);
    m_pField->ButtonDownL(taker, p);
    EXPECT_EQ(m_pField->AnchorPos(), 4);
    EXPECT_EQ(m_pField->CaretPos(), 7);
    m_Clock.Advance(100000);
    m_pField->ButtonDownL(taker, p);
    EXPECT_EQ(m_pField->AnchorPos(), 0);
    EXPECT_EQ(m_pField->CaretPos(), 7);
}

TEST_F(TextFieldTest, CaretBlinks)
{
    m_pField->SetText(S(u"abc"), 1, 0);
    m_pField->UnselectText(0);
    m_pField->Caret(1);
    // Times are counted from switching the caret on. It goes out between 100 and 300 ms, comes
    // back between 700 and 800 and goes out again between 1200 and 1300, so the first shown spell
    // is shorter than the later ones.
    struct Step {
        int64_t ms;
        bool shown;
    } steps[] = {{100, true}, {300, false}, {700, false}, {800, true}, {1200, true}, {1300, false}};
    int64_t now = 0;
    for (const Step& s : steps) {
        // The steps hold absolute times, so the clock moves by the difference: from 100 to 300 ms
        // is 200000 microseconds.
        m_Clock.Advance((s.ms - now) * 1000);
        now = s.ms;
        m_pField->Heartbeat();
        // A blink value of 0 means the caret is shown.
        EXPECT_EQ(m_pField->BlinkValue() == 0, s.shown) << s.ms;
    }
}

TEST_F(TextFieldTest, ReturnAndEscapeAreSent)
{
    // Records the last call, to tell apart what reaches a notify target from what goes to the
    // application.
    struct Target : gCCmdTarget {
        int ProcessData(int id, const void* data, int64_t, int set) override
        {
            m_nID = uint32_t(id);
            m_pData = data;
            m_nSet = set;
            return 0;
        }
        uint32_t m_nID = 0;
        const void* m_pData = nullptr;
        int m_nSet = 0;
    };
    // Without a notify target the application gets the message, with the field as its data. Keys
    // 13 and 11 send the same id, 27 another.
    for (uint32_t key : {13u, 11u, 27u}) {
        CWidget* taker = nullptr;
        m_pField->KeyDown(taker, key);
        EXPECT_EQ(taker, m_pField);
        ASSERT_FALSE(m_pApp->m_aMessages.empty());
        EXPECT_EQ(m_pApp->m_aMessages.back().first, key == 27 ? 0xF0000004u : 0xF0000003u);
        EXPECT_EQ(m_pApp->m_aMessages.back().second, m_pField);
    }
    Target target;
    m_pField->m_pNotifyTarget = &target;
    CWidget* taker = nullptr;
    m_pField->KeyDown(taker, 27);
    EXPECT_EQ(target.m_nID, 0xF0000004u);
    EXPECT_EQ(target.m_pData, m_pField);
    EXPECT_EQ(target.m_nSet, 1);
    // Tab is left to others.
    taker = nullptr;
    // The result is 0 here as well, so a caller has to look at taker to know whether the key was
    // used.
    EXPECT_EQ(m_pField->KeyDown(taker, 9), 0);
    EXPECT_EQ(taker, nullptr);
}

// A text given without fit is drawn too, also after a caller asked the
// label not to size itself: the field on white, its ink counted by column.
TEST_F(TextFieldTest, TheTextIsDrawnWhateverTheFitAndSizeFlags)
{
    for (int autoSize : {1, 0}) {
        m_pField->SetAutoSizeImage(autoSize);
        ASSERT_EQ(m_pField->SetText(S(u"1280"), 0, 0), 0);
        // SetText leaves all selected; the selection is dropped so that it can't be counted as
        // ink.
        m_pField->UnselectText(0);
        m_Backdrop.SetBackgroundColour(CPixel(0xFFFFFFFF));
        CImage image(400, 100);
        ASSERT_EQ(m_Backdrop.CompositeArea(gCRect{0, 0, 400, 100}, &m_Backdrop, &image), 0);
        CImNav nav(&image);
        int inkedColumns = 0;
        for (int x = 4; x < 300; ++x) {
            bool inked = false;
            // A column counts once, as soon as one of its pixels has a low byte under 100 against
            // the white ground.
            for (int y = 0; y < 24; ++y)
                inked = inked || (nav.Row(y)[x].m_nValue & 0xFF) < 100;
            inkedColumns += inked;
        }
        EXPECT_GT(m_pField->Label().Width(), 20) << autoSize;
        // Four digits leave ink in well over a dozen columns.
        EXPECT_GT(inkedColumns, 15) << autoSize;
    }
}

TEST_F(TextFieldTest, ClipboardShortcuts)
{
    m_pField->SetText(S(u"hello world"), 1, 0);
    Select(0, 5);
    Hold(platform::kInputCommand);
    // Cuts "hello", which leaves " world" with its leading space, six characters long.
    Type({'x'});
    Hold(0);
    EXPECT_EQ(m_pField->String(), S(u" world"));
    // Puts the caret at the end, so the five pasted characters take it from 6 to 11.
    m_pField->SetCaretPos(6, 0, 0);
    Hold(platform::kInputCommand);
    Type({'v'});
    Hold(0);
    EXPECT_EQ(m_pField->String(), S(u" worldhello"));
    EXPECT_EQ(m_pField->CaretPos(), 11);
    // The paste command takes the same effect without a key or modifier.
    EXPECT_EQ(m_pField->ProcessData(CTxEdWidget::kPasteID, nullptr, 0, 1), 0);
    EXPECT_EQ(m_pField->String(), S(u" worldhellohello"));
}

TEST_F(TextFieldTest, ASecureFieldNeverCopiesOrCuts)
{
    m_pField->SetText(S(u"public"), 1, 0);
    // Puts "public" on the clipboard as a marker; the selection that SetText leaves is what gets
    // copied.
    EXPECT_EQ(m_pField->DoCopy(), 0);
    m_pField->SetText(S(u"secret"), 1, 0);
    m_pField->SetSecure(1, 0);
    m_pField->SelectText(0);
    // Copy and cut report 0 although they do nothing, so the result can't tell. The unchanged text
    // shows it for the cut, and the paste below for the clipboard.
    EXPECT_EQ(m_pField->DoCopy(), 0);
    EXPECT_EQ(m_pField->DoCut(), 0);
    EXPECT_EQ(m_pField->String(), S(u"secret"));
    // Emptied and no longer secure, the field then holds just what the clipboard gives: still
    // "public", not "secret".
    m_pField->SetText(gCString(), 1, 0);
    m_pField->SetSecure(0, 0);
    EXPECT_EQ(m_pField->DoPaste(), 0);
    EXPECT_EQ(m_pField->String(), S(u"public"));
}

TEST_F(TextFieldTest, FieldRecords)
{
    gCFile* file = Compile("record tewg 1 \"E\"\n text text \"12\"\n txcl int 0xFF102030\nend\n"
                           );
    // 0x74657767 is "tewg" in ASCII, the type of the record above. The factory knows it because
    // the base SetUp registers the text widgets.
    std::unique_ptr<CWidget> made(CWidgetConstructor::Construct(1, 0x74657767, nullptr, file, 1.0f));
    ASSERT_NE(made, nullptr);
    // The cast is unchecked and relies on that type being built as a CTxEdWidget. This widget has
    // no backdrop, so the unique_ptr owns it.
    auto* field = static_cast<CTxEdWidget*>(made.get());
    EXPECT_EQ(field->String(), S(u"12"));
    EXPECT_EQ(field->TextColour(), CPixel(0xFF102030));
}
