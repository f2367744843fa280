/*
 * Checks the first-run copy of the shipped content into the user's data folder and the marker file
 * that records it. Tests plant files in scratch folders, run InstallDefaultContent or one of its
 * steps, then look at the resulting files and at the alerts kept by the headless desktop. The
 * marker is expected only after a successful copy, so its presence decides whether a later start
 * copies again.
 */
#include "AppTestSupport.h"
#include "base/gCFolderRef.h"
#include "platform/PlatformFileOps.h"

namespace {

// The application with the texts of the first-run content, its shipped
// content folder ("Resources:Library") and the user's data folder.
class FirstRunTest : public AppTest {
protected:
    FirstRunTest() {
        // The first part names the shipped folder, the part after the bar the target. Entries 225
        // and 284 together give Pictova/Library under the documents folder.
        m_pApp->StringTable().AddEntry(150175, S(u"Resources:Library|Library"), S(u"LibraryFolder"));
        m_pApp->StringTable().AddEntry(225, S(u"Pictova"), S(u"DocumentsContentFolder"));
        m_pApp->StringTable().AddEntry(284, S(u"Library"), S(u"DocumentsContentSubFolder"));
        // Parts are split at the bars; the second is the label put before the marker's path when
        // writing it fails.
        m_pApp->StringTable().AddEntry(3000000894u, S(u"Copy failed.|Marker at: |No marker place."),
                                       S(u"ContentCopyFailed"));
        m_pApp->StringTable().AddEntry(3000000895u, S(u"Documents copy failed."), S(u"DocumentsContentCopyFailed"));
        Write(AppRoot() + "/Resources/Library/Swatches/Basic.txt", "swatch");
    }
    std::string Content() const { return m_folders.Data() + "/Library"; }
    std::string Marker() const { return Content() + "/demoresources_installed.prs"; }
    // An int32 of 1, then the text in UTF-16 with neither byte-order mark nor terminator.
    static std::string MarkerBytes() { return Int32Bytes(1) + Utf16Bytes(u"Default Resources Written"); }
};

TEST_F(FirstRunTest, TheMarkerDecidesWhetherTheContentCountsAsInstalled) {
    struct SCase {
        const char* what;
        bool present;
        std::string bytes;
        int installed;
    };
    // A positive leading int32 is enough, as 7 without text shows. The text alone begins with the
    // bytes of "De", which read as an int32 are 0x00650044, also positive; a test of the sign
    // would therefore accept it, and these rows make sure that such a marker is still refused.
    const SCase cases[] = {
        {"no marker", false, "", 0},
        {"the marker as written", true, MarkerBytes(), 1},
        {"only the text", true, Utf16Bytes(u"Default Resources Written"), 0},
        {"only the text, after a byte-order mark", true, Utf16Bytes(u"\uFEFFDefault Resources Written\r\n"), 0},
        {"the text and a leading blank", true, Utf16Bytes(u" \tDefault Resources Written"), 0},
        {"a first int32 of 0", true, Int32Bytes(0) + Utf16Bytes(u"Default Resources Written"), 0},
        {"a first int32 of 7", true, Int32Bytes(7), 1},
        {"a negative int32", true, Int32Bytes(-1), 0},
        {"an empty file", true, "", 0},
        {"two bytes", true, "\x01\x00", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's marker; Write makes the folder again when the row has one.
        std::filesystem::remove_all(Content());
        if (c.present)
            Write(Marker(), c.bytes);
        EXPECT_EQ(m_pApp->ResourcesInstalled(), c.installed);
    }
}

TEST_F(FirstRunTest, AMarkerThatCannotBeOpenedCountsAsInstalled) {
    // A link to nothing: the marker is there, but opening it fails.
    std::filesystem::create_directories(Content());
    std::filesystem::create_symlink(Content() + "/nowhere", Marker());
    EXPECT_EQ(m_pApp->ResourcesInstalled(), 1);
}

TEST_F(FirstRunTest, TheContentIsCopiedOnceAndTheMarkerWrittenAfterTheWholeCopy) {
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Content() + "/Swatches/Basic.txt"), "swatch");
    const std::string marker = Read(Marker());
    // 4 bytes for the number and 25 characters of 2 bytes each: 4 + 50 = 54.
    EXPECT_EQ(marker.size(), 54u);
    EXPECT_EQ(marker, MarkerBytes());
    EXPECT_EQ(m_pApp->ResourcesInstalled(), 1);
    EXPECT_TRUE(m_pDesktop->Alerts().empty());

    // Later starts leave the content as the user keeps it.
    std::filesystem::remove(Content() + "/Swatches/Basic.txt");
    // The marker is now valid, so this call must not bring the deleted swatch back.
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(Content() + "/Swatches/Basic.txt"));
}

TEST_F(FirstRunTest, AMarkerOfTextOnlyIsCopiedAgainAndRewritten) {
    // A marker without the leading number does not count as installed, so the copy runs and the
    // marker is replaced by the full form.
    Write(Marker(), Utf16Bytes(u"Default Resources Written"));
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Marker()), MarkerBytes());
    EXPECT_EQ(Read(Content() + "/Swatches/Basic.txt"), "swatch");
}

TEST_F(FirstRunTest, ACopyAgainKeepsTheFilesTheUserChangedAndAddsTheMissingOnes) {
    // Three situations in one folder: Greys is shipped but missing at the user's, Basic exists on
    // both sides with different bytes, and Own is the user's alone. Only Greys may be written.
    Write(AppRoot() + "/Resources/Library/Swatches/Greys.txt", "greys");
    Write(Marker(), Utf16Bytes(u"Default Resources Written"));
    Write(Content() + "/Swatches/Basic.txt", "mine");
    Write(Content() + "/Swatches/Own.txt", "own");
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Content() + "/Swatches/Basic.txt"), "mine");
    EXPECT_EQ(Read(Content() + "/Swatches/Own.txt"), "own");
    EXPECT_EQ(Read(Content() + "/Swatches/Greys.txt"), "greys");
    EXPECT_EQ(m_pApp->ResourcesInstalled(), 1);
}

TEST_F(FirstRunTest, AFailedCopyIsToldAndLeavesNoMarkerSoTheNextStartTriesAgain) {
    // With the source gone the copy fails, yet the call still returns kErrNone: the failure shows
    // only in the alert and in the absent marker.
    std::filesystem::remove_all(AppRoot() + "/Resources/Library");
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(Marker()));
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_EQ(m_pDesktop->Alerts()[0].title, "Message");
    EXPECT_EQ(m_pDesktop->Alerts()[0].message, "Copy failed.");

    // With the source back, the same call completes, because no marker was left to stop it.
    Write(AppRoot() + "/Resources/Library/Swatches/Basic.txt", "swatch");
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Marker()), MarkerBytes());
}

TEST_F(FirstRunTest, ContentKeptInTheDocumentsFolderIsCopiedToo) {
    // This path is the documents folder followed by the texts of entries 225 and 284.
    Write(m_folders.Documents() + "/Pictova/Library/Stencils/Mine.txt", "mine");
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Content() + "/Stencils/Mine.txt"), "mine");
    EXPECT_EQ(Read(Content() + "/Swatches/Basic.txt"), "swatch");
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(FirstRunTest, WithoutADocumentsFolderOnlyTheShippedContentIsCopied) {
    // The list now names a pictures folder and no documents folder. It must be written before the
    // reload, which makes the platform layer take up the new list.
    Write(m_folders / "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + m_folders.Pictures() + "\"\n");
    platform::ReloadUserFolders();
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Marker()), MarkerBytes());
    EXPECT_EQ(Read(Content() + "/Swatches/Basic.txt"), "swatch");
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(FirstRunTest, AMarkerThatCannotBeWrittenIsToldWithItsPath) {
    // A folder where the marker belongs: the copy succeeds, the marker cannot replace it.
    std::filesystem::create_directories(Marker() + "/inside");
    // Called directly, without the copy, so the one alert can come only from writing the marker.
    m_pApp->WriteResourceInstalledFile();
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_EQ(m_pDesktop->Alerts()[0].message, "Copy failed.\n\nMarker at: " + Marker());
}

TEST_F(FirstRunTest, WithoutAShippedFolderNameTheMarkerIsWrittenAtOnce) {
    // Nothing stands before the bar, so there is no source to copy from; the marker is written all
    // the same and later starts don't try again.
    m_pApp->StringTable().ChangeEntry(150175, S(u"|Library"));
    ASSERT_EQ(m_pApp->InstallDefaultContent(), kErrNone);
    EXPECT_EQ(Read(Marker()), MarkerBytes());
    EXPECT_FALSE(std::filesystem::exists(Content() + "/Swatches"));
}

} // namespace
