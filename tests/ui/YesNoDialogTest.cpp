// The yes/no dialog: its answers by key and button, its buttons' places,
// its title, its target going away, and the Copy of its menu.
#include "DialogTestKit.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/DialogSupport.h"

namespace {

class YesNoDialogTest : public DialogFixture {
protected:
    // The record is passed as the address of this by-value parameter, which ends with Ask, so the
    // dialog has to take what it needs during ShowPanel. The check is an EXPECT, since gtest's
    // ASSERT macros cannot leave a function that returns a value.
    CPV3YesNoDialog* Ask(CPV3YesNoDialogSetup setup)
    {
        EXPECT_EQ(m_pUI->ShowPanel(CPV3YesNoDialog::kPanelID, int64_t(intptr_t(&setup)), &m_Asker, 0, 1, nullptr),
                  kErrNone);
        return Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
    }
    // The seventh value names the third button's text, and -1 there leaves that button out. The
    // last value hides the second button when it is 1.
    static CPV3YesNoDialogSetup ThreeButtons()
    {
        return CPV3YesNoDialogSetup(77, gCPoint{-1, -1}, S(u"Keep it?"), S(u"Question"), -1, -1, 3000000017, 0);
    }
    // The answers heard.
    std::vector<AnswerLog::SAnswer> Answers(const AnswerLog& log) const
    {
        std::vector<AnswerLog::SAnswer> answers;
        for (const AnswerLog::SAnswer& a : log.m_aAnswers)
            if (a.nID == CPV3YesNoDialog::kDataAnswer)
                answers.push_back(a);
        return answers;
    }
    // The answer heard: -1 for none.
    int Answer() const
    {
        const auto answers = Answers(m_Asker);
        return answers.empty() ? -1 : int(answers.front().nValue);
    }
};

TEST_F(YesNoDialogTest, KeysAndButtonsAnswerOnceOrNotAtAll)
{
    struct SCase {
        const char* pName;
        uint32_t nKey;      // 0: a click on the button
        int32_t nButton;
        int nAnswer;
    };
    // Return and Enter give the first button's 1. Escape closes the dialog without an answer,
    // which reads -1, not the second button's 0.
    const SCase cases[] = {
        {"Return", 13, 0, 1},
        {"keypad Enter", 3, 0, 1},
        {"Escape", 27, 0, -1},
        {"first button", 0, CPV3YesNoDialog::kButton1, 1},
        {"second button", 0, CPV3YesNoDialog::kButton2, 0},
        {"third button", 0, CPV3YesNoDialog::kButton3, 2},
        {"a letter", 'y', 0, -1},
    };
    for (const SCase& c : cases) {
        m_Asker.m_aAnswers.clear();
        CPV3YesNoDialog* dialog = Ask(ThreeButtons());
        ASSERT_NE(dialog, nullptr) << c.pName;
        if (c.nKey)
            Type(c.nKey);
        else
            Click(dialog, c.nButton);
        EXPECT_EQ(Answer(), c.nAnswer) << c.pName;
        EXPECT_LE(Answers(m_Asker).size(), 1u) << c.pName;
        if (c.nKey == 'y') {
            EXPECT_TRUE(dialog->Visible()) << "other keys leave the question up";
            // Escape closes the question the letter left open, so that the check below holds for
            // this case as well.
            Type(27);
        }
        EXPECT_EQ(Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID), nullptr) << c.pName << ": destroyed when hidden";
        m_pUI->DeleteRemovedPanels();
    }
}

TEST_F(YesNoDialogTest, AHiddenSecondButtonKeepsItsRoomBeforeTheThird)
{
    CPV3YesNoDialog* dialog =
        Ask(CPV3YesNoDialogSetup(1, gCPoint{-1, -1}, S(u"Sure?"), gCString(), -1, -1, 3000000017, 1));
    CWidget* b1 = dialog->GetControl(CPV3YesNoDialog::kButton1)->Widget();
    CWidget* b2 = dialog->GetControl(CPV3YesNoDialog::kButton2)->Widget();
    CWidget* b3 = dialog->GetControl(CPV3YesNoDialog::kButton3)->Widget();
    EXPECT_TRUE(b1->Visible());
    EXPECT_FALSE(b2->Visible());
    EXPECT_TRUE(b3->Visible());
    EXPECT_EQ(int(b1->Positioner().m_rX), 10);
    // 30 is the left margin of 10 and a gap of 10 after the first and the second button. The
    // hidden button's width and gap still count, so the third does not move up into its place.
    EXPECT_EQ(int(b3->Positioner().m_rX), 30 + b1->UIWidth() + b2->UIWidth());
    EXPECT_EQ(static_cast<CPV3PushButton*>(dialog->GetControl(CPV3YesNoDialog::kButton3))->Text().Utf8(), "No");
}

TEST_F(YesNoDialogTest, OneButtonWithoutThirdAndHiddenSecond)
{
    CPV3YesNoDialog* dialog = Ask(CPV3YesNoDialogSetup(1, gCPoint{-1, -1}, S(u"Done."), gCString(), -1, -1, -1, 1));
    int shown = 0;
    for (int32_t id : {CPV3YesNoDialog::kButton1, CPV3YesNoDialog::kButton2, CPV3YesNoDialog::kButton3})
        shown += dialog->GetControl(id)->Widget()->Visible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    Type(13);
    EXPECT_EQ(Answer(), 1);
}

TEST_F(YesNoDialogTest, TheTitleTextWinsOverTheIdWhichStillIdentifiesTheQuestion)
{
    struct SCase {
        int32_t nID;
        const char16_t* pTitle;
        const char* pShown;
    } cases[] = {{int32_t(3000000100u), u"Own title", "Own title"}, {int32_t(3000000100u), u"", "Title of the id"},
                 {-1, u"", ""},                           {int32_t(3000000999u), u"", ""}};
    // An empty title falls back to the string of the id; -1 and an id without a string give an
    // empty title. The cast wraps ids above 2147483647 to negative numbers, so 3000000100 is held
    // as -1294967196, and a test for a negative id would not single out -1.
    for (const SCase& c : cases) {
        m_Asker.m_aAnswers.clear();
        CPV3YesNoDialog* dialog = Ask(CPV3YesNoDialogSetup(c.nID, gCPoint{-1, -1}, S(u"Message"), S(c.pTitle), -1,
                                                           -1, -1, 0));
        EXPECT_EQ(TitleOf(dialog), c.pShown);
        Type(13);
        ASSERT_EQ(Answers(m_Asker).size(), 1u);
        // The dialog has closed by now but is still read through the sender, so
        // DeleteRemovedPanels has to come after this check.
        EXPECT_EQ(static_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(Answers(m_Asker)[0].pSender))
                      ->DialogID(),
                  c.nID);
        m_pUI->DeleteRemovedPanels();
    }
}

TEST_F(YesNoDialogTest, ATargetThatGoesAwayIsNeverAnswered)
{
    CPV3YesNoDialogSetup setup = ThreeButtons();
    AnswerLog other;
    setup.m_pTarget = &other;
    CPV3YesNoDialog* dialog = Ask(setup);
    ASSERT_EQ(dialog->Target(), &other) << "the record's target replaces the command's";
    dialogs::AnnounceGone(&m_Asker); // not the dialog's target: nothing changes
    EXPECT_EQ(dialog->Target(), &other);
    dialogs::AnnounceGone(&other);
    // With its target gone the dialog does not fall back to the asker that gave the command. The
    // log itself still exists here, so a wrongly sent answer would show up in it.
    Click(dialog, CPV3YesNoDialog::kButton1);
    EXPECT_TRUE(Answers(other).empty());
    EXPECT_TRUE(Answers(m_Asker).empty());
}

TEST_F(YesNoDialogTest, TheMessageGrowsWithItsLinesAndItsMenuCopiesIt)
{
    CPV3YesNoDialog* one = Ask(CPV3YesNoDialogSetup(1, gCPoint{-1, -1}, S(u"One line"), gCString(), -1, -1, -1, 0));
    // The height is kept now because the dialog is closed and deleted before the second one is
    // measured.
    const int oneLine = one->Content()->UIHeight();
    one->PopupMenuItemSelected(CPV3YesNoDialog::kMenuID, CPV3YesNoDialog::kCmdCopy);
    std::string copied;
    m_pDesktop->Clipboard().GetText(copied);
    EXPECT_EQ(copied, "One line");
    Type(27);
    m_pUI->DeleteRemovedPanels();
    CPV3YesNoDialog* three =
        Ask(CPV3YesNoDialogSetup(1, gCPoint{-1, -1}, S(u"One\nTwo\nThree"), gCString(), -1, -1, -1, 0));
    // A loose bound that needs no font sizes: with a height of 40 for one line, three lines must
    // take more than 60.
    EXPECT_GT(three->Content()->UIHeight(), oneLine + 2 * (oneLine / 4));
    EXPECT_EQ(three->Content()->UIHeight(),
              int(three->MessageLabel()->Positioner().m_rY) + three->MessageLabel()->UIHeight() + 8);
}

TEST_F(YesNoDialogTest, WithoutASetupRecordNothingShows)
{
    // The 0 stands where Ask passes the record's address. The result of ShowPanel is not checked;
    // the failure is read from the errors the application collected, and a dialog that exists but
    // is hidden is accepted too.
    m_pUI->ShowPanel(CPV3YesNoDialog::kPanelID, 0, &m_Asker, 0, 1, nullptr);
    EXPECT_FALSE(m_pApp->m_aErrors.empty()) << "the failure is shown";
    auto* dialog = Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
    EXPECT_TRUE(dialog == nullptr || !dialog->Visible());
}

} // namespace
