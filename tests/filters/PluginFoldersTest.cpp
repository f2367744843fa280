// The extra filter plug-in folders: the host's answers and its preferences
// block, and the preferences section that edits the list and hands it to
// the host only when it changed.
#include "app/AppStrings.h"
#include "base/gCMemFile.h"
#include "filters/CPSFilterPluginManager.h"
#include "menus/CPV3PrefFiltersEntry.h"
#include "menus/CPV3PreferencesPane.h"
#include "support/ScratchFolder.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Host = CPSFilterPluginManager;
using Entry = CPV3PrefFiltersEntry;
using Pane = CPV3PreferencesPane;

gCString Text(const std::string& text)
{
    gCString path;
    path.CopyStringUtf8(text);
    return path;
}

gCFolderRef Folder(const std::string& path)
{
    gCFolderRef folder;
    folder.SetReference(Text(path));
    return folder;
}

// A path as a folder reference gives it back (with its final "/").
std::string AsFolder(const std::string& path)
{
    return Folder(path).Reference().Utf8();
}

// The host's folders in its own order, as UTF-8 text, so that a comparison checks the order too.
std::vector<std::string> Paths(const Host& host)
{
    std::vector<std::string> paths;
    for (const gCFolderRef& folder : host.Folders())
        paths.push_back(folder.Reference().Utf8());
    return paths;
}

// Walks through the host's data calls. The last argument is 1 where the list is changed and 0
// where it is asked for. The third is a byte size when a structure is passed, but for
// kDataRemoveFolder it is the index to remove, with no pointer.
TEST(PluginFolderHost, AnswersAddsAndRemovesFolders)
{
    Host host;
    for (const char* path : {"/opt/filters", "/home/a/Filters", "/srv/more"}) {
        // The reference dies at the end of each round, so the host has to keep the folder itself
        // and not the address it was given.
        gCFolderRef folder = Folder(path);
        ASSERT_EQ(host.ProcessData(Host::kDataAddFolder, &folder, sizeof folder, 1), kErrNone);
    }
    int32_t count = 0;
    host.ProcessData(Host::kDataFolderCount, &count, sizeof count, 0);
    EXPECT_EQ(count, 3);
    // With three folders held, 1 is a valid middle index, 3 is the first one past the end and -1
    // lies below the start.
    const struct {
        int32_t index;
        int rc;
        const char* path;
    } asked[] = {{1, kErrNone, "/home/a/Filters/"}, {3, kErrBadParam, ""}, {-1, kErrBadParam, ""}};
    for (const auto& a : asked) {
        // The index goes in and the folder comes back in the same structure; the folder is looked
        // at only when the call succeeds.
        CPluginFolderInfo info;
        info.nIndex = a.index;
        EXPECT_EQ(host.ProcessData(Host::kDataFolderAt, &info, sizeof info, 0), a.rc) << a.index;
        if (a.rc == kErrNone)
            EXPECT_EQ(info.folder.Reference().Utf8(), a.path);
    }
    EXPECT_EQ(host.ProcessData(Host::kDataFolderAt, nullptr, 0, 0), kErrBadParam);
    // Index 3 is one past the last folder, so the call is refused and the three folders stay for
    // the next step.
    EXPECT_EQ(host.ProcessData(Host::kDataRemoveFolder, nullptr, 3, 1), kErrBadParam);
    // Removing index 0 drops "/opt/filters"; the other two move down and keep their order.
    EXPECT_EQ(host.ProcessData(Host::kDataRemoveFolder, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Paths(host), (std::vector<std::string>{"/home/a/Filters/", "/srv/more/"}));
    // An index of -1 means the whole list here, although kDataFolderAt refuses it as a bad
    // parameter.
    EXPECT_EQ(host.ProcessData(Host::kDataRemoveFolder, nullptr, -1, 1), kErrNone);
    EXPECT_TRUE(host.Folders().empty());
}

// The block the host writes reads back; a damaged one gives what came
// before the damage and says so.
TEST(PluginFolderHost, TheFolderBlockReadsBackAndDamageIsCaught)
{
    Host host;
    // The second path has a letter outside ASCII, which would come back changed if the block kept
    // one byte per character.
    for (const char* path : {"/opt/filters", "/home/ü/Filters"}) {
        gCFolderRef folder = Folder(path);
        host.ProcessData(Host::kDataAddFolder, &folder, sizeof folder, 1);
    }
    gCMemFile records;
    ASSERT_EQ(host.WritePersistencyData(records), kErrNone);
    // One record: a 32-bit tag and a 64-bit length before the block.
    std::vector<uint8_t> bytes(size_t(records.Length()));
    // Writing leaves the position at the end, so without the rewind the read would find nothing.
    records.Rewind();
    records.ReadBlock(bytes.data(), (long long)bytes.size());
    // Stepping 12 bytes into a shorter vector below would be undefined, so the test stops here
    // first.
    ASSERT_GT(bytes.size(), 12u);
    // The header is 4 + 8 = 12 bytes; what follows is the block alone, which is what
    // ParseFolderBlock takes.
    const std::vector<uint8_t> block(bytes.begin() + 12, bytes.end());
    std::vector<gCString> paths;
    ASSERT_EQ(Host::ParseFolderBlock(block.data(), block.size(), paths), kErrNone);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1].Utf8(), "/home/ü/Filters/");

    // A block is a 32-bit count, low byte first, then 16-bit characters with a zero after each
    // path. A count of -1 or 2147483647 fails before the complete path "a" is taken. In "unended
    // path" the "a" is kept, then "b" runs out without its zero and gives the error. Ending
    // cleanly with fewer paths than counted is no error: count 3 with one path returns that path.
    const struct {
        const char* name;
        std::vector<uint8_t> block;
        int rc;
        size_t paths;
    } cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0}, kErrFileReadWrite, 0},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 0, 0}, kErrFileReadWrite, 0},
        {"unended path", {2, 0, 0, 0, 'a', 0, 0, 0, 'b', 0}, kErrFileReadWrite, 1},
        {"fewer paths than counted", {3, 0, 0, 0, ' ', 0, 'a', 0, '\t', 0, 0, 0}, kErrNone, 1},
        {"count only", {1, 0, 0, 0}, kErrNone, 0},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so the size counts just what this block gave.
        std::vector<gCString> read;
        EXPECT_EQ(Host::ParseFolderBlock(c.block.data(), c.block.size(), read), c.rc) << c.name;
        EXPECT_EQ(read.size(), c.paths) << c.name;
    }
    std::vector<gCString> trimmed;
    // One path of four characters: a space, "/", "x" and a carriage return. The blanks at both
    // ends are cut, which leaves "/x".
    const uint8_t blanks[] = {1, 0, 0, 0, ' ', 0, '/', 0, 'x', 0, '\r', 0, 0, 0};
    ASSERT_EQ(Host::ParseFolderBlock(blanks, sizeof blanks, trimmed), kErrNone);
    ASSERT_EQ(trimmed.size(), 1u);
    EXPECT_EQ(trimmed[0].Utf8(), "/x");
}

// Supplies the preferences pane for its own ID and passes other IDs on to the base factory, so the
// remaining panels are made as usual.
class PrefsFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        return panelID == Pane::kPanelID ? new Pane : CPV5PanelFactory::NewPane(panelID);
    }
};

// Runs the preferences section against a host of its own. A test fills the host with HostHolds,
// opens the pane with Show, works on the section and closes the pane; the host's list is then
// compared with the section's. Show must follow HostHolds, and must be called again after each
// close to get a current entry.
class PluginFoldersEntryTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // Set before the base class starts up, so that the factory is already in place for panels
        // asked for from then on.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UiAppTest::SetUp();
        UI().SetAnimatePanes(0);
        // The host alone answers the backbone's data while the section talks to it.
        m_pSavedBackbone = gCCmdTarget::BackboneModule();
        gCCmdTarget::SetBackboneModule(&m_Host);
        m_pHost = &m_Host;
        for (const char* name : {"mine", "Other"})
            std::filesystem::create_directories(m_Folders / name);
        // Permissions of new folders depend on the umask, and a folder open to group or others
        // could bring up the warning, so they are set outright.
        chmod((m_Folders / "mine").c_str(), 0755);
        chmod((m_Folders / "Other").c_str(), 0755);
    }
    void TearDown() override
    {
        // The earlier backbone goes back before the base class shuts down, so that the shutdown
        // does not talk to this test's host.
        gCCmdTarget::SetBackboneModule(m_pSavedBackbone);
        UiAppTest::TearDown();
        // The factory is a member of this fixture, so the pointer to it must not outlive the test.
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }
    // Opens the preferences by command, stores the pane in m_pPane and picks the section out of
    // the pane's entries by its type. The entry belongs to the pane; null comes back if the pane
    // or the section is not there, so callers check it.
    Entry* Show()
    {
        EXPECT_EQ(UI().ExecuteCommand(3001000143u), kErrNone);
        m_pPane = dynamic_cast<Pane*>(UI().GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
        if (!m_pPane)
            return nullptr;
        for (const auto& entry : m_pPane->Entries())
            if (auto* found = dynamic_cast<Entry*>(entry.get()))
                return found;
        return nullptr;
    }
    void HostHolds(const std::vector<std::string>& paths)
    {
        // Emptied first, so the host holds exactly the given paths. They go straight to the host,
        // past the section's duplicate check and its warning.
        m_pHost->ProcessData(Host::kDataRemoveFolder, nullptr, -1, 1);
        for (const std::string& path : paths) {
            gCFolderRef folder = Folder(path);
            m_pHost->ProcessData(Host::kDataAddFolder, &folder, sizeof folder, 1);
        }
    }
    // The add button, the chooser answering with the path.
    void AddThroughChooser(Entry* entry, const std::string& path)
    {
        // The answer must be waiting before the click, because the click is what opens the
        // chooser.
        Desktop().Dialogs().QueueChoice(path);
        CPV2Control* add = entry->GetControl(int32_t(Entry::kAddButton));
        ASSERT_NE(add, nullptr);
        add->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    }
    // The section's working list, which may differ from the host's until the pane is closed with
    // OK.
    static std::vector<std::string> Listed(const Entry* entry)
    {
        std::vector<std::string> paths;
        for (const auto& folder : entry->Folders())
            paths.push_back(folder->Reference().Utf8());
        return paths;
    }
    // Alerts add up over a test, so callers note the count beforehand and compare against it. The
    // cast is there because Desktop() is reached through a non-const object.
    size_t RestartNotices() const
    {
        size_t notices = 0;
        for (const auto& alert : const_cast<PluginFoldersEntryTest*>(this)->Desktop().Alerts())
            notices += alert.message == AppString(Pane::kStrRestartText).Utf8() ? 1 : 0;
        return notices;
    }

    PrefsFactory m_Factory;
    Host m_Host;
    gCCmdTarget* m_pSavedBackbone = nullptr;
    Host* m_pHost = nullptr;
    // Set by Show and not owned here.
    Pane* m_pPane = nullptr;
    ScratchFolder m_Folders;
};

// Confirmed as they were, the folders are not sent and no restart is asked
// for; a changed list replaces the host's and asks for one.
TEST_F(PluginFoldersEntryTest, OnlyAChangedListReachesTheHost)
{
    const std::string mine = AsFolder(m_Folders / "mine"), other = AsFolder(m_Folders / "Other");
    HostHolds({mine});
    Entry* entry = Show();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Listed(entry), (std::vector<std::string>{mine}));
    // The notices shown so far; the checks below count from this number.
    const size_t notices = RestartNotices();
    m_pPane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(RestartNotices(), notices);

    entry = Show();
    AddThroughChooser(entry, other);
    EXPECT_EQ(Listed(entry), (std::vector<std::string>{mine, other}));
    m_pPane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Paths(*m_pHost), (std::vector<std::string>{mine, other}));
    EXPECT_EQ(RestartNotices(), notices + 1);

    // Every row removed: the host's list is emptied.
    entry = Show();
    // The list is looked up again each round and its first row removed, as the next row moves up
    // to index 0 after a removal.
    for (int i = 0; i < 2; ++i) {
        CWidget* list = entry->Content()->FindByID(Entry::kList);
        ASSERT_GT(list->ChildCount(), 0);
        // The row's widget carries its control as user object 0, and a click on that removes the
        // row.
        auto* remove = dynamic_cast<CPV3Control*>(list->Child(0)->GetUserObject(0));
        ASSERT_NE(remove, nullptr);
        remove->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    }
    EXPECT_TRUE(entry->Folders().empty());
    m_pPane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_TRUE(m_pHost->Folders().empty());
    EXPECT_EQ(RestartNotices(), notices + 2);
}

// A folder listed already, whatever the case of its letters, is refused;
// removing a row removes every folder of its path in any case.
TEST_F(PluginFoldersEntryTest, ACaseOnlyDuplicateIsRefusedAndRemovedTogether)
{
    const std::string mine = AsFolder(m_Folders / "mine");
    std::string upper = mine;
    // The path ends in "mine/", so the name starts 5 characters from the end and is 4 long; the
    // final "/" stays.
    upper.replace(upper.size() - 5, 4, "MINE");
    // The host itself takes both spellings, which gives the section a list that its own add would
    // refuse.
    HostHolds({mine, upper});
    Entry* entry = Show();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->Folders().size(), 2u);
    EXPECT_EQ(entry->AddFolder(Folder(upper)), kErrFileExists);
    ASSERT_FALSE(Desktop().Alerts().empty());
    // Searched for as a part, since the message may hold more than this text.
    EXPECT_NE(Desktop().Alerts().back().message.find(AppString(Entry::kStrDuplicate).Utf8()), std::string::npos);
    EXPECT_EQ(entry->Folders().size(), 2u);
    CWidget* list = entry->Content()->FindByID(Entry::kList);
    auto* remove = dynamic_cast<CPV3Control*>(list->Child(0)->GetUserObject(0));
    ASSERT_NE(remove, nullptr);
    // One click on the first row must take both spellings away.
    remove->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_TRUE(entry->Folders().empty());
    m_pPane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(m_pHost->Folders().size(), 2u) << "a cancel leaves the host's list";
}

// Plug-ins in a folder that others may write to would run inside the
// program: such a folder is added only when the user says so.
TEST_F(PluginFoldersEntryTest, AFolderOthersCanChangeIsAddedOnlyAfterTheWarning)
{
    const std::string open = m_Folders / "Other";
    // 0777 lets everyone write to the folder, which is what calls for the warning.
    chmod(open.c_str(), 0777);
    HostHolds({});
    // The refusal comes first, then the consent. Each round ends in a cancel, so the host stays
    // empty and the second round starts from the same state.
    for (const int32_t button : {int32_t(CPV3YesNoDialog::kButton2), int32_t(CPV3YesNoDialog::kButton1)}) {
        SCOPED_TRACE(button);
        Entry* entry = Show();
        ASSERT_NE(entry, nullptr);
        AddThroughChooser(entry, open);
        auto* question = dynamic_cast<CPV3YesNoDialog*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr));
        ASSERT_TRUE(question && question->Visible()) << "no warning";
        // The pane's ID is shared by yes/no questions, so the dialog's own ID shows that it is
        // this one.
        EXPECT_EQ(question->DialogID(), Entry::kOpenFolderQuestion);
        EXPECT_TRUE(entry->Folders().empty()) << "added before the answer";
        question->GetControl(button)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
        // kButton1 is the consent and adds the folder; kButton2 leaves the list empty.
        EXPECT_EQ(entry->Folders().size(), button == CPV3YesNoDialog::kButton1 ? 1u : 0u);
        m_pPane->CloseModalPane(CPV5Pane::kResultCancel);
    }
}

} // namespace
