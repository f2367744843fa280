// The package installer as the user meets it: the package's check tree
// (a group off takes its files with it, one file on brings its group back),
// the progress line, a package that cannot be read or is too new, and an
// installation from the install button through the question about the
// folders to the log, which saves as text holding the log alone. Then the
// installed packages listed from their receipts, and uninstalled.
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/CPV3InstalledPackages.h"
#include "collections/CPV3PackageInstaller.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include "support/TestStrings.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using I = CPV3PackageInstaller;

// The program's own questions and the installer.
class InstallerFactory : public CPV5PanelFactory {
public:
    // Two panel IDs are answered here and every other ID goes to the base factory, including that
    // of the yes/no question which Question() looks up. A further pane type needs its own case
    // here only if the base does not already build it.
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == CPV3InstalledPackages::kPanelID)
            return new CPV3InstalledPackages;
        return panelID == I::kPanelID ? new CPV3PackageInstaller : CPV5PanelFactory::NewPane(panelID);
    }
};

// Shared ground for the tests: Package() writes a package file to disk, Show() opens it in the
// installer, and Checks(), Progress() and Question() read back what the user would see.
class PackageInstallerTest : public UiAppTest {
protected:
    // The package layer goes in before the base fixture starts, and the factory is set after it,
    // so the factory is in place before a test opens its first pane.
    void SetUp() override
    {
        CPV3PackageFile::InstallLayer();
        UiAppTest::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        // With animation off, the tests can check visibility and position straight after a call,
        // without waiting.
        UI().SetAnimatePanes(0);
    }
    void TearDown() override
    {
        // The program holds a plain pointer to m_Factory, a member of this fixture, so it is
        // cleared before the fixture is destroyed.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    // A package file of groups, each a name and its files' names.
    gCFRef Package(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups, int version = 2)
    {
        CPV3PackageFile package;
        package.m_sName = Text("Brushes");
        package.GenerateID();
        for (const auto& [name, files] : groups) {
            auto group = std::make_unique<CPV3PackageFileGroup>(kPackageStencils, Text(name), -1);
            for (const std::string& file : files) {
                // The file is written under its bare name in m_Sources, so two groups naming the
                // same file would share one source. The temporary stream closes at the end of the
                // statement, so the bytes are on disk before AddFile sees the path.
                std::ofstream(m_Sources / file) << "bytes of " << file;
                EXPECT_EQ(group->AddFile(Text(m_Sources / file)), kErrNone);
            }
            package.AddGroup(std::move(group));
        }
        // The package is written to memory first, so that its raw bytes can be extended or altered
        // below before they reach the disk.
        gCMemFile bytes;
        EXPECT_EQ(package.WritePackage(bytes), kErrNone);
        std::string raw(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Length()));
        for (const std::string& name : m_aEmptyGroups) {
            // Another program's group without files: its kind, name and tool alone.
            const int32_t kind = kPackageStencils, tool = -1;
            std::string units;
            // Each character is followed by a zero byte, which turns ASCII into little-endian
            // UTF-16. "Empty" with its CR LF is 7 characters, so 14 bytes.
            for (char c : name + "\r\n")
                units += std::string{c, '\0'};
            std::string payload = Record(0, std::string(reinterpret_cast<const char*>(&kind), 4)) + Record(1, units) +
                                  Record(2, std::string(reinterpret_cast<const char*>(&tool), 4));
            // The group is one record holding three smaller ones. For "Empty" these take 16, 26
            // and 16 bytes, so the payload is 58 bytes and the whole block 70. It is appended, so
            // an empty group comes after the groups that have files.
            raw += Record(6, payload);
        }
        if (version != 2) {
            // The version block follows the header block.
            const size_t at = raw.find(std::string("\x01\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00", 12));
            // The 12 bytes searched for are the block's tag, 1, and its 64-bit length, 4; the
            // version value starts right after them. The search string needs its explicit length,
            // since it would otherwise end at its first zero byte.
            std::memcpy(raw.data() + at + 12, &version, 4);
        }
        const std::string path = m_Sources / ("package" + std::to_string(m_nPackages++) + ".pvpkg");
        // Binary mode matters because the data holds line-feed bytes; translating them would shift
        // what follows and make the stored lengths wrong.
        std::ofstream(path, std::ios::binary) << raw;
        return gCFRef(Text(path));
    }
    // Builds one block: a 4-byte tag, an 8-byte length and the payload. The length counts the
    // payload alone, so Record(0, "x") is 13 bytes long with a length of 1. The numbers are copied
    // in the machine's own byte order.
    static std::string Record(uint32_t tag, const std::string& payload)
    {
        const int64_t length = int64_t(payload.size());
        return std::string(reinterpret_cast<const char*>(&tag), 4) +
               std::string(reinterpret_cast<const char*>(&length), 8) + payload;
    }
    // Returns null when no installer pane exists, when the pane is of another type or when it is
    // hidden, so callers assert on the result before using it.
    I* Show(const gCFRef& file)
    {
        EXPECT_EQ(UI().InstallPackageFile(&file), kErrNone);
        auto* pane = dynamic_cast<I*>(static_cast<CPV5Pane*>(UI().GetPanel(I::kPanelID, nullptr, 0, nullptr)));
        return pane && pane->Visible() ? pane : nullptr;
    }
    // Gives one number per item in list order, each group followed by its own files.
    static std::vector<int> Checks(const I& pane)
    {
        std::vector<int> checks;
        for (const CWidget* item : pane.Items())
            checks.push_back(int(item->GetUserData(I::kDataChecked)));
        return checks;
    }
    static std::string Progress(const I& pane) { return pane.ProgressLabel()->String().Utf8(); }
    // Looks the question up afresh on each call and gives null unless it is on screen.
    CPV3YesNoDialog* Question()
    {
        auto* question = dynamic_cast<CPV3YesNoDialog*>(
            static_cast<CPV5Pane*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr)));
        return question && question->Visible() ? question : nullptr;
    }

    InstallerFactory m_Factory;
    ScratchFolder m_Sources;
    // Read by each later Package() call and not cleared by it, so it is filled just before the
    // package that needs it.
    std::vector<std::string> m_aEmptyGroups;
    int m_nPackages = 0;
};

} // namespace

TEST_F(PackageInstallerTest, TheCheckTreeFollowsItsGroupsAndTheProgressLineCountsFiles)
{
    I* one = Show(Package({{"Arrows", {"Left.png"}}}));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Progress(*one), "Chosen: 1 of 1 file");
    one->Hide(0, 1, CPV5Pane::kResultCancel);

    m_aEmptyGroups = {"Empty"};
    I* pane = Show(Package({{"Signs", {"Stop.png", "Go.png"}}, {"Arrows", {"Left.png"}}}));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->Package()->Groups().size(), 3u);
    EXPECT_EQ(Progress(*pane), "Chosen: 3 of 3 files");
    ASSERT_EQ(pane->Items().size(), 5u) << "a group without files gets no item";
    // A group off takes its files with it; one file on brings the group back alone.
    ASSERT_EQ(pane->ToggleItemState(0, -1, 0), kErrNone);
    // The items are Signs, Stop.png, Go.png, Arrows and Left.png. File index -1 means the group
    // itself, so the first three go off and Arrows keeps its checks.
    EXPECT_EQ(Checks(*pane), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(Progress(*pane), "Chosen: 1 of 3 files");
    // The second argument counts files within the group, so 1 is Go.png, which is item 2 in the
    // flat list.
    ASSERT_EQ(pane->ToggleItemState(0, 1, 0), kErrNone);
    EXPECT_EQ(Checks(*pane), (std::vector<int>{1, 0, 1, 1, 1}));
    // Every file off leaves the group checked.
    ASSERT_EQ(pane->ToggleItemState(0, 1, 0), kErrNone);
    EXPECT_EQ(Checks(*pane), (std::vector<int>{1, 0, 0, 1, 1}));
    // The package has three groups, so index 7 is refused with an error code.
    EXPECT_EQ(pane->ToggleItemState(7, -1, 0), kErrBadParam);
    // Folding a group hides its files and moves the next group up.
    const int below = int(pane->Items()[3]->Positioner().m_rY);
    ASSERT_EQ(pane->SetGroupVisibility(0, 0, 0), kErrNone);
    EXPECT_FALSE(pane->Items()[1]->Visible());
    EXPECT_LT(int(pane->Items()[3]->Positioner().m_rY), below);
}

TEST_F(PackageInstallerTest, APackageDroppedOnTheProgramOpensTheInstaller)
{
    const gCFRef file = Package({{"Signs", {"Stop.png"}}});
    gCArray<gCString> paths;
    paths.Add(file.FileReference());
    ASSERT_EQ(UI().HandleDropFiles(paths, 0), kErrNone);
    auto* pane = dynamic_cast<I*>(static_cast<CPV5Pane*>(UI().GetPanel(I::kPanelID, nullptr, 0, nullptr)));
    ASSERT_TRUE(pane && pane->Visible()) << "the dropped package shows in the installer";
    EXPECT_EQ(pane->Package()->m_sName.Utf8(), "Brushes");
}

TEST_F(PackageInstallerTest, APackageThatCannotBeReadIsReportedAndANewerOneCannotInstall)
{
    const std::string junk = m_Sources / "junk.pvpkg";
    std::ofstream(junk) << "not a package";
    const size_t alerts = Desktop().Alerts().size();
    const gCFRef junkFile(Text(junk));
    // The call still returns kErrNone for an unreadable file; the failure shows only in the extra
    // alert and the absent pane.
    EXPECT_EQ(UI().InstallPackageFile(&junkFile), kErrNone);
    EXPECT_EQ(UI().GetPanel(I::kPanelID, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(Desktop().Alerts().size(), alerts + 1) << "the refusal is reported";

    // Version 3 is patched into an otherwise valid package. The pane still opens, but blocked: no
    // items, an inactive install button and an alert giving the reason.
    I* newer = Show(Package({{"Signs", {"Stop.png"}}}, 3));
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->Blocked(), 1);
    EXPECT_TRUE(newer->Items().empty());
    EXPECT_EQ(newer->GetControl(CPV5Pane::kOKButtonID)->Active(), 0);
    EXPECT_NE(Desktop().Alerts().back().message.find("newer version"), std::string::npos);
}

TEST_F(PackageInstallerTest, InstallingAsksAboutTheFoldersThenLogsEachFileAndSavesTheLog)
{
    I* pane = Show(Package({{"Signs", {"Stop.png", "Go.png"}}}));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->ToggleItemState(0, 1, 0), kErrNone); // Go.png stays out
    // Closing with OK at this stage starts the installation instead of closing: the pane stays and
    // the question about the folders appears.
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_TRUE(pane->Visible()) << "the install button keeps the pane";
    CPV3YesNoDialog* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->DialogID(), CPV3PackageFile::kConfirmDialog);
    question->GetControl(CPV3YesNoDialog::kButton1)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    // The whole installation runs inside the click on the first button, so the state and the files
    // can be checked at once.
    EXPECT_EQ(pane->State(), I::kStateComplete);
    const fs::path installed = fs::path(m_Folders.Data()) / "Library/Stencils/Signs";
    EXPECT_TRUE(fs::exists(installed / "Stop.png"));
    EXPECT_FALSE(fs::exists(installed / "Go.png"));
    std::vector<std::string> lines;
    for (const gCString& line : pane->LogLines())
        lines.push_back(line.Utf8());
    EXPECT_EQ(lines, (std::vector<std::string>{"Group: Stencils - Signs", "Stop.png", "Installation complete."}));
    auto* done = dynamic_cast<CPV3PushButton*>(pane->GetControl(CPV5Pane::kOKButtonID));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Text().Utf8(), "Done");

    // The second button saves the log, replacing what the file held.
    const std::string log = m_Sources / "install.txt";
    // The old content is 4000 bytes and the log comes to 120, so leftovers would show up in the
    // comparison if the file were not cut short.
    std::ofstream(log) << std::string(4000, 'x');
    // The file choice is queued before the click, because the save dialog takes its answer while
    // the click is being handled.
    Desktop().Dialogs().QueueChoice(log);
    pane->GetControl(CPV5Pane::kCancelButtonID)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_TRUE(pane->Visible());
    // UTF-16 text after its byte-order mark, a line each, ended by CR LF.
    std::ifstream in(log, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    // Starts past the two-byte mark and keeps the low byte of each pair, which is enough because
    // the expected text is ASCII.
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        text += bytes[at];
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(text, "Group: Stencils - Signs\r\nStop.png\r\nInstallation complete.\r\n");

    // The same call that began the installation now closes the pane, since the state is complete.
    // The pane pointer must not be used afterwards.
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(UI().GetPanel(I::kPanelID, nullptr, 0, nullptr), nullptr) << "Done closes the pane, which goes";
}

TEST_F(PackageInstallerTest, RefusingTheFoldersClosesTheInstallerWithNothingWritten)
{
    I* pane = Show(Package({{"Signs", {"Stop.png"}}}));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    ASSERT_NE(Question(), nullptr);
    Question()->GetControl(CPV3YesNoDialog::kButton2)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(UI().GetPanel(I::kPanelID, nullptr, 0, nullptr), nullptr);
    EXPECT_FALSE(fs::exists(fs::path(m_Folders.Data()) / "Library/Stencils/Signs"));
}

TEST_F(PackageInstallerTest, InstalledPackagesListTheirReceiptsAndUninstallOnlyInsideTheLibrary)
{
    // Installed through the installer, and two receipts made elsewhere.
    I* pane = Show(Package({{"Signs", {"Stop.png"}}}));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    ASSERT_NE(Question(), nullptr);
    Question()->GetControl(CPV3YesNoDialog::kButton1)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    pane->CloseModalPane(CPV5Pane::kResultOK);
    const fs::path library = fs::path(m_Folders.Data()) / "Library";
    const fs::path outside = m_Sources / "precious.txt";
    std::ofstream(outside) << "the user's own file";
    // Builds a receipt line as a tag 0 record: UTF-16 text, CR LF and a closing 16-bit zero.
    const auto entry = [](const std::string& text) {
        std::string units;
        for (char c : text + "\r\n")
            units += std::string{c, '\0'};
        return Record(0, units + std::string(2, '\0'));
    };
    const std::string id(16, 9);
    // A stream creates no folders, so this relies on Library/Packages existing by now. The three
    // entries cover the forms a line takes: a group heading marked with ">", a full path shown by
    // its file name, and a path with the name to show after "|".
    std::ofstream(library / "Packages/Anonymous", std::ios::binary)
        << Record(7, id) + entry(">Stencils - Odd") + entry((library / "Stencils/Odd/Moon.png").string()) +
               entry(outside.string() + "|precious.txt");
    // The tag 0 payload is a single byte, less than one UTF-16 unit, and the tag 2 payload is
    // empty.
    std::ofstream(library / "Packages/Broken", std::ios::binary) << Record(7, id) + Record(0, "x") + Record(2, "");

    ASSERT_EQ(UI().ShowPanel(CPV3InstalledPackages::kPanelID, 0, nullptr, 0, 0, nullptr), kErrNone);
    auto* installed = dynamic_cast<CPV3InstalledPackages*>(
        static_cast<CPV5Pane*>(UI().GetPanel(CPV3InstalledPackages::kPanelID, nullptr, 0, nullptr)));
    ASSERT_NE(installed, nullptr);
    std::vector<std::string> names;
    for (const CWidget* item : installed->Items())
        names.push_back(fs::path(item->ResourceName().Utf8()).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"Anonymous", "Broken", "Brushes"}))
        << "a receipt without a name goes by its file's name; one whose name cannot be read is listed too";
    // The first item is active as soon as the panel opens, without a selection.
    ASSERT_EQ(installed->GetActivePackage(), installed->Items()[0]);
    std::vector<std::string> lines;
    for (const gCString& line : installed->DetailLines())
        lines.push_back(line.Utf8());
    EXPECT_EQ(lines, (std::vector<std::string>{"Group: Stencils - Odd", "Moon.png", "precious.txt"}));
    // Neither entry yields a file: the first is a heading and the second lies outside the library.
    EXPECT_EQ(CPV3InstalledPackages::RemovableFiles({Text(">group"), Text(outside.string() + "|x")}).size(), 0u)
        << "nothing outside the library is ever removed";

    // The package installed here goes with its files and its receipt.
    ASSERT_EQ(installed->SelectPackage(installed->Items()[2], 0), kErrNone);
    // Selecting Brushes, the third item, takes the selection off the first.
    EXPECT_EQ(installed->Items()[0]->GetUserData(CPV3InstalledPackages::kDataSelected), 0u);
    // Success here means only that the question was put; the files go once its first button is
    // clicked.
    ASSERT_EQ(installed->UninstallPackage(0), kErrNone);
    ASSERT_NE(Question(), nullptr) << "the user is asked first";
    Question()->GetControl(CPV3YesNoDialog::kButton1)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_FALSE(fs::exists(library / "Stencils/Signs")) << "the group's folder that it alone filled goes too";
    EXPECT_FALSE(fs::exists(library / "Packages/Brushes"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(installed->Items().size(), 2u);
}
