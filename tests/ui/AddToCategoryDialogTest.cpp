// The add-to-category dialog over a library's categories: the categories
// it offers and the one it starts on, the name cut at its ends and given
// the suffix, an empty name reported, and the questions before an existing
// file is replaced or an installed item overridden. Only OK with a file
// answers the asker.
#include "DialogTestKit.h"
#include "base/gCFolderRef.h"
#include "support/ScratchFolder.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CCategoryCatalogue.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CStringPrompt.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Dialog = CPV4AddToCategoryDialog;

gCString U8(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// Categories of folders under the scratch folder, by UID 1000 + index; the
// installed items are names without files.
class Catalogue : public CCategoryCatalogue {
public:
    explicit Catalogue(const std::string& root) : m_Root(root) {}
    int CatalogueCount() override { return int(m_aNames.size()); }
    int32_t CatalogueUID(int index) override { return 1000 + index; }
    gCString CatalogueName(int index) override { return U8(m_aNames[size_t(index)]); }
    int CatalogueFolder(int32_t uid, gCFolderRef& folder) override
    {
        const fs::path path = fs::path(m_Root) / m_aNames[size_t(uid - 1000)];
        fs::create_directories(path);
        folder = gCFolderRef(U8(path.string() + "/"));
        return kErrNone;
    }
    int CatalogueHasItem(int32_t, const gCString& name) override { return name.Utf8() == m_sInstalled ? 1 : 0; }
    gCString CatalogueLastCategory() override { return U8(m_sLast); }
    void CatalogueSetLastCategory(const gCString& name) override { m_sLast = name.Utf8(); }
    // A name in use (ignoring case) adds nothing, as the library does.
    int CatalogueAddCategory(const gCString& name) override
    {
        m_aAdded.push_back(name.Utf8());
        if (m_nAddFailure)
            return m_nAddFailure;
        for (const std::string& known : m_aNames)
            if (gCString::CompareStringsNoCase(U8(known), name) == 0)
                return kErrNone;
        // Dots become blanks in a folder's name.
        std::string made = name.Utf8();
        std::replace(made.begin(), made.end(), '.', ' ');
        m_aNames.push_back(made);
        return kErrNone;
    }

    std::string m_Root;
    std::vector<std::string> m_aNames{"Brushes", "Inks", "Pencils"};
    std::string m_sLast = "Inks";
    std::string m_sInstalled = "Factory";
    std::vector<std::string> m_aAdded; // the names the dialog asked for
    int m_nAddFailure = kErrNone;
};

class AddToCategoryDialogTest : public DialogFixture {
protected:
    Dialog* Ask(const char* name, int replace = 1, std::vector<int32_t> excluded = {})
    {
        CPV4AddToCategorySetup setup;
        setup.m_pCategories = &m_Catalogue;
        setup.m_nRequestID = 77;
        setup.m_csName = U8(name);
        setup.m_csExtension = S(u".pvsp");
        setup.m_fReplaceAllowed = replace;
        setup.m_aExcluded = std::move(excluded);
        setup.m_aCustomData.push_back({int32_t(3001000516u), 4, gCString()});
        (void)m_pUI->ExecuteCommand(3001000434u, int64_t(intptr_t(&setup)), &m_Asker, ECommandOrigin::kUser);
        return Pane<Dialog>(Dialog::kPanelID);
    }
    std::string Chosen(Dialog* dialog) const
    {
        CPV3PopupListControl* popup = dialog->CategoryPopup();
        return popup ? popup->List()->Text(popup->CurrentIndex()).Utf8() : "";
    }
    // The answers to the asker: the files, by their path below the scratch folder.
    std::vector<std::string> Answers() const
    {
        std::vector<std::string> files;
        for (const AnswerLog::SAnswer& answer : m_Asker.m_aAnswers)
            if (answer.nID == CPV4AddToCategorySetup::kDataAnswer)
                files.push_back(fs::relative(reinterpret_cast<const gCFRef*>(intptr_t(answer.nValue))
                                                 ->FileReference()
                                                 .Utf8(),
                                             m_Scratch.Path())
                                    .string());
        return files;
    }
    CPV3YesNoDialog* Question() { return Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID); }
    // The name typed into the prompt the title-bar menu's item opens.
    void AddCategoryNamed(Dialog* dialog, const std::string& name)
    {
        m_pDesktop->QueuePopupChoice(uint32_t(Dialog::kItemAddCategory));
        Click(dialog, CPV5Pane::kMenuButtonID);
        auto* prompt = Pane<CStringPrompt>(CStringPrompt::kPanelID);
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->Visible());
        EXPECT_EQ(prompt->Field()->String().Utf8(), "");
        (void)prompt->Field()->TextEdit()->SetText(U8(name), 0, 0);
        prompt->CloseModalPane(CPV5Pane::kResultOK);
    }

    ScratchFolder m_Scratch;
    Catalogue m_Catalogue{m_Scratch.Path()};
};

} // namespace

TEST_F(AddToCategoryDialogTest, TheNameIsCutAtItsEndsAndFiledInTheChosenCategory)
{
    Dialog* dialog = Ask(" <Soft a> ");
    ASSERT_NE(dialog, nullptr);
    // The last used category first, the excluded ones left out.
    EXPECT_EQ(Chosen(dialog), "Inks");
    EXPECT_EQ(dialog->OfferedCategories(), (std::vector<int32_t>{1000, 1001, 1002}));
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), nullptr);
    ASSERT_EQ(Answers(), (std::vector<std::string>{"Inks/Soft a.pvsp"}));
    // The answer carries the asker's record, custom data and all.
    const auto* request = static_cast<const CPV4AddToCategorySetup*>(m_Asker.m_aAnswers[0].pSender);
    EXPECT_EQ(request->m_nRequestID, 77u);
    ASSERT_EQ(request->m_aCustomData.size(), 1u);
    EXPECT_EQ(request->m_aCustomData[0].m_nValue, 4);

    // Without the last used category on offer, the first one is chosen.
    dialog = Ask("Hard", 1, {1001});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->OfferedCategories(), (std::vector<int32_t>{1000, 1002}));
    EXPECT_EQ(Chosen(dialog), "Brushes");
    dialog->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(AddToCategoryDialogTest, EmptyAndUnsafeNamesNeverReachTheAsker)
{
    const size_t alerts = m_pDesktop->Alerts().size();
    Dialog* dialog = Ask("*** ");
    ASSERT_NE(dialog, nullptr);
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), nullptr);
    EXPECT_EQ(m_pDesktop->Alerts().size(), alerts + 1);
    // A name out of the category keeps the dialog up.
    dialog = Ask("a/../../b");
    ASSERT_NE(dialog, nullptr);
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), dialog);
    // Escape closes without an answer.
    Type(27);
    EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), nullptr);
    EXPECT_TRUE(Answers().empty());
    // A request that names no library shows nothing.
    CPV4AddToCategorySetup none;
    (void)m_pUI->ExecuteCommand(3001000434u, int64_t(intptr_t(&none)), &m_Asker, ECommandOrigin::kUser);
    dialog = Pane<Dialog>(Dialog::kPanelID);
    EXPECT_TRUE(!dialog || !dialog->Visible());
}

TEST_F(AddToCategoryDialogTest, AnExistingFileIsReplacedOnlyAfterAQuestion)
{
    fs::create_directories(fs::path(m_Scratch.Path()) / "Inks");
    std::ofstream(fs::path(m_Scratch.Path()) / "Inks/Wet.pvsp") << "mine";
    // Replacing not allowed: a notice, and the dialog stays.
    Dialog* dialog = Ask("Wet", 0);
    ASSERT_NE(dialog, nullptr);
    dialog->CloseModalPane(CPV5Pane::kResultOK);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->DialogID(), Dialog::kNoticeNameInUse);
    Click(Question(), CPV3YesNoDialog::kButton1);
    EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), dialog);
    EXPECT_TRUE(Answers().empty());
    dialog->CloseModalPane(CPV5Pane::kResultCancel);

    struct SCase {
        const char* pName;
        int32_t nQuestion;
        const char* pFile;
    } cases[] = {
        {"Wet", Dialog::kQuestionReplace, "Inks/Wet.pvsp"},
        {"Factory", Dialog::kQuestionOverride, "Inks/Factory.pvsp"},
    };
    for (const SCase& c : cases) {
        m_Asker.m_aAnswers.clear();
        dialog = Ask(c.pName);
        ASSERT_NE(dialog, nullptr);
        dialog->CloseModalPane(CPV5Pane::kResultOK);
        ASSERT_NE(Question(), nullptr) << c.pName;
        EXPECT_EQ(Question()->DialogID(), c.nQuestion);
        Click(Question(), CPV3YesNoDialog::kButton2);
        EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), dialog) << c.pName;
        dialog->CloseModalPane(CPV5Pane::kResultOK);
        ASSERT_NE(Question(), nullptr) << c.pName;
        Click(Question(), CPV3YesNoDialog::kButton1);
        EXPECT_EQ(Pane<Dialog>(Dialog::kPanelID), nullptr) << c.pName;
        EXPECT_EQ(Answers(), (std::vector<std::string>{c.pFile}));
    }
    std::ifstream kept(fs::path(m_Scratch.Path()) / "Inks/Wet.pvsp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine") << "the dialog wrote a file";
}

TEST_F(AddToCategoryDialogTest, TheTitlebarMenuAddsACategoryAndChoosesIt)
{
    struct SCase {
        const char* pTyped;
        const char* pAdded;  // what the library is asked to add; null: nothing
        const char* pChosen; // the category chosen after
        bool fReported;
    } cases[] = {
        {"Oils", "Oils", "Oils", false},
        {"  <Wet Media>\t", "Wet Media", "Wet Media", false},
        {"v1.2", "v1.2", "v1 2", false},
        {"pencils", "pencils", "Pencils", false},
        {"../Up", nullptr, "Inks", true},
        {"a/b", nullptr, "Inks", true},
        {"a\\b", nullptr, "Inks", true},
        {"c:d", nullptr, "Inks", true},
        {".", nullptr, "Inks", true},
        {"..", nullptr, "Inks", true},
        {".hidden", nullptr, "Inks", true},
        {"bell\x07", nullptr, "Inks", true},
        {" ** ", nullptr, "Inks", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pTyped);
        m_Catalogue.m_aAdded.clear();
        m_Catalogue.m_sLast = "Inks";
        const size_t names = m_Catalogue.m_aNames.size();
        const size_t alerts = m_pDesktop->Alerts().size();
        Dialog* dialog = Ask("Wash", 1, {1000});
        ASSERT_NE(dialog, nullptr);
        AddCategoryNamed(dialog, c.pTyped);
        EXPECT_EQ(m_Catalogue.m_aAdded, c.pAdded ? std::vector<std::string>{c.pAdded} : std::vector<std::string>{});
        EXPECT_EQ(m_pDesktop->Alerts().size(), alerts + (c.fReported ? 1 : 0));
        // The list is rebuilt, still without the excluded category.
        EXPECT_EQ(dialog->OfferedCategories().size(), m_Catalogue.m_aNames.size() - 1);
        EXPECT_EQ(Chosen(dialog), c.pChosen);
        if (!c.pAdded) {
            EXPECT_EQ(m_Catalogue.m_aNames.size(), names);
        }
        // The dialog stays up and files the item in the chosen category.
        ASSERT_EQ(Pane<Dialog>(Dialog::kPanelID), dialog);
        m_Asker.m_aAnswers.clear();
        dialog->CloseModalPane(CPV5Pane::kResultOK);
        EXPECT_EQ(Answers(), (std::vector<std::string>{std::string(c.pChosen) + "/Wash.pvsp"}));
    }

    // A failure of the library is reported and changes nothing.
    m_Catalogue.m_nAddFailure = kErrCreateObject;
    m_Catalogue.m_sLast = "Inks";
    const size_t alerts = m_pDesktop->Alerts().size();
    Dialog* dialog = Ask("Wash");
    ASSERT_NE(dialog, nullptr);
    AddCategoryNamed(dialog, "Gouache");
    EXPECT_EQ(m_pDesktop->Alerts().size(), alerts + 1);
    EXPECT_EQ(Chosen(dialog), "Inks");
    dialog->CloseModalPane(CPV5Pane::kResultCancel);
}
