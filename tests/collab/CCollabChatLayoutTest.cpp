// The chat window's layout: which entries it adds, one sender's run of
// messages as a group, the bubbles' sides and colours, and the smallest
// picture it sends.
#include "base/ErrorCodes.h"
#include "collab/CCollabChatLayout.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>

namespace {

using Layout = CCollabChatLayout;
using Entry = CCollabContact::CChatEntry;

// A history of the senders given (1 the user, 0 the friend), oldest first.
std::deque<Entry> History(const std::vector<int32_t>& senders)
{
    std::deque<Entry> history;
    for (int32_t own : senders)
        history.emplace_back(0, S(u"line"), own, Entry::kText);
    return history;
}

} // namespace

TEST(CCollabChatLayoutTest, AWindowStartsWithTheNewestTwentyThenAddsWhatCameAfterTheLastShown)
{
    // Entry ids count up through the run, and 0 means that nothing is shown:
    // an entry made first keeps the ids below clear of it, whichever test
    // the run starts with.
    (void)History({0});
    const std::deque<Entry> many = History(std::vector<int32_t>(35, 0));
    EXPECT_EQ(Layout::FirstEntryToAdd(many, 0), 15u);
    const std::deque<Entry> few = History({0, 1, 0});
    EXPECT_EQ(Layout::FirstEntryToAdd(few, 0), 0u);
    EXPECT_EQ(Layout::FirstEntryToAdd(many, many[33].m_nID), 34u);
    EXPECT_EQ(Layout::FirstEntryToAdd(many, many.back().m_nID), many.size()) << "nothing new";
    // An entry shown last that left the history: what is newer is added.
    EXPECT_EQ(Layout::FirstEntryToAdd(many, many[0].m_nID - 1), 0u);
    EXPECT_EQ(Layout::FirstEntryToAdd(std::deque<Entry>(), 0), 0u);
}

TEST(CCollabChatLayoutTest, OneSendersRunIsOneGroupAndTheFirstJoinsTheShownGroupOfItsSender)
{
    const std::deque<Entry> history = History({0, 0, 1, 1, 1, 0});
    const std::vector<Layout::SGroup> groups = Layout::Groups(history, 0, -1);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].fOwn, 0);
    EXPECT_EQ(groups[0].nCount, 2u);
    EXPECT_EQ(groups[1].fOwn, 1);
    EXPECT_EQ(groups[1].nFirst, 2u);
    EXPECT_EQ(groups[1].nCount, 3u);
    EXPECT_EQ(groups[2].nCount, 1u);
    EXPECT_EQ(groups[0].fJoinsShown, 0);

    const std::vector<Layout::SGroup> more = Layout::Groups(history, 3, 1);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0].fJoinsShown, 1) << "the user's lines go on in the user's group";
    EXPECT_EQ(more[1].fJoinsShown, 0);
    EXPECT_EQ(Layout::Groups(history, 5, 1).front().fJoinsShown, 0) << "a reply starts a new group";
    EXPECT_TRUE(Layout::Groups(history, history.size(), 0).empty());
}

TEST(CCollabChatLayoutTest, GroupsAreNeverLowerThanFortyUnits)
{
    EXPECT_EQ(Layout::GroupHeight(16), 40);
    EXPECT_EQ(Layout::GroupHeight(30), 40);
    EXPECT_EQ(Layout::GroupHeight(55), 65);
}

TEST(CCollabChatLayoutTest, BubblesSitBySenderAsWideAsTheirTextAndErrorsAreLightRedWithoutTail)
{
    // The user's own at the right, flush with the row's end.
    const Layout::SSpan own = Layout::BubbleSpan(1, 40, 0, 200, 16);
    EXPECT_EQ(own.rLeft, 144);
    EXPECT_EQ(own.rRight, 200);
    // The friend's at the left, as wide as the text and the edge.
    const Layout::SSpan theirs = Layout::BubbleSpan(0, 40, 0, 200, 16);
    EXPECT_EQ(theirs.rLeft, 0);
    EXPECT_EQ(theirs.rRight, 56);
    // A preview wider than the caption sets the width, less its margin.
    EXPECT_EQ(Layout::BubbleSpan(0, 20, 116, 200, 16).rRight, 116);

    Entry mine(0, S(u"hi"), 1, Entry::kText), friends(0, S(u"hi"), 0, Entry::kText),
        error(0, S(u"refused"), 1, Entry::kError);
    EXPECT_EQ(Layout::BubbleColour(mine, 0xFF0000FF, 0xFFFFFFFF), 0xFF0000FFu);
    EXPECT_EQ(Layout::BubbleColour(friends, 0xFF0000FF, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(Layout::BubbleColour(error, 0xFF0000FF, 0xFFFFFFFF), 0xFFFF9090u);
    EXPECT_TRUE(Layout::HasTail(mine));
    EXPECT_FALSE(Layout::HasTail(error));
}

TEST(CCollabChatLayoutTest, APictureUnderFourPixelsEitherWayIsNotSent)
{
    EXPECT_EQ(Layout::CheckPictureSize(3, 100), kErrInvalidFile);
    EXPECT_EQ(Layout::CheckPictureSize(100, 3), kErrInvalidFile);
    EXPECT_EQ(Layout::CheckPictureSize(4, 4), kErrNone);
}

TEST(CCollabChatLayoutTest, TheTailStandsBesideTheBodyOnTheSendersSideAndCurvesAwayFromItsTop)
{
    const Layout::SSpan body{20, 120};
    EXPECT_EQ(Layout::TailSpan(1, body).rLeft, 120) << "right of the user's own";
    EXPECT_EQ(Layout::TailSpan(1, body).rRight, 128);
    EXPECT_EQ(Layout::TailSpan(0, body).rLeft, 12) << "left of the friend's";
    EXPECT_EQ(Layout::TailSpan(0, body).rRight, 20);

    // The user's tail, right of the body: its column next to the body and
    // its bottom row are the bubble's; its top outer corner is clear, and
    // the curve between fades over a pixel.
    struct SCase {
        int32_t x, y, side;
        int alpha;
    };
    for (const SCase& c : std::vector<SCase>{{0, 7, 8, 255},
                                             {7, 7, 8, 132},
                                             {0, 0, 8, 132},
                                             {7, 0, 8, 0},
                                             {4, 3, 8, 0},
                                             {0, 3, 8, 255},
                                             {15, 0, 16, 0},
                                             {0, 15, 16, 255},
                                             {8, 0, 8, 0},
                                             {0, 0, 0, 0}})
        EXPECT_EQ(Layout::TailAlpha(1, c.x, c.y, c.side), c.alpha) << c.x << ", " << c.y << " of " << c.side;
    // The friend's is its mirror image.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(Layout::TailAlpha(0, 7 - x, y, 8), Layout::TailAlpha(1, x, y, 8)) << x << ", " << y;
}
