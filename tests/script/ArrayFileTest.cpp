// Arrays of the four element types and the script's own files: initialisers,
// the member calls, elements, whole-array operators, the caps on sizes, and
// the file members' reads, writes and conversions.
#include "ScriptTestKit.h"
#include "script/CScriptArrays.h"
#include "script/CScriptPaths.h"
#include "support/ScratchFolder.h"

#include <fstream>
#include <iterator>

namespace {

using scripttest::ScriptTest;
using namespace CScriptVarDef;

// Runs small scripts through the script manager and checks what they leave behind. RunScript
// appends a line that defines global_done, so a script stopped by a fault never reaches it, and
// Finished tells the two outcomes apart. Array results are then read from the live variables by
// Elements and scalars as text by GlobalText. The script paths' root is shared state: it points at
// a scratch folder during a test and is cleared afterwards.
class ArrayFileTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Names such as "data.bin" in a script then land in the scratch folder, where a test can
        // open the same file directly.
        CScriptPaths::SetRoot(m_Sandbox.Path());
    }
    void TearDown() override
    {
        // Cleared while the scratch folder still exists, since the fixture's members are destroyed
        // after TearDown; the next test must not inherit this path.
        CScriptPaths::SetRoot({});
        ScriptTest::TearDown();
    }
    // Runs the lines with "flag global_done = true;" after them: the first
    // message shown, or "" when none.
    std::string RunScript(const std::string& text)
    {
        scripttest::Messages().clear();
        // The load must succeed even for scripts meant to fail, so the faults tested here have to
        // show up while running. EXPECT is used because ASSERT cannot return from a function with
        // a result.
        EXPECT_EQ(Load(text + "flag global_done = true;\n"), 0) << text;
        Run();
        return scripttest::Messages().empty() ? std::string() : scripttest::Messages().front().text;
    }
    bool Finished() { return Global(u"global_done") != nullptr; }
    template <class TArray>
    std::vector<typename TArray::Element> Elements(std::u16string_view name)
    {
        // A missing variable and an array of another type both give null here, and so an empty
        // vector; compare with a non-empty list to tell a real result.
        auto* array = dynamic_cast<TArray*>(Global(name));
        return array ? array->m_aElements : std::vector<typename TArray::Element>{};
    }

    ScratchFolder m_Sandbox;
};

TEST_F(ArrayFileTest, InitialisersConvertEachElement)
{
    // Numbers are cut towards zero for ints, so 2.9 gives 2. As a flag element 0.5 gives 0,
    // although "true && 0.5" counts it as true. The last array spans lines and holds a comment and
    // a bracketed expression.
    EXPECT_EQ(RunScript("intarray global_a = {1, 2.9, true};\n"
                        "stringarray global_s = {1, 2.5, \"x\"};\n"
                        "flagarray global_f = {0.5, 2, false};\n"
                        "realarray global_r = {\n  1, // one\n  (1 + 2),\n  0.5\n};\n"),
              "");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Elements<CIntArrayVariable>(u"global_a"), (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(Elements<CStringArrayVariable>(u"global_s"), (std::vector<std::u16string>{u"1", u"2.5", u"x"}));
    EXPECT_EQ(Elements<CFlagArrayVariable>(u"global_f"), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(Elements<CRealArrayVariable>(u"global_r"), (std::vector<float>{1.0f, 3.0f, 0.5f}));
}

TEST_F(ArrayFileTest, MembersAndElements)
{
    // The element edits make {11, 23, 30}; the two Adds extend it to {11, 23, 30, 4, 7, 8}.
    // InsertAt puts 99 at index 1, RemoveAt(0) drops the 11, and Move(0, 5) takes the 99 now in
    // front to the end.
    EXPECT_EQ(RunScript("intarray global_a = {10, 20, 30};\n"
                        "intarray b = {7, 8};\n"
                        "global_a[1] += 3;\n"
                        "global_a[0]++;\n"
                        "global_a.Add(4);\n"
                        "global_a.Add(b);\n"
                        "global_a.InsertAt(1, 99);\n"
                        "global_a.RemoveAt(0);\n"
                        "global_a.Move(0, 5);\n"
                        "int global_n = global_a.GetSize();\n"
                        "int global_e = global_a[2] * 2;\n"
                        "intarray global_c = global_a + b;\n"
                        "flag global_same = global_c == global_a;\n"
                        "intarray global_d;\n"
                        "global_d.Copy(b);\n"
                        "global_d.SetSize(4);\n"
                        "global_d.RemoveAt(1, 2);\n"),
              "");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Elements<CIntArrayVariable>(u"global_a"), (std::vector<int32_t>{23, 30, 4, 7, 8, 99}));
    EXPECT_EQ(GlobalText(u"global_n"), "6");
    EXPECT_EQ(GlobalText(u"global_e"), "8");
    EXPECT_EQ(Elements<CIntArrayVariable>(u"global_c").size(), 8u);
    EXPECT_EQ(GlobalText(u"global_same"), "false");
    // Copy gives {7, 8}, SetSize(4) pads with zeros to {7, 8, 0, 0}, and RemoveAt(1, 2) takes out
    // two elements from index 1.
    EXPECT_EQ(Elements<CIntArrayVariable>(u"global_d"), (std::vector<int32_t>{7, 0}));
}

// Each fault is reported (when it has a message) and stops the script.
TEST_F(ArrayFileTest, FaultsAndCaps)
{
    struct SCase {
        const char* script;
        const char* message;
    };
    // An empty message means that some message must appear but its wording is left open. Reading
    // and writing past the end have different texts. In the while case i runs from 21 to 99, so
    // unchecked it would append the array to itself 79 times, doubling it each time; the size cap
    // has to stop it.
    const SCase cases[] = {
        {"intarray a = {1, 2, 3, 4, 5};\nint x = a[5];\n", "a: Array out of bounds. Index = 5"},
        {"intarray a = {1, 2, 3, 4, 5};\na[5] = 1;\n", "a: Bad array subscript: 5"},
        {"intarray a;\nrealarray b;\na.Copy(b);\n", "Arrays of different types"},
        {"intarray a;\nrealarray b = {1};\na.Add(b);\n", ""},
        {"stringarray s = {\"a\"};\ns[0]++;\n", ""},
        {"intarray a = {1};\na[0] + 3;\n", ""},
        {"intarray a;\nflagarray b;\nflag f = a == b;\n", ""},
        {"intarray a;\na.SetSize(-1);\n", ""},
        {"intarray a;\na.SetSize(2000000000);\n", ""},
        {"intarray a = {1, 2};\na.RemoveAt(1, 5);\n", ""},
        {"intarray a = {1, 2};\na.RemoveAt(-1);\n", ""},
        {"intarray a = {1, 2};\na.InsertAt(3, 1);\n", ""},
        {"intarray a = {1, 2};\na.Move(0, 2);\n", ""},
        {"int i = 0;\nwhile (i < 21) { i++; }\nintarray a = {1};\nwhile (i < 100) { a += a; i++; }\n", ""},
        {"file f;\nfile g = f;\n", "Cannot copy a file variable"},
    };
    for (const SCase& c : cases) {
        const std::string shown = RunScript(c.script);
        EXPECT_FALSE(Finished()) << c.script;
        if (*c.message)
            EXPECT_EQ(shown, c.message) << c.script;
        else
            EXPECT_FALSE(scripttest::Messages().empty()) << c.script;
    }
}

TEST_F(ArrayFileTest, FileMembersWriteAndReadBack)
{
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464. The byte 0xFF is read twice,
    // as -1 signed and, after SetPos(2), as 255 unsigned. ReadUint32 at the end of the file gives
    // 0 without stopping the script, and the failed opens return false rather than raise a fault.
    EXPECT_EQ(RunScript("file f;\n"
                        "flag global_open = f.Open(\"data.bin\");\n"
                        "f.WriteUint16(70000);\n"
                        "f.WriteUint8(255);\n"
                        "f.WriteInt32(-2);\n"
                        "f.WriteAsciiString(\"line\");\n"
                        "int global_len = f.Length();\n"
                        "string global_pos = f.Pos();\n"
                        "f.SetPos(0);\n"
                        "int global_u16 = f.ReadUint16();\n"
                        "int global_i8 = f.ReadInt8();\n"
                        "f.SetPos(2);\n"
                        "int global_u8 = f.ReadUint8();\n"
                        "int global_i32 = f.ReadInt32();\n"
                        "string global_line = f.ReadAsciiString();\n"
                        "int global_end = f.ReadUint32();\n"
                        "string global_name = f.Name();\n"
                        "flag global_closed = f.Close();\n"
                        "file r;\n"
                        "flag global_missing = r.Open(\"none.bin\", true);\n"
                        "flag global_escape = r.Open(\"../data.bin\");\n"),
              "");
    ASSERT_TRUE(Finished());
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"global_open", "true"}, {u"global_len", "13"},   {u"global_pos", "13"},      {u"global_u16", "4464"},
        {u"global_i8", "-1"},     {u"global_u8", "255"},   {u"global_i32", "-2"},      {u"global_line", "line"},
        {u"global_end", "0"},     {u"global_name", "data.bin"}, {u"global_closed", "true"},
        {u"global_missing", "false"}, {u"global_escape", "false"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(GlobalText(name), value) << std::string(name, name + std::char_traits<char16_t>::length(name));
    // Read in binary mode and after the script's Close, so the line ending is compared as written.
    std::ifstream in(m_Sandbox / "data.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Little-endian: 4464 is 0x1170, stored as 70 11, then one byte for 255, four for -2, and the
    // line with its CR and LF: 2 + 1 + 4 + 6 = 13.
    EXPECT_EQ(bytes, std::string("\x70\x11\xFF\xFE\xFF\xFF\xFFline\r\n", 13));
}

// A file passed to a function shares the stream; the copy going does not close it.
TEST_F(ArrayFileTest, AFileArgumentSharesTheStream)
{
    // Put is called twice on purpose: had the first copy closed the stream on its way out, the
    // second write would be lost and the length would not reach 2.
    EXPECT_EQ(RunScript("void Put(file out) { out.WriteUint8(65); }\n"
                        "file f;\n"
                        "f.Open(\"shared.txt\");\n"
                        "Put(f);\n"
                        "Put(f);\n"
                        "int global_len = f.Length();\n"
                        "f.Close();\n"),
              "");
    EXPECT_EQ(GlobalText(u"global_len"), "2");
}

} // namespace
