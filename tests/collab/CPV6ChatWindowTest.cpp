// The chat window made headless: the newest twenty lines of a long chat in
// groups of one sender's run, at least forty units high, the user's own
// bubbles at the right, and a new line joining the group of its sender.
#include "collab/CPV6ChatWindow.h"
#include "collab/CollabPaneFixture.h"
#include "support/TestStrings.h"

namespace {

using Entry = CCollabContact::CChatEntry;

// The bubbles of a group, top to bottom (its stack's children are front first).
std::vector<CWidget*> Bubbles(CWidget* group)
{
    std::vector<CWidget*> bubbles;
    if (CWidget* stack = group->FindByID(CPV6ChatWindow::kGroupStack))
        for (int i = stack->ChildCount(); i-- > 0;)
            bubbles.push_back(stack->Child(i));
    return bubbles;
}

// The list's groups, top to bottom.
std::vector<CWidget*> Groups(const CPV6ChatWindow& pane)
{
    std::vector<CWidget*> groups;
    for (int i = pane.ListContent()->ChildCount(); i-- > 0;)
        groups.push_back(pane.ListContent()->Child(i));
    return groups;
}

} // namespace

TEST_F(CollabPaneTest, AChatWindowShowsTheNewestTwentyLinesInGroupsBySender)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    // 25 of bob's lines, then 10 of the user's: the newest 20 are 10 and 10.
    for (int i = 0; i < 35; ++i)
        bob->m_aHistory.emplace_back(0, S(i < 25 ? u"hello" : u"hi bob, how are you today?"), i < 25 ? 0 : 1,
                                     Entry::kText);
    CPV6ChatWindow pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, bob->m_nID), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, bob->m_nID, &UI()), kErrNone);
    EXPECT_EQ(pane.FriendID(), uint32_t(bob->m_nID));
    EXPECT_EQ(pane.LastShownEntry(), bob->m_aHistory.back().m_nID);
    std::vector<CWidget*> groups = Groups(pane);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetUserData(0), 0u) << "bob's group first";
    EXPECT_EQ(groups[1]->GetUserData(0), 1u);
    EXPECT_EQ(Bubbles(groups[0]).size(), 10u);
    EXPECT_EQ(Bubbles(groups[1]).size(), 10u);
    EXPECT_GT(groups[1]->Positioner().m_rY, groups[0]->Positioner().m_rY);
    // Bob's bubbles stand at the stack's left, the user's at its right.
    EXPECT_EQ(Bubbles(groups[0])[0]->Positioner().m_rX, 0);
    const CWidget* own = Bubbles(groups[1])[0];
    EXPECT_GT(own->Positioner().m_rX, 0);
    EXPECT_LT(own->Positioner().m_rWidth, groups[1]->Positioner().m_rWidth);

    // A line from bob starts a group of its own; a second joins it.
    m_pManager->PlainTextFromContact(0, "bob@example.org", "ok", 0);
    groups = Groups(pane);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_GE(groups[2]->Positioner().m_rHeight, 40) << "never lower than forty units";
    m_pManager->PlainTextFromContact(0, "bob@example.org", "bye", 0);
    groups = Groups(pane);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(Bubbles(groups[2]).size(), 2u);
    EXPECT_EQ(pane.LastShownEntry(), bob->m_aHistory.back().m_nID);
}
