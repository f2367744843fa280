/*
 * Runs the gCFileIO helpers against real files in a scratch folder, from names and types through
 * saving, copying, moving and listing to launching. The fixture swaps the spawn hook for a
 * recorder before a test and puts the former hook back afterwards, so launching tests read
 * argument lists from g_spawned instead of starting programs. Tests build references from scratch
 * paths, call a helper, then look at the disk through plain streams and POSIX calls, so a result
 * code alone does not decide the outcome.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFRelative.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "base/gFourCC.h"
#include "platform/PlatformFileOps.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"

namespace {

// Kept outside the fixture because RecordSpawn is a free function that cannot reach a test object.
// SetUp empties it, so launches of an earlier test are not counted.
std::vector<std::vector<std::string>> g_spawned;

// The 0 reports a successful launch, so the helper under test carries on as if the program had
// started.
int RecordSpawn(const std::vector<std::string>& argv)
{
    g_spawned.push_back(argv);
    return 0;
}

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_spawned.clear();
        m_pfnOldSpawn = platform::SetSpawnHook(RecordSpawn); // nothing is launched for real
    }
    void TearDown() override { platform::SetSpawnHook(m_pfnOldSpawn); }

    std::string Path(const std::string& name) const { return m_scratch / name; }
    gCFRef Ref(const std::string& name) const { return gCFRef(Text(Path(name))); }
    // An empty name gives the scratch folder itself, as the listing and launching tests use it.
    gCFolderRef Folder(const std::string& name) const
    {
        gCFolderRef f;
        f.SetFolderReference(Text(Path(name)));
        return f;
    }
    // The temporary stream is closed at the end of the statement, so the next call already finds
    // the bytes in the file.
    static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // A missing file gives an empty string just as an empty file does; use Exists where the
    // difference matters.
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    ScratchFolder m_scratch;
    platform::SpawnHook m_pfnOldSpawn = nullptr;
};

TEST(FileIONames, MacTypeOfExtension)
{
    EXPECT_EQ(gCFileIO::GetMacTypeFromExtension(Text("psd")), gFourCC("8BPS"));
    EXPECT_EQ(gCFileIO::GetMacTypeFromExtension(Text(".PSD")), gFourCC("8BPS"));
    EXPECT_EQ(gCFileIO::GetMacTypeFromExtension(Text("ptg")), gFourCC("PVTG"));
    EXPECT_EQ(gCFileIO::GetMacTypeFromExtension(Text("xyz")), gFourCC("????"));
    EXPECT_EQ(gCFileIO::GetMacTypeFromExtension(Text("")), gFourCC("????"));
    EXPECT_EQ(gCFileIO::IsLegalPath(Text("a b.ptg")), 1);
    EXPECT_EQ(gCFileIO::IsLegalPath(Text("a/b")), 0);
    EXPECT_EQ(gCFileIO::RemoveRelativeFolder(Text("x")), kErrNotImplemented);
}

TEST_F(FileIOTest, SaveAndLoadWholeFiles)
{
    // The old text is longer than the new one, 12 bytes against 5, so a save that forgot to
    // truncate would leave a tail and fail the comparison.
    Put(Path("doc"), "old contents");
    gCMemFile mem;
    ASSERT_EQ(mem.WriteBlock("hello", 5), 0);
    gCFRef ref = Ref("doc");
    EXPECT_EQ(gCFileIO::SaveMemFile(&mem, &ref), 0);
    EXPECT_EQ(Get(Path("doc")), "hello");
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(m_scratch.Path(), entries);
    EXPECT_EQ(entries.size(), 1u); // no temporary file left behind

    gCMemFile loaded;
    EXPECT_EQ(gCFileIO::LoadMemFile(loaded, &ref), 0);
    EXPECT_EQ(loaded.Length(), 5);
    // Loading leaves the position at the start, so a caller can read at once without a rewind.
    EXPECT_EQ(loaded.GetFilePos(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.Data()), 5), "hello");

    gCFRef missing = Ref("none");
    EXPECT_EQ(gCFileIO::LoadMemFile(loaded, &missing), kErrFileOpen);
    // The cast picks the gCFile overload; a bare nullptr would fit the reference pointer just as
    // well.
    EXPECT_EQ(gCFileIO::LoadMemFile(loaded, static_cast<gCFile*>(nullptr)), kErrBadParam);
}

TEST_F(FileIOTest, InitSaveFileCreatesWhatTheModeCannot)
{
    gCFRef ref = Ref("new");
    gCFile file;
    // Read-only mode does not create a missing file by itself, so success here means that
    // InitSaveFile made it first.
    EXPECT_EQ(gCFileIO::InitSaveFile(file, ref, nullptr, kOpenReadOnly), 0);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(Exists(Path("new")));
    gCFRef none;
    EXPECT_EQ(gCFileIO::InitLoadFile(file, none, nullptr, kOpenReadOnly), kErrHandled) << "no reference: the user was asked and cancelled";
}

TEST_F(FileIOTest, CopiesAndMovesNeverOverwrite)
{
    Put(Path("a"), "A");
    Put(Path("b"), "B");
    gCFRef a = Ref("a"), b = Ref("b"), c = Ref("c");
    // An existing target is refused whether the third argument is 1 or 0, and b keeps its bytes.
    // The copy to c works because nothing has that name yet.
    EXPECT_EQ(gCFileIO::FileCopy(a, b, 1), kErrBadParam);
    EXPECT_EQ(gCFileIO::FileCopy(a, b, 0), kErrBadParam);
    EXPECT_EQ(Get(Path("b")), "B");
    EXPECT_EQ(gCFileIO::FileCopy(a, c, 1), 0);
    EXPECT_EQ(Get(Path("c")), "A");

    // A refused move must leave both sides alone: the source may not be gone when the target was
    // not written.
    EXPECT_EQ(gCFileIO::FileMove(a, b), kErrBadParam);
    EXPECT_EQ(Get(Path("a")), "A");
    EXPECT_EQ(Get(Path("b")), "B");
    gCFRef d = Ref("d");
    EXPECT_EQ(gCFileIO::FileMove(a, d), 0);
    EXPECT_FALSE(Exists(Path("a")));
    EXPECT_EQ(Get(Path("d")), "A");

    ASSERT_EQ(mkdir(Path("sub").c_str(), 0700), 0);
    gCFolderRef sub = Folder("sub");
    // With a folder as target the file keeps its own name, so d arrives as sub/d.
    EXPECT_EQ(gCFileIO::FileCopy(d, sub, 1), 0);
    EXPECT_EQ(Get(Path("sub/d")), "A");
    // The third argument renames the file on arrival. A name that climbs out of the folder is
    // refused with d still in place, which the next move relies on.
    EXPECT_EQ(gCFileIO::FileMove(d, sub, Text("../escaped")), kErrBadParam);
    EXPECT_EQ(gCFileIO::FileMove(d, sub, Text("e")), 0);
    EXPECT_EQ(Get(Path("sub/e")), "A");
}

TEST_F(FileIOTest, NamesFromOutsideCannotLeaveTheirRoot)
{
    Put(Path("secret"), "s");
    gCFile file;
    EXPECT_EQ(gCFileIO::InitLoadFile(file, Text("../" + Path("secret")), kOpenReadOnly, 0), kErrBadParam);
    // Here 0 means no, while the calls around it return error codes. The depth runs 1, 0, -1, so
    // the name ends above its root although it starts inside.
    EXPECT_EQ(gCFileIO::VerifyRelativeName(Text("a/../../secret"), 0), 0);
    gCFolderRef folder = Folder("");
    // Deleting reports the same kind of name as kErrFileReadWrite, not as kErrBadParam.
    EXPECT_EQ(gCFileIO::FileDelete(folder, Text("../x")), kErrFileReadWrite);
    EXPECT_EQ(gCFileIO::MakeRelativeFolder(Text("../up"), 1), kErrBadParam);
}

TEST_F(FileIOTest, ListingSplitsFilesAndFolders)
{
    Put(Path("f"), "");
    ASSERT_EQ(mkdir(Path("d").c_str(), 0700), 0);
    gCFolderRef folder = Folder("");
    gCArray<gCFRef*> files;
    EXPECT_EQ(gCFileIO::GetDirectoryContents(folder, &files, nullptr), 0);
    EXPECT_EQ(files.GetSize(), 2); // without a folder list, folders come as files
    gCArray<gCFRef*> onlyFiles;
    gCArray<gCFolderRef*> folders;
    EXPECT_EQ(gCFileIO::GetDirectoryContents(folder, &onlyFiles, &folders), 0);
    ASSERT_EQ(onlyFiles.GetSize(), 1);
    ASSERT_EQ(folders.GetSize(), 1);
    EXPECT_EQ(onlyFiles[0]->FileReference(), Text(Path("f")));
    // Folder references end in a slash, file references do not.
    EXPECT_EQ(folders[0]->Reference(), Text(Path("d") + "/"));
    // The listing hands over heap objects that the caller owns, and the arrays hold plain
    // pointers, so the entries are deleted by hand.
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    delete onlyFiles[0];
    delete folders[0];
    EXPECT_EQ(gCFileIO::IsFolderEmpty(Folder("d")), 1);
    // A missing folder also counts as empty, so a 1 does not prove that the folder exists.
    // GetDirectoryContents tells the two apart.
    EXPECT_EQ(gCFileIO::IsFolderEmpty(Folder("missing")), 1);
    EXPECT_EQ(gCFileIO::IsFolderEmpty(folder), 0);
}

TEST_F(FileIOTest, AFolderThatCannotBeListedIsNoEmptyFolder)
{
    Put(Path("file"), "");
    ASSERT_EQ(mkdir(Path("locked").c_str(), 0), 0);
    struct Case {
        std::string path;
        int result;
    };
    // No name and a missing folder are "not found"; something that exists but cannot be listed is
    // "cannot open".
    std::vector<Case> cases = {{"", kErrFileNotFound}, {Path("missing"), kErrFileNotFound}, {Path("file"), kErrFileOpen}};
    // The superuser reads any folder.
    if (geteuid() != 0)
        cases.push_back({Path("locked"), kErrFileOpen});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gCFolderRef folder; // empty: no folder named at all
        if (!c.path.empty())
            folder.SetFolderReference(Text(c.path));
        gCArray<gCFRef*> files;
        gCArray<gCFolderRef*> folders;
        EXPECT_EQ(gCFileIO::GetDirectoryContents(folder, &files, &folders), c.result);
        // Both lists stay empty on failure, so the result code is the one sign that sets this
        // apart from an empty folder.
        EXPECT_EQ(files.GetSize() + folders.GetSize(), 0);
    }
    EXPECT_EQ(chmod(Path("locked").c_str(), 0700), 0);
}

TEST_F(FileIOTest, FolderCopyAndDeleteNeverFollowLinks)
{
    ASSERT_EQ(mkdir(Path("outside").c_str(), 0700), 0);
    Put(Path("outside/keep"), "K");
    ASSERT_EQ(mkdir(Path("tree").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("tree/inner").c_str(), 0700), 0);
    Put(Path("tree/top"), "T");
    Put(Path("tree/inner/deep"), "D");
    // One link leads out of the tree, the other back to its top. Following the first would copy or
    // delete outside/keep; following the second would never end.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/link").c_str()), 0);
    ASSERT_EQ(symlink(Path("tree").c_str(), Path("tree/inner/loop").c_str()), 0);

    gCFolderRef tree = Folder("tree"), copy = Folder("copy");
    ASSERT_EQ(gCFileIO::MakeFolder(copy), 0);
    EXPECT_EQ(gCFileIO::FolderCopy(tree, copy, 1), 0);
    // The contents of tree land directly in copy, not in copy/tree.
    EXPECT_EQ(Get(Path("copy/top")), "T");
    EXPECT_EQ(Get(Path("copy/inner/deep")), "D");
    // Exists follows links, but both link targets are still there at this point, so false means
    // that no link was made.
    EXPECT_FALSE(Exists(Path("copy/link")));
    EXPECT_FALSE(Exists(Path("copy/inner/loop")));
    gCFolderRef inside = Folder("tree/inner");
    // A copy into its own subfolder would keep meeting its own output.
    EXPECT_EQ(gCFileIO::FolderCopy(tree, inside, 1), kErrBadParam);

    EXPECT_EQ(gCFileIO::FolderDelete(tree), 0);
    EXPECT_FALSE(Exists(Path("tree")));
    EXPECT_EQ(Get(Path("outside/keep")), "K");
}

TEST_F(FileIOTest, ByteCopyCopiesEverythingOrNothing)
{
    gCMemFile empty, target;
    EXPECT_EQ(gCFileIO::ByteCopy(empty, target), 0);
    EXPECT_EQ(target.Length(), 0);

    gCMemFile source;
    std::string big(300000, 'x');
    ASSERT_EQ(source.WriteBlock(big.data(), static_cast<long long>(big.size())), 0);
    gCFile file;
    ASSERT_EQ(file.Open(Text(Path("big")), kOpenWriteNew), 0);
    // The source still stands at its end after WriteBlock, yet all 300000 bytes arrive: ByteCopy
    // does not depend on the caller rewinding.
    EXPECT_EQ(gCFileIO::ByteCopy(source, file), 0);
    // Close has to come before the comparison, since a file opened with kOpenWriteNew gets its
    // contents only then.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(Get(Path("big")), big);
}

TEST_F(FileIOTest, LaunchingOpensOnlyAddressesAndDocuments)
{
    EXPECT_EQ(gCFileIO::URLExecute(Text("")), kErrCreateObject);
    for (const char* refused : {"file:///etc/passwd", "smb://host/share", "javascript:alert(1)", "-x", "http:relative"})
        EXPECT_EQ(gCFileIO::URLExecute(Text(refused)), kErrBadParam) << refused;
    EXPECT_TRUE(g_spawned.empty());
    EXPECT_EQ(gCFileIO::URLExecute(Text("HTTPS://example.com/a b")), 0);
    ASSERT_EQ(g_spawned.size(), 1u);
    // The scheme is matched without regard to case but passed on as given, and the space becomes
    // %20. The address stays one argument.
    EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", "HTTPS://example.com/a%20b"}));

    g_spawned.clear();
    // The literal is split because E is a hex digit and would otherwise be taken into the \x7f
    // escape.
    Put(Path("program"), "\x7f" "ELF....");
    Put(Path("script.txt"), "#!/bin/sh\n");
    Put(Path("runme.desktop"), "[Desktop Entry]\n");
    Put(Path("marked"), "text");
    chmod(Path("marked").c_str(), 0755);
    // Each file is refused for a different sign of a program: the ELF mark, the #! line, the
    // desktop entry, and execute permission on plain text.
    for (const char* name : {"program", "script.txt", "runme.desktop", "marked"})
        EXPECT_EQ(gCFileIO::OSExecute(Text(Path(name)), gCString()), kErrBadParam) << name;
    EXPECT_EQ(gCFileIO::OSExecute(Text(Path("missing.ptg")), gCString()), kErrFileNotFound);
    EXPECT_TRUE(g_spawned.empty());

    Put(Path("picture.ptg"), "data");
    gCFRef doc = Ref("picture.ptg");
    EXPECT_EQ(gCFileIO::OSExecute(doc, gCString()), 0);
    gCFolderRef folder = Folder("");
    EXPECT_EQ(gCFileIO::OSExecute(folder, gCString()), 0);
    ASSERT_EQ(g_spawned.size(), 2u);
    EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", Path("picture.ptg")}));
}

TEST_F(FileIOTest, StandardFoldersFollowXdg)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the text getenv returned. Afterwards old serves only to
    // tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", m_scratch.Path().c_str(), 1);
    gCFolderRef prefs;
    const int rc = gCFileIO::GetOSUserPrefsFolder(&prefs);
    old ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(prefs.Reference(), Text(Path("pictova/")));
    EXPECT_EQ(gCFileIO::GetOSUserPrefsFolder(nullptr), kErrBadParam);
}

} // namespace
