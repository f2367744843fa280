/*
 * Edits and styles small texts and checks that the runs of CRichText stay in step with the
 * characters. A run holds from its start up to the start of the next one, so Starts() shows where
 * styles change, and a closing run may sit at the text's length. The ranges given to the apply and
 * delete calls include both ends. Plain() supplies a text with one run from 0 as the common
 * starting point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/ErrorCodes.h"
#include "formats/CRichText.h"

namespace {

gCString Str(const char16_t* s)
{
    gCString t;
    t = s;
    return t;
}

CRichText Plain(const char16_t* s)
{
    CRichText rt;
    rt.Insert(reinterpret_cast<const uint16_t*>(s), 0);
    // Insert has moved the run at 0 behind the new text; without this step the characters would
    // lie before the first run.
    rt.GetCharacterProperty(0)->m_nStart = 0;
    return rt;
}

std::vector<int> Starts(const CRichText& rt)
{
    std::vector<int> starts;
    for (int i = 0; i < rt.CharPropCount(); ++i)
        starts.push_back(rt.CharPropAt(i).m_nStart);
    return starts;
}

} // namespace

TEST(RichText, BoldRangesSplitAndMergeRuns)
{
    CRichText rt = Plain(u"abcdefgh");
    ASSERT_EQ(rt.ApplyCharacterProperty(CRichText::eBold, 1, 2, 4), kErrNone);
    // Bold covers 2 to 4 inclusive, so the plain style has to start again at 5.
    EXPECT_EQ(Starts(rt), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(rt.CharPropAt(1).m_fBold, 1);
    EXPECT_EQ(rt.CharPropAt(2).m_fBold, 0);
    ASSERT_EQ(rt.ApplyCharacterProperty(CRichText::eBold, 1, 5, 7), kErrNone);
    // The second range touches the first, so the boundary at 5 disappears and one bold run covers
    // 2 to 7. The plain run now starts at 8, the text's length.
    EXPECT_EQ(Starts(rt), (std::vector<int>{0, 2, 8}));
    EXPECT_EQ(rt.CharPropAt(2).m_fBold, 0);
}

TEST(RichText, BoldAtTheStartRestoresTheRunsOwnStyleBehind)
{
    CRichText rt = Plain(u"abcdef");
    rt.ApplyColourProperty(0xFFFF0000u, 0, 5);
    rt.ApplyCharacterProperty(CRichText::eBold, 1, 0, 2);
    // Colouring 0 to 5 leaves runs at 0 and 6. Bold on 0 to 2 then adds one at 3, which must take
    // up the red that was there before and not the default style.
    ASSERT_EQ(Starts(rt), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(rt.CharPropAt(1).m_nColour, 0xFFFF0000u);
    EXPECT_EQ(rt.CharPropAt(1).m_fBold, 0);
}

TEST(RichText, InsertMovesRunsButInsertCharacterKeepsTheFirst)
{
    CRichText rt = Plain(u"abc");
    rt.Insert(reinterpret_cast<const uint16_t*>(u"xy"), 0);
    // The run that started at 0 moves by the two inserted units. InsertCharacter below leaves it
    // at 0 instead, so the new character takes on its style.
    EXPECT_EQ(Starts(rt), std::vector<int>{2});
    CRichText rt2 = Plain(u"abc");
    rt2.InsertCharacter('x', 0);
    EXPECT_EQ(Starts(rt2), std::vector<int>{0});
    EXPECT_TRUE(rt2.Text() == Str(u"xabc"));
}

TEST(RichText, DeleteRangeOrdersItsEndsAndResetsWhenEverythingGoes)
{
    CRichText rt = Plain(u"abcdefgh");
    rt.ApplyCharacterProperty(CRichText::eBold, 1, 3, 4);
    // The ends are swapped to 2 and 5, which removes "cdef". The bold run at 3 and the plain one
    // at 5 both started inside that range, and the plain run at 0 is enough for what is left.
    ASSERT_EQ(rt.DeleteRange(5, 2), kErrNone);
    EXPECT_TRUE(rt.Text() == Str(u"abgh"));
    EXPECT_EQ(Starts(rt), std::vector<int>{0});
    rt.SetDefaultCharacterStyle(CRichText::eItalic, 1);
    // A last index beyond the end is cut to the text. Once no characters remain the runs go too,
    // but the default style is kept apart from them and survives.
    rt.DeleteRange(0, 100);
    EXPECT_EQ(rt.Length(), 0);
    EXPECT_EQ(rt.CharPropCount(), 0);
    EXPECT_EQ(rt.DefaultCharacterStyle(CRichText::eItalic), 1);
}

TEST(RichText, DeleteKeepsTheRunThatReachesPastTheRange)
{
    CRichText rt = Plain(u"abcdefgh");
    rt.ApplyCharacterProperty(CRichText::eBold, 1, 3, 7);
    // Deleting "cde" takes the start of the bold run but not its tail "fgh", so the run now starts
    // at 2, where the gap closed. The closing run moves from 8 to 8 - 3 = 5.
    rt.DeleteRange(2, 4);
    EXPECT_TRUE(rt.Text() == Str(u"abfgh"));
    ASSERT_EQ(Starts(rt), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(rt.CharPropAt(1).m_fBold, 1);
}

TEST(RichText, RescaleClampsSizes)
{
    CRichText rt = Plain(u"ab");
    rt.ApplyFontSizeProperty(0.015f, 0, 0);
    rt.ApplyFontSizeProperty(3000.0f, 1, 1);
    // Factors act on the current sizes and the result is limited to 0.01 to 2000. Here 0.015 * 0.5
    // = 0.0075 is raised to 0.01, while 3000 was stored as given and becomes 1500. A factor of 1
    // leaves that 1500 alone, and 10 would make it 15000, so it stops at 2000.
    rt.RescaleText(0.5f);
    EXPECT_FLOAT_EQ(rt.CharPropAt(0).m_rSize, 0.01f);
    rt.RescaleText(1.0f);
    EXPECT_FLOAT_EQ(rt.CharPropAt(1).m_rSize, 1500.0f);
    rt.RescaleText(10.0f);
    EXPECT_FLOAT_EQ(rt.CharPropAt(1).m_rSize, 2000.0f);
}

TEST(RichText, FontPropertyKeepsOnlyUsedEntriesNumberedByPosition)
{
    CRichText rt = Plain(u"abcd");
    rt.ApplyFontProperty(CRichTextFont{Str(u"Times")}, 0, 1);
    rt.ApplyFontProperty(CRichTextFont{Str(u"Courier")}, 2, 3);
    rt.ApplyFontProperty(CRichTextFont{Str(u"Courier")}, 0, 1);
    // The closing run at the text's end still names Times; nothing names the default.
    ASSERT_EQ(rt.FontCount(), 2);
    // Runs name their font by number and GetFont takes a position, so the two must agree after
    // unused entries are dropped.
    for (int i = 0; i < rt.FontCount(); ++i)
        EXPECT_EQ(rt.GetFont(i)->m_nNumber, i);
    EXPECT_TRUE(rt.GetFont(rt.CharPropAt(rt.GetCharPropIndexForChar(1)).m_nFont)->m_sName == Str(u"Courier"));
    EXPECT_TRUE(rt.GetFont(rt.CharPropAt(rt.GetCharPropIndexForChar(3)).m_nFont)->m_sName == Str(u"Courier"));
}

TEST(RichText, PlainOffSetsEveryFlag)
{
    CRichText rt = Plain(u"ab");
    // Plain stands for the absence of the three flags, so switching it off switches bold, italic
    // and underline on together.
    rt.ApplyCharacterProperty(CRichText::ePlain, 0, 0, 1);
    EXPECT_EQ(rt.CharPropAt(0).m_fBold, 1);
    EXPECT_EQ(rt.CharPropAt(0).m_fItalic, 1);
    EXPECT_EQ(rt.CharPropAt(0).m_fUnderline, 1);
}

TEST(RichText, MergeInsertsStylesAndRestoresTheStyleBehind)
{
    CRichText rt = Plain(u"abcdef");
    CRichText bold = Plain(u"XY");
    bold.ApplyCharacterProperty(CRichText::eBold, 1, 0, 1);
    ASSERT_EQ(rt.Merge(bold, 3), kErrNone);
    EXPECT_TRUE(rt.Text() == Str(u"abcXYdef"));
    // The inserted bold run starts at 3 and the old style is restated at 3 + 2 = 5; without that
    // run "def" would turn bold.
    ASSERT_EQ(Starts(rt), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(rt.CharPropAt(1).m_fBold, 1);
    EXPECT_EQ(rt.CharPropAt(2).m_fBold, 0);
}

TEST(RichText, AlignmentCoversTheWholeParagraph)
{
    CRichText rt = Plain(u"ab\ncd\nef");
    // Index 3 is the "c" that opens the second paragraph. Index 7, checked below, is in the third
    // paragraph and must keep its left alignment.
    ASSERT_EQ(rt.ApplyAlignmentParagraphProperty(CRichText::eCentre, 3, 3), kErrNone);
    ASSERT_GE(rt.ParaPropCount(), 2);
    const int p = rt.GetParaPropIndexForChar(3);
    ASSERT_GE(p, 0);
    EXPECT_EQ(rt.ParaPropAt(p).m_nAlignment, CRichText::eCentre);
    EXPECT_EQ(rt.ParaPropAt(rt.GetParaPropIndexForChar(7)).m_nAlignment, CRichText::eLeft);
}

TEST(RichText, AddWithMergeOverwritesSameStartAndDropsEqual)
{
    CRichText rt;
    CRichText::CCharProp a = CRichText::PlainRun(0), b = CRichText::PlainRun(0);
    b.m_fBold = 1;
    rt.AddCharacterProperty(a, 1);
    // Both runs start at 0, so the second replaces the first instead of standing beside it.
    rt.AddCharacterProperty(b, 1);
    ASSERT_EQ(rt.CharPropCount(), 1);
    EXPECT_EQ(rt.CharPropAt(0).m_fBold, 1);
    b.m_nStart = 4;
    // A run at 4 with the same style as the one before it changes nothing, so it is not stored.
    rt.AddCharacterProperty(b, 1);
    EXPECT_EQ(rt.CharPropCount(), 1);
    // With a single run in the list, index 5 is past the end and is refused.
    EXPECT_EQ(rt.InsertCharacterProperty(a, 5), kErrBadParam);
}
