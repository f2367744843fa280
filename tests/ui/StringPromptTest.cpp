// The string prompts: numbers only, the length limit, the validation and
// its refusal, the cancel report, the wrapped prompt, the multi-line prompt.
#include "DialogTestKit.h"
#include "text/CRichTextWidget.h"
#include "text/CTxEdWidget.h"
#include "ui/CMLStringPrompt.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CStringPrompt.h"

namespace {

// Drives the string prompts by keys, clicks and direct closes, and checks what their asker hears.
// Ask opens a CStringPrompt from a Setup, the test types or calls Close, and Heard reads the
// answers from m_Asker by id. The two validators are plain functions handed over by address, so
// they count their calls in this shared variable, which Ask resets together with the answers. The
// multi-line prompt is opened without Ask and repeats its clean-up by hand.
int s_nValidations = 0;

// Returning 0 turns any text down; the prompt then stays up under a dialog that says so.
int Refuse(CStringPrompt*, const gCString&, int32_t*, int32_t*)
{
    ++s_nValidations;
    return 0;
}

// Up to three characters pass: abc is taken, abcd would be refused.
int AcceptShort(CStringPrompt*, const gCString& text, int32_t*, int32_t*)
{
    ++s_nValidations;
    return text.Length() <= 3;
}

class StringPromptTest : public DialogFixture {
protected:
    // Deleting the removed panels comes first, so that Pane finds the new prompt and not one
    // closed earlier under the same id. The setup is a copy that ends with this call, while
    // validation runs later, so the prompt has to take what it needs during ShowPanel.
    CStringPrompt* Ask(CPV3StringPromptSetup setup)
    {
        m_pUI->DeleteRemovedPanels();
        m_Asker.m_aAnswers.clear();
        s_nValidations = 0;
        m_pUI->ShowPanel(CStringPrompt::kPanelID, int64_t(intptr_t(&setup)), &m_Asker, 0, 1, nullptr);
        return Pane<CStringPrompt>(CStringPrompt::kPanelID);
    }
    static CPV3StringPromptSetup Setup(int numeric, const char16_t* initial = u"", int maxLength = 0, int report = 0)
    {
        return CPV3StringPromptSetup(-1, gCPoint{-1, -1}, S(initial), numeric, S(u"Value:"), maxLength, report);
    }
    void TypeText(const char* text)
    {
        // Going through uint8_t keeps a byte above 127 from becoming a huge code where char is
        // signed. Bytes go in singly, which suits ASCII texts.
        for (const char* c = text; *c; ++c)
            Type(uint32_t(uint8_t(*c)));
    }
    // The answers of the id heard, as texts.
    std::vector<std::string> Heard(int id) const
    {
        std::vector<std::string> texts;
        for (const AnswerLog::SAnswer& a : m_Asker.m_aAnswers)
            if (a.nID == id)
                texts.push_back(a.sText);
        return texts;
    }
    static std::string FieldText(CStringPrompt* prompt) { return prompt->Field()->String().Utf8(); }
    // How the user closes the prompt.
    enum EHow { kKey, kOKButton, kCancelButton, kRootOK };
    // The key counts for kKey alone. kRootOK closes the pane with the OK result directly, past
    // both the field and the button.
    void Close(EHow how, uint32_t key, CStringPrompt* prompt)
    {
        switch (how) {
        case kKey: Type(key); break;
        case kOKButton: Click(prompt, CPV5Pane::kOKButtonID); break;
        case kCancelButton: Click(prompt, CPV5Pane::kCancelButtonID); break;
        case kRootOK: prompt->CloseModalPane(CPV5Pane::kResultOK); break;
        }
    }
};

TEST_F(StringPromptTest, NumericModesAndTheLengthLimitFilterWhatIsTyped)
{
    // From a2.5 the integer mode drops the letter and the point, leaving 25; the real mode drops
    // the letter alone. A limit of 3 cuts abcd to abc, while 0 and -4 both mean no limit.
    struct SCase {
        int nNumeric;
        int nMaxLength;
        const char* pTyped;
        const char* pKept;
    } cases[] = {
        {CPV3StringPromptSetup::kText, 0, "a2.5", "a2.5"},
        {CPV3StringPromptSetup::kIntegers, 0, "a2.5", "25"},
        {CPV3StringPromptSetup::kReals, 0, "a2.5", "2.5"},
        {CPV3StringPromptSetup::kText, 3, "abcd", "abc"},
        {CPV3StringPromptSetup::kText, -4, "abcd", "abcd"},
    };
    for (const SCase& c : cases) {
        CStringPrompt* prompt = Ask(Setup(c.nNumeric, u"", c.nMaxLength));
        ASSERT_NE(prompt, nullptr);
        TypeText(c.pTyped);
        EXPECT_EQ(FieldText(prompt), c.pKept) << c.pTyped << " numeric " << c.nNumeric << " max " << c.nMaxLength;
        Type(13);
        EXPECT_EQ(Heard(CStringPrompt::kDataText), std::vector<std::string>{c.pKept});
    }
}

TEST_F(StringPromptTest, TheInitialTextIsSelectedSoTypingReplacesIt)
{
    CStringPrompt* prompt = Ask(Setup(CPV3StringPromptSetup::kText, u"Old name"));
    EXPECT_EQ(FieldText(prompt), "Old name");
    TypeText("New");
    Type(13);
    EXPECT_EQ(Heard(CStringPrompt::kDataText), std::vector<std::string>{"New"});
    // The closed prompt is still read here, so no DeleteRemovedPanels may come between.
    EXPECT_EQ(prompt->CloseCode(), CPV5Pane::kResultOK);
}

TEST_F(StringPromptTest, EveryOKGoesThroughTheValidationAndARefusalKeepsThePromptUp)
{
    struct SCase {
        const char* pHow;
        EHow eHow;
        uint32_t nKey;
    } cases[] = {
        {"Return in the field", kKey, 13},
        {"keypad Enter in the field", kKey, 3},
        {"the OK button", kOKButton, 0},
        {"Return on the root", kRootOK, 0},
    };
    for (const SCase& c : cases) {
        CPV3StringPromptSetup setup = Setup(CPV3StringPromptSetup::kText, u"long text");
        setup.m_pValidate = &Refuse;
        CStringPrompt* prompt = Ask(setup);
        Close(c.eHow, c.nKey, prompt);
        // Counted before the Return further down, which has to reach the refusal and not the
        // prompt under it.
        EXPECT_EQ(s_nValidations, 1) << c.pHow;
        EXPECT_TRUE(prompt->Visible()) << c.pHow;
        EXPECT_TRUE(Heard(CStringPrompt::kDataText).empty()) << c.pHow;
        auto* refusal = Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
        ASSERT_NE(refusal, nullptr) << c.pHow;
        EXPECT_EQ(refusal->MessageLabel()->String().Utf8(), "Not like that.\nTry again.");
        EXPECT_EQ(refusal->Target(), prompt);
        EXPECT_FALSE(refusal->GetControl(CPV3YesNoDialog::kButton2)->Widget()->Visible());
        Type(13); // the refusal goes; the prompt stays
        EXPECT_EQ(Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID), nullptr);
        EXPECT_TRUE(prompt->Visible());
        // Escape closes the prompt, so that the next case starts with none open.
        Type(27);
    }
}

TEST_F(StringPromptTest, AnAcceptedTextClosesThePrompt)
{
    CPV3StringPromptSetup setup = Setup(CPV3StringPromptSetup::kText, u"");
    setup.m_pValidate = &AcceptShort;
    Ask(setup);
    TypeText("abc");
    Type(13);
    EXPECT_EQ(Heard(CStringPrompt::kDataText), std::vector<std::string>{"abc"});
}

TEST_F(StringPromptTest, ACancelIsReportedOnlyWhenAskedFor)
{
    struct SCase {
        int fReport;
        EHow eHow;
        size_t nReports;
    } cases[] = {
        {0, kKey, 0},
        {1, kKey, 1},
        {1, kCancelButton, 1},
        {0, kCancelButton, 0},
    };
    for (const SCase& c : cases) {
        CStringPrompt* prompt = Ask(Setup(CPV3StringPromptSetup::kText, u"kept", 0, c.fReport));
        // The 27 matters just in the key cases. A reported cancel carries the field's text, here
        // the untouched initial one.
        Close(c.eHow, 27, prompt);
        EXPECT_TRUE(Heard(CStringPrompt::kDataText).empty());
        EXPECT_EQ(Heard(CStringPrompt::kDataCancelled).size(), c.nReports);
        if (c.nReports) {
            EXPECT_EQ(Heard(CStringPrompt::kDataCancelled).front(), "kept");
        }
    }
}

TEST_F(StringPromptTest, AWidePromptWrapsAtThePreferredWidthAboveTheField)
{
    CPV3StringPromptSetup setup = Setup(CPV3StringPromptSetup::kText);
    CStringPrompt* narrow = Ask(setup);
    EXPECT_EQ(narrow->Content()->UIWidth(), CStringPrompt::kPreferredWidth);
    EXPECT_EQ(narrow->Content()->UIHeight(), CStringPrompt::kFixedHeight);
    // The first prompt is closed before the setup is shown again with a longer text; Ask takes a
    // copy, so the change reaches the second prompt alone.
    Type(27);
    setup.m_sPrompt = S(u"A prompt that is a good deal wider than the two hundred and thirty pixels of the field");
    CStringPrompt* wide = Ask(setup);
    EXPECT_EQ(wide->Content()->UIWidth(), CStringPrompt::kPreferredWidth);
    CTxWidget* label = wide->PromptLabel();
    EXPECT_EQ(label->WordWrap(), 1);
    EXPECT_EQ(label->UIWidth(), CStringPrompt::kPreferredWidth - 20);
    CWidget* field = wide->Field()->Widget();
    const int labelBottom = int(label->Positioner().m_rY) + label->UIHeight();
    EXPECT_GT(label->UIHeight(), 20) << "two lines or more";
    // The field's m_rY counts up from the bottom of the content and the label's down from the top,
    // so the field's top has to be worked out: content 120 high, a field 20 high and an m_rY of 40
    // would put it at 60.
    EXPECT_GE(wide->Content()->UIHeight() - field->UIHeight() - int(field->Positioner().m_rY), labelBottom)
        << "the field stands below the text";
}

TEST_F(StringPromptTest, TheMultiLinePromptTitlesItselfAndAnswersOnlyOK)
{
    CPV3StringPromptSetup setup(-1, gCPoint{-1, -1}, S(u"Line one"), CPV3StringPromptSetup::kText, S(u"Notes"), 12,
                                1);
    for (int32_t result : {CPV5Pane::kResultCancel, CPV5Pane::kResultOK}) {
        m_pUI->DeleteRemovedPanels();
        m_Asker.m_aAnswers.clear();
        m_pUI->ShowPanel(CMLStringPrompt::kPanelID, int64_t(intptr_t(&setup)), &m_Asker, 0, 1, nullptr);
        auto* prompt = Pane<CMLStringPrompt>(CMLStringPrompt::kPanelID);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(TitleOf(prompt), "Notes");
        CRichTextWidget* editor = prompt->Editor();
        EXPECT_EQ(editor->RichText().DefaultFont().Utf8(), "PV3_BaseFont");
        EXPECT_EQ(editor->m_nMaxLength, 12);
        TypeText(" and two, too long"); // typed over the selection, up to the limit
        // The limit of 12 counts spaces too: the twelfth character typed is the o of "to", and the
        // rest is dropped.
        EXPECT_EQ(editor->Text().Utf8(), " and two, to");
        prompt->CloseModalPane(result);
        EXPECT_EQ(Heard(CMLStringPrompt::kDataText),
                  result == CPV5Pane::kResultOK ? std::vector<std::string>{" and two, to"} : std::vector<std::string>{});
    }
}

} // namespace
