// The chat window made headless: the newest twenty lines of a long chat in
// groups of one sender's run, at least forty units high, the user's own
// bubbles at the right, and a new line joining the group of its sender;
// the bubbles' tails, and the ring over a file on its way.
#include "app/CCollabAsset.h"
#include "collab/CCollabProgressRing.h"
#include "collab/CPV6ChatWindow.h"
#include "collab/CollabPaneFixture.h"
#include "collab/FakeLink.h"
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

TEST_F(CollabPaneTest, BubblesHaveTailsOnTheSendersSideAndAFileOnItsWayARingThatFollowsIt)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    FakeLinkMaker maker;
    FakeLink* file = FakeLinkMaker::Install(*bob, eICEFileConnection);
    ASSERT_TRUE(file);
    file->progress = 0.25f;
    bob->m_aHistory.emplace_back(0, S(u"hello"), 0, Entry::kText);
    bob->m_aHistory.emplace_back(0, S(u"refused"), 1, Entry::kError);
    auto picture = std::make_unique<CCollabAsset>();
    picture->m_nContactID = bob->m_nID;
    picture->m_nTransferID = 7;
    picture->m_nType = CCollabAsset::kImage;
    picture->m_sName = S(u"sky.png");
    bob->m_aHistory.emplace_back(0, S(u"sky.png"), 1, Entry::kAsset).SetChatAsset(std::move(picture));
    // Bob's picture, come and filed.
    auto filed = std::make_unique<CCollabAsset>();
    filed->m_nContactID = bob->m_nID;
    filed->m_fReceived = 1;
    filed->m_nTransferID = 8;
    filed->m_nType = CCollabAsset::kImage;
    filed->m_sName = S(u"sea.png");
    filed->m_cFile = gCFRef(S(u"/nowhere/sea.png"));
    const int32_t filedID = filed->m_nAssetID;
    bob->m_aHistory.emplace_back(0, S(u"sea.png"), 0, Entry::kAsset).SetChatAsset(std::move(filed));
    CPV6ChatWindow pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, bob->m_nID), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, bob->m_nID, &UI()), kErrNone);
    const std::vector<CWidget*> groups = Groups(pane);
    ASSERT_EQ(groups.size(), 3u);
    // A press on bob's picture reaches the pane with its asset's id; it has
    // come, so no ring stands over it.
    CWidget* received = Bubbles(groups[2]).at(0);
    const CWidget* pressed = received->FindByID(CCollabChatWindow::kBubbleBody);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(pressed->EventsHandled() & CWidget::kEventLeftButton);
    EXPECT_EQ(pressed->GetUserData(1), uint64_t(filedID));
    EXPECT_FALSE(received->FindByID(CCollabChatWindow::kAssetRing));

    // Bob's tail at his bubble's left, the user's at the right of the body;
    // the server's error has none.
    CWidget* hello = Bubbles(groups[0]).at(0);
    const CWidget* tail = hello->FindByID(CCollabChatWindow::kBubbleTail);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->Positioner().m_rX, 0);
    EXPECT_EQ(hello->FindByID(CCollabChatWindow::kBubbleBody)->Positioner().m_rX, tail->Positioner().m_rWidth);
    const std::vector<CWidget*> own = Bubbles(groups[1]);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_FALSE(own[0]->FindByID(CCollabChatWindow::kBubbleTail)) << "an error has no tail";
    const CWidget* sentTail = own[1]->FindByID(CCollabChatWindow::kBubbleTail);
    ASSERT_TRUE(sentTail);
    const CWidget* body = own[1]->FindByID(CCollabChatWindow::kBubbleBody);
    EXPECT_EQ(sentTail->Positioner().m_rX, body->Positioner().m_rX + body->Positioner().m_rWidth);
    EXPECT_EQ(sentTail->Positioner().m_rY + sentTail->Positioner().m_rHeight, body->Positioner().m_rHeight)
        << "at the body's bottom";

    // The ring stands centred over the preview at the share sent, follows
    // the transfer and goes once it no longer runs.
    auto* ring = dynamic_cast<CCollabProgressRing*>(own[1]->FindByID(CCollabChatWindow::kAssetRing));
    ASSERT_TRUE(ring);
    const CWidget* preview = own[1]->FindByID(CCollabChatWindow::kAssetPreview);
    ASSERT_TRUE(preview);
    EXPECT_FLOAT_EQ(ring->Positioner().m_rX + ring->Positioner().m_rWidth / 2,
                    preview->Positioner().m_rX + preview->Positioner().m_rWidth / 2);
    EXPECT_FLOAT_EQ(ring->Positioner().m_rWidth, float(CCollabProgressRing::kSide));
    EXPECT_EQ(ring->Fraction(), 0.25f);
    EXPECT_TRUE(ring->Visible());
    file->progress = 0.5f;
    EXPECT_EQ(ring->Heartbeat(), kErrNone);
    EXPECT_EQ(ring->Fraction(), 0.5f);
    file->progress = 1;
    EXPECT_EQ(ring->Heartbeat(), kErrNone);
    EXPECT_FALSE(ring->Visible()) << "complete";
    // A finished file shows no ring when the chat is shown again, and an
    // asset the manager does not know runs no transfer.
    float fraction = 0;
    EXPECT_EQ(CCollabProgressRing::AskProgress({ring->Asset().m_nID, bob->m_nID}, fraction), 2);
    EXPECT_EQ(CCollabProgressRing::AskProgress({ring->Asset().m_nID + 1000, bob->m_nID}, fraction), 3);
    EXPECT_EQ(CCollabProgressRing::AskProgress({ring->Asset().m_nID, bob->m_nID + 1000}, fraction), 3);
}
