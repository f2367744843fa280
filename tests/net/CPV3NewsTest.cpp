// The news pane's reading of news items and their colours.
#include "base/ErrorCodes.h"
#include "net/CPV3News.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>

TEST(CPV3NewsTest, ColoursAreReadAsRGBOrGreyAndAnythingElseIsRefused)
{
    // Numbers out of range are not clamped but keep their low eight bits: 256, 257 and -1 become
    // 00, 01 and FF, and 300 becomes 44, or 2C.
    struct Case {
        const char16_t* text;
        int result;
        uint32_t colour;
    } cases[] = {
        {u"RGB-255,0,0", kErrNone, 0x80FF0000},
        {u" rgb - 256, 257 ,-1 ", kErrNone, 0x800001FF},
        {u"GREY-48", kErrNone, 0xFF303030},
        {u"gray-300", kErrNone, 0xFF2C2C2C},
        {u"RGB-1,2", kErrBadParam, 0x80123456},
        {u"HSV-1,2,3", kErrBadParam, 0x80123456},
        {u"", kErrBadParam, 0x80123456},
    };
    for (const Case& c : cases) {
        // The start value shows what is left alone: RGB keeps its alpha of 80, grey sets alpha to
        // FF, and a refused text changes nothing.
        uint32_t colour = 0x80123456;
        EXPECT_EQ(CPV3News::ParseColour(S(c.text), colour), c.result) << S(c.text).Utf8();
        EXPECT_EQ(colour, c.colour) << S(c.text).Utf8();
    }
}

TEST(CPV3NewsTest, ItemsCarryTheirSettingsAndEmptyOnesAreLeftOut)
{
    // Settings in braces apply to the text behind them, and the underscores around items are
    // dropped. The last block, {URL=x}, has no text and so gives no item, which leaves three.
    const gCString news = S(u" Plain news _{URL=https://x.example/a; TEXTCOL=RGB-255,0,0;backcol=GREY-48} Linked "
                             u"_{COMMAND=Show Pictova News;TEXTCOL=bad} Merko inside_{URL=x}_ ");
    const auto items = CPV3News::ParseNewsItems(news, 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sText, S(u"Plain news"));
    // An item without settings takes the defaults for a second argument of 0, black on white.
    EXPECT_EQ(items[0].nTextColour, 0xFF000000u);
    EXPECT_EQ(items[0].nBackColour, 0xFFFFFFFFu);
    EXPECT_EQ(items[1].sText, S(u"Linked"));
    EXPECT_EQ(items[1].sLink, S(u"https://x.example/a"));
    EXPECT_EQ(items[1].nTextColour, 0xFFFF0000u);
    EXPECT_EQ(items[1].nBackColour, 0xFF303030u);
    EXPECT_EQ(items[2].sCommand, S(u"Show Pictova News"));
    EXPECT_TRUE(items[2].fMarker);
    EXPECT_FALSE(items[1].fMarker);
    // A colour that cannot be read falls back to the default, and with a second argument of 1 the
    // defaults are white on dark grey.
    EXPECT_EQ(CPV3News::ParseNewsItems(S(u"{TEXTCOL=bad;BACKCOL=bad}Dark"), 1)[0].nTextColour, 0xFFFFFFFFu);
    EXPECT_EQ(CPV3News::ParseNewsItems(S(u"{TEXTCOL=bad;BACKCOL=bad}Dark"), 1)[0].nBackColour, 0xFF303030u);
}

TEST(CPV3NewsTest, OnlyCommandsThatChangeNothingMayRunFromTheNews)
{
    EXPECT_TRUE(CPV3News::CommandAllowed(3001000121u));
    for (uint32_t command : {3001000241u /* quit */, 3001000012u /* close */, 3001000004u /* save */, 0u})
        EXPECT_FALSE(CPV3News::CommandAllowed(command)) << command;
}
