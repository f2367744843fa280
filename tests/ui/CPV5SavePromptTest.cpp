// The save prompt through the manager: the order of its questions, its
// keys, its buttons and its close box, and what the quit makes of it.
#include "UITestKit.h"
#include "app/AppStrings.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/CPV5SavePrompt.h"
#include "widgets/CPaletteWindow.h"

namespace {

class SavePromptTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The setter is static and gets the address of a fixture member, so the factory must live
        // as long as the manager may make panes.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
    }
    // Documents 1, 2 and 3 (1 active) with their modified flags and names.
    void ThreeDocuments(int32_t m1, int32_t m2, int32_t m3)
    {
        // Replaces the whole list, so a second call in one test starts again from three documents.
        m_Backbone.m_aDocs = {{1, m1}, {2, m2}, {3, m3}};
        for (auto& doc : m_Backbone.m_aDocs)
            doc.pInfo->m_sName.CopyStringUtf8("Painting " + std::to_string(doc.nID));
    }
    CPV5SavePrompt* Prompt()
    {
        // The casts are not checked: they hold as long as the panel under kPanelID is a
        // CPV5SavePrompt. A null from GetPanel stays null.
        return static_cast<CPV5SavePrompt*>(
            static_cast<CPV5Pane*>(m_pUI->GetPanel(CPV5SavePrompt::kPanelID, nullptr, 0, nullptr)));
    }
    // The document the prompt asks about, 0 when it is not up.
    int64_t Asked()
    {
        CPV5SavePrompt* prompt = Prompt();
        return prompt && prompt->Visible() ? prompt->CurrentDocument() : 0;
    }
    void Quit() { m_pUI->ExecuteCommand(cidPV3Commands::kCmdQuit, 0); }

    CPV5PanelFactory m_Factory;
};

TEST_F(SavePromptTest, QuittingWithThreeModifiedDocumentsAsksThreeTimesInListOrder)
{
    ThreeDocuments(1, 1, 1);
    Quit();
    std::vector<int64_t> asked;
    for (int i = 0; i < 3; ++i) {
        // Read before the key, since 'n' closes the document and brings up the next question. If
        // the prompt were missing, Asked would put a 0 in the list.
        asked.push_back(Asked());
        Type('n');
    }
    EXPECT_EQ(asked, (std::vector<int64_t>{1, 2, 3}));
    // The last document cannot be closed: it stays, unmodified, and the program quits.
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{3}));
    EXPECT_EQ(m_Backbone.Modified(3), 0);
    EXPECT_EQ(m_pDesktop->QuitCalled(), true);
    EXPECT_EQ(Asked(), 0);
}

TEST_F(SavePromptTest, AnUnmodifiedActiveDocumentIsSkippedAndTheFirstPendingMadeActive)
{
    ThreeDocuments(0, 1, 1);
    Quit();
    EXPECT_EQ(Asked(), 2);
    // The front of the list is the active document, so document 2 was moved ahead of the
    // unmodified 1.
    EXPECT_EQ(m_Backbone.IDs().front(), 2);
    EXPECT_EQ(Prompt()->Pending(), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(Prompt()->DocumentLabel()->String().Utf8(), "Painting 2.ptg");
}

TEST_F(SavePromptTest, EscapeAtTheSecondDocumentLeavesTheOthersOpenAndModified)
{
    ThreeDocuments(1, 1, 1);
    Quit();
    Type('N');
    ASSERT_EQ(Asked(), 2);
    Type(27);
    // Document 1 was already closed by the 'N' and does not come back; Escape stops only what was
    // still to come.
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m_Backbone.Modified(2), 1);
    EXPECT_EQ(m_Backbone.Modified(3), 1);
    EXPECT_EQ(m_pDesktop->QuitCalled(), false);
    EXPECT_EQ(m_pUI->PrefsWrittenForQuit(), 0);
}

TEST_F(SavePromptTest, TheCloseBoxCancelsTheWholeQuestion)
{
    // Closing the window is no Don't Save: nothing is discarded or closed.
    ThreeDocuments(1, 1, 0);
    Quit();
    Prompt()->GetControl(CPV5Pane::kCloseButtonID)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(Asked(), 0);
    // Beyond being hidden, the prompt is no longer known to the manager.
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m_Backbone.Modified(1), 1);
    EXPECT_EQ(m_pDesktop->QuitCalled(), false);
}

TEST_F(SavePromptTest, TheCancelOfThePaneBaseCancelsToo)
{
    ThreeDocuments(1, 0, 0);
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdFileClose, 0);
    ASSERT_EQ(Asked(), 1);
    // Passes the base's result code straight in, without any of the prompt's own buttons; it has
    // to count as a cancel as well.
    Prompt()->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m_Backbone.Modified(1), 1);
}

struct SKeyCase {
    uint32_t nKey;
    const char* pOutcome; // "saved", "closed" or "kept"
};

TEST_F(SavePromptTest, KeysSaveDiscardOrCancel)
{
    // The 'x' answers nothing, so the prompt stays up and the outcome is "asking".
    const SKeyCase cases[] = {{13, "saved"}, {'Y', "saved"}, {'y', "saved"}, {'N', "closed"},
                              {'n', "closed"}, {27, "kept"},  {'x', "asking"}};
    for (const SKeyCase& c : cases) {
        ThreeDocuments(1, 0, 0);
        // With a file of its own the document is saved without a chooser.
        m_Backbone.m_aDocs[0].pInfo->m_FileRef = gCFRef(TextOf(u"/tmp/one.ptg"));
        m_Backbone.m_aSaved.clear();
        m_pUI->ExecuteCommand(cidPV3Commands::kCmdFileClose, 0);
        ASSERT_EQ(Asked(), 1) << c.nKey;
        Type(c.nKey);
        // Two documents left mean that one was closed, three that it was kept. A recorded save
        // overrides both below, however many documents are left.
        std::string outcome = Asked() ? "asking" : m_Backbone.IDs().size() == 2 ? "closed" : "kept";
        if (!m_Backbone.m_aSaved.empty())
            outcome = "saved";
        EXPECT_EQ(outcome, c.pOutcome) << c.nKey;
        // A question left open, as after 'x', is cancelled so that the next case can raise its
        // own.
        if (Asked())
            Type(27);
        m_pUI->DeleteRemovedPanels();
    }
}

TEST_F(SavePromptTest, SaveWritesThePaintingKeepsItOpenAndAsksTheNext)
{
    ThreeDocuments(1, 1, 0);
    m_Backbone.m_aDocs[0].pInfo->m_FileRef = gCFRef(TextOf(u"/tmp/one.ptg"));
    Quit();
    Prompt()->GetControl(CPV5SavePrompt::kSave)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(m_Backbone.m_aSaved, (std::vector<std::string>{"/tmp/one.ptg"}));
    EXPECT_EQ(Asked(), 2);
    // The second has no file: the chooser names it; cancelling the chooser keeps asking.
    Type('y');
    EXPECT_EQ(Asked(), 2);
    // The first 'y' had no queued choice and counted as a cancelled chooser; this one gives the
    // path.
    m_pDesktop->Dialogs().QueueChoice("/tmp/two.ptg", 0);
    Type('y');
    EXPECT_EQ(m_Backbone.m_aSaved.back(), "/tmp/two.ptg");
    // Nothing was closed: saved documents stay, and 2 is in front because it was made active for
    // its question.
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(m_pDesktop->QuitCalled(), true);
}

TEST_F(SavePromptTest, AFailedSaveKeepsTheQuestionOpen)
{
    ThreeDocuments(1, 0, 0);
    m_Backbone.m_aDocs[0].pInfo->m_FileRef = gCFRef(TextOf(u"/tmp/one.ptg"));
    m_Backbone.m_nSaveAnswer = kErrFileReadWrite;
    Quit();
    Type(13);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(m_pDesktop->QuitCalled(), false);
    EXPECT_EQ(m_pApp->m_aErrors.size(), 1u);
}

TEST_F(SavePromptTest, TheButtonsAreSaveDontSaveAndCancel)
{
    ThreeDocuments(1, 0, 0);
    Quit();
    for (int32_t id : {CPV5SavePrompt::kSave, CPV5SavePrompt::kDontSave, CPV5SavePrompt::kCancel})
        ASSERT_NE(Prompt()->GetControl(id), nullptr) << id;
    // Document 1 is discarded and, with 2 and 3 unmodified, no further question holds up the quit.
    Prompt()->GetControl(CPV5SavePrompt::kDontSave)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m_pDesktop->QuitCalled(), true);
}

TEST_F(SavePromptTest, ThePromptAsksForTheUsersAttention)
{
    ThreeDocuments(1, 0, 0);
    Quit();
    auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
    EXPECT_TRUE(window->Urgent());
    // Plays the user's return to the window, which takes the request back.
    window->Events()->OnPlatformActivate();
    EXPECT_FALSE(window->Urgent());
}

TEST_F(SavePromptTest, ShownWithNothingModifiedTheActionGoesAhead)
{
    ThreeDocuments(0, 0, 0);
    // The argument says what follows once the questions are done; with none to ask, the quit comes
    // at once.
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdShowSavePrompt, ZER3AVAzoride::kFollowQuit);
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(m_pDesktop->QuitCalled(), true);
}

} // namespace
