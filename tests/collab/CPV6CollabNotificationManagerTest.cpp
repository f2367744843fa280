// The notifications of live painting: ids counted from 1 and never used
// twice, an equal notice added once, a received file taking its offer's
// place, and the removals of a kind.
#include "collab/CPV6CollabNotificationManager.h"
#include "collab/CollabFixture.h"

namespace {

using Notice = CPV6CollabNotification;
using Manager = CPV6CollabNotificationManager;

// Checks the notification manager by itself, without a pane: notices are added and removed
// directly, then read back by index or by id. What the manager tells the interface is recorded in
// m_UI.seen, and Announced reduces that record to additions and removals so that their order can
// be compared. Tests that care about a single step clear the record just before it.
class CPV6CollabNotificationManagerTest : public CollabTest {
protected:
    // The ids and values of the manager's announcements, in order.
    std::vector<std::pair<int, int64_t>> Announced() const
    {
        // Entries with other ids are skipped, so unrelated interface data cannot upset the exact
        // comparisons below.
        std::vector<std::pair<int, int64_t>> said;
        for (const UIRecorder::SData& entry : m_UI.seen)
            if (entry.id == Manager::kDataAdded || entry.id == Manager::kDataRemoved)
                said.emplace_back(entry.id, entry.value);
        return said;
    }
    // GoogleTest builds a new fixture for each test, so every test starts with an empty manager
    // whose first id is 1. As a member of the derived class it is destroyed before the inherited
    // m_UI.
    Manager m_Manager;
};

} // namespace

TEST_F(CPV6CollabNotificationManagerTest, IdsCountFromOneAndAreNeverUsedAgain)
{
    ASSERT_EQ(m_Manager.AddNotification(Notice::kChat, 4, 1, 0, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kPaintInvitation, 4, 1, 0, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.Count(), 2u);
    EXPECT_EQ(m_Manager.Notification(0)->m_nUID, 1u);
    EXPECT_EQ(m_Manager.Notification(1)->m_nUID, 2u);
    ASSERT_EQ(m_Manager.RemoveNotificationByID(2, 1), kErrNone);
    // The same notice as the one just removed is accepted again, since only notices still held
    // count as equal. It takes id 3 at index 1, and id 2 stays unused.
    ASSERT_EQ(m_Manager.AddNotification(Notice::kPaintInvitation, 4, 1, 0, gCString()), kErrNone);
    EXPECT_EQ(m_Manager.Notification(1)->m_nUID, 3u);
    EXPECT_EQ(m_Manager.NotificationByUID(2), nullptr);
    // Two notices are held, so index 2 is just past the end and yields null.
    EXPECT_EQ(m_Manager.Notification(2), nullptr);
    ASSERT_EQ(m_Manager.RemoveAllNotifications(1), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kChat, 4, 1, 0, gCString()), kErrNone);
    // Emptying the manager does not restart the counting: ids 1 to 3 were given out, so the next
    // is 4.
    EXPECT_EQ(m_Manager.Notification(0)->m_nUID, 4u);
}

TEST_F(CPV6CollabNotificationManagerTest, AnEqualNoticeIsAddedOnceAndAnnouncedOnce)
{
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, 9, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, 9, gCString()), kErrNone);
    EXPECT_EQ(m_Manager.Count(), 1u);
    // Another value, friend or kind is another notice.
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, 8, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 5, 1, 9, gCString()), kErrNone);
    EXPECT_EQ(m_Manager.Count(), 3u);
    // An announced addition carries the new notice's id. Four calls gave three additions numbered
    // 1, 2 and 3, so the repeated notice used up no id either.
    EXPECT_EQ(Announced(), (std::vector<std::pair<int, int64_t>>{
                               {Manager::kDataAdded, 1}, {Manager::kDataAdded, 2}, {Manager::kDataAdded, 3}}));
}

TEST_F(CPV6CollabNotificationManagerTest, AReceivedFileRemovesItsOfferBeforeItIsAnnounced)
{
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, 9, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, 10, gCString()), kErrNone);
    m_UI.seen.clear();
    // Value 9 ties the received file to the offer with id 1. That offer's removal is announced
    // first, then the new notice as id 3; the offer with value 10 moves down to index 0.
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileReceived, 4, 1, 9, gCString()), kErrNone);
    EXPECT_EQ(Announced(),
              (std::vector<std::pair<int, int64_t>>{{Manager::kDataRemoved, 1}, {Manager::kDataAdded, 3}}));
    ASSERT_EQ(m_Manager.Count(), 2u);
    EXPECT_EQ(m_Manager.Notification(0)->m_nValue, 10u) << "the other file's offer stays";
    EXPECT_EQ(m_Manager.Notification(1)->m_nKind, Notice::kFileReceived);
}

TEST_F(CPV6CollabNotificationManagerTest, RemovingAKindForAFriendTakesEveryValueAndLeavesOthers)
{
    for (uint32_t value : {1u, 2u})
        ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 4, 1, value, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kFileOffered, 5, 1, 1, gCString()), kErrNone);
    ASSERT_EQ(m_Manager.AddNotification(Notice::kChat, 4, 1, 0, gCString()), kErrNone);
    m_UI.seen.clear();
    // Kind and friend select what goes, whatever the value: values 1 and 2 of friend 4 are taken,
    // while friend 5's offer and friend 4's chat notice stay in their order.
    ASSERT_EQ(m_Manager.RemoveAllNotificationsOfType(Notice::kFileOffered, 4, 1), kErrNone);
    ASSERT_EQ(m_Manager.Count(), 2u);
    EXPECT_EQ(m_Manager.Notification(0)->m_nFriendID, 5u);
    EXPECT_EQ(m_Manager.Notification(1)->m_nKind, Notice::kChat);
    // Two notices went, yet there is one announcement, with 0 in place of a notice's id.
    EXPECT_EQ(Announced(), (std::vector<std::pair<int, int64_t>>{{Manager::kDataRemoved, 0}}));
    // Nothing matches any more, which still counts as success. The record was not cleared in
    // between, so its size of 1 is the earlier announcement.
    ASSERT_EQ(m_Manager.RemoveAllNotificationsOfType(Notice::kFileOffered, 4, 1), kErrNone);
    EXPECT_EQ(Announced().size(), 1u) << "nothing went, nothing is said";
}
