/*
 * Tests how a loosely written font name finds its family and its bold and italic flags, and in
 * which order families are kept. The fixture adds three families by hand, and Index looks up where
 * the list has put them, so expectations name a family and not a position. The last test lets
 * RebuildFontList fill a list of its own instead.
 */
#include <gtest/gtest.h>

#include "base/ErrorCodes.h"
#include "support/TestStrings.h"
#include "text/CRichTextFontList.h"

namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Arial goes in last although the list puts it ahead of the other two, so the tests don't
        // rely on the order of adding.
        for (const char16_t* f : {u"Helvetica", u"Times New Roman", u"Arial"})
            ASSERT_EQ(m_List.AddFamily(S(f)), kErrNone);
    }
    int Match(const char16_t* name, int& bold, int& italic) { return m_List.MatchFont(S(name), bold, italic); }
    int Index(const char16_t* name)
    {
        for (int i = 0; i < m_List.GetCount(); ++i)
            if (m_List.FamilyName(i) == S(name))
                return i;
        // Differs from the -1 that MatchFont gives for an unknown name, so a mistyped family in
        // the table cannot pass as a match.
        return -2;
    }
    CRichTextFontList m_List;
};

} // namespace

TEST_F(FontListTest, NamesMatchThroughTheirVariants)
{
    struct SCase {
        const char16_t* name;
        const char16_t* family;
        int bold, italic;
    } cases[] = {
        {u"Times New Roman", u"Times New Roman", 0, 0},
        {u"TimesNewRoman", u"Times New Roman", 0, 0},
        {u"Times-New-Roman", u"Times New Roman", 0, 0},
        {u"Arial MT", u"Arial", 0, 0},
        {u"ArialMT", u"Arial", 0, 0},
        {u"Arial Italic", u"Arial", 0, 1},
        {u"Arial Italics", u"Arial", 0, 1},
        {u"Arial Bold Italic", u"Arial", 1, 1},
        {u"ArialBoldMT", u"Arial", 1, 0},
        {u"Helvetica-Black", u"Helvetica", 1, 0},
    };
    for (const SCase& c : cases) {
        // Starting at -1 shows that a plain name has its flags written as 0 and not just left
        // alone.
        int bold = -1, italic = -1;
        EXPECT_EQ(Match(c.name, bold, italic), Index(c.family)) << S(c.name).Utf8();
        EXPECT_EQ(bold, c.bold) << S(c.name).Utf8();
        EXPECT_EQ(italic, c.italic) << S(c.name).Utf8();
    }
    int bold = 0, italic = 0;
    EXPECT_EQ(Match(u"Courier", bold, italic), -1);
    // The exact order is back: a family can still be added and found.
    ASSERT_EQ(m_List.AddFamily(S(u"Courier")), kErrNone);
    EXPECT_EQ(Match(u"Courier", bold, italic), Index(u"Courier"));
}

TEST_F(FontListTest, OrderIsSignedAndHiddenFamiliesAreLeftOut)
{
    EXPECT_EQ(m_List.AddFamily(S(u".Hidden")), kErrBadParam);
    EXPECT_EQ(m_List.AddFamily(S(u"@Vertical")), kErrBadParam);
    EXPECT_EQ(m_List.AddFamily(S(u"Arial")), kErrDuplicateKey);
    ASSERT_EQ(m_List.AddFamily(S(u"\u9ED1\u4F53")), kErrNone);
    // As a signed 16-bit value 0x9ED1 is 40657 - 65536 = -24879, which sorts before the 65 of "A".
    EXPECT_EQ(m_List.FamilyName(0), S(u"\u9ED1\u4F53"));
    EXPECT_EQ(m_List.FamilyName(1), S(u"Arial"));
}

TEST(FontListInstalled, HoldsTheBundledFamily)
{
    CRichTextFontList list;
    ASSERT_EQ(list.RebuildFontList(), kErrNone);
    int bold = 0, italic = 0;
    const int i = list.MatchFont(S(u"DejaVuSans-Bold"), bold, italic);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.FamilyName(i), S(u"DejaVu Sans"));
    EXPECT_EQ(bold, 1);
}
