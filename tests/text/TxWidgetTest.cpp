/*
 * Exercises the text label widget: how record chunks become settings, how list entries are chosen,
 * and how text, turns, font heights and scale reach the mask it draws from. Records are compiled
 * to a resource file and built either by the label's own CreateFromRes or by the widget factory;
 * the other tests call a plain label directly. Failures show up as error codes, a null widget or a
 * line in the collected reports.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "base/ErrorCodes.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "text/CText.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "TextWidgetKit.h"
#include "widgets/CWidgetConstructor.h"

namespace {

// The list is made with new and not deleted here; the callers pass it straight to SetTextList.
CTextList* ListOf(std::initializer_list<const char16_t*> texts)
{
    auto* list = new CTextList;
    for (const char16_t* t : texts)
        list->Add(S(t), 0);
    return list;
}

} // namespace

TEST_F(TextWidgetTest, LabelChunks)
{
    // Each case puts chunks into a record, builds a label from it and compares what look returns
    // with seen. look is a plain function pointer, so the lambdas below must not capture anything.
    struct Case {
        const char* chunks;
        std::string (*look)(CTxWidget& w);
        const char* seen;
    };
    const auto face = [](CTxWidget& w) { return std::to_string(w.Bold()) + std::to_string(w.Italic()) + std::to_string(w.Underline()); };
    const auto justify = [](CTxWidget& w) { return std::to_string(w.Justify()); };
    const auto text = [](CTxWidget& w) { return w.String().Utf8(); };
    const auto flags = [](CTxWidget& w) {
        return std::to_string(w.WordWrap()) + std::to_string(w.CentreSingleLineVertically()) + std::to_string(w.AutoSizeImage());
    };
    // std::to_string prints six decimals for the point height, hence "13/0.000000". Showing both
    // heights proves that setting one leaves the other at 0.
    const auto sizes = [](CTxWidget& w) { return std::to_string(w.FontPixelHeight()) + "/" + std::to_string(w.FontPointHeight()); };
    // The three face chunks switch on for 1 alone: 2 and -1 read as off. txwr and vctr take 5 and
    // -1 as on, while txsz 2 is off. Justification words must match in lower case, and "Centre" or
    // an empty word falls back to 0. Pixel sizes round halves away from zero, so 12.5 gives 13 and
    // -12.5 gives -13.
    const Case cases[] = {
        {"fbld int 1\n fita int 1\n fudl int 1", face, "111"},
        {"fbld int 2\n fita int -1\n fudl int 0", face, "000"},
        {"fjst text \"right\"", justify, "1"},
        {"fjst text \"centre\"", justify, "2"},
        {"fjst text \"center\"", justify, "2"},
        {"fjst text \"Centre\"", justify, "0"},
        {"fjst text \"\"", justify, "0"},
        {"text text \"Hello\"", text, "Hello"},
        {"txwr int 5\n vctr int -1\n txsz int 2", flags, "110"},
        {"txsz int 1", flags, "001"},
        {"fsiz real 12.5", sizes, "13/0.000000"},
        {"fsiz real -12.5", sizes, "-13/0.000000"},
        {"fsiz real 3.8e21", sizes, "2147483647/0.000000"}, // beyond int: the largest
        {"fpsz real 9", sizes, "0/9.000000"},
    };
    for (const Case& c : cases) {
        gCFile* file = Compile("record txwg 1 \"L\"\n " + std::string(c.chunks) + "\nend\n");
        std::unique_ptr<CTxWidget> w(CTxWidget::CreateFromRes(1, file, nullptr, 1.0f));
        ASSERT_NE(w, nullptr) << c.chunks;
        EXPECT_EQ(c.look(*w), c.seen) << c.chunks;
    }
}

TEST_F(TextWidgetTest, LabelRecordsThroughTheFactory)
{
    gCFile* file = Compile("record txwg 1 \"L\"\n text text \"Hi\"\nend\nrecord txwg 2 \"Bad\"\n tex+ int 1\nend\n");
    // 0x74787767 is txwg in ASCII, the type of the records compiled above.
    std::unique_ptr<CWidget> w(CWidgetConstructor::Construct(1, 0x74787767, nullptr, file, 1.0f));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TypeID(), 0x74787767u);
    EXPECT_GT(w->Width(), 0);
    // Record 2 is found but holds a tex+ chunk that fails to read, so the factory gives no widget
    // and the reason lands in the reports.
    EXPECT_EQ(CWidgetConstructor::Construct(2, 0x74787767, nullptr, file, 1.0f), nullptr);
    const auto reports = Reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), "TxWidget tex+ - Entry."), reports.end());
}

TEST_F(TextWidgetTest, AnUnreadableTextListFailsTheLabel)
{
    gCFile* file = Compile("record txwg 1 \"L\"\n text text \"Hi\"\n txls text \"missing\"\nend\n");
    // A readable text chunk does not rescue the label: the failed list makes the whole creation
    // return null.
    EXPECT_EQ(CTxWidget::CreateFromRes(1, file, nullptr, 1.0f), nullptr);
    const auto reports = Reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), "TxWidget text list failed."), reports.end());
}

TEST_F(TextWidgetTest, TextListEntries)
{
    CTxWidget label;
    EXPECT_EQ(label.SetText(0, 0, 0), kErrBadParam);
    EXPECT_EQ(label.GetTextIndex(), -1);
    EXPECT_EQ(label.SetTextList(nullptr), kErrBadParam);
    ASSERT_EQ(label.SetTextList(ListOf({u"one", u"two", u"three"})), 0);
    EXPECT_EQ(label.SetText(2, 1, 0), 0);
    EXPECT_EQ(label.String(), S(u"three"));
    // With three entries the last index is 2, so 3 is refused and the label keeps "three".
    EXPECT_EQ(label.SetText(3, 1, 0), kErrBadParam);
    EXPECT_EQ(label.String(), S(u"three"));
    // The label stands at index 2, the last entry, so advancing wraps round to 0.
    EXPECT_EQ(label.AdvanceText(1, 0), 0);
    EXPECT_EQ(label.GetTextIndex(), 0);
    EXPECT_EQ(label.String(), S(u"one"));
    ASSERT_EQ(label.SetTextList(ListOf({u"only"})), 0);
    // With a single entry there is no other to move to, and advancing is an error instead of a
    // wrap onto itself.
    EXPECT_EQ(label.AdvanceText(1, 0), kErrBadParam);
}

TEST_F(TextWidgetTest, QuarterTurnsSwapTheMaskSides)
{
    CTxWidget label;
    label.SetFontPixelHeight(14, 0, 0);
    ASSERT_EQ(label.SetText(S(u"Sideways text"), 1, 0), 0);
    ASSERT_NE(label.Image(), nullptr);
    const int w = label.Image()->Width(), h = label.Image()->Height();
    // Were the sides equal, a swap could not be seen.
    ASSERT_GT(w, h);
    EXPECT_EQ(label.Width(), w);
    // The label is reused, so each turn starts from the one before. Going from 1 to 3 must leave
    // the sides swapped, which fails if they are exchanged on each call, and the final 0 must
    // bring back the first size.
    for (uint32_t turn : {1u, 3u, 2u, 0u}) {
        ASSERT_EQ(label.SetOrientation(turn, 1, 0), 0);
        const bool quarter = turn % 2 == 1;
        EXPECT_EQ(label.Image()->Width(), quarter ? h : w) << turn;
        EXPECT_EQ(label.Image()->Height(), quarter ? w : h) << turn;
        EXPECT_EQ(label.Width(), label.Image()->Width()) << turn;
        EXPECT_EQ(label.Height(), label.Image()->Height()) << turn;
    }
}

TEST_F(TextWidgetTest, SecureModeShowsOneDotPerCharacter)
{
    CTxWidget label;
    label.SetText(S(u"abcde"), 1, 0);
    ASSERT_EQ(label.SetSecure(1, 0), 0);
    // Secure mode changes the shown string alone, which is why switching it off brings "abcde"
    // back.
    EXPECT_EQ(label.ShownString(), gCString::GetRepeatChar(0x25CF, 5));
    label.SetSecureChar(u'*', 0);
    EXPECT_EQ(label.ShownString(), S(u"*****"));
    label.SetSecure(0, 0);
    EXPECT_EQ(label.ShownString(), S(u"abcde"));
}

TEST_F(TextWidgetTest, FontHeightsFollowTheInterfaceScale)
{
    CTxWidget label;
    label.SetUIScale(2.0f, 0);
    label.SetFontPixelHeight(13, 0, 0);
    // The renderer works in scaled pixels, 13 * 2 = 26, while the getter answers in interface
    // units.
    EXPECT_EQ(label.TextRenderer().m_nPixelHeight, 26);
    EXPECT_EQ(label.FontPixelHeight(), 13);
    // A label sized in pixels keeps its size in interface units.
    label.SetUIScale(1.0f, 1);
    EXPECT_EQ(label.FontPixelHeight(), 13);
    // Choosing a point height clears the pixel height. At scale 2 the renderer then gets 20 points
    // and the getter still says 10.
    label.SetFontPointHeight(10.0f, 0, 0);
    EXPECT_EQ(label.TextRenderer().m_nPixelHeight, 0);
    label.SetUIScale(2.0f, 1);
    EXPECT_EQ(label.FontPointHeight(), 10.0f);
    EXPECT_EQ(label.TextRenderer().m_rPointHeight, 20.0f);
}

TEST_F(TextWidgetTest, TextObjectsAreOwnedAndDrawn)
{
    CTxWidget label;
    auto* text = new CText;
    text->m_csText = S(u"Owned");
    ASSERT_EQ(label.SetText(text, 1, 0), 0);
    // The label keeps the very object it was given, not a copy.
    EXPECT_EQ(label.Text(), text);
    ASSERT_NE(label.Image(), nullptr);
    EXPECT_GT(label.Image()->Width(), 4);
}

// A label never given a text shows nothing at any size, not a block of its
// colour (a caption whose string is missing stays blank).
TEST_F(TextWidgetTest, ALabelWithoutTextHasAnEmptyMask)
{
    CTxWidget label;
    ASSERT_EQ(label.SetSize(40, 20, 0), 0);
    ASSERT_NE(label.Image(), nullptr);
    ASSERT_EQ(label.Image()->Width(), 40);
    CImNav8 nav(label.Image());
    // The rows are read only once the mask is locked, and the 40 bytes taken from each rely on the
    // width asserted above.
    ASSERT_TRUE(nav.m_fLocked);
    int covered = 0;
    for (int y = 0; y < 20; ++y)
        covered += int(std::count_if(nav.Row(y), nav.Row(y) + 40, [](uint8_t v) { return v != 0; }));
    EXPECT_EQ(covered, 0);
}
