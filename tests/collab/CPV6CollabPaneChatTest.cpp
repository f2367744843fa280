// The collaboration pane's chat pages: a double click on a friend's row
// opens the friend's chat ready for a line, Return sends the entry's text
// to that friend, a line from the friend joins the page, and the page goes
// with the friend. The title-bar menu holds collaboration commands.
#include "collab/CPV6CollabPane.h"
#include "collab/CollabPaneFixture.h"
#include "support/TestStrings.h"
#include "text/CTableWidget.h"
#include "text/CTxEdWidget.h"
#include "text/CTextList.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3TextEdit.h"

namespace {

// The backbone as the fixture routes it, keeping the chat lines sent.
class CChatRecorder : public gCCmdTarget {
public:
    explicit CChatRecorder(gCCmdTarget* next) : m_pNext(next) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == CCollabManager::kDataSendChat && data)
            sent.push_back(*static_cast<const CCollabManager::SChatLine*>(data));
        return m_pNext->ProcessData(id, data, size, set);
    }
    using gCCmdTarget::ProcessData;
    std::vector<CCollabManager::SChatLine> sent;

private:
    gCCmdTarget* m_pNext;
};

class CollabPaneChatTest : public CollabPaneTest {
protected:
    void SetUp() override
    {
        CollabPaneTest::SetUp();
        m_pRecorder = std::make_unique<CChatRecorder>(m_pRouter.get());
        gCCmdTarget::SetBackboneModule(m_pRecorder.get());
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(m_pRouter.get());
        CollabPaneTest::TearDown();
    }
    // A double click on the row, as the table tells the pane.
    static void DoubleClickRow(CPV6CollabPane& pane, int row)
    {
        const int32_t cell[2] = {1, row};
        (void)pane.ProcessData(int(CTableWidget::kNoteDoubleClick), pane.UserTable(), int64_t(intptr_t(cell)), 1);
    }
    static void Type(CPV6CollabPane& pane, const char16_t* text, uint32_t key)
    {
        (void)pane.Entry()->TextEdit()->SetText(S(text), 1, 0);
        (void)pane.ProcessData(CPV2Control::kDataKey, pane.Entry(), int64_t(key), 1);
    }
    std::unique_ptr<CChatRecorder> m_pRecorder;
};

} // namespace

TEST_F(CollabPaneChatTest, ADoubleClickedFriendsChatPageSendsWithReturnAndShowsTheFriendsLines)
{
    CCollabContact* ann = Friend("ann@example.org");
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(ann && bob);
    bob->m_aHistory.emplace_back(0, S(u"hello"), 0, CCollabContact::CChatEntry::kText);
    CPV6CollabPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    EXPECT_FALSE(pane.Entry()->Widget()->Visible()) << "the log page has no entry";
    // The log's lines and the friends' names stand in columns as wide as
    // the list: picture, name and presence dot.
    EXPECT_EQ(pane.LogTable()->GetColumnCount(), 1);
    EXPECT_GT(pane.LogTable()->GetColumnWidth(0), 300);
    ASSERT_EQ(pane.UserTable()->GetColumnCount(), 3);
    EXPECT_EQ(pane.UserTable()->GetColumnWidth(0), 38);
    EXPECT_GT(pane.UserTable()->GetColumnWidth(1), 200);
    ASSERT_EQ(pane.SelectPage(CPV6CollabPane::kPageUsers, 0), kErrNone);
    const int row = pane.UserTable()->FindRowByID(uint32_t(bob->m_nID));
    ASSERT_GE(row, 0);

    DoubleClickRow(pane, row);
    ASSERT_EQ(pane.CurrentPage(), bob->m_nID);
    EXPECT_FALSE(pane.UserTable()->Visible());
    EXPECT_FALSE(pane.LogTable()->Visible());
    EXPECT_TRUE(pane.ChatPage().Clip()->Visible());
    EXPECT_TRUE(pane.Entry()->Widget()->Visible());
    EXPECT_TRUE(pane.GetControl(int32_t(CPV6CollabPane::kAttachButton))->Widget()->Visible());
    EXPECT_TRUE(pane.Root()->FindByID(CPV6CollabPane::kScrollBar)->Visible());
    EXPECT_FALSE(pane.GetControl(int32_t(CPV6CollabPane::kAddButton))->Widget()->Visible());
    EXPECT_EQ(pane.ChatPage().List()->ChildCount(), 1) << "bob's line in a group of its own";
    EXPECT_EQ(pane.ChatPage().LastShownEntry(), bob->m_aHistory.back().m_nID);

    // Return sends to bob and empties the entry; other keys send nothing.
    Type(pane, u"Hi bob", 'a');
    EXPECT_TRUE(m_pRecorder->sent.empty());
    Type(pane, u"Hi bob", 13);
    ASSERT_EQ(m_pRecorder->sent.size(), 1u);
    EXPECT_EQ(m_pRecorder->sent[0].nFriendID, bob->m_nID);
    EXPECT_EQ(m_pRecorder->sent[0].sText, S(u"Hi bob"));
    EXPECT_TRUE(pane.Entry()->String().IsEmpty());

    // Bob's next line joins his group; ann's goes to no page.
    m_pManager->PlainTextFromContact(0, "bob@example.org", "still there?", 0);
    EXPECT_EQ(pane.ChatPage().LastShownEntry(), bob->m_aHistory.back().m_nID);
    const int32_t shown = pane.ChatPage().LastShownEntry();
    m_pManager->PlainTextFromContact(0, "ann@example.org", "hi", 0);
    EXPECT_EQ(pane.ChatPage().LastShownEntry(), shown);

    // The page button leads back to the friends; a second chat page starts
    // with that friend's lines only.
    ASSERT_EQ(pane.NextPage(), kErrNone);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageUsers);
    EXPECT_FALSE(pane.Entry()->Widget()->Visible());
    EXPECT_FALSE(pane.GetControl(int32_t(CPV6CollabPane::kAttachButton))->Widget()->Visible());
    DoubleClickRow(pane, pane.UserTable()->FindRowByID(uint32_t(ann->m_nID)));
    ASSERT_EQ(pane.CurrentPage(), ann->m_nID);
    EXPECT_EQ(pane.ChatPage().List()->ChildCount(), 1);
    EXPECT_EQ(pane.ChatPage().LastShownEntry(), ann->m_aHistory.back().m_nID);
}

// A friend no longer known opens no page; the page of a friend who goes
// returns to the friends; off a chat page Return sends nothing.
TEST_F(CollabPaneChatTest, AChatPageNeverShowsAFriendWhoHasGone)
{
    CCollabContact* bob = Friend("bob@example.org");
    ASSERT_TRUE(bob);
    CPV6CollabPane pane;
    ASSERT_EQ(pane.SetupRoot(&UI(), nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, &UI()), kErrNone);
    Type(pane, u"nobody", 13);
    EXPECT_TRUE(m_pRecorder->sent.empty());
    EXPECT_EQ(pane.SelectPage(bob->m_nID + 100, 0), kErrBadParam);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageLog);

    ASSERT_EQ(pane.SelectPage(bob->m_nID, 0), kErrNone);
    CCollabContactQuery gone{bob->m_nID, bob};
    (void)pane.ProcessData(int(kDataFriendRemoved), &gone, int64_t(sizeof gone), 1);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageUsers);
    EXPECT_FALSE(pane.ChatPage().Clip()->Visible());

    // The friends' records all going leaves no chat page either.
    ASSERT_EQ(pane.SelectPage(bob->m_nID, 0), kErrNone);
    (void)pane.ProcessData(int(0xFF001276), nullptr, 0, 1);
    EXPECT_EQ(pane.CurrentPage(), CPV6CollabPane::kPageUsers);
}

// The title-bar menu: the collaboration commands, each an item the menu
// manager runs.
TEST_F(CollabPaneChatTest, TheTitleBarMenuHoldsTheCollaborationCommands)
{
    std::unique_ptr<CTextList> menu(
        CTextList::CreateFromRes(int32_t(CPV6CollabPane::kTitlebarMenu), nullptr, nullptr, nullptr));
    ASSERT_TRUE(menu);
    std::vector<uint32_t> items;
    for (int32_t i = 0; i < menu->GetCount(); ++i)
        items.push_back(uint32_t(menu->ID(i)));
    EXPECT_EQ(items, (std::vector<uint32_t>{3001000362, 3001000363, 3001000365, 3001000366, 3001000369, 3001000364,
                                           3001000370}));
}
