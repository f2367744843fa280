/*
 * Runs the open, save and folder choosers against a headless desktop that replays queued answers
 * and records each question. A test queues its answers before the call, then checks the result
 * code, the path or reference, and what the desktop was asked. The type list works in both
 * directions: its entries become filters, its default entry picks the preselected one, and the
 * filter chosen by the user is written back as the new default. The same dialogs are then reached
 * through the file operations, which ask only when the reference names no file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PathTestSupport.h"
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "base/gCFile.h"
#include "base/gCFileDlg.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using platform::HeadlessDialogs;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto desktop = std::make_unique<platform::HeadlessBackend>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. It is
        // valid only as long as this backend stays selected.
        m_pDesktop = desktop.get();
        platform::PlatformBackend::Select(std::move(desktop));
        // The order matters: filter 0 is PSD and filter 1 is Painting in the answers queued for
        // this list.
        m_List.AddListType(eFTPSD, eFTPainting);
        m_List.m_nDefaultEntry = eFTPSD;
    }

    HeadlessDialogs& Chooser() const { return m_pDesktop->Dialogs(); }
    const HeadlessDialogs::Asked& LastAsked() const { return Chooser().AskedDialogs().back(); }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    gCFTypeList m_List;
    ScratchFolder m_Scratch;
};

TEST_F(FileDialogTest, CancelGivesTwoAndChangesNothing)
{
    gCFileDlg dialog;
    gCString path = Str(m_Scratch.Path());
    Chooser().QueueCancel();
    EXPECT_EQ(dialog.ShowLoadFile(path, &m_List), kErrHandled);
    EXPECT_EQ(path.Utf8(), m_Scratch.Path());
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPSD);

    gCFRef ref(Str(m_Scratch / "a.psd"));
    Chooser().QueueCancel();
    EXPECT_EQ(dialog.ShowSaveFile(&ref, &m_List), kErrHandled);
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "a.psd");
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPSD);

    // An open chooser that answers OK without a file counts as cancelled.
    Chooser().QueueChoices({}, 1);
    // The answer carried filter 1, yet the default stays eFTPSD: the type is taken over only
    // together with a file.
    EXPECT_EQ(dialog.ShowLoadFile(path, &m_List), kErrHandled);
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPSD);
}

TEST_F(FileDialogTest, ListBecomesFiltersAndTheChosenTypeComesBack)
{
    gCFileDlg dialog;
    gCString path = Str(m_Scratch.Path());
    Chooser().QueueChoice(m_Scratch / "b.ptg", 1);
    // The path goes in as the start folder and comes back as the chosen file.
    ASSERT_EQ(dialog.ShowLoadFile(path, &m_List), 0);
    EXPECT_EQ(path.Utf8(), m_Scratch / "b.ptg");
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPainting);

    const auto& asked = LastAsked();
    EXPECT_EQ(asked.kind, HeadlessDialogs::Kind::Open);
    EXPECT_EQ(asked.startFolder, m_Scratch.Path());
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].name, "Photoshop PSD (*.psd)");
    EXPECT_EQ(asked.filters[0].patterns, std::vector<std::string>{"*.psd"});
    EXPECT_EQ(asked.filters[1].name, "Pictova Painting (*.ptg)");
    EXPECT_EQ(asked.filters[1].patterns, std::vector<std::string>{"*.ptg"});
    // The question was recorded before the answer changed the default, so it still shows position
    // 0.
    EXPECT_EQ(asked.preselected, 0);
    EXPECT_TRUE(asked.allowOtherTypes);
    EXPECT_FALSE(asked.multiple);

    // "All files" (no filter of the list) leaves the default entry alone.
    Chooser().QueueChoice(m_Scratch / "c.txt", -1);
    ASSERT_EQ(dialog.ShowLoadFile(path, &m_List), 0);
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPainting);
}

TEST_F(FileDialogTest, PreselectionFollowsTheDefaultEntry)
{
    // Positions 0 and 1 are the list's own types, 2 is the all-files entry behind them, and -1
    // means no position.
    struct Case {
        int nDefault;
        int nPreselected;
    } cases[] = {
        {eFTPainting, 1},
        {eFTText, -1}, // not in the list: the chooser shows its first type
        {eFTNone, 2},  // past the end: all files
        {eFTAllFiles, 2},
    };
    for (const Case& c : cases) {
        m_List.m_nDefaultEntry = c.nDefault;
        gCFileDlg dialog;
        gCFRef ref;
        Chooser().QueueCancel();
        EXPECT_EQ(dialog.ShowSaveFile(&ref, &m_List), kErrHandled);
        EXPECT_EQ(LastAsked().preselected, c.nPreselected) << c.nDefault;
        // A cancelled dialog must not write back a corrected default, even where the old one was
        // not in the list.
        EXPECT_EQ(m_List.m_nDefaultEntry, c.nDefault);
    }
}

TEST_F(FileDialogTest, ExtensionsOfEntriesBecomePatterns)
{
    gCFTypeList list;
    list.AddListType(eFTAllImages3, eFTAllFiles);
    // The suffix text is split at the semicolon, the blank is dropped and each part gets a star in
    // front, with its case kept: .jpg; .JPEG becomes *.jpg and *.JPEG.
    list.AddCustomType(1000, Str(u"JPEG"), Str(u".jpg; .JPEG"), 0);
    list.m_fAllowOtherTypes = 0;
    gCFileDlg dialog;
    gCString path;
    Chooser().QueueCancel();
    dialog.ShowLoadFile(path, &list);
    const auto& filters = LastAsked().filters;
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_TRUE(filters[0].patterns.empty()); // a type without extension restricts nothing
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*"});
    EXPECT_EQ(filters[2].name, "JPEG");
    EXPECT_EQ(filters[2].patterns, (std::vector<std::string>{"*.jpg", "*.JPEG"}));
    EXPECT_FALSE(LastAsked().allowOtherTypes);
    EXPECT_EQ(LastAsked().startFolder, "");
}

TEST_F(FileDialogTest, WithoutAListEveryTypeIsAllowed)
{
    gCFileDlg dialog;
    gCString path;
    Chooser().QueueChoice(m_Scratch / "any.bin");
    ASSERT_EQ(dialog.ShowLoadFile(path, nullptr), 0);
    EXPECT_TRUE(LastAsked().filters.empty());
    EXPECT_TRUE(LastAsked().allowOtherTypes);
    EXPECT_EQ(path.Utf8(), m_Scratch / "any.bin");

    gCFRef ref;
    Chooser().QueueChoice(m_Scratch / "new.bin");
    ASSERT_EQ(dialog.ShowSaveFile(&ref, nullptr), 0);
    // An empty reference has no name or folder to offer, hence the fixed name and no start folder.
    EXPECT_EQ(LastAsked().suggestedName, "untitled");
    EXPECT_EQ(LastAsked().startFolder, "");
    EXPECT_TRUE(LastAsked().allowOtherTypes);
    EXPECT_FALSE(LastAsked().canCreateFolders);
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "new.bin");
    EXPECT_EQ(dialog.ShowSaveFile(nullptr, nullptr), kErrBadParam);
}

TEST_F(FileDialogTest, SaveProposesTheReferenceAndAppendsTheExtension)
{
    gCFileDlg dialog;
    gCFRef ref(Str(m_Scratch / "old.psd"));
    Chooser().QueueChoice(m_Scratch / "picture", 1);
    ASSERT_EQ(dialog.ShowSaveFile(&ref, &m_List), 0);
    EXPECT_EQ(LastAsked().suggestedName, "old.psd");
    // The folder part of a reference keeps its trailing slash, unlike the start folder of the open
    // chooser above, which is the path as given.
    EXPECT_EQ(LastAsked().startFolder, m_Scratch.Path() + "/");
    EXPECT_TRUE(LastAsked().canCreateFolders);
    // The new name has no extension, so filter 1 supplies .ptg; the .psd of the old name plays no
    // part.
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "picture.ptg");
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPainting);

    // A name that already carries the type's extension (any case) keeps it.
    Chooser().QueueChoice(m_Scratch / "SHOUT.PSD", 0);
    ASSERT_EQ(dialog.ShowSaveFile(&ref, &m_List), 0);
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "SHOUT.PSD");
    EXPECT_TRUE(Chooser().AskedReplacements().empty());
}

TEST_F(FileDialogTest, AnAppendedExtensionNamingAFileAsksBeforeReplacing)
{
    // The file on disk has the full name while the queued answer lacks the extension, so the clash
    // arises after .psd is appended and the chooser itself had no reason to warn.
    m_Scratch.Touch("taken.psd");
    gCFileDlg dialog;
    gCFRef ref;
    // Refused: the chooser opens again on the full name, and is cancelled.
    Chooser().QueueChoice(m_Scratch / "taken", 0);
    Chooser().QueueReplaceAnswer(false);
    Chooser().QueueCancel();
    EXPECT_EQ(dialog.ShowSaveFile(&ref, &m_List), kErrHandled);
    ASSERT_EQ(Chooser().AskedReplacements().size(), 1u);
    EXPECT_EQ(Chooser().AskedReplacements()[0], m_Scratch / "taken.psd");
    EXPECT_EQ(LastAsked().suggestedName, "taken.psd");
    EXPECT_EQ(LastAsked().startFolder, m_Scratch.Path() + "/");
    // The refused name must not leak into the caller's reference.
    EXPECT_FALSE(ref.IsValid());

    Chooser().QueueChoice(m_Scratch / "taken", 0);
    Chooser().QueueReplaceAnswer(true);
    EXPECT_EQ(dialog.ShowSaveFile(&ref, &m_List), 0);
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "taken.psd");
}

TEST_F(FileDialogTest, FileOperationsAskWhenNoFileIsNamed)
{
    // The temporary stream is closed at the end of this statement, so the data is written out
    // before the file is opened.
    std::ofstream(m_Scratch / "in.ptg") << "data";
    gCFile file;
    gCFRef ref;
    Chooser().QueueCancel();
    EXPECT_EQ(gCFileIO::InitLoadFile(file, ref, &m_List, kOpenReadOnly), kErrHandled);
    EXPECT_FALSE(ref.IsValid());

    Chooser().QueueChoice(m_Scratch / "in.ptg", 1);
    ASSERT_EQ(gCFileIO::InitLoadFile(file, ref, &m_List, kOpenReadOnly), 0);
    EXPECT_EQ(ref.Reference().Utf8(), m_Scratch / "in.ptg");
    EXPECT_EQ(m_List.m_nDefaultEntry, eFTPainting);
    EXPECT_EQ(file.Close(), kErrNone);

    gCFRef out;
    Chooser().QueueCancel();
    EXPECT_EQ(gCFileIO::InitSaveFile(file, out, &m_List, kOpenWriteNew), kErrHandled);
    Chooser().QueueChoice(m_Scratch / "out", 0);
    ASSERT_EQ(gCFileIO::InitSaveFile(file, out, &m_List, kOpenWriteNew), 0);
    EXPECT_EQ(out.Reference().Utf8(), m_Scratch / "out.psd");
    EXPECT_EQ(file.Close(), kErrNone);
    EXPECT_TRUE(std::filesystem::exists(m_Scratch / "out.psd"));

    // A named file is opened without asking.
    const size_t asked = Chooser().AskedDialogs().size();
    // The earlier load filled ref, so there is a name to open and no list is needed.
    ASSERT_EQ(gCFileIO::InitLoadFile(file, ref, nullptr, kOpenReadOnly), 0);
    EXPECT_EQ(file.Close(), kErrNone);
    EXPECT_EQ(Chooser().AskedDialogs().size(), asked);
    EXPECT_EQ(gCFileIO::InitSaveFRef(nullptr, nullptr), kErrBadParam);
}

TEST_F(FileDialogTest, FolderChooser)
{
    gCFolderRef folder;
    Chooser().QueueCancel();
    EXPECT_EQ(gCFileIO::InitFolderRef(folder), kErrHandled);
    EXPECT_FALSE(folder.IsValid());
    Chooser().QueueChoice(m_Scratch.Path());
    ASSERT_EQ(gCFileIO::InitFolderRef(folder), 0);
    // A chosen folder is stored with a trailing slash, though the chooser returned it without one.
    EXPECT_EQ(folder.Reference().Utf8(), m_Scratch.Path() + "/");
    EXPECT_EQ(LastAsked().kind, HeadlessDialogs::Kind::Folder);
}

TEST(FilterExtension, AppendsOnlyWhenTheNameLacksIt)
{
    const platform::FileFilter psd{"PSD", {"*.psd"}};
    const platform::FileFilter all{"All", {"*"}};
    EXPECT_EQ(platform::FilterExtension(psd), "psd");
    EXPECT_EQ(platform::FilterExtension(all), "");
    EXPECT_EQ(platform::WithFilterExtension("/t/a", psd), "/t/a.psd");
    EXPECT_EQ(platform::WithFilterExtension("/t/a.Psd", psd), "/t/a.Psd");
    // A foreign extension is kept and the filter's own is added behind it, so a.png becomes
    // a.png.psd.
    EXPECT_EQ(platform::WithFilterExtension("/t/a.png", psd), "/t/a.png.psd");
    EXPECT_EQ(platform::WithFilterExtension("/t/a", all), "/t/a");
}

} // namespace
