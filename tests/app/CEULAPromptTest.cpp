/*
 * Checks how the agreement pane splits its text and which file it takes that text from. The first
 * test passes bytes through a memory file to SetText; the fixture further down writes files into a
 * scratch application folder and lets LocalSetup find them. There the language is set up first,
 * because the folder searched first depends on it.
 */
#include "AppTestSupport.h"
#include "app/CEULAPrompt.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include <cstdlib>

namespace {

std::string Agreement(const std::u16string& text) {
    return Utf16Bytes(u"\uFEFF" + text);
}

TEST(CEULAPromptTest, TheAgreementKeepsLinesLongerThanOneCharacter) {
    struct SCase {
        const char* what;
        std::string bytes;
        std::string title;
        std::vector<std::string> lines;
    };
    // The first line is the title. Later lines are trimmed and dropped when one character or less
    // remains; if none is kept, the title goes too. The odd last byte is half a UTF-16 unit and is
    // ignored.
    const SCase cases[] = {
        {"title and two lines", Agreement(u"Licence\r\n\tFirst term. \r\nSecond term.\r\n"), "Licence",
         {"First term.", "Second term."}},
        {"one line shows nothing", Agreement(u"Licence\r\n"), "", {}},
        {"a second line of one character is skipped", Agreement(u"Licence\r\nx\r\n  \r\nTerm.\n"), "Licence",
         {"Term."}},
        {"one kept line among short ones", Agreement(u"Licence\r\nx\r\ny\r\n"), "", {}},
        {"without a byte-order mark", Utf16Bytes(u"Licence\nTerm one."), "Licence", {"Term one."}},
        {"an empty file", "", "", {}},
        {"an odd byte count", Agreement(u"Licence\nTerm.") + "\x41", "Licence", {"Term."}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        gCMemFile text;
        ASSERT_EQ(text.WriteBlock(c.bytes.data(), static_cast<long long>(c.bytes.size())), kErrNone);
        // The write moved the file position, so go back to the first byte before reading.
        text.SetFilePos(0);
        CEULAPrompt pane(nullptr);
        pane.SetText(text);
        EXPECT_EQ(pane.Title().Utf8(), c.title);
        std::vector<std::string> lines;
        for (int i = 0; i < pane.Lines().GetSize(); ++i)
            lines.push_back(pane.Lines()[i].Utf8());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(pane.HasButtons(), c.title.empty() ? 0 : 1);
    }
}

// The agreement of the current language, else the one in the Languages folder.
class AgreementFileTest : public AppTest {
protected:
    // The stored code EN settles the language whatever the system's own is, and the EN folder
    // needs a string file to count as a language.
    AgreementFileTest() {
        m_pApp->StringTable().AddEntry(201, S(u"Language.txt"), S(u"LanguagePrefsFile"));
        m_pApp->StringTable().AddEntry(203, S(u"strings.tsf"), S(u"LanguageStringFile"));
        Write(Languages() + "/EN/strings.tsf",
              StringFile({{3000900000u, u"PV3_StringFileLanguage", u"English"}}));
        Write(m_folders.Data() + "/Language.txt", Utf16Bytes(u"EN"));
    }
    std::string Languages() const { return AppRoot() + "/Resources/Languages"; }
    // Repeats the language setup and uses a new pane on each call, so files written in between are
    // picked up.
    std::string TitleAfterSetup() {
        EXPECT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
        CEULAPrompt pane(nullptr);
        EXPECT_EQ(pane.LocalSetup(), kErrNone);
        return pane.Title().Utf8();
    }
};

TEST_F(AgreementFileTest, TheLanguageFolderComesFirstThenTheLanguagesFolder) {
    EXPECT_EQ(TitleAfterSetup(), "") << "no agreement file leaves the pane empty";
    gCFRef ref;
    // A missing file gives kErrHandled, set apart from the kErrBadParam of a null argument.
    EXPECT_EQ(CEULAPrompt::InitEULARef(&ref), kErrHandled);
    EXPECT_EQ(CEULAPrompt::InitEULARef(nullptr), kErrBadParam);

    Write(Languages() + "/eula.txt", Agreement(u"Shared licence\r\nTerm."));
    EXPECT_EQ(TitleAfterSetup(), "Shared licence");
    // The shared file is still there, so this title shows that the language's own folder wins.
    Write(Languages() + "/EN/eula.txt", Agreement(u"English licence\r\nTerm."));
    EXPECT_EQ(TitleAfterSetup(), "English licence");
}

} // namespace
