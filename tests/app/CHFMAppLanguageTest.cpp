/*
 * Checks how the application chooses, lists, stores and completes its interface language.
 * AddLanguage and Store lay out string files and the preference file in scratch folders,
 * SetupLanguageCode makes the choice from them, and the calls for the menu, the selection and the
 * text completion follow it. The system's language is taken from the LANGUAGE variable, which
 * belongs to the whole process, so the fixture saves it and puts it back.
 */
#include "AppTestSupport.h"
#include "text/CTextList.h"
#include <cstdlib>

namespace {

class LanguageTest : public AppTest {
protected:
    LanguageTest() {
        // The text is copied into a string at once, since a later setenv may invalidate the
        // pointer that getenv returned.
        const char* old = std::getenv("LANGUAGE");
        m_fHadLanguage = old != nullptr;
        m_sOldLanguage = old ? old : "";
        m_pApp->StringTable().AddEntry(201, S(u"Language.txt"), S(u"LanguagePrefsFile"));
        m_pApp->StringTable().AddEntry(203, S(u"strings.tsf"), S(u"LanguageStringFile"));
    }
    ~LanguageTest() override {
        // A variable that was absent is removed again rather than left set to an empty text.
        m_fHadLanguage ? setenv("LANGUAGE", m_sOldLanguage.c_str(), 1) : unsetenv("LANGUAGE");
    }

    // A language folder whose string file names the language (unless empty).
    void AddLanguage(const std::string& folder, const std::u16string& name) const {
        std::vector<SStringEntry> entries;
        if (!name.empty())
            entries.push_back({3000900000u, u"PV3_StringFileLanguage", name});
        // Added for a nameless language too, so its folder still holds a string file with an
        // entry.
        entries.push_back({3000900001u, u"PV3_LanguageChangeNotification", u"Restart, please."});
        Write(AppRoot() + "/Resources/Languages/" + folder + "/strings.tsf", StringFile(entries));
    }
    std::string StoredFile() const { return m_folders.Data() + "/Language.txt"; }
    // Writes the code as bare UTF-16, without a byte-order mark, which is also the form the tests
    // expect back.
    void Store(const std::u16string& code) const { Write(StoredFile(), Utf16Bytes(code)); }

    // Tells an absent variable from an empty one, which m_sOldLanguage alone could not.
    bool m_fHadLanguage = false;
    std::string m_sOldLanguage;
};

struct SChoiceCase {
    const char* what;
    std::vector<std::string> folders;
    const char16_t* stored; // null: no preference file
    const char* system;     // the LANGUAGE variable
    std::string code;       // the chosen code
    std::string folder;     // the folder whose strings are loaded
};

TEST_F(LanguageTest, TheLanguageIsChosenFromTheStoredCodeAndTheSystem) {
    const SChoiceCase cases[] = {
        {"system German", {"EN", "DE", "FR"}, u"??", "de_DE", "DE", "DE"},
        {"stored code, folder in capitals", {"EN", "FR"}, u"fr", "en_GB", "fr", "FR"},
        {"an empty file follows the system", {"EN", "IT"}, u"", "it_IT", "IT", "IT"},
        {"no file, unknown system language", {"EN", "DE"}, nullptr, "xx_YY", "EN", "EN"},
        {"no match and no EN", {"fr", "de"}, nullptr, "ko_KR", "DE", "de"},
        {"a code that names no folder", {"EN", "DE"}, u"../DE", "de_DE", "EN", "EN"},
        {"traditional Chinese", {"EN", "CN", "SCN"}, u"??", "zh_TW", "CN", "CN"},
    };
    for (const SChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders and preference file of the previous row would otherwise take part in this row's
        // choice.
        std::filesystem::remove_all(AppRoot() + "/Resources/Languages");
        std::filesystem::remove_all(StoredFile());
        for (const std::string& folder : c.folders)
            AddLanguage(folder, u"Name");
        // Null leaves the file out, while an empty text writes a file of no bytes; the two are
        // separate cases.
        if (c.stored)
            Store(c.stored);
        setenv("LANGUAGE", c.system, 1);
        ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
        EXPECT_EQ(m_pApp->LanguageCode().Utf8(), c.code);
        gCFolderRef folder;
        ASSERT_EQ(CHFMApp::GetCurrentPictovaLanguageFolder(&folder), kErrNone);
        EXPECT_EQ(folder.Name().Utf8(), c.folder);
    }
}

TEST_F(LanguageTest, NoLanguageFolderIsReportedAndStartUpGoesOn) {
    // The base fixture made an empty Languages folder, so the search succeeds in finding nothing.
    // The setup still returns kErrNone and leaves the news to a single alert.
    setenv("LANGUAGE", "en_GB", 1);
    EXPECT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    EXPECT_EQ(m_pApp->LanguageFolders().GetSize(), 0);
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_NE(m_pDesktop->Alerts()[0].message.find("couldn't find any languages"), std::string::npos);
}

TEST_F(LanguageTest, TheMenuListsTheLanguagesThatNameThemselves) {
    m_pApp->StringTable().AddEntry(3001000256u, S(u"System Language"), S(u"MenuSystemLanguage"));
    m_pApp->StringTable().AddEntry(3001000509u, S(u"-"), S(u"MenuSeparator"));
    AddLanguage("DE", u"Deutsch");
    // Without a name EN is left out of the menu but keeps its place among the folders.
    AddLanguage("EN", u"");
    AddLanguage("FR", u"Français");
    ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    CTextList list;
    ASSERT_EQ(m_pApp->GetFormattedLanguageList(&list), kErrNone);
    // The system entry, the separator and two named languages.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetTextByIndex(0), S(u"System Language"));
    EXPECT_EQ(list.GetTextByID(3001000509), S(u"-"));
    EXPECT_EQ(list.GetTextByID(0), S(u"Deutsch"));
    // The ID is the index among the folders, DE 0, EN 1, FR 2, and not the row in the menu.
    EXPECT_EQ(list.GetTextByID(2), S(u"Français"));
    EXPECT_EQ(m_pApp->GetFormattedLanguageList(nullptr), kErrBadParam);
}

TEST_F(LanguageTest, ChoosingALanguageStoresItAndShowsTheNotice) {
    m_pApp->StringTable().AddEntry(3000000001u, S(u"System language from the next start."), S(u"Notice"));
    AddLanguage("DE", u"Deutsch");
    AddLanguage("EN", u"English");
    ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    // Nothing chosen yet: the system's language is the choice.
    EXPECT_EQ(m_pApp->ChosenLanguage(), CHFMApp::kSystemLanguage);

    // Index 0 is DE, and its folder name is what gets stored.
    EXPECT_EQ(m_pApp->SetSelectedLanguage(int32_t(0)), kErrNone);
    EXPECT_EQ(Read(StoredFile()), Utf16Bytes(u"DE"));
    EXPECT_EQ(m_pApp->ChosenLanguage(), 0);
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_EQ(m_pDesktop->Alerts()[0].message, "Restart, please.");
    EXPECT_EQ(m_pDesktop->Alerts()[0].title, "Message");

    EXPECT_EQ(m_pApp->SetSelectedLanguage(CHFMApp::kSystemLanguage), kErrNone);
    EXPECT_EQ(Read(StoredFile()), Utf16Bytes(u"??"));
    EXPECT_EQ(m_pApp->ChosenLanguage(), CHFMApp::kSystemLanguage);
    EXPECT_EQ(m_pDesktop->Alerts().back().message, "System language from the next start.");

    // Two folders give the indexes 0 and 1, so 2 and -1 are refused.
    EXPECT_EQ(m_pApp->SetSelectedLanguage(int32_t(2)), CHFMApp::kErrLanguageIndex);
    EXPECT_EQ(m_pApp->SetSelectedLanguage(int32_t(-1)), CHFMApp::kErrLanguageIndex);
    // The code is matched without regard to case, and the folder's spelling, EN, is stored.
    EXPECT_EQ(m_pApp->SetSelectedLanguage(S(u"en")), kErrNone);
    EXPECT_EQ(Read(StoredFile()), Utf16Bytes(u"EN"));
    EXPECT_EQ(m_pApp->SetSelectedLanguage(S(u"XX")), CHFMApp::kErrLanguageIndex);
}

TEST_F(LanguageTest, AStoredChoiceThatCannotBeWrittenIsReported) {
    AddLanguage("EN", u"English");
    ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    // A folder now stands where the preference file belongs, so it can't be opened for writing. It
    // is made after the setup, which therefore still runs with no stored choice.
    MakeFolder("data/pictova/Language.txt/blocked");
    EXPECT_EQ(m_pApp->SetSelectedLanguage(int32_t(0)), CHFMApp::kErrLanguageWrite);
}

TEST_F(LanguageTest, TextsAreCompleted) {
    // The "@@" is filled with the text of entry 3000000925, here 100; the single "@" of the axes
    // entry becomes 24.
    m_pApp->StringTable().AddEntry(3000000456u, S(u"Up to @@ layers"), S(u"Layers"));
    m_pApp->StringTable().AddEntry(3000000925u, S(u"100"), S(u"LayerCount"));
    m_pApp->StringTable().AddEntry(3000000689u, S(u"Axes (2 to @)"), S(u"Axes"));
    m_pApp->StringTable().AddEntry(3000000004u, S(u"https://example.org/"), S(u"WebLink"));
    m_pApp->StringTable().AddEntry(3000000005u, S(u"https://example.org/support"), S(u"Support"));
    // This file lies beside the language folders, not inside one. It holds a support site only, so
    // the entry for the general link must stay as it is.
    Write(AppRoot() + "/Resources/Languages/provider.tsf",
          StringFile({{3000900000u, u"OEM_GeneralSupportSite", u"https://example.net/help"}}));
    AddLanguage("EN", u"English");
    ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    m_pApp->SetupOEMRequirements();
    m_pApp->SetupBuildVariantRequirements();
    EXPECT_EQ(m_pApp->StringTable().GetEntry(3000000456u), S(u"Up to 100 layers"));
    EXPECT_EQ(m_pApp->StringTable().GetEntry(3000000689u), S(u"Axes (2 to 24)"));
    // A distributor text replaces the whole entry; a missing one leaves it.
    EXPECT_EQ(m_pApp->StringTable().GetEntry(3000000005u), S(u"https://example.net/help"));
    EXPECT_EQ(m_pApp->StringTable().GetEntry(3000000004u), S(u"https://example.org/"));
}

} // namespace
