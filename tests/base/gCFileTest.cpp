/*
 * Takes gCFile through its life on real files: opening in several modes, buffered writing,
 * seeking, reading text, editing in place and closing. A test opens a stream on a scratch path,
 * works on it and then reads the file back by other means. Writes are gathered in a buffer, and
 * kOpenWriteNew replaces its target only on Close, so Close must succeed before the file is
 * compared. Failures are provoked with a file size limit, the /dev/full device and symbolic links.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "platform/PlatformFileOps.h"
#include "support/ScratchFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

class FileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_scratch / name; }
    static gCString Text(const std::string& utf8)
    {
        gCString s;
        s.CopyStringUtf8(utf8);
        return s;
    }
    static void Put(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static Bytes Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Opens a file holding the bytes in mode 0.
    void OpenWith(gCFile& f, const Bytes& bytes)
    {
        Put(Path("data"), bytes);
        // A failed ASSERT_EQ leaves only this helper; the calling test would go on with a stream
        // that is not open.
        ASSERT_EQ(f.Open(Text(Path("data")), kOpenReadWrite), 0);
    }

    // gtest builds a new fixture for each test, so names such as "doc" can be used again without
    // meeting older files.
    ScratchFolder m_scratch;
};

TEST_F(FileTest, ModesCreateTruncateOrRefuse)
{
    Put(Path("old"), Bytes(100, 7));
    gCFile f;
    ASSERT_EQ(f.Open(Text(Path("old")), kOpenReadWrite), 0);
    EXPECT_EQ(f.Length(), 100);
    EXPECT_EQ(f.GetFilePos(), 0);
    // f is still open from the first Open. Opening again is allowed and starts over in the new
    // mode.
    ASSERT_EQ(f.Open(Text(Path("old")), kOpenWriteNew), 0);
    EXPECT_EQ(f.Length(), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_TRUE(Get(Path("old")).empty());

    // Read-only mode neither opens nor creates a missing file, while kOpenReadWrite below does
    // create one.
    EXPECT_EQ(f.Open(Text(Path("missing")), kOpenReadOnly), kErrFileOpen);
    EXPECT_NE(access(Path("missing").c_str(), F_OK), 0);
    EXPECT_EQ(f.Open(Text(Path("x")), EFileOpenMode(4)), kErrBadParam);
    ASSERT_EQ(f.Open(Text(Path("new")), kOpenReadWrite), 0);
    EXPECT_EQ(access(Path("new").c_str(), F_OK), 0);
    EXPECT_EQ(f.FileName(), Text(Path("new")));
}

TEST_F(FileTest, WholeFileWriteReplacesTheTargetOnlyOnClose)
{
    Put(Path("doc"), Bytes{1, 2, 3});
    // Writing goes through a link, so the new contents must reach the file it names. Replacing the
    // link itself would leave doc unchanged and turn link into a plain file.
    ASSERT_EQ(symlink(Path("doc").c_str(), Path("link").c_str()), 0);
    gCFile f;
    ASSERT_EQ(f.Open(Text(Path("link")), kOpenWriteNew), 0);
    EXPECT_EQ(f.WriteBlock("new", 3), 0);
    EXPECT_EQ(Get(Path("doc")), (Bytes{1, 2, 3})); // an interrupted save leaves the old file
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Get(Path("doc")), (Bytes{'n', 'e', 'w'}));
    char target[256] = {};
    EXPECT_GT(readlink(Path("link").c_str(), target, sizeof target), 0); // still a link
}

TEST_F(FileTest, FullDiskKeepsTheOldFileAndReportsTheFailure)
{
    Put(Path("doc"), Bytes(100, 9));
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error that gCFile can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    gCFile f;
    int rcOpen = f.Open(Text(Path("doc")), kOpenWriteNew);
    int rcWrite = f.WriteBlock(Bytes(80, 1).data(), 80);
    int rcClose = f.Close();
    // Limit and signal are restored before the first expectation, so that a failure report is not
    // itself written under a 50-byte limit. This is why the codes wait in variables.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(rcOpen, 0);
    EXPECT_EQ(rcWrite, 0); // gathered in the buffer
    // The 80 bytes meet the limit of 50 only when the buffer is flushed, so a caller who ignores
    // the result of Close would miss the loss.
    EXPECT_EQ(rcClose, kErrFileReadWrite);
    EXPECT_EQ(Get(Path("doc")), Bytes(100, 9));
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(m_scratch.Path(), entries);
    EXPECT_EQ(entries.size(), 1u); // the temporary file is gone
}

TEST_F(FileTest, WriteFailuresAreReported)
{
    gCFile full;
    // On Linux writing to /dev/full fails with "no space left", while opening it succeeds.
    ASSERT_EQ(full.Open(Text("/dev/full"), kOpenWriteNew), 0);
    EXPECT_EQ(full.WriteInt32(5), 0);
    // 131072 bytes are too many to wait in the buffer, so the failure shows at once, and Close
    // reports it again.
    EXPECT_EQ(full.WriteBlock(Bytes(1 << 17).data(), 1 << 17), kErrFileReadWrite);
    EXPECT_EQ(full.Close(), kErrFileReadWrite);

    ASSERT_EQ(full.Open(Text("/dev/full"), kOpenWriteNew), 0);
    EXPECT_EQ(full.WriteInt32(5), 0);
    // Four bytes alone stay in the buffer, so here Close is the first call to fail.
    EXPECT_EQ(full.Close(), kErrFileReadWrite);

    Put(Path("ro"), Bytes{1});
    gCFile ro;
    ASSERT_EQ(ro.Open(Text(Path("ro")), kOpenReadOnly), 0);
    // A read-only stream refuses even one byte straight away instead of buffering it until Close.
    EXPECT_EQ(ro.WriteInt8(2), kErrFileReadWrite);
    EXPECT_EQ(ro.SetLength(0), kErrFileReadWrite);
}

TEST_F(FileTest, ClosedStreamReportsCodesNotValues)
{
    gCFile f;
    long long n = 0;
    int v = 0;
    // The form without an argument answers -1, as 0 would be a valid position; the form with an
    // argument returns a code.
    EXPECT_EQ(f.GetFilePos(), -1);
    EXPECT_EQ(f.GetFilePos(n), kErrInvalidFile);
    EXPECT_EQ(f.Length(), 0);
    EXPECT_EQ(f.FileEnd(), 1);
    EXPECT_EQ(f.ReadInt32(v), kErrInvalidFile);
    EXPECT_EQ(f.WriteInt32(1), kErrInvalidFile);
    // On a closed stream the codes differ from call to call: WriteBuffer gives 0 where WriteInt32
    // gives kErrInvalidFile.
    EXPECT_EQ(f.WriteBuffer(&v, 4), 0);
    EXPECT_EQ(f.SetFilePos(0), kErrInvalidFile);
    EXPECT_EQ(f.SetLength(0), kErrBadParam);
    EXPECT_EQ(f.ReadBuffer(&v, 4), kErrBadParam);
    EXPECT_EQ(f.DeleteBlock(0, 1), kErrBadParam);
}

TEST_F(FileTest, TextWritersAddNoTerminator)
{
    // WriteString stores two bytes per character, low byte first, so "ab" becomes 61 00 62 00.
    // With fLine set, CR LF follows in the same width. WriteAsciiString stores one byte per
    // character.
    struct Case {
        int fAscii, fLine;
        Bytes want;
    } cases[] = {
        {0, 1, {0x61, 0, 0x62, 0, 0x0D, 0, 0x0A, 0}},
        {0, 0, {0x61, 0, 0x62, 0}},
        {1, 1, {0x61, 0x62, 0x0D, 0x0A}},
    };
    for (const Case& c : cases) {
        gCFile f;
        ASSERT_EQ(f.Open(Text(Path("t")), kOpenWriteNew), 0);
        EXPECT_EQ(c.fAscii ? f.WriteAsciiString(Text("ab"), c.fLine) : f.WriteString(Text("ab"), c.fLine), 0);
        EXPECT_EQ(f.Close(), 0);
        EXPECT_EQ(Get(Path("t")), c.want);
    }
}

TEST_F(FileTest, AsciiReaderKeepsTheFirstLineEndByte)
{
    // nPos shows how much was consumed, which can be more than the text holds: for CR LF the text
    // keeps only the CR, but the position 4 lies behind the LF. A 0 byte ends the line and is
    // swallowed without entering the text.
    struct Case {
        Bytes bytes;
        const char* text;
        long long nPos;
    } cases[] = {
        {{'a', 'b', 13, 10, 'c'}, "ab\r", 4},
        {{'a', 'b', 10, 'c'}, "ab\n", 3},
        {{'a', 'b', 0, 'c'}, "ab", 3},
        {{'a', 'b'}, "ab", 2},
    };
    for (const Case& c : cases) {
        gCFile f;
        OpenWith(f, c.bytes);
        gCString s;
        EXPECT_EQ(f.ReadAsciiString(s), 0);
        EXPECT_EQ(s, Text(c.text));
        EXPECT_EQ(f.GetFilePos(), c.nPos);
    }
    // A line longer than one piece, its CR LF split across pieces.
    Bytes longLine(1023, 'x');
    longLine.insert(longLine.end(), {13, 10, 'y'});
    gCFile f;
    OpenWith(f, longLine);
    gCString s;
    EXPECT_EQ(f.ReadAsciiString(s), 0);
    // 1023 letters plus the CR make 1024. The LF is consumed but not kept, which puts the position
    // at 1025, on the 'y'.
    EXPECT_EQ(s.Length(), 1024);
    EXPECT_EQ(f.GetFilePos(), 1025);
}

TEST_F(FileTest, ReadString2ReadsCrLfLinesOneByOne)
{
    gCFile f;
    // The leading FF FE mark does not become part of the text, and the last line ends in a CR with
    // no LF behind it.
    OpenWith(f, {0xFF, 0xFE, 'a', 0, 'b', 0, 13, 0, 10, 0, 'c', 0, 'd', 0, 13, 0});
    gCString s;
    EXPECT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(s, Text("ab"));
    EXPECT_EQ(f.ReadString2(s), 0);
    EXPECT_EQ(s, Text("cd"));
    // At the end of the data the call fails, so a loop over lines can stop on the code.
    EXPECT_EQ(f.ReadString2(s), kErrFileReadWrite);

    gCFile g;
    OpenWith(g, {'a', 0, 'b', 0, 13, 0, 10, 0, 'c', 0});
    EXPECT_EQ(g.ReadString(s), 0); // this reader keeps the line end, as LF
    EXPECT_EQ(s, Text("ab\n"));
    EXPECT_EQ(g.GetFilePos(), 8);
}

TEST_F(FileTest, PositionsAndShortReads)
{
    gCFile f;
    OpenWith(f, {1, 2, 3});
    EXPECT_EQ(f.SetFilePos(-1), kErrFileReadWrite);
    int v = 0x55;
    EXPECT_EQ(f.ReadInt32(v), kErrFileReadWrite); // across the end: nothing read
    EXPECT_EQ(v, 0x55);
    EXPECT_EQ(f.GetFilePos(), 0);
    unsigned char buf[8] = {};
    long long nGot = 0;
    // Unlike ReadInt32, a short read is no error here: the call returns 0 and the count tells that
    // 3 of 8 bytes came.
    EXPECT_EQ(f.ReadBufferLen(buf, 8, nGot), 0);
    EXPECT_EQ(nGot, 3);
    // The position may lie past the end, and moving it there does not lengthen the file.
    EXPECT_EQ(f.SetFilePos(10), 0);
    EXPECT_EQ(f.Length(), 3);
    EXPECT_EQ(f.FileEnd(), 1);
}

TEST_F(FileTest, BufferedWritesStayCorrectUnderSeeksReadsAndSetLength)
{
    gCFile f;
    ASSERT_EQ(f.Open(Text(Path("b")), kOpenReadWrite), 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(f.WriteInt32(i), 0);
    // The length has to include bytes that are still waiting in the buffer.
    EXPECT_EQ(f.Length(), 40);
    ASSERT_EQ(f.SetFilePos(4), 0);
    ASSERT_EQ(f.WriteInt32(100), 0);
    ASSERT_EQ(f.SetFilePos(0), 0);
    int a = 0, b = 0;
    ASSERT_EQ(f.ReadInt32(a), 0);
    ASSERT_EQ(f.ReadInt32(b), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 100);
    // Two reads have moved the position to 8, so the 7 replaces the third value, in bytes 8 to 11.
    // Bytes taken into a buffer by reading must not shift where the write lands.
    ASSERT_EQ(f.WriteInt32(7), 0);
    // Cuts the file right behind the 7 and leaves the position at the new end, so the 8 goes to
    // byte 12 and the file ends up with 16 bytes.
    ASSERT_EQ(f.SetLength(12), 0);
    EXPECT_EQ(f.GetFilePos(), 12);
    ASSERT_EQ(f.WriteInt32(8), 0);
    EXPECT_EQ(f.Close(), 0);
    const Bytes bytes = Get(Path("b"));
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[8], 7);
    EXPECT_EQ(bytes[12], 8);
}

TEST_F(FileTest, EditingInPlace)
{
    gCFile f;
    OpenWith(f, {0, 1, 2, 3, 4});
    const unsigned char add[] = {9, 9, 9};
    // The bytes become 0 1 9 9 9 2 3 4, and the position ends behind the inserted block, at 5.
    // Offset 9 is then refused because the length is 8.
    EXPECT_EQ(f.InsertBlock(2, add, 3), 0);
    EXPECT_EQ(f.GetFilePos(), 5);
    EXPECT_EQ(f.InsertBlock(9, add, 1), kErrBadParam);
    EXPECT_EQ(f.DeleteBlock(0, 1), 0);
    // Replaces one byte by two, giving 9 9 9 9 9 2 3 4. The next replacement turns the three bytes
    // from offset 2 into one, which leaves 9 9 9 2 3 4.
    EXPECT_EQ(f.ReplaceBlock(0, 1, add, 2), 0); // longer
    EXPECT_EQ(f.GetFilePos(), 2);
    EXPECT_EQ(f.ReplaceBlock(2, 3, add, 1), 0); // shorter
    EXPECT_EQ(f.DeleteBlock(5, 9), kErrBadParam);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Get(Path("data")), (Bytes{9, 9, 9, 2, 3, 4}));
}

TEST_F(FileTest, BlockMoveHandlesOverlapBothWays)
{
    Bytes data(200000);
    // The i / 251 term breaks the 256-byte period of i * 31, so a piece moved by a wrong multiple
    // of 256 would show.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + i / 251);
    for (const long long shift : {1LL, -1LL, 70000LL}) {
        gCFile f;
        OpenWith(f, data);
        const unsigned long long from = shift > 0 ? 0 : 1;
        // Takes the longest block that still fits. For 70000 that is 130000 bytes, which end
        // exactly at 200000 and still overlap their source; for 1 and -1 it is 199999.
        const unsigned long long n = data.size() - 1 - (shift > 1 ? shift - 1 : 0);
        ASSERT_EQ(f.BlockMove(from + shift, from, n), 0);
        ASSERT_EQ(f.Close(), 0);
        Bytes want = data;
        std::memmove(want.data() + from + shift, want.data() + from, n);
        EXPECT_EQ(Get(Path("data")), want) << shift;
    }
    gCFile f;
    OpenWith(f, {1, 2});
    // Two bytes moved to offset 1 would end at 3 in a file of 2; BlockMove does not lengthen the
    // file.
    EXPECT_EQ(f.BlockMove(1, 0, 2), kErrBadParam);
}

TEST_F(FileTest, CreateNewNeverOpensWhatIsThere)
{
    gCFile f;
    EXPECT_EQ(f.CreateNew(Text(Path("n"))), 0);
    EXPECT_EQ(f.WriteInt8(1), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(f.CreateNew(Text(Path("n"))), kErrFileExists);
    // The link points at nothing, so a check that follows links would find the name free, and
    // creating through it would make "elsewhere". The link itself has to count as existing.
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), Path("trap").c_str()), 0);
    EXPECT_EQ(f.CreateNew(Text(Path("trap"))), kErrFileExists);
    EXPECT_NE(access(Path("elsewhere").c_str(), F_OK), 0);

    const std::string scratch = platform::ScratchFolder();
    ASSERT_FALSE(scratch.empty());
    EXPECT_EQ(platform::ScratchFolder(), scratch);
    struct stat st;
    ASSERT_EQ(stat(scratch.c_str(), &st), 0);
    // Only the owner may enter, list or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    platform::RemoveTree(scratch); // nothing else in this program uses it
}

} // namespace
