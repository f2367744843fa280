// The friends pane made headless with live painting's manager: the last
// friend listed first, entries one unit apart, an offline friend at half
// opacity and back at full without a new list, and a removed friend gone.
#include "collab/CPV6FriendsList.h"
#include "collab/CollabPaneFixture.h"

namespace {

class CPV6FriendsListTest : public CollabPaneTest {
protected:
    static uint32_t NameOpacity(const CWidget* entry)
    {
        const CWidget* name = const_cast<CWidget*>(entry)->FindByID(CPV6FriendsList::kEntryName);
        return name ? name->Opacity() : 0;
    }
};

} // namespace

TEST_F(CPV6FriendsListTest, FriendsAreListedLastFirstAndOfflineFriendsAtHalfOpacity)
{
    CPV6FriendsList pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    EXPECT_EQ(pane.ListContent()->ChildCount(), 0) << "no friends, no entries";

    const CCollabContact* bob = Friend("bob@example.org");
    const CCollabContact* cyd = Friend("cyd@example.org", CCollabContact::kPresenceSignedOut);
    ASSERT_TRUE(bob && cyd);
    CWidget* list = pane.ListContent();
    ASSERT_EQ(list->ChildCount(), 2);
    CWidget* top = pane.GetEntryForFriendID(cyd->m_nID);
    CWidget* below = pane.GetEntryForFriendID(bob->m_nID);
    ASSERT_TRUE(top && below);
    EXPECT_EQ(top->Positioner().m_rY, 0) << "the friend added last stands first";
    EXPECT_EQ(below->Positioner().m_rY, top->Positioner().m_rHeight + 1);
    EXPECT_EQ(NameOpacity(top), CPV6FriendsList::kOpacityOffline);
    EXPECT_EQ(NameOpacity(below), CPV6FriendsList::kOpacityOnline);

    // Cyd comes online: the same entry, at full opacity.
    (void)Friend("cyd@example.org");
    EXPECT_EQ(pane.GetEntryForFriendID(cyd->m_nID), top);
    EXPECT_EQ(NameOpacity(top), CPV6FriendsList::kOpacityOnline);

    pane.RemoveFriendEntry(cyd->m_nID, 0);
    ASSERT_EQ(list->ChildCount(), 1);
    EXPECT_EQ(below->Positioner().m_rY, 0) << "the rest moves up";
    EXPECT_EQ(pane.DoPaintWithFriend(0), kErrBadParam);
}
