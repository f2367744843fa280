// The package creator as the user fills it: groups of a kind, files that
// must suit the kind (a case-only duplicate, a file of another kind, a
// group of interface language files taking none), a tool preset of another
// tool finding the group of its own tool, drops counted once, renames, the
// package written from the composition, and templates read back to the
// same composition, their missing files listed and their damage reported.
#include "base/gCMemFile.h"
#include "collections/CPV3PackageCreator.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3DropManager.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include "support/TestStrings.h"
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using C = CPV3PackageCreator;

// Drives the package creator pane through the UI manager, with small files written to a scratch
// folder. SetUp installs a factory that can build the pane and then shows it; the tests add
// groups, which come back as row widgets, and put files into them. Refusals mostly show as desktop
// alerts and not as return values, so the tests count alerts and read the last one. Package and
// template output is read back, and Block, Int and Utf16 build presets and templates by hand.
constexpr int64_t kOilBrush = 3001000054, kPencil = 3001000055;

// Lays out one block: a 4-byte tag, an 8-byte length, then the payload, in the machine's byte
// order. The length counts the payload only, so Block(2, Int(2)) is 16 bytes long and holds the
// length 4.
std::string Block(uint32_t tag, const std::string& payload)
{
    const int64_t length = int64_t(payload.size());
    return std::string(reinterpret_cast<const char*>(&tag), 4) + std::string(reinterpret_cast<const char*>(&length), 8) +
           payload;
}

// Works for ASCII only: each character becomes two bytes, the low one first, and CR LF is added.
// "Pencil" gives 8 units, so 16 bytes, with no closing 0 unit.
std::string Utf16(const std::string& text)
{
    std::string units;
    for (char c : text + "\r\n")
        units += std::string{c, '\0'};
    return units;
}

std::string Int(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Builds the creator for its own panel id and leaves other ids to the base factory, which the
// yes/no dialogs of the template tests need.
class CreatorFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        return panelID == C::kPanelID ? new CPV3PackageCreator : CPV5PanelFactory::NewPane(panelID);
    }
};

// Shows a fresh creator for each test and gives the tests files to add and the alerts to read.
class PackageCreatorTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // The factory must be in place before ShowPanel, which asks it for the pane.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        // Animation is off because the tests check Visible() straight after a call.
        UI().SetAnimatePanes(0);
        ASSERT_EQ(UI().ShowPanel(C::kPanelID, 0, nullptr, 0, 0, nullptr), kErrNone);
        m_pCreator = dynamic_cast<C*>(static_cast<CPV5Pane*>(UI().GetPanel(C::kPanelID, nullptr, 0, nullptr)));
        ASSERT_NE(m_pCreator, nullptr);
    }
    void TearDown() override
    {
        // The factory is a member of this fixture, so the program must let go of the pointer
        // before the fixture is destroyed.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    std::string File(const std::string& name, const std::string& bytes)
    {
        const fs::path path = fs::path(m_Files / name);
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A tool preset of the tool as its writer lays it out: header, version,
    // the tool's command and its settings.
    std::string Preset(const std::string& name, const std::string& tool)
    {
        // The tool's name in block 4 is what decides the preset's group: "Oil Brush" goes with
        // kOilBrush and "Pencil" with kPencil.
        return File(name, Block(1, Utf16("Pictova3ToolPreset")) + Block(2, Int(2)) + Block(4, Utf16(tool)) +
                              Block(5, std::string(16, 'x')));
    }
    std::string Png(const std::string& name)
    {
        static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D,
                                             'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1,
                                             8,    6,   0,   0,   0,    0x1F, 0x15, 0xC4, 0x89};
        // The length is passed explicitly because the bytes contain zeros, which would otherwise
        // end the string early.
        return File(name, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    }
    // Gives the group's file names without their folders, in the creator's own order. The row
    // widget carries the group's id as user data, and that id is the key to its files.
    std::vector<std::string> Files(CWidget* group) const
    {
        std::vector<std::string> files;
        for (const gCString& path : m_pCreator->GroupFiles(int64_t(group->GetUserData(C::kDataUID))))
            files.push_back(fs::path(path.Utf8()).filename().string());
        return files;
    }
    // Alerts pile up during a test, so tests note this number first and compare it afterwards.
    size_t Alerts() { return Desktop().Alerts().size(); }
    std::string LastAlert() { return Desktop().Alerts().empty() ? "" : Desktop().Alerts().back().message; }

    CreatorFactory m_Factory;
    ScratchFolder m_Files;
    // Found again through the UI manager after showing; the fixture does not delete it.
    C* m_pCreator = nullptr;
};

} // namespace

TEST_F(PackageCreatorTest, FilesMustSuitTheirGroupAndAppearOnceIgnoringCase)
{
    EXPECT_EQ(m_pCreator->GetControl(CPV5Pane::kOKButtonID)->Active(), 0) << "nothing to write yet";
    CWidget* stencils = m_pCreator->AddGroup(kPackageStencils, Text("Shapes"), 0, -1);
    ASSERT_NE(stencils, nullptr);
    EXPECT_EQ(m_pCreator->GetControl(CPV5Pane::kOKButtonID)->Active(), 1);
    // Group names are compared without case, so asking for SHAPES returns the row that exists and
    // makes no second one.
    EXPECT_EQ(m_pCreator->AddGroup(kPackageStencils, Text("SHAPES"), 0, -1), stencils) << "the same group";
    const std::string star = Png("Star.png");
    ASSERT_EQ(m_pCreator->AddFile(stencils, Text(star), 1), kErrNone);
    size_t alerts = Alerts();
    std::string upper = star;
    // "Star.png" is the last 8 characters of the path, so only the file name changes case and the
    // folder stays as it is.
    upper.replace(upper.size() - 8, 8, "STAR.PNG");
    // With the last argument 1 a refusal raises an alert and still returns kErrNone. With 0 it is
    // silent and returns kErrHandled. Success therefore cannot be read from the return value
    // alone.
    EXPECT_EQ(m_pCreator->AddFile(stencils, Text(upper), 1), kErrNone);
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_NE(LastAlert().find("already in this category"), std::string::npos) << LastAlert();
    EXPECT_EQ(m_pCreator->AddFile(stencils, Text(upper), 0), kErrHandled) << "refused silently";
    EXPECT_EQ(m_pCreator->AddFile(stencils, Text(File("notes.txt", "words")), 1), kErrNone);
    EXPECT_NE(LastAlert().find("not of the kind"), std::string::npos) << LastAlert();
    // Neither the duplicate nor the text file may have got in, whatever the calls returned.
    EXPECT_EQ(Files(stencils), std::vector<std::string>{"Star.png"});

    // Interface language files are never taken.
    CWidget* language = m_pCreator->AddGroup(kPackageLanguage, Text("Words"), 0, -1);
    ASSERT_NE(language, nullptr);
    int64_t tool = -1;
    EXPECT_EQ(m_pCreator->FileValidForGroup(int64_t(language->GetUserData(C::kDataUID)), Text(star), tool), 0);
    EXPECT_TRUE(m_pCreator->GetFileForGroupType(kPackageLanguage).IsEmpty());

    // Files dropped on a row go to its group, and the creator takes the drop.
    gCFRef dropped(Text(Png("Comet.png")));
    gCArray<gCFRef*> files;
    // The array and the event hold plain pointers to objects of this test, which must live until
    // the drop has been handled.
    files.Add(&dropped);
    CPV3DropManagerEvent event;
    event.m_pFiles = &files;
    // The drop lands on the title inside the row, so the creator has to find the group from one of
    // its child widgets.
    event.m_pWidget = stencils->FindByID(C::kGroupTitle);
    ASSERT_EQ(m_pCreator->HandleFilesDropped(&event), kErrNone);
    EXPECT_EQ(event.m_pTaker, m_pCreator);
    EXPECT_EQ(Files(stencils), (std::vector<std::string>{"Star.png", "Comet.png"}));

    // A drop of three with one already there adds two and tells once.
    alerts = Alerts();
    // Star.png is there already, so two of the three are added, in the order given, after the
    // files from before.
    ASSERT_EQ(m_pCreator->DropFilesToGroup(stencils, {Text(star), Text(Png("Moon.png")), Text(Png("Sun.png"))}),
              kErrNone);
    EXPECT_EQ(Files(stencils), (std::vector<std::string>{"Star.png", "Comet.png", "Moon.png", "Sun.png"}));
    EXPECT_EQ(Alerts(), alerts + 1);
}

TEST_F(PackageCreatorTest, APresetOfAnotherToolGoesToTheGroupOfItsOwnTool)
{
    CWidget* oils = m_pCreator->AddGroup(kPackageToolPresets, Text("Sketching"), 0, kOilBrush);
    ASSERT_NE(oils, nullptr);
    ASSERT_EQ(m_pCreator->AddFile(oils, Text(Preset("Wet.pvtp", "Oil Brush")), 1), kErrNone);
    // The call succeeds although the file does not go into the group it was given: a pencil preset
    // cannot stay among the oil brush presets.
    ASSERT_EQ(m_pCreator->AddFile(oils, Text(Preset("Fine.pvtp", "Pencil")), 1), kErrNone);
    // The new group takes the name of the first one and differs only in its tool, so name and kind
    // alone do not identify a group of presets.
    CWidget* pencils = m_pCreator->GetGroup(kPackageToolPresets, Text("sketching"), kPencil);
    ASSERT_NE(pencils, nullptr) << "a group for the pencil's presets was made";
    EXPECT_EQ(Files(oils), std::vector<std::string>{"Wet.pvtp"});
    EXPECT_EQ(Files(pencils), std::vector<std::string>{"Fine.pvtp"});
    // Renaming a group to its own name is refused.
    const size_t alerts = Alerts();
    // The refusal raises an alert and returns kErrNone. The old spelling must stay, even though
    // only the case differs.
    EXPECT_EQ(m_pCreator->SetGroupName(oils, Text("SKETCHING"), 1, 0), kErrNone);
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_EQ(oils->ResourceName().Utf8(), "Sketching");
    ASSERT_EQ(m_pCreator->SetGroupName(oils, Text("Wet"), 1, 0), kErrNone);
    EXPECT_EQ(oils->ResourceName().Utf8(), "Wet");
    // Removing a group takes its files with it.
    ASSERT_EQ(m_pCreator->RemoveGroup(int64_t(pencils->GetUserData(C::kDataUID)), 0), kErrNone);
    // Rows counts files as well as groups: the oil group and its Wet.pvtp are left.
    EXPECT_EQ(m_pCreator->Rows().size(), 2u);
}

TEST_F(PackageCreatorTest, ThePackageWrittenHoldsTheCompositionWithToolIds)
{
    m_pCreator->SetName(Text("Brushes"), 1, 0);
    m_pCreator->SetAuthor(Text("A. Painter"), 1, 0);
    CWidget* oils = m_pCreator->AddGroup(kPackageToolPresets, Text("Sketching"), 0, kOilBrush);
    const std::string wet = Preset("Wet.pvtp", "Oil Brush");
    ASSERT_EQ(m_pCreator->AddFile(oils, Text(wet), 1), kErrNone);
    ASSERT_EQ(m_pCreator->AddFile(oils, Text(Preset("Dry.pvtp", "Oil Brush")), 1), kErrNone);
    CWidget* stencils = m_pCreator->AddGroup(kPackageStencils, Text("Shapes"), 0, -1);
    ASSERT_EQ(m_pCreator->AddFile(stencils, Text(Png("Star.png")), 1), kErrNone);
    // A file gone since it was added is left out, and so is a group left without files.
    fs::remove(fs::path(m_Files / "Star.png"));
    const std::string out = m_Files / "Brushes.pvpkg";
    // The answer to the file dialog is queued first, because closing with OK asks at once where to
    // save.
    Desktop().Dialogs().QueueChoice(out);
    ASSERT_EQ(m_pCreator->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    CPV3PackageFile package;
    ASSERT_EQ(package.ReadPackageFile(gCFRef(Text(out))), kErrNone);
    EXPECT_EQ(package.m_sName.Utf8(), "Brushes");
    EXPECT_EQ(package.m_sAuthor.Utf8(), "A. Painter");
    // Two groups were composed. The stencils lost their only file, so that group is missing from
    // the package.
    ASSERT_EQ(package.Groups().size(), 1u);
    // The tool comes back as the same command number the group was made with.
    EXPECT_EQ(package.Groups()[0]->Tool(), kOilBrush);
    ASSERT_EQ(package.Groups()[0]->Files().size(), 2u);
    EXPECT_EQ(package.Groups()[0]->Files()[0]->Source().FileReference().Utf8(), wet);
    EXPECT_FALSE(m_pCreator->Visible()) << "the pane closes once the package is written";
}

TEST_F(PackageCreatorTest, TemplatesReadBackTheCompositionAndListWhatIsMissing)
{
    m_pCreator->SetName(Text("Brushes"), 1, 0);
    m_pCreator->SetComment(Text("For sketching"), 1, 0);
    CWidget* oils = m_pCreator->AddGroup(kPackageToolPresets, Text("Sketching"), 0, kOilBrush);
    ASSERT_EQ(m_pCreator->AddFile(oils, Text(Preset("Wet.pvtp", "Oil Brush")), 1), kErrNone);
    CWidget* stencils = m_pCreator->AddGroup(kPackageStencils, Text("Shapes"), 0, -1);
    ASSERT_EQ(m_pCreator->AddFile(stencils, Text(Png("Star.png")), 1), kErrNone);
    gCMemFile written;
    ASSERT_EQ(m_pCreator->WriteTemplate(written), kErrNone);
    // Nothing rewinds the stream after writing, so TemplateVersion must find the version wherever
    // the position stands, and so must ReadTemplate below.
    EXPECT_EQ(C::TemplateVersion(&written), C::kTemplateVersion);

    // Emptied first, so that what is checked below can only have come from the template.
    m_pCreator->ClearContents(0);
    EXPECT_TRUE(m_pCreator->Rows().empty());
    ASSERT_EQ(m_pCreator->ReadTemplate(written, gCFRef(Text("/templates/Brushes.pvpt"))), kErrNone);
    EXPECT_EQ(m_pCreator->PackageName().Utf8(), "Brushes");
    EXPECT_EQ(m_pCreator->Comment().Utf8(), "For sketching");
    // Reading a template fills the pane but does not count as a change by the user.
    EXPECT_EQ(m_pCreator->Modified(), 0);
    // Two groups with one file each make four rows.
    ASSERT_EQ(m_pCreator->Rows().size(), 4u);
    CWidget* read = m_pCreator->GetGroup(kPackageToolPresets, Text("Sketching"), kOilBrush);
    ASSERT_NE(read, nullptr) << "the tool id read back as the tool";
    EXPECT_EQ(Files(read), std::vector<std::string>{"Wet.pvtp"});
    // Files outside the library are reported by the notice but do not count as missing, since they
    // exist.
    EXPECT_TRUE(m_pCreator->MissingFiles().empty());
    // Its files lie outside the library: the user is shown them.
    auto* notice = dynamic_cast<CPV3YesNoDialog*>(
        static_cast<CPV5Pane*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr)));
    ASSERT_TRUE(notice && notice->Visible());
    EXPECT_NE(notice->MessageLabel()->String().Utf8().find(fs::path(m_Files / "Star.png").string()), std::string::npos);
}

TEST_F(PackageCreatorTest, TemplatesOfOtherMakersAreReadWithCare)
{
    const std::string star = Png("Star.png");
    const auto group = [](const std::string& text) { return Block(C::kTemplateGroup, Utf16(text)); };
    const auto file = [](const std::string& path) { return Block(C::kTemplateFile, Utf16(path)); };
    // Each call reads a new stream into the same creator, and the results below hold only what the
    // latest template brought.
    const auto read = [&](const std::string& bytes) {
        gCMemFile stream;
        (void)stream.WriteBlock(bytes.data(), int64_t(bytes.size()));
        return m_pCreator->ReadTemplate(stream, gCFRef(Text("/t.pvpt")));
    };
    // A group of two parts is passed over: its files join the group before it.
    ASSERT_EQ(read(group("Shapes|3|-1") + file(star) + group("Odd|3") + file(Png("Moon.png"))), kErrNone);
    // One group row and two file rows; no row for Odd.
    ASSERT_EQ(m_pCreator->Rows().size(), 3u);
    EXPECT_EQ(Files(m_pCreator->Rows()[0]), (std::vector<std::string>{"Star.png", "Moon.png"}));

    // Seven missing files are listed with the note that there may be more; six without it.
    for (int missing : {6, 7, 8}) {
        std::string bytes = group("Shapes|3|-1");
        // Names count from 0, so file6.png is the seventh missing file and file7.png the eighth.
        for (int i = 0; i < missing; ++i)
            bytes += file("/gone/file" + std::to_string(i) + ".png");
        ASSERT_EQ(read(bytes), kErrNone);
        // The list keeps every missing file, while the message names seven at most.
        EXPECT_EQ(m_pCreator->MissingFiles().size(), size_t(missing));
        auto* question = dynamic_cast<CPV3YesNoDialog*>(
            static_cast<CPV5Pane*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr)));
        ASSERT_TRUE(question && question->Visible());
        const std::string text = question->MessageLabel()->String().Utf8();
        EXPECT_EQ(text.find("…and more") != std::string::npos, missing >= 7) << missing;
        EXPECT_EQ(text.find("file6.png") != std::string::npos, missing >= 7) << missing;
        EXPECT_EQ(text.find("file7.png"), std::string::npos) << "seven at most";
        // The question is answered so that it is closed before the next round brings up its own.
        question->Hide(0, 1, CPV3YesNoDialog::kButton1);
    }

    // The version counts only among the first five blocks; 3 and up are refused.
    const std::string filler = Block(40, Int(1));
    EXPECT_EQ(C::TemplateVersion(nullptr), -1);
    gCMemFile late;
    // Five fillers push the version to the sixth block, where it is no longer looked for. The
    // answer is then -1, the same as for no version at all.
    const std::string lateBytes = filler + filler + filler + filler + filler + Block(C::kTemplateVersionTag, Int(9));
    (void)late.WriteBlock(lateBytes.data(), int64_t(lateBytes.size()));
    EXPECT_EQ(C::TemplateVersion(&late), -1);
    const size_t alerts = Alerts();
    // The newer version is reported by an alert, and the call still returns kErrNone.
    ASSERT_EQ(read(Block(C::kTemplateVersionTag, Int(3)) + group("Kept|3|-1")), kErrNone);
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_NE(LastAlert().find("newer version"), std::string::npos);
    // A damaged length is reported as damage, never as a newer version.
    gCMemFile damaged;
    // The lengths are spelled out because the tag contains zero bytes. Eight bytes of 0xFF read as
    // a signed 64-bit length of -1.
    const std::string damagedBytes = std::string("\x06\x00\x00\x00", 4) + std::string(8, '\xFF') + "xyz";
    (void)damaged.WriteBlock(damagedBytes.data(), int64_t(damagedBytes.size()));
    int error = kErrNone;
    // -1 alone could also mean that there is no version, so the damage is told through the error
    // argument.
    EXPECT_EQ(C::TemplateVersion(&damaged, &error), -1);
    EXPECT_NE(error, kErrNone);
    ASSERT_EQ(m_pCreator->ReadTemplate(damaged, gCFRef(Text("/t.pvpt"))), kErrNone);
    EXPECT_NE(LastAlert().find("template could not be read"), std::string::npos) << LastAlert();
}
