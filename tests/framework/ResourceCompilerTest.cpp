/*
 * Compiles small text sources into resource files and compares the output byte for byte with
 * records built by TrfBytes. The fixture gives each test a fresh folder with good and bad input
 * files, and its compiler takes their names relative to that folder. Two tests also open the
 * written file through gCResourceIndex, which ties the format to its reader. Sources that must
 * fail are checked by error code and by the start of the message, which names the line. The last
 * test calls the sound and image checks directly on bytes in memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TrfTestFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CResourceCompiler.h"
#include "framework/gCResourceIndex.h"
#include "support/TestStrings.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

// The eight signature bytes of a PNG, followed by text that is no real chunk. Sources using it
// compile, so the image is not decoded. The length is given explicitly and the whole makes 25
// bytes.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR-and-the-rest";

// A PCM WAV file: 44-byte header, then the samples.
std::string Wav(int nChannels, int nBits, const std::string& samples, int nFormatTag = 1)
{
    TrfBytes b;
    // Bytes for one sample of all channels: 2 channels of 16 bits give 4.
    const int nAlign = nChannels * nBits / 8;
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples. The 16
    // is the size of the format chunk.
    b.Bytes("RIFF").Int32(int32_t(36 + samples.size())).Bytes("WAVEfmt ").Int32(16);
    // The braces build the string from single characters, so the 0 bytes are kept. Each pair is a
    // 16-bit value with the low byte first.
    b.Bytes(std::string{char(nFormatTag), 0, char(nChannels), 0}).Int32(44100).Int32(44100 * nAlign);
    b.Bytes(std::string{char(nAlign), 0, char(nBits), 0}).Bytes("data").Int32(int32_t(samples.size())).Bytes(samples);
    return b.Data();
}

gCString Utf8(const std::string& s)
{
    gCString text;
    text.CopyStringUtf8(s);
    return text;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ostringstream text;
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // the same as an empty file.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class ResourceCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a test compiles. AFailedCompileLeavesTheTargetAlone counts the files in
        // this folder, so adding one here changes its number.
        std::ofstream(Base() + "button.png", std::ios::binary) << kPng;
        std::ofstream(Base() + "click.wav", std::ios::binary) << Wav(1, 16, "abcd");
        std::ofstream(Base() + "layout.bin", std::ios::binary) << "layout";
        // A GIF signature under a PNG name: the check must go by content, not by extension.
        std::ofstream(Base() + "fake.png", std::ios::binary) << "GIF89a....";
        // 24-bit samples, which the sound check refuses although the header is consistent.
        std::ofstream(Base() + "deep.wav", std::ios::binary) << Wav(1, 24, "abcdef");
    }
    // Ends in a slash because it serves both as the folder handed to the compiler and as a plain
    // prefix for file names.
    std::string Base() const { return m_folder.Path() + "/"; }

    ScratchFolder m_folder;
    CResourceCompiler m_compiler;
};

TEST_F(ResourceCompilerTest, CompilesEveryKindOfRecord)
{
    // Mixes what the parser must accept: a comment, both kinds of line end, indentation, a blank
    // line, escaped quotes, a negative id and file names with and without quotes.
    const char* pszSource = "# interface\r\n"
                            "vers 2\n"
                            "  imag 1000 \"Button \\\"big\\\" \xC3\xA9\" file=button.png\n"
                            "audi -7 \"\" file=click.wav\n"
                            "\n"
                            "raw wdgt 3000 \"main\" file=\"layout.bin\"\n"
                            "raw imag 1001 \"again\" file=layout.bin\n";
    ASSERT_EQ(m_compiler.Compile(pszSource, Base()), 0) << m_compiler.Error();
    const gCMemFile& out = m_compiler.Output();
    const std::string bytes(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize()));
    // imag and audi records put the byte count before the file, here 25 and 44 + 4 = 48. Raw
    // records hold the file alone and skip the content check, which is why layout.bin passes as an
    // imag.
    const std::string expected = TrfBytes()
                                     .Version(2)
                                     .Record("imag", 1000, u"Button \"big\" \u00E9", TrfBytes().Int32(int32_t(kPng.size())).Bytes(kPng).Data())
                                     .Record("audi", -7, u"", TrfBytes().Int32(48).Bytes(Wav(1, 16, "abcd")).Data())
                                     .Record("wdgt", 3000, u"main", "layout")
                                     .Record("imag", 1001, u"again", "layout")
                                     .Data();
    EXPECT_EQ(bytes, expected);

    // The reader of the program indexes the file as written.
    EXPECT_EQ(m_compiler.CompileFile(Base() + "s.rc", Base() + "s.trf"), kErrFileOpen);
    // rfind with position 0 can only match at the start, so this tests for a prefix. The other
    // tests check their messages the same way.
    EXPECT_EQ(m_compiler.Error().rfind("cannot read", 0), 0u);
    std::ofstream(Base() + "s.rc", std::ios::binary) << pszSource;
    ASSERT_EQ(m_compiler.CompileFile(Base() + "s.rc", Base() + "s.trf"), 0) << m_compiler.Error();
    EXPECT_EQ(ReadAll(Base() + "s.trf"), expected);
    gCFile file;
    ASSERT_EQ(file.Open(Utf8(Base() + "s.trf"), kOpenReadOnly), 0);
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&file), 0);
    EXPECT_EQ(index.Version(), 2);
    ASSERT_EQ(index.GetCount(), 4);
    EXPECT_EQ(index.GetLocation(1000), 12);
    EXPECT_EQ(index.GetLocation(Utf8("main")), index.GetEntry(2).m_nLocation);
    EXPECT_EQ(index.GetEntry(0).m_strName, Utf8("Button \"big\" \xC3\xA9"));
    EXPECT_EQ(index.GetEntry(1).m_nID, -7);
    EXPECT_EQ(index.GetLocation(gCString()), index.GetEntry(1).m_nLocation);
}

// An image list: shared (exclusivity 0), the count, then each name as a line.
TEST_F(ResourceCompilerTest, CompilesImageLists)
{
    // This form of list names an image type and compiles without a vers line. A list with no image
    // names is valid and gets the count 0.
    ASSERT_EQ(m_compiler.Compile("list iml8 150305 \"Toggle\" \"Off\" \"On \xC3\xA9\"\nlist imlt 2 \"None\"\n", Base()), 0)
        << m_compiler.Error();
    const gCMemFile& out = m_compiler.Output();
    const std::string bytes(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize()));
    const std::string expected = TrfBytes()
                                     .Record("iml8", 150305, u"Toggle", TrfBytes().Int32(0).Int32(2).Line(u"Off").Line(u"On \u00E9").Data())
                                     .Record("imlt", 2, u"None", TrfBytes().Int32(0).Int32(0).Data())
                                     .Data();
    EXPECT_EQ(bytes, expected);
    // In turn: a type that is not an image list, an id that is not a number, a list name and an
    // image name without quotes, and no name at all.
    for (const char* bad : {"list imag 1 \"a\" \"b\"\n", "list iml8 x \"a\"\n", "list iml8 1 a \"b\"\n",
                            "list iml8 1 \"a\" b\n", "list iml8 1\n"}) {
        EXPECT_EQ(m_compiler.Compile(bad, Base()), kErrTextResource) << bad;
        EXPECT_EQ(m_compiler.Error().rfind("line 1: ", 0), 0u) << m_compiler.Error();
    }
}

// A face of the desktop: a font record whose font file is empty, named
// by the family.
TEST_F(ResourceCompilerTest, CompilesFacesAsFontRecordsWithoutBytes)
{
    ASSERT_EQ(m_compiler.Compile("face 100200 \"DejaVu Sans\"\n", Base()), 0) << m_compiler.Error();
    const gCMemFile& out = m_compiler.Output();
    const std::string bytes(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize()));
    EXPECT_EQ(bytes, TrfBytes().Record("font", 100200, u"DejaVu Sans", TrfBytes().Int32(0).Data()).Data());
    // The last source fails on its second line, because the id is already taken, so only the
    // common start of the messages is compared. An empty family name is refused too.
    for (const char* bad : {"face 1\n", "face x \"a\"\n", "face 1 a\n", "face 1 \"\"\n", "face 1 \"a\" \"b\"\n",
                            "face 1 \"a\"\nface 1 \"b\"\n"}) {
        EXPECT_EQ(m_compiler.Compile(bad, Base()), kErrTextResource) << bad;
        EXPECT_EQ(m_compiler.Error().rfind("line ", 0), 0u) << m_compiler.Error();
    }
}

TEST_F(ResourceCompilerTest, RejectsBadSourcesWithTheLine)
{
    struct Case {
        const char* source;
        int expected;
        const char* message;
    };
    const Case cases[] = {
        {"vers 2\nbogus 1 \"a\" file=button.png\n", kErrTextResource, "line 2: unknown statement 'bogus'"},
        {"vers two\n", kErrTextResource, "line 1: expected: vers"},
        {"vers 1\nvers 2\n", kErrTextResource, "line 2: a second vers"},
        {"imag 99999999999 \"a\" file=button.png\n", kErrTextResource, "line 1: expected: <id>"},
        {"imag 1 a file=button.png\n", kErrTextResource, "line 1: expected: <id>"},
        {"imag 1 \"a\"\n", kErrTextResource, "line 1: expected: <id>"},
        {"imag 1 \"a\" file=\n", kErrTextResource, "line 1: expected: <id>"},
        {"imag 1 \"a\" file=button.png extra\n", kErrTextResource, "line 1: expected: <id>"},
        {"imag 1 \"a file=button.png\n", kErrTextResource, "line 1: unclosed quote"},
        {"imag 1 \"a\" file=button.png\nimag 1 \"b\" file=button.png\n", kErrTextResource, "line 2: a second record"},
        {"raw img 1 \"a\" file=layout.bin\n", kErrTextResource, "line 1: expected a four-character type"},
        {"raw vers 1 \"a\" file=layout.bin\n", kErrTextResource, "line 1: expected a four-character type"},
        {"imag 1 \"a\" file=missing.png\n", kErrFileOpen, "line 1: cannot read"},
        {"imag 1 \"a\" file=fake.png\n", kErrInvalidFile, "line 1: "},
        {"audi 1 \"a\" file=deep.wav\n", kErrInvalidFile, "line 1: "},
        {"imag 1 \"\xC3(\" file=button.png\n", kErrTextResource, "line 1: the name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_compiler.Compile(c.source, Base()), c.expected) << c.source;
        EXPECT_EQ(m_compiler.Error().rfind(c.message, 0), 0u) << m_compiler.Error();
    }
}

// A record of chunks: its byte count, the chunks in source order, the
// children's 'hier' chunk last; texts carry one extra final unit and a 0 unit.
TEST_F(ResourceCompilerTest, CompilesRecordsOfChunks)
{
    // Child A comes first in the source but must land behind the other chunks. The flag line has
    // no value and yields its code alone.
    const char* pszSource = "record wdgt 7 \"Panel\"\n"
                            "  child \"A\" imwg\n"
                            "  xsiz real 1.5\n"
                            "  colr int 0xFF303050 int -2\n"
                            "  usrd text \"0|int|1\"\n"
                            "  flag\n"
                            "  child \"B c\" wdgt\n"
                            "end\n";
    ASSERT_EQ(m_compiler.Compile(pszSource, Base()), 0) << m_compiler.Error();
    // Builds a text as the record stores it: the characters, a space, then a 0 unit, two bytes
    // each. "A" takes 6 bytes and "B c" takes 10.
    const auto text = [](const std::u16string& t) {
        TrfBytes b;
        for (char16_t u : t + u" ")
            b.Bytes(std::string(reinterpret_cast<const char*>(&u), 2));
        return b.Bytes(std::string(2, '\0')).Data();
    };
    const float rWidth = 1.5f;
    // Chunks have no length of their own; values follow the code directly. xsiz takes 8 bytes,
    // colr 12, usrd 4 + 18 = 22 and flag 4. hier takes 32: its code, the count 2, and each child's
    // text and type, 6 + 4 and 10 + 4. The record therefore starts with the count 78.
    const std::string chunks = TrfBytes()
                                   .Uint32(gFourCC("xsiz"))
                                   .Bytes(std::string(reinterpret_cast<const char*>(&rWidth), 4))
                                   .Uint32(gFourCC("colr"))
                                   .Uint32(0xFF303050)
                                   .Int32(-2)
                                   .Uint32(gFourCC("usrd"))
                                   .Bytes(text(u"0|int|1"))
                                   .Uint32(gFourCC("flag"))
                                   .Uint32(gFourCC("hier"))
                                   .Int32(2)
                                   .Bytes(text(u"A"))
                                   .Uint32(gFourCC("imwg"))
                                   .Bytes(text(u"B c"))
                                   .Uint32(gFourCC("wdgt"))
                                   .Data();
    const gCMemFile& out = m_compiler.Output();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize())),
              TrfBytes().Record("wdgt", 7, u"Panel", TrfBytes().Int32(int32_t(chunks.size())).Bytes(chunks).Data()).Data());
}

TEST_F(ResourceCompilerTest, RejectsBadRecordsOfChunks)
{
    struct Case {
        const char* source;
        const char* message;
    };
    // A record without its end is reported at the line that opened it, not at the end of the
    // source. Inside a record a nested record line is read as a chunk, so the message asks for a
    // code. The list with items needs exactly vers 2: leaving it out and vers 3 both fail.
    // 4294967296 is 2 to the power of 32, the first id that no longer fits, and 0x123456789 needs
    // 33 bits.
    const Case cases[] = {
        {"record wdgt 1 \"a\"\n  vsbl int 1\n", "line 1: the record is not closed by end"},
        {"record wdgt 1 a\nend\n", "line 1: expected: record"},
        {"record wdgt 1 \"a\"\nend\nrecord wdgt 1 \"b\"\nend\n", "line 3: a second record"},
        {"record wdgt 1 \"a\"\n  xpos real 1,5\nend\n", "line 2: '1,5' is not a value of the form 'real'"},
        {"record wdgt 1 \"a\"\n  xpos int 0x123456789\nend\n", "line 2: '0x123456789' is not"},
        {"record wdgt 1 \"a\"\n  xpos byte 1\nend\n", "line 2: '1' is not a value of the form 'byte'"},
        {"record wdgt 1 \"a\"\n  xpos real\nend\n", "line 2: expected: <code>"},
        {"record wdgt 1 \"a\"\n  child A wdgt\nend\n", "line 2: expected: child"},
        {"record wdgt 1 \"a\"\n  child \"A\" wd\nend\n", "line 2: expected: child"},
        {"record wdgt 1 \"a\"\n  record wdgt 2 \"b\"\nend\n", "line 2: expected: <code>"},
        {"record wdgt 1 \"a\"\n  end now\n", "line 2: expected: end"},
        {"list 1 \"a\"\nend\n", "line 1: a list needs vers 2"},
        {"vers 3\nlist 1 \"a\"\nend\n", "line 2: a list needs vers 2"},
        {"vers 2\nlist 1 a\nend\n", "line 2: expected: list"},
        {"vers 2\nlist 4294967296 \"a\"\nend\n", "line 2: expected: list"},
        {"vers 2\nlist 1 \"a\"\n  item x \"b\"\nend\n", "line 3: expected: item"},
        {"vers 2\nlist 1 \"a\"\n  item 1 b\nend\n", "line 3: expected: item"},
        {"vers 2\nlist 1 \"a\"\n  item 4294967296 \"b\"\nend\n", "line 3: expected: item"},
        {"vers 2\nlist 1 \"a\"\n  xsiz real 1\nend\n", "line 3: expected: item"},
        {"vers 2\nlist 1 \"a\"\n  item 1 \"b\"\n", "line 2: the record is not closed by end"},
        {"vers 2\nlist 1 \"a\"\nend\nlist 1 \"b\"\nend\n", "line 4: a second record"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_compiler.Compile(c.source, Base()), kErrTextResource) << c.source;
        EXPECT_EQ(m_compiler.Error().rfind(c.message, 0), 0u) << m_compiler.Error();
    }
}

// A menu's list may carry its command group's id, past the signed range:
// the record holds the id's 32 bits.
TEST_F(ResourceCompilerTest, AListIdMayRunPastTheSignedRange)
{
    std::ofstream(Base() + "menu.rc", std::ios::binary) << "vers 2\nlist 3001000259 \"Cursor menu\"\n  item 7 \"a\"\nend\n";
    ASSERT_EQ(m_compiler.CompileFile(Base() + "menu.rc", Base() + "menu.trf"), 0) << m_compiler.Error();
    gCFile file;
    ASSERT_EQ(file.Open(Utf8(Base() + "menu.trf"), kOpenReadOnly), 0);
    gCResourceIndex index;
    ASSERT_EQ(index.SetupIndex(&file), 0);
    ASSERT_EQ(index.GetCount(), 1);
    // The index holds the id as signed, where 3001000259 reads as 3001000259 - 4294967296 =
    // -1293967037. The cast brings back the number written in the source.
    EXPECT_EQ(uint32_t(index.GetEntry(0).m_nID), 3001000259u);
    EXPECT_EQ(index.GetLocation(Utf8("Cursor menu")), index.GetEntry(0).m_nLocation);
}

TEST_F(ResourceCompilerTest, AFailedCompileLeavesTheTargetAlone)
{
    // The target already has content, so the test can tell an untouched file from one that was
    // emptied or replaced before the error was found.
    std::ofstream(Base() + "old.trf", std::ios::binary) << "old";
    std::ofstream(Base() + "bad.rc", std::ios::binary) << "vers 2\nimag 1 \"a\" file=missing.png\n";
    EXPECT_EQ(m_compiler.CompileFile(Base() + "bad.rc", Base() + "old.trf"), kErrFileOpen);
    EXPECT_EQ(ReadAll(Base() + "old.trf"), "old");
    // The five files of SetUp plus old.trf and bad.rc make 7. The empty braces become a default
    // directory_iterator, which is the end of the range.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 7); // no temporary left
}

TEST(ResourceCompilerChecks, WavFiles)
{
    struct Case {
        std::string bytes;
        int expected;
    };
    std::string riffTooLong = Wav(2, 16, "abcd");
    // Byte 4 is the low byte of the RIFF size. It should be 40 for this 48-byte file, and 100 runs
    // past the end.
    riffTooLong[4] = 100;
    std::string dataTooLong = Wav(2, 8, "ab");
    // Byte 40 begins the size of the sample data: it claims 9 bytes where 2 follow.
    dataTooLong[40] = 9;
    std::string fmtSecond = Wav(1, 8, "ab");
    // Overwrites the name of the format chunk at byte 12, so the first chunk is no longer a
    // format.
    fmtSecond.replace(12, 4, "LIST");
    // The compiler accepts exactly what the sound loader reads.
    std::string rateTooHigh = Wav(1, 8, "ab");
    // The sample rate at byte 24, low byte first, becomes 0x80000000, one more than a signed
    // 32-bit number can hold.
    rateTooHigh.replace(24, 4, std::string("\0\0\0\x80", 4));
    std::string oldEightBit = Wav(1, 8, "ab");
    // Byte 34 holds the bits per sample. A 0 there is accepted for this mono file with one byte
    // per sample.
    oldEightBit[34] = 0;
    // Mono 8-bit and stereo 16-bit pass. 24 bits, three channels and a format tag other than 1 are
    // refused, as is a file cut at 40 bytes, just before the data size.
    const Case cases[] = {
        {Wav(1, 8, "ab"), 0},        {Wav(2, 16, "abcd"), 0},     {Wav(1, 24, "abc"), kErrInvalidFile},
        {Wav(3, 16, "abcdef"), kErrInvalidFile}, {Wav(1, 16, "ab", 3), kErrInvalidFile},
        {riffTooLong, kErrInvalidFile}, {dataTooLong, kErrInvalidFile}, {fmtSecond, kErrInvalidFile},
        {Wav(1, 8, "ab").substr(0, 40), kErrInvalidFile}, {"", kErrInvalidFile},
        {rateTooHigh, kErrInvalidFile}, {oldEightBit, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResourceCompiler::CheckWav(Bytes(c.bytes)), c.expected) << c.bytes.size();
    EXPECT_EQ(CResourceCompiler::CheckPng(Bytes(kPng)), 0);
    // The signature alone is not enough: something has to follow it.
    EXPECT_EQ(CResourceCompiler::CheckPng(Bytes(kPng.substr(0, 8))), kErrInvalidFile);
}

} // namespace
