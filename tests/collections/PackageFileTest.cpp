// Resource package files as other programs and other people make them: the
// detector and the reader against hand-made blocks (header anywhere in the
// first eight blocks, ids of the wrong size, lengths that run backwards or
// past the end, old tool numbers), the writer read back, receipts found by
// id and named without clashes, and installation keeping every name a
// package brings inside its folder and never replacing a file.
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/PackageNames.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include "support/TestStrings.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using P = CPV3PackageFile;
using G = CPV3PackageFileGroup;

// Tests resource packages from bytes to installed files. Blocks and GroupRecord build sound or
// damaged streams by hand for the detector, the reader and the receipts. Source, Group and Written
// make real packages instead, write them to a scratch folder and read them back with InstallerLog
// listening. The installation tests then compare the files under the library folder before and
// after. A package needs an id before it can be read back, so GenerateID runs before writing.
constexpr int64_t kOilBrush = 3001000054, kPencil = 3001000055;

// Blocks as a package file holds them, built by hand.
class Blocks {
public:
    // The length is written as given and need not match the payload, which is how damaged blocks
    // are made. Returning the object lets calls be chained in the order of the file.
    Blocks& Raw(uint32_t tag, const std::string& payload, int64_t length)
    {
        m_Bytes.append(reinterpret_cast<const char*>(&tag), 4);
        m_Bytes.append(reinterpret_cast<const char*>(&length), 8);
        m_Bytes += payload;
        return *this;
    }
    Blocks& Block(uint32_t tag, const std::string& payload) { return Raw(tag, payload, int64_t(payload.size())); }
    // The bytes are taken from the method's own copy of the value, in the machine's byte order.
    Blocks& Int(uint32_t tag, int32_t value) { return Block(tag, std::string(reinterpret_cast<char*>(&value), 4)); }
    // UTF-16 units of an ASCII text, CR LF and a 0 unit.
    Blocks& String(uint32_t tag, const std::string& text) { return Block(tag, Utf16(text)); }
    Blocks& Header(const std::string& text = "PICTOVA 4 RESOURCE PACKAGE FILE") { return String(P::kTagHeader, text); }
    // The default is a valid id: 16 bytes that are not all zero. Other sizes, or a fill of 0, make
    // ids the reader must refuse.
    Blocks& ID(size_t bytes = 16, char fill = 7) { return Block(P::kTagID, std::string(bytes, fill)); }
    // A group is a block whose payload is itself a run of blocks.
    Blocks& Group(const Blocks& record) { return Block(P::kTagGroup, record.m_Bytes); }
    // Each ASCII character becomes two bytes, the low one first. "Oak" gives 3 + 2 + 1 = 6 units,
    // so 12 bytes.
    static std::string Utf16(const std::string& text)
    {
        std::string units;
        for (char c : text + "\r\n")
            units += std::string{c, '\0'};
        return units + std::string(2, '\0');
    }
    // Gives a new stream standing at its start, so one set of blocks can be read more than once.
    std::unique_ptr<gCMemFile> Stream() const
    {
        auto stream = std::make_unique<gCMemFile>();
        (void)stream->WriteBlock(m_Bytes.data(), int64_t(m_Bytes.size()));
        (void)stream->Rewind();
        return stream;
    }
    std::string m_Bytes;
};

// A group record of the kind and tool with one file record per name.
Blocks GroupRecord(int32_t kind, const std::string& name, int64_t tool, const std::vector<std::string>& files)
{
    Blocks group;
    // The tool field is 32 bits wide. 3001000054 is above the largest int32_t, so it is stored as
    // the same bits, -1293967242, and the reader has to take them back as unsigned. -1, for no
    // tool, passes through as -1.
    group.Int(G::kTagKind, kind).String(G::kTagName, name).Int(G::kTagTool, int32_t(uint32_t(tool)));
    for (const std::string& file : files) {
        Blocks record;
        // The path has a folder in front on purpose: a file is expected to be known by its last
        // part only.
        record.String(CPV3PackageFileGroupData::kTagPath, "/elsewhere/" + file)
            .Block(CPV3PackageFileGroupData::kTagData, "bytes of " + file);
        group.Block(G::kTagFile, record.m_Bytes);
    }
    return group;
}

// Hears what the installation tells its installer pane.
class InstallerLog : public gCCmdTarget {
public:
    // For log lines, size is no byte count but the kind of line, and that kind decides what data
    // points at: a group for kLineGroup, otherwise a file. Reading data before looking at size
    // would cast it to the wrong class. For a completion, size is the outcome.
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (id == P::kDataLogLine) {
            if (size == P::kLineGroup)
                m_aLines.push_back("group " + static_cast<const G*>(data)->Name().Utf8());
            else
                m_aLines.push_back((size == P::kLineFile ? "file " : "renamed ") +
                                   static_cast<const CPV3PackageFileGroupData*>(data)->FullName().Utf8());
        } else if (id == P::kDataCompleted) {
            m_aCompletions.push_back(size);
        }
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    // Lines and completions add up over all installations of one test; nothing clears them.
    std::vector<std::string> m_aLines;
    std::vector<int64_t> m_aCompletions;
};

// Adds to the UI fixture a scratch folder for sources, a log for installations and helpers that
// compare folders.
class PackageFileTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // The confirming question is the program's own, shown through the manager.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UI().SetAnimatePanes(0);
    }
    void TearDown() override
    {
        // The factory is a member of this fixture, so the program must drop its pointer before the
        // fixture goes.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    // The library folder, below which the kinds' folders and the receipts in Packages lie.
    fs::path Data() const { return fs::path(m_Folders.Data()) / "Library"; }
    // A file of the scratch folder holding its own name.
    std::string Source(const std::string& name)
    {
        const fs::path path = m_Sources / name;
        fs::create_directories(path.parent_path());
        // Each file holds its own name, so an installed copy can be traced to its source even
        // after it was renamed.
        std::ofstream(path, std::ios::binary) << "contents of " << name;
        return path.string();
    }
    // A package of the groups, written to the scratch folder and read back.
    std::unique_ptr<P> Written(const std::vector<std::unique_ptr<G>>& groups, const std::string& name = "Brushes")
    {
        P package;
        package.m_sName = Text(name);
        package.GenerateID();
        for (const auto& group : groups) {
            // The groups are rebuilt from their source paths and not moved, so a test can write
            // the same groups twice. Each call also generates a new id, so two results count as
            // different packages until one is given the other's id.
            auto copy = std::make_unique<G>(group->Kind(), group->Name(), group->Tool());
            for (const auto& file : group->Files())
                EXPECT_EQ(copy->AddFile(file->Source().FileReference()), kErrNone);
            package.AddGroup(std::move(copy));
        }
        const gCFRef file(Text(m_Sources / (name + ".pvpkg")));
        EXPECT_EQ(package.WritePackageFile(file), kErrNone);
        // A second object reads the file, so nothing kept in memory by the writer can help the
        // checks.
        auto read = std::make_unique<P>();
        EXPECT_EQ(read->ReadPackageFile(file), kErrNone);
        // The package reports to the fixture's log, which outlives it.
        read->SetInstaller(&m_Log);
        return read;
    }
    static std::unique_ptr<G> Group(int32_t kind, const std::string& name, int64_t tool,
                                    const std::vector<std::string>& paths)
    {
        auto group = std::make_unique<G>(kind, Text(name), tool);
        // AddFile refuses a file that does not exist, so the paths must come from Source or
        // another file already written.
        for (const std::string& path : paths)
            EXPECT_EQ(group->AddFile(Text(path)), kErrNone) << path;
        return group;
    }
    // Every file under the folder, by its path below it.
    static std::vector<std::string> FilesUnder(const fs::path& root)
    {
        std::vector<std::string> files;
        std::error_code error;
        // With the error_code forms a folder that does not exist gives an empty list and no
        // exception, which tests rely on before the first installation.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file())
                files.push_back(fs::relative(it->path(), root).string());
        // Directory order is not defined, so the list is sorted to be comparable.
        std::sort(files.begin(), files.end());
        return files;
    }
    // The files under the folder that were not there before.
    static std::vector<std::string> NewFiles(const fs::path& root, const std::vector<std::string>& before)
    {
        // Setting up the program may already have put files there; only what was added since the
        // first listing counts.
        std::vector<std::string> added;
        for (const std::string& file : FilesUnder(root))
            if (std::find(before.begin(), before.end(), file) == before.end())
                added.push_back(file);
        return added;
    }
    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Lives as long as the fixture, since the program keeps a pointer to it between SetUp and
    // TearDown.
    CPV5PanelFactory m_Factory;
    ScratchFolder m_Sources;
    InstallerLog m_Log;
};

} // namespace

TEST_F(PackageFileTest, TheDetectorFindsTheHeaderInTheFirstEightBlocksOnly)
{
    const auto filler = [](Blocks& b, int n) {
        // Harmless blocks with tags from 40 up, used only to push the header further back.
        for (int i = 0; i < n; ++i)
            b.Int(40 + i, i);
    };
    // The answer without and with the version asked for: the search for
    // the version ends at the version block.
    struct SCase {
        const char* pWhat;
        Blocks blocks;
        int nAnswer;
        int nVersion;
        // Left at -1, the answer is expected to be the same whether or not the version is asked
        // for.
        int nAnswerWithVersion = -1;
    };
    std::vector<SCase> cases;
    cases.push_back({"the newer header", Blocks().Header().Int(P::kTagVersion, 2), 1, 2});
    cases.push_back({"the older header in another case with blanks",
                     Blocks().Header("  pictova 3 Resource Package File \t").Int(P::kTagVersion, 1), 1, 1});
    Blocks eighth;
    // Seven fillers make the header the eighth block, the last one looked at. The version is then
    // the ninth, so it is not found and the case leaves it unchecked.
    filler(eighth, 7);
    eighth.Header().Int(P::kTagVersion, 2);
    cases.push_back({"the header as the eighth block", eighth, 1, -1});
    Blocks ninth;
    // One filler more puts the header out of reach, and the file is not taken for a package.
    filler(ninth, 8);
    ninth.Header().Int(P::kTagVersion, 2);
    cases.push_back({"the header as the ninth block", ninth, 0, -1});
    // The search for the version ends at the version block, here before the header has been seen.
    // The answer is 0 with the version asked for and 1 without, yet the version 2 is still handed
    // back.
    cases.push_back({"a version before the header", Blocks().Int(P::kTagVersion, 2).Header(), 1, 2, 0});
    cases.push_back({"another header", Blocks().Header("PICTOVA 4 RESOURCE PACK"), 0, -1});
    // A block's head is 12 bytes, so a length of -12 leads back to the start of the same block. A
    // reader that followed it would go round forever.
    cases.push_back({"a length that runs backwards first", Blocks().Raw(9, "", -12).Header(), 0, -1});
    cases.push_back({"nothing", Blocks(), 0, -1});
    for (const SCase& c : cases) {
        auto stream = c.blocks.Stream();
        EXPECT_EQ(P::IsPackageFile(stream.get(), nullptr), c.nAnswer) << c.pWhat;
        int version = -1;
        EXPECT_EQ(P::IsPackageFile(stream.get(), &version), c.nAnswerWithVersion == -1 ? c.nAnswer : c.nAnswerWithVersion)
            << c.pWhat;
        // -1 marks cases where the version is not part of the expectation.
        if (c.nVersion != -1) {
            EXPECT_EQ(version, c.nVersion) << c.pWhat;
        }
        // Both calls leave the stream at its start, so a caller can go straight on to read the
        // package.
        EXPECT_EQ(stream->GetFilePos(), 0) << c.pWhat;
    }
}

TEST_F(PackageFileTest, TheReaderRefusesDamagedIdsAndLengthsAndPassesOverWhatRunsPastTheEnd)
{
    const Blocks good = GroupRecord(kPackageStickers, "Leaves", -1, {"Oak.pvss"});
    struct SCase {
        const char* pWhat;
        Blocks blocks;
        int nResult;
    };
    std::vector<SCase> cases;
    // Here the id comes last, while the case with the oversized preview has it right after the
    // header and no version block. Both are read.
    cases.push_back({"a sound package", Blocks().Header().Int(P::kTagVersion, 2).Group(good).ID(), kErrNone});
    cases.push_back({"no id", Blocks().Header().Int(P::kTagVersion, 2).Group(good), kErrCreateObject});
    cases.push_back({"a zero id", Blocks().Header().Group(good).ID(16, 0), kErrCreateObject});
    cases.push_back({"an id of 15 bytes", Blocks().Header().Group(good).ID(15), kErrCreateObject});
    cases.push_back({"an id of 17 bytes", Blocks().Header().Group(good).ID(17), kErrCreateObject});
    // From the end of the block's 12-byte head, -14 leads to 2 bytes before the block itself, into
    // the id.
    cases.push_back({"a block that runs backwards", Blocks().Header().ID().Raw(30, "xx", -14), kErrCreateObject});
    Blocks backwardsInGroup = good;
    // The same inside a group: -20 from the end of the head lands 8 bytes before the record.
    // Damage within a group makes the whole package unreadable.
    backwardsInGroup.Raw(G::kTagFile, "some bytes", -20);
    cases.push_back({"a file record that runs backwards",
                     Blocks().Header().ID().Group(backwardsInGroup), kErrCreateObject});
    // 4000 bytes are promised and 3 are there. Such a block is passed over, and the package loads
    // without a preview.
    cases.push_back({"a preview past the end", Blocks().Header().ID().Group(good).Raw(P::kTagPreview, "png", 4000),
                     kErrNone});
    // This preview is complete but is no image, and that does fail the package, unlike one that
    // runs past the end.
    cases.push_back({"an undecodable preview", Blocks().Header().ID().Block(P::kTagPreview, "not a png"),
                     kErrCreateObject});
    for (const SCase& c : cases) {
        auto stream = c.blocks.Stream();
        P package;
        EXPECT_EQ(package.ReadPackage(*stream), c.nResult) << c.pWhat;
        if (c.nResult == kErrNone) {
            // These checks hold for both sound cases, so the block passed over must not have cost
            // the package its group.
            ASSERT_EQ(package.Groups().size(), 1u) << c.pWhat;
            EXPECT_EQ(package.Groups()[0]->Name().Utf8(), "Leaves");
            ASSERT_EQ(package.Groups()[0]->Files().size(), 1u);
            EXPECT_EQ(package.Groups()[0]->Files()[0]->FullName().Utf8(), "Oak.pvss");
            EXPECT_EQ(package.Groups()[0]->Files()[0]->Data(), nullptr) << "bytes are read when installing";
            EXPECT_EQ(package.Preview(), nullptr) << c.pWhat;
        }
    }
}

TEST_F(PackageFileTest, OlderToolNumbersMoveUpAndUnsupportedToolsLoseOnlyTheirGroup)
{
    // Writes one group of tool presets and one of stencils. The stencils have no tool, so they
    // show whether the rest survives when the presets are dropped. The tool argument is 32 bits
    // wide, so the large numbers wrap here and come back by way of the unsigned cast in
    // GroupRecord.
    const auto read = [](int32_t version, int32_t tool) {
        auto stream = Blocks()
                          .Header()
                          .Int(P::kTagVersion, version)
                          .Group(GroupRecord(kPackageToolPresets, "Sketching", tool, {"Soft.pvtp"}))
                          .Group(GroupRecord(kPackageStencils, "Signs", -1, {"Star.png"}))
                          .ID()
                          .Stream();
        auto package = std::make_unique<P>();
        EXPECT_EQ(package->ReadPackage(*stream), kErrNone);
        return package;
    };
    auto older = read(1, 3001000041);
    ASSERT_EQ(older->Groups().size(), 2u);
    // In version 1 this tool is 13 lower: 3001000041 + 13 = 3001000054, the oil brush.
    EXPECT_EQ(older->Groups()[0]->Tool(), kOilBrush);
    EXPECT_EQ(read(1, 3001000030)->Groups()[0]->Tool(), 3001000030) << "outside the old range: as it is";
    // 3001000050 + 13 = 3001000063, the tool that the last check below reaches through its id in a
    // version 2 file. Both ways, only the stencils are left.
    auto chalk = read(1, 3001000050);
    ASSERT_EQ(chalk->Groups().size(), 1u) << "the chalk's presets are not supported";
    EXPECT_EQ(chalk->Groups()[0]->Kind(), kPackageStencils);
    // Version 2 files hold a tool id, 4900 for the oil brush, and the reader turns it into the
    // command used in memory.
    auto current = read(2, 4900);
    EXPECT_EQ(current->Groups()[0]->Tool(), kOilBrush) << "tool ids become commands";
    EXPECT_EQ(read(2, cidPV3Commands::GetToolIDFromToolCommand(3001000063))->Groups().size(), 1u);
}

TEST_F(PackageFileTest, WrittenPackagesReadBackWithToolIdsInTheFileAndCommandsInMemory)
{
    std::vector<std::unique_ptr<G>> groups;
    groups.push_back(Group(kPackageToolPresets, "Sketching", kPencil, {Source("Soft.pvtp"), Source("Hard.pvtp")}));
    groups.push_back(Group(kPackageGrains, "Rough", -1, {Source("Canvas.png")}));
    P package;
    package.m_sName = Text("Brushes");
    package.m_sAuthor = Text("A. Painter");
    package.m_sComment = Text("Two lines\nof comment");
    CImage preview(20, 10);
    ASSERT_EQ(package.SetPreview(&preview), kErrNone);
    package.GenerateID();
    // The package takes over the groups, so the pointers left in the vector are null and must not
    // be used below.
    for (auto& group : groups)
        ASSERT_EQ(package.AddGroup(std::move(group)), kErrNone);
    gCMemFile bytes;
    ASSERT_EQ(package.WritePackage(bytes), kErrNone);
    // The file holds the tool's id in the tool field of the first group.
    const std::string raw(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Length()));
    // The whole field is searched for, 12 bytes of tag and length and then the 4 of the id, so a
    // chance match of the number alone does not count.
    const Blocks field = Blocks().Int(G::kTagTool, cidPV3Commands::GetToolIDFromToolCommand(kPencil));
    EXPECT_NE(raw.find(field.m_Bytes), std::string::npos);
    // The stream is not rewound after writing, so the detector and then the reader must find the
    // start themselves.
    int version = 0;
    EXPECT_EQ(P::IsPackageFile(&bytes, &version), 1);
    EXPECT_EQ(version, P::kFormatVersion);
    P read;
    ASSERT_EQ(read.ReadPackage(bytes), kErrNone);
    EXPECT_EQ(read.ID(), package.ID());
    EXPECT_EQ(read.m_sName.Utf8(), "Brushes");
    EXPECT_EQ(read.m_sAuthor.Utf8(), "A. Painter");
    // The line break inside the comment survives the trip through the file.
    EXPECT_EQ(read.m_sComment.Utf8(), "Two lines\nof comment");
    ASSERT_NE(read.Preview(), nullptr);
    EXPECT_EQ(read.Preview()->Width(), 20);
    ASSERT_EQ(read.Groups().size(), 2u);
    // The file holds the id, yet the group gives back the command it was made with.
    EXPECT_EQ(read.Groups()[0]->Tool(), kPencil);
    ASSERT_EQ(read.Groups()[0]->Files().size(), 2u);
    EXPECT_EQ(read.Groups()[0]->Files()[1]->FullName().Utf8(), "Hard.pvtp");
    EXPECT_EQ(read.Groups()[1]->Kind(), kPackageGrains);
    // A group without files is refused and nothing of it is written.
    G empty(kPackageGrains, Text("Empty"), -1);
    gCMemFile none;
    // The refusal comes before the first byte, so a caller's file is not left with half a group.
    EXPECT_EQ(empty.WritePersistencyData(&none), kErrBadParam);
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(empty.AddFile(Text(m_Sources / "missing.png")), kErrBadParam);
}

TEST_F(PackageFileTest, GroupNamesShowTheirKindAndTool)
{
    // The separator stays even when the group has no name.
    EXPECT_EQ(G::FormattedGroupName(kPackageStencils, -1, gCString()).Utf8(), "Stencils - ");
    EXPECT_EQ(G::FormattedGroupName(kPackageToolPresets, kOilBrush, Text("Wet")).Utf8(), "Oil Brush Presets - Wet");
    // Without a tool the label is just "Presets"; with one, the tool's name goes in front.
    EXPECT_EQ(G::FormattedGroupName(kPackageToolPresets, -1, Text("Wet")).Utf8(), "Presets - Wet");
    // A kind that is not known gives an empty label and no error.
    EXPECT_EQ(G::FormattedGroupName(99, -1, Text("Odd")).Utf8(), " - Odd");
}

TEST_F(PackageFileTest, HostileNamesStayOnePlainNameInsideTheirFolder)
{
    // Each row pairs a name as a package might give it with the single folder or file name made
    // from it. Blanks at the ends are dropped, separators and inner line breaks become "_", and so
    // does a leading dot. A name of blanks alone ends up empty.
    struct SCase {
        const char* pName;
        const char* pComponent;
    } cases[] = {
        {"Leaves", "Leaves"},
        {"../../../.config/autostart", "_._.._.._.config_autostart"},
        {"..", "_."},
        {".hidden", "_hidden"},
        {"a/b\\c:d", "a_b_c_d"},
        {"  \tBlank \r\n", "Blank"},
        {"line\nbreak", "line_break"},
        {"", ""},
        {" \t ", ""},
    };
    // For "../../../.config/autostart" the first dot becomes "_" and so does each slash, while
    // later dots stay. The result is "_._.._.._.config_autostart", one name with no way up the
    // tree.
    for (const SCase& c : cases)
        EXPECT_EQ(package_names::Component(Text(c.pName)).Utf8(), c.pComponent) << c.pName;
    // 305 characters go in. The cut must come out of the middle of the name, since the suffix
    // tells what kind of file it is.
    const std::string longName = std::string(300, 'x') + ".pvtp";
    const gCString cut = package_names::Component(Text(longName));
    EXPECT_EQ(cut.Length(), package_names::kMaxComponent);
    EXPECT_EQ(cut.Utf8().substr(cut.Utf8().size() - 5), ".pvtp") << "the suffix is kept";

    const gCFolderRef root(Text(m_Sources / "root/"));
    // The cases are a path below the root, a neighbour whose name merely starts the same, a path
    // that climbs out again through "..", and the root itself. Only the first counts as inside.
    EXPECT_TRUE(package_names::PathInside(Text(m_Sources / "root/a/b.png"), root));
    EXPECT_FALSE(package_names::PathInside(Text(m_Sources / "root2/b.png"), root)) << "whole components";
    EXPECT_FALSE(package_names::PathInside(Text(m_Sources / "root/../b.png"), root));
    EXPECT_FALSE(package_names::PathInside(Text(m_Sources / "root/"), root));
}

TEST_F(PackageFileTest, InstallingPutsEveryFileInsideItsKindsFolderUnderPlainNames)
{
    std::vector<std::unique_ptr<G>> groups;
    // The name asks to climb three folders up. It becomes "_._.._.._escape", a plain folder inside
    // Stencils.
    groups.push_back(Group(kPackageStencils, "../../../escape", -1, {Source("Star.png")}));
    groups.push_back(Group(kPackageToolPresets, "Sketching", kPencil, {Source("Soft.pvtp")}));
    groups.push_back(Group(kPackageGrains, "Paper Grains", -1, {Source("Canvas.png")}));
    auto package = Written(groups);
    // A file name the package gives as a path is one name too.
    auto stream = Blocks()
                      .Header()
                      .Group(GroupRecord(kPackageStickers, "Leaves", -1, {"../../../../home/x.pvss", ".profile"}))
                      .ID(16, 3)
                      .Stream();
    P hostile;
    ASSERT_EQ(hostile.ReadPackage(*stream), kErrNone);
    // The path is cut to its last part already when the package is read, before a destination is
    // worked out.
    ASSERT_EQ(hostile.Groups()[0]->Files()[0]->FullName().Utf8(), "x.pvss");

    // Listed before the installation so that only what it adds is compared.
    const std::vector<std::string> before = FilesUnder(Data());
    // The 1 installs at once; with 0 the user is asked first.
    ASSERT_EQ(package->InstallPackageFile(nullptr, 1), kErrNone);
    // In sorted order: the receipt, named after the package, then one file per group. Tool presets
    // get a folder for their tool above the one for their group.
    EXPECT_EQ(NewFiles(Data(), before), (std::vector<std::string>{
                                            "Packages/Brushes",
                                            "Paper Grains/Canvas.png",
                                            "Stencils/_._.._.._escape/Star.png",
                                            "Tool Presets/Pencil/Sketching/Soft.pvtp",
                                        }));
    EXPECT_EQ(Contents(Data() / "Paper Grains/Canvas.png"), "contents of Canvas.png")
        << "a group named like its kind's folder installs straight into it";
    // Exactly one completion is reported for the whole package, not one per group.
    EXPECT_EQ(m_Log.m_aCompletions, std::vector<int64_t>{P::kFinished});
    // Language resources go to the user's own folder, never the program's.
    EXPECT_EQ(package_kinds::Location(kPackageLanguage), 0u);
    gCFolderRef root;
    // The expected folder lies directly in the user's data folder, beside Library and not below
    // it.
    ASSERT_EQ(package_kinds::RootFolder(kPackageLanguage, -1, 0, root), kErrNone);
    EXPECT_EQ(root.Reference().Utf8(), m_Folders.Data() + "/Languages/");
}

TEST_F(PackageFileTest, ExcludedFilesStayOutAndTakenNamesAreNeverReplaced)
{
    std::vector<std::unique_ptr<G>> groups;
    groups.push_back(Group(kPackageStencils, "Signs", -1, {Source("Star.png"), Source("Moon.png")}));
    groups.push_back(Group(kPackagePatterns, "Dots", -1, {Source("Dot.png")}));
    auto package = Written(groups);
    // The user's own Star.png is in the way; Dots is switched off entirely.
    fs::create_directories(Data() / "Stencils/Signs");
    std::ofstream(Data() / "Stencils/Signs/Star.png") << "the user's own star";
    // An exclusion names the kind, the tool, the group and the file. Case is ignored: "dots" and
    // "DOT.PNG" switch off Dot.png in the group Dots.
    const std::vector<SPackageFileExclusion> off{{kPackagePatterns, -1, Text("dots"), Text("DOT.PNG")},
                                                 {kPackageStencils, -1, Text("Signs"), Text("moon.png")}};
    // Group 1 is Dots. Its only file is off, so nothing is left to install and no folder is made
    // for it.
    EXPECT_EQ(package->Groups()[1]->HasFilesToInstall(&off), 0);
    ASSERT_EQ(package->InstallPackageFile(&off, 1), kErrNone);
    EXPECT_EQ(Contents(Data() / "Stencils/Signs/Star.png"), "the user's own star");
    // The first free name is tried from 2 upwards, so the package's star lands beside the user's.
    EXPECT_EQ(Contents(Data() / "Stencils/Signs/Star 2.png"), "contents of Star.png");
    EXPECT_FALSE(fs::exists(Data() / "Stencils/Signs/Moon.png"));
    EXPECT_FALSE(fs::exists(Data() / "Patterns/Dots"));
    // The line for a renamed file gives its name in the package, not the new one.
    EXPECT_EQ(m_Log.m_aLines, (std::vector<std::string>{"group Signs", "renamed Star.png"}))
        << "a group whose files are all off gets no line";
    // The new name is kept with the file.
    EXPECT_EQ(package->Groups()[0]->Files()[0]->m_sInstalledName.Utf8(), "Star 2.png");

    // The same package again writes nothing new: its files are there.
    auto again = Written(groups);
    // Written has given this copy an id of its own. With the first package's id it counts as the
    // same package and finds that one's receipt.
    again->SetID(package->ID());
    ASSERT_EQ(again->InstallPackageFile(&off, 1), kErrNone);
    // No "Star 3.png" appears: the file installed before under another name is recognised as this
    // package's star.
    EXPECT_EQ(FilesUnder(Data() / "Stencils/Signs"), (std::vector<std::string>{"Star 2.png", "Star.png"}));
    EXPECT_EQ(FilesUnder(Data() / "Packages"), std::vector<std::string>{"Brushes"}) << "one receipt per id";
}

TEST_F(PackageFileTest, ReceiptsAreFoundByTheirFirstBlockAndNamedClearOfOthers)
{
    P package;
    package.GenerateID();
    const fs::path receipts = Data() / "Packages";
    fs::create_directories(receipts);
    // These files do not start with this package's id, so their names count as taken.
    std::ofstream(receipts / "Brushes") << "an unrelated file";
    std::ofstream(receipts / "Brushes_2") << "another";
    gCFRef found;
    // kErrHandled means that no receipt of this package exists. The reference is then set to a
    // free name for a new one: Brushes and Brushes_2 are taken, so Brushes_3.
    EXPECT_EQ(package.GetReceiptForPackageFile(&found, Text("Brushes")), kErrHandled);
    EXPECT_EQ(found.FullName().Utf8(), "Brushes_3");
    gCFRef untouched(Text("/unchanged"));
    // Without a wanted name there is nothing to suggest, so the caller's reference is left as it
    // was.
    EXPECT_EQ(package.GetReceiptForPackageFile(&untouched, gCString()), kErrHandled);
    EXPECT_EQ(untouched.FileReference().Utf8(), "/unchanged");
    EXPECT_EQ(package.GetReceiptForPackageFile(&found, Text("../../Brushes")), kErrHandled);
    EXPECT_EQ(found.FullName().Utf8(), "_._.._Brushes") << "a package's name is one plain name too";
    // Together with Brushes and Brushes_2 this takes every name the counter can reach. The search
    // must then end with an error and not run on.
    for (int i = 3; i <= P::kMaxReceiptCounter; ++i)
        std::ofstream(receipts / ("Brushes_" + std::to_string(i))) << i;
    EXPECT_EQ(package.GetReceiptForPackageFile(&found, Text("Brushes")), kErrFileReadWrite);

    // Only a receipt whose first block is this id, with more after it, is this package's.
    const std::string id(reinterpret_cast<const char*>(package.ID().data()), 16);
    // The id is here, but as the second block, so this is not a match.
    std::ofstream(receipts / "Second", std::ios::binary) << Blocks().Int(9, 1).Block(P::kTagID, id).m_Bytes;
    // The id comes first but nothing follows it, which is no receipt either.
    std::ofstream(receipts / "Bare", std::ios::binary) << Blocks().Block(P::kTagID, id).m_Bytes;
    EXPECT_EQ(package.GetReceiptForPackageFile(&found, gCString()), kErrHandled);
    std::ofstream(receipts / "Mine", std::ios::binary) << Blocks().Block(P::kTagID, id).String(2, "Mine").m_Bytes;
    // Found by its content: no name was given, and the two near matches beside it are passed over.
    EXPECT_EQ(package.GetReceiptForPackageFile(&found, gCString()), kErrNone);
    EXPECT_EQ(found.FullName().Utf8(), "Mine");
}

TEST_F(PackageFileTest, ReceiptsReadBackForDisplayAndForTheNamesOfAnEarlierInstall)
{
    // Entries have the tag 0. One starting with ">" names a group; the others give the installed
    // path and, after "|", the file's name in the package. The damaged preview comes last, so that
    // readings stopping earlier can be told apart from those that reach it.
    const Blocks receipt = Blocks()
                               .ID()
                               .String(P::kTagName, "Brushes")
                               .String(P::kTagAuthor, "A. Painter")
                               .String(0, ">Stencils - Signs")
                               .String(0, "/data/Stencils/Signs/Star 2.png|Star.png")
                               .String(0, "/data/Stencils/Signs/Moon.png")
                               .Block(P::kTagPreview, "damaged preview");
    auto stream = receipt.Stream();
    gCString name, author;
    EXPECT_EQ(P::GetReceiptFileContents(stream.get(), &name, nullptr, nullptr, nullptr, nullptr), kErrNone)
        << "the name alone stops before the damaged preview";
    EXPECT_EQ(name.Utf8(), "Brushes");
    CImage preview;
    std::vector<gCString> entries;
    // Asking for the preview makes the reading go on to the damaged block, so it fails. What came
    // before it, the author and all three entries, has been handed over by then.
    EXPECT_EQ(P::GetReceiptFileContents(stream.get(), &name, &author, nullptr, &preview, &entries), kErrCreateObject);
    EXPECT_EQ(author.Utf8(), "A. Painter");
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(P::GetReceiptFileContents(nullptr, &name, nullptr, nullptr, nullptr, nullptr), kErrBadParam);

    P package;
    // The preview plays no part here, so the same receipt is read without an error.
    ASSERT_EQ(package.ParseReceiptFile(stream.get()), kErrNone);
    EXPECT_EQ(package.ReceiptFilePaths().size(), 2u) << "group entries are passed over";
    // Installed paths are matched without case, and the answer is the name the file had in the
    // package.
    EXPECT_EQ(package.GetReceiptNameForOriginalFile(Text("/DATA/stencils/signs/star 2.png")).Utf8(), "Star.png");
    EXPECT_EQ(package.GetReceiptNameForOriginalFile(Text("/data/Stencils/Signs/Moon.png")).Utf8(), "")
        << "an entry without \"|\" has an empty name";
    // A path the receipt does not hold comes back unchanged, so it differs from the empty name of
    // an entry without "|".
    EXPECT_EQ(package.GetReceiptNameForOriginalFile(Text("/other")).Utf8(), "/other");
    // The id block takes 12 + 16 = 28 bytes, so the next payload starts at byte 40. A length of
    // -40 leads back to the very start, and following it would never end.
    auto backwards = Blocks().ID().Raw(0, "some bytes", -40).Stream();
    EXPECT_EQ(P::GetReceiptFileContents(backwards.get(), &name, &author, nullptr, nullptr, &entries),
              kErrCreateObject);
}

TEST_F(PackageFileTest, TheUserConfirmsTheDestinationsBeforeAnythingIsWritten)
{
    std::vector<std::unique_ptr<G>> groups;
    groups.push_back(Group(kPackageStencils, "Signs", -1, {Source("Star.png")}));
    // The refusing button goes first: once the other has installed Star.png, its absence could no
    // longer be checked.
    for (int32_t button : {CPV3YesNoDialog::kButton2, CPV3YesNoDialog::kButton1}) {
        auto package = Written(groups);
        const std::vector<std::string> before = FilesUnder(Data());
        // The call returns with the question still open. The package must stay alive until the
        // answer has come, since the answer starts or cancels the installation.
        ASSERT_EQ(package->InstallPackageFile(nullptr, 0), kErrNone);
        EXPECT_EQ(FilesUnder(Data()), before) << "nothing is installed before the answer";
        auto* question = dynamic_cast<CPV3YesNoDialog*>(
            static_cast<CPV5Pane*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr)));
        ASSERT_TRUE(question && question->Visible());
        EXPECT_EQ(question->DialogID(), P::kConfirmDialog);
        const std::string message = question->MessageLabel()->String().Utf8();
        // The message names the full folder, so the user agrees to actual places and not just to a
        // group's name.
        EXPECT_NE(message.find((Data() / "Stencils/Signs/").string()), std::string::npos) << message;
        // The click goes to the real button, so the answer takes the dialog's own way back to the
        // package.
        question->GetControl(button)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
        const bool installed = button == CPV3YesNoDialog::kButton1;
        EXPECT_EQ(fs::exists(Data() / "Stencils/Signs/Star.png"), installed);
        // The log runs on over both rounds, so only the last completion belongs to this one. A
        // refusal is reported too, as kCancelled.
        EXPECT_EQ(m_Log.m_aCompletions.back(), installed ? P::kFinished : P::kCancelled);
    }
}
