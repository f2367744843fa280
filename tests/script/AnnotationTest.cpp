// What a script carries besides events: binary data lines, the author
// block written into a saved recording, sound files and voice notes.
#include "ScriptTestKit.h"
#include "base/Utf16Text.h"
#include "base/gCFile.h"
#include "script/CScriptAnnotationManager.h"
#include "script/CScriptPaths.h"
#include "script/ScriptBinaryLines.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using scripttest::ScriptTest;

// Reads in binary mode, so line ends and zero bytes come back as they are on disk. A file that
// does not open gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are on hand for whoever opens the file next.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns script text into bytes that can be compared with plain literals and printed when a check
// fails.
std::string Utf8(const std::u16string& units) { return ScriptString(units).Utf8(); }

// Each byte becomes one unit, U+2500 plus its value. A line is two tabs, up to 200 units and a
// line end, so 450 bytes make lines of 200, 200 and 50.
TEST(ScriptBinaryLines, LinesOf200BytesRoundTrip)
{
    std::vector<uint8_t> bytes(450);
    // Steps of 7 reach each of the 256 byte values within the first 256 entries, as 7 and 256
    // share no factor.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    // The two ends of the byte range come first, so their units can be checked right behind the
    // two tabs.
    bytes[0] = 0x00;
    bytes[1] = 0xFF;
    std::u16string text;
    ScriptBinaryLines::Encode(bytes.data(), bytes.size(), text);
    std::vector<size_t> lengths;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find(u"\r\n", at);
        ASSERT_NE(end, std::u16string::npos);
        ASSERT_EQ(text.substr(at, 2), u"\t\t");
        // The distance to the line end less the two tabs, which leaves the number of bytes in the
        // line.
        lengths.push_back(end - at - 2);
        at = end + 2;
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{200, 200, 50}));
    EXPECT_EQ(text[2], u'\u2500');
    EXPECT_EQ(text[3], u'\u25FF');
    std::vector<uint8_t> back;
    ASSERT_TRUE(ScriptBinaryLines::DecodeLines(text, back));
    EXPECT_EQ(back, bytes);
    // A unit outside U+2500..U+25FF, or a line without its tabs, is no binary line.
    for (const char16_t* bad : {u"\t\t\u2500\u2600\r\n", u"\t\u2500\r\n", u"\t\t\u24FF\r\n"}) {
        // Emptied so that bytes from the decoding before cannot mix with this one.
        back.clear();
        EXPECT_FALSE(ScriptBinaryLines::DecodeLines(bad, back));
    }
}

// The vector decoding finds the same run and the same bytes as the
// reference on rows of odd widths, some with a unit that ends the run.
TEST(ScriptBinaryLines, VectorDecodingMatchesTheReference)
{
    // A fixed seed, so a failing row comes up again on the next run.
    std::mt19937 random(12345);
    for (size_t width : {size_t(0), size_t(1), size_t(7), size_t(31), size_t(33), size_t(199), size_t(200), size_t(1001)}) {
        for (int round = 0; round < 20; ++round) {
            std::u16string units(width, u'\0');
            for (char16_t& unit : units)
                unit = char16_t(0x2500 + random() % 256);
            // Every second row gets one unit from the whole 16-bit range. It usually ends the run
            // at that place, though it can fall among the 256 valid units by chance.
            if (round % 2 && width > 0)
                units[random() % width] = char16_t(random() % 0x10000);
            // One byte more than the row needs. It keeps its 0xAA unless the decoding writes too
            // far.
            std::vector<uint8_t> vector(width + 1, 0xAA), reference(width + 1, 0xAA);
            const size_t a = ScriptBinaryLines::DecodeRun(units.data(), width, vector.data());
            const size_t b = ScriptBinaryLines::DecodeRunReference(units.data(), width, reference.data());
            ASSERT_EQ(a, b) << width;
            // Only the bytes of the run are compared; what lies behind its end is not part of the
            // result.
            EXPECT_TRUE(std::equal(vector.begin(), vector.begin() + ptrdiff_t(a), reference.begin())) << width;
            EXPECT_EQ(vector[width], 0xAA) << "written past the row";
        }
    }
}

// An empty header still gives all its lines. The flags are padded to nine hex digits, so 0x1A2B is
// written as 0x000001A2B, and quotes inside a name get a backslash.
TEST(ScriptAnnotations, AuthorBlockLines)
{
    CScriptManager::CScriptHeaderInfo header;
    EXPECT_EQ(Utf8(CScriptAnnotationManager::AuthorBlock(header)),
              "    // === Author data\r\n    Author Name: \"\"\r\n    Script Name: \"\"\r\n    Comment: \"\"\r\n"
              "    Script Type: \"\"\r\n    Script Feature Flags: 0x000000000\r\n");
    header.sAuthorName = ScriptString(u"Ann \"the\" Painter");
    header.sScriptName = ScriptString(u"Sky");
    header.nFeatureFlags = 0x1A2B;
    const std::string block = Utf8(CScriptAnnotationManager::AuthorBlock(header));
    EXPECT_NE(block.find("    Author Name: \"Ann \\\"the\\\" Painter\"\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("    Script Name: \"Sky\"\r\n"), std::string::npos);
    EXPECT_NE(block.find("    Script Feature Flags: 0x000001A2B\r\n"), std::string::npos);
}

// The position counts bytes, not characters. Position 0 means nothing to insert and is no error; a
// negative one or one past the end gives code 6 and leaves the file alone.
TEST(ScriptAnnotations, AuthorBlockGoesOnlyInsideTheFile)
{
    ScratchFolder folder;
    const std::string path = folder / "rec.pvscript";
    // The length is given because the text contains zero bytes. The literal is split after \xFE,
    // since the a behind it would be read as another hex digit.
    const std::string original("\xFF\xFE" "a\0b\0c\0", 8);
    CScriptManager::CScriptHeaderInfo header;
    header.sAuthorName = ScriptString(u"A");
    struct SCase {
        int64_t position;
        int code;
        bool changed;
    };
    // The file has 8 bytes, so 9 is the first position outside and 8 adds the block at the end.
    // Position 4 lies between the a and the b.
    for (const SCase& c : {SCase{0, 0, false}, SCase{-3, 6, false}, SCase{9, 6, false}, SCase{1LL << 40, 6, false},
                           SCase{4, 0, true}, SCase{8, 0, true}}) {
        WriteAll(path, original);
        EXPECT_EQ(CScriptAnnotationManager::InsertScriptAuthorDetails(header, c.position, path), c.code) << c.position;
        const std::string now = ReadAll(path);
        if (!c.changed) {
            EXPECT_EQ(now, original) << c.position;
            continue;
        }
        const std::string block = Utf16Text::LittleEndianBytes(CScriptAnnotationManager::AuthorBlock(header));
        EXPECT_EQ(now, original.substr(0, size_t(c.position)) + block + original.substr(size_t(c.position)));
    }
    // Nothing is left beside the script.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

// Without a microphone (or any audio engine) a voice note does not start, and says so.
TEST(ScriptAnnotations, AVoiceNoteWithoutAMicrophoneReturnsItsCode)
{
    CScriptAnnotationManager annotations;
    ScratchFolder folder;
    WriteAll(folder / "s.pvscript", "xx");
    gCFile script(0);
    gCString path;
    path.CopyStringUtf8(folder / "s.pvscript");
    ASSERT_EQ(script.Open(path, kOpenReadOnly), 0);
    EXPECT_NE(annotations.RecordVoiceAnnotationStart(&script), 0);
    EXPECT_FALSE(annotations.Recording());
    EXPECT_TRUE(annotations.Idle());
    // A missing script file is also answered with a code.
    EXPECT_NE(annotations.RecordVoiceAnnotationStart(nullptr), 0);
}

// Points the script paths at a scratch folder for each test.
class SoundFileTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        CScriptPaths::SetRoot(m_Sandbox.Path());
    }
    void TearDown() override
    {
        // The root is set through a static call and outlives the test object, so it has to be
        // cleared or later tests would look in a deleted folder.
        CScriptPaths::SetRoot({});
        ScriptTest::TearDown();
    }
    ScratchFolder m_Sandbox;
};

TEST_F(SoundFileTest, PlaySoundFileReachesOnlyTheUsersFolder)
{
    // 8 silent samples of 8-bit mono at 8000 Hz.
    std::string wav = "RIFF";
    // WAV numbers are stored with the lowest byte first, whatever the machine's own order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { wav += char(v & 0xFF); wav += char(v >> 8); };
    // The size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header and 8 samples, 44 together.
    u32(36 + 8);
    wav += "WAVEfmt ";
    // Chunk size 16, plain PCM, one channel, 8000 samples and 8000 bytes a second, one byte per
    // sample frame, 8 bits.
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    wav += "data";
    u32(8);
    // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0.
    wav += std::string(8, char(0x80));
    WriteAll(m_Sandbox / "ping.wav", wav);
    ScratchFolder outside;
    WriteAll(outside / "ping.wav", wav);

    // The flag is made after the sound call, so it exists only if the call let the script go on.
    ASSERT_EQ(Load("PlaySoundFile(\"ping.wav\");\nflag global_done = true;\n"), 0);
    Run();
    EXPECT_NE(Global(u"global_done"), nullptr) << (scripttest::Messages().empty() ? "" : scripttest::Messages()[0].text);
    EXPECT_FALSE(m_Manager.Annotations().Idle());
    m_Manager.Annotations().StopSound();
    EXPECT_TRUE(m_Manager.Annotations().Idle());

    // The file outside does exist, so it is refused for its place and not for being missing.
    for (const std::string& path : {std::string("missing.wav"), outside / "ping.wav", std::string("../ping.wav")}) {
        // Emptied so that a message of an earlier round cannot pass for one of this round.
        scripttest::Messages().clear();
        ASSERT_EQ(Load("PlaySoundFile(\"" + path + "\");\nflag global_done = true;\n"), 0);
        Run();
        EXPECT_EQ(Global(u"global_done"), nullptr) << path;
        EXPECT_FALSE(scripttest::Messages().empty()) << path;
    }
}

} // namespace
