// The values of expressions and the operators between scalar values.
#include "ScriptTestKit.h"

namespace {

using scripttest::ScriptTest;

// Evaluates script source text and compares the outcome as one string, either the result's type
// and text or the failure code. The tables go through Value, which hides the calls to Evaluate and
// AsText, while the later tests call the extractors, the real-to-int conversion and the string
// members directly. Those extractors consume the text they are given, so what remains in it is
// checked as well as the value.
struct SCase {
    const char16_t* text;
    const char* expected; // "type:value", or "fail:code"
};

// The type has to be part of the result because the text alone can hide it: the real 1.0 is
// written as "1", just like an int.
const char* TypeName(int32_t type)
{
    switch (type) {
    case CScriptVarDef::kReal: return "real";
    case CScriptVarDef::kInt: return "int";
    case CScriptVarDef::kString: return "string";
    case CScriptVarDef::kFlag: return "flag";
    default: return "other";
    }
}

class ExpressionTest : public ScriptTest {
protected:
    std::string Value(std::u16string_view source)
    {
        ScriptText text = source;
        CScriptVarDef::VarPtr result;
        const int rc = CScriptVarDef::Evaluate(m_Manager, result, text);
        // The result is dereferenced only after a zero code, so a failed evaluation never reaches
        // AsText.
        if (rc)
            return "fail:" + std::to_string(rc);
        std::u16string value;
        result->AsText(value);
        // Each UTF-16 unit is narrowed to one char, which is right for ASCII results; a case with
        // other characters in its result would need a real conversion.
        return std::string(TypeName(result->Type())) + ":" + std::string(value.begin(), value.end());
    }
};

TEST_F(ExpressionTest, GoldenValues)
{
    // Precedence follows C: in "1 | 6 & 3 ^ 1", 6 & 3 is 2, 2 ^ 1 is 3 and 1 | 3 is 3, where plain
    // left to right would give 2. The string cases are escaped twice, once for C++ and once for
    // the script, so four backslashes here are two in the script and one in the value.
    const SCase cases[] = {
        {u"2 + 3 * 4", "int:14"},
        {u"(2 + 3) * 4", "int:20"},
        {u"8 - 4 - 2", "int:2"},
        {u"2 * 3 == 6 && 1", "flag:true"},
        {u"1 | 6 & 3 ^ 1", "int:3"},
        {u"-true", "flag:true"},
        {u"!yes", "flag:false"},
        {u"!5", "flag:false"},
        {u"~0", "int:-1"},
        {u"!2.5", "fail:6"},
        {u"-(2 + 3)", "int:-5"},
        {u"0x1F", "int:31"},
        {u"1.5e-3", "real:0.0015"},
        // Reals as the recorder writes them ("%g") read back whole.
        {u"1e-05", "real:1e-05"},
        {u"1e+06", "real:1e+06"},
        {u"12.5e-3", "real:0.0125"},
        {u"2.5E+3", "real:2500"},
        {u"1.5.3", "fail:6"},
        {u"3 +", "fail:6"},
        {u"\"a\\\"b\"", "string:a\"b"},
        {u"\u201Ctyped\u201D", "string:typed"},
        {u"\"abc", "fail:6"},
        // Escapes are undone in one pass: an escaped backslash stays one.
        {u"\"x\\\\ty\"", "string:x\\ty"},
        {u"\"x\\ty\"", "string:x\ty"},
        {u"\"50\\%\"", "string:50%"},
        {u"\"ends %%\"", "fail:6"},
        {u"\"%%nobody here\"", "string:%%nobody here"},
        {u"nobody + 1", "fail:6"},
        {u"4 // a comment", "int:4"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Value(c.text), c.expected) << std::string(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end());
}

TEST_F(ExpressionTest, GoldenOperators)
{
    // Int division cuts towards zero, and 1 << 33 gives the result of a shift by 33 - 32 = 1. The
    // left operand matters in the logical cases: a flag accepts a number on its right, but the
    // real in "1.5 && 1" is refused. A string takes numbers and flags with + but cannot be
    // compared with an int.
    const SCase cases[] = {
        {u"7 / 2", "int:3"},
        {u"-7 / 2", "int:-3"},
        {u"-7 % 2", "int:-1"},
        {u"7 / 2.0", "real:3.5"},
        {u"7.5 % 2", "real:1.5"},
        {u"1 << 33", "int:2"},
        {u"-8 >> 1", "int:-4"},
        {u"3 == 3.0", "flag:true"},
        {u"2 < 1", "flag:false"},
        {u"2147483647 + 1", "int:-2147483648"},
        // The smallest int by -1 never traps.
        {u"-2147483648 / -1", "int:-2147483648"},
        {u"-2147483648 % -1", "int:0"},
        {u"\"n\" + 5", "string:n5"},
        {u"\"n\" + 2.5", "string:n2.5"},
        {u"\"n\" + 1.0", "string:n1"},
        {u"\"n\" + true", "string:ntrue"},
        {u"\"ab\" == \"ab\"", "flag:true"},
        {u"\"\" != \"\"", "flag:false"},
        {u"\"a\" == 1", "fail:6"},
        {u"\"a\" - \"b\"", "fail:6"},
        {u"true && 0.5", "flag:true"},
        {u"true && 0.0", "flag:false"},
        {u"1.5 && 1", "fail:6"},
        {u"false || 3", "flag:true"},
        {u"true == 1", "fail:6"},
        {u"1 + true", "fail:6"},
        {u"1.5 & 1", "fail:6"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Value(c.text), c.expected) << std::string(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end());
}

TEST_F(ExpressionTest, DivisionByZeroIsReportedAndRefused)
{
    for (const char16_t* text : {u"1 / 0", u"1.0 % 0", u"5 % 0.0"}) {
        // Cleared on every pass, as exactly one message per expression is counted below.
        scripttest::Messages().clear();
        // Code 6 is also what syntax and type errors give, so the message is what identifies a
        // division by zero.
        EXPECT_EQ(Value(text), "fail:6");
        ASSERT_EQ(scripttest::Messages().size(), 1u);
        EXPECT_EQ(scripttest::Messages()[0].text, "Division by Zero");
    }
}

TEST_F(ExpressionTest, ExtractorsLeaveTheRestOfTheText)
{
    float real = 0;
    ScriptText text = u"(1 + 2) * 3";
    ASSERT_EQ(CScriptVarDef::ExtractReal(m_Manager, real, text), 0);
    EXPECT_EQ(real, 3.0f);
    // The closing bracket ends the value, so the multiplication is left for the caller; the blank
    // before it is consumed.
    EXPECT_EQ(text, u"* 3");
    text = u"1 + 2, 5";
    ASSERT_EQ(CScriptVarDef::ExtractReal(m_Manager, real, text), 0);
    // Without brackets the whole sum is taken up to the comma, which stays in the text to separate
    // the next argument.
    EXPECT_EQ(text, u", 5");
    int32_t whole = 0;
    text = u"2.9";
    ASSERT_EQ(CScriptVarDef::ExtractInt(m_Manager, whole, text), 0);
    EXPECT_EQ(whole, 2);
    // A flag, an empty text and a quoted number are all refused instead of being converted.
    for (const char16_t* bad : {u"true", u"", u"\"7\""}) {
        text = bad;
        EXPECT_EQ(CScriptVarDef::ExtractInt(m_Manager, whole, text), 6);
    }
    std::u16string words;
    text = u"\"a\" + \"b\"";
    ASSERT_EQ(CScriptVarDef::ExtractString(m_Manager, words, text), 0);
    // Unlike the sum above, a string extraction stops after the first literal and does not join
    // the two.
    EXPECT_EQ(words, u"a");
    EXPECT_EQ(text, u"+ \"b\"");
}

// Real to int saturates at the ends of the range, and NaN gives 0.
TEST_F(ExpressionTest, RealToIntSaturates)
{
    EXPECT_EQ(CScriptVarDef::RealToInt(2.9f), 2);
    EXPECT_EQ(CScriptVarDef::RealToInt(-2.9f), -2);
    // C++ leaves the cast of an out-of-range float undefined, so the limits have to be applied
    // before converting; 3e9 is above INT32_MAX, 2147483647.
    EXPECT_EQ(CScriptVarDef::RealToInt(3e9f), INT32_MAX);
    EXPECT_EQ(CScriptVarDef::RealToInt(-3e9f), INT32_MIN);
    EXPECT_EQ(CScriptVarDef::RealToInt(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(CScriptVarDef::RealToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(ExpressionTest, StringMembers)
{
    struct SMember {
        const char16_t* call;
        const char* value;  // the member's value, or "-" for none
        const char* string; // the string afterwards
    };
    // Counts beyond the text are cut to its length, and a negative one gives an empty string. Find
    // accepts a left-out first argument, and searching for "" finds nothing. SetHex writes whole
    // bytes: 255 takes two digits, 256 four and -1 eight.
    const SMember cases[] = {
        {u"Left(5)", "abc", "abc"},     {u"Right(5)", "abc", "abc"},  {u"Right(2)", "bc", "abc"},
        {u"Mid(1, 5)", "bc", "abc"},    {u"Mid(3, 1)", "", "abc"},    {u"Left(-1)", "", "abc"},
        {u"Length()", "3", "abc"},      {u"Find(\"bc\")", "1", "abc"}, {u"Find(, \"c\")", "2", "abc"},
        {u"Find(\"\")", "-1", "abc"},   {u"ClipLeft(5)", "-", ""},    {u"ClipRight(1)", "-", "ab"},
        {u"SetHex(255)", "-", "0xFF"},  {u"SetHex(256)", "-", "0x0100"}, {u"SetHex(-1)", "-", "0xFFFFFFFF"},
        {u"ToUpper()", "-", "ABC"},     {u"Trim()", "-", "abc"},
    };
    for (const SMember& c : cases) {
        // A fresh string for each case, because members such as ClipLeft and SetHex change it in
        // place.
        CScriptVarDef::CStringVariable s(u"abc");
        ScriptText text = c.call;
        CScriptVarDef::VarPtr value;
        ASSERT_EQ(s.EvaluateVarMember(m_Manager, value, text), 0) << std::string(c.value);
        // The dash stays when the member returns no value, which keeps that apart from an empty
        // string such as the one from Mid(3, 1).
        std::u16string shown = u"-";
        if (value)
            value->AsText(shown);
        EXPECT_EQ(std::string(shown.begin(), shown.end()), c.value);
        EXPECT_EQ(std::string(s.m_sValue.begin(), s.m_sValue.end()), c.string);
    }
    CScriptVarDef::CStringVariable s(u"abc");
    CScriptVarDef::VarPtr value;
    ScriptText missing = u"Left 2)";
    EXPECT_EQ(s.EvaluateVarMember(m_Manager, value, missing), 6);
    ScriptText unknown = u"Sideways(1)";
    // An unknown name is not an error at this level: it gives 0 and a null value, the same pair as
    // a known member without a result, such as Trim().
    EXPECT_EQ(s.EvaluateVarMember(m_Manager, value, unknown), 0);
    EXPECT_EQ(value, nullptr);
}

} // namespace
