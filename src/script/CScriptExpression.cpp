// Expressions: operands with their prefix operators, string literals with
// escapes and embedded values, numbers, names, and binary operators reduced
// by priority.
#include "base/HexDigit.h"
#include "script/CScriptArrays.h"
#include "script/CScriptManager.h"
#include "script/CScriptSysFunc.h"
#include "script/CScriptMessages.h"
#include "script/CScriptVarDef.h"
#include <algorithm>
#include <charconv>
#include <new>

namespace CScriptVarDef {

namespace {

// The first text that matches wins, so a longer operator must stand before every shorter one that
// begins it: "<<=" before "<<" before "<". Were "<" first, "a << 2" would be read as a comparison
// with a stray "<" after it.
constexpr std::u16string_view kOperatorTexts[] = {u"+=", u"-=", u"*=", u"/=", u"%=", u"&=", u"|=", u"^=", u"<<=", u">>=", u"++",
                                                  u"--", u"+",  u"-",  u"*",  u"/",  u"%",  u"<<", u">>", u"==",  u"!=",  u">=",
                                                  u"<=", u"&&", u"||", u">",  u"<",  u"&",  u"|",  u"^",  u"="};
// Paired with the texts by position. The assertion below compares only the lengths, so a new
// operator has to go into the same place in both tables.
constexpr int kOperatorIds[] = {kOpAddAssign, kOpSubAssign, kOpMulAssign, kOpDivAssign, kOpModAssign, kOpAndAssign, kOpOrAssign,
                                kOpXorAssign, kOpShlAssign, kOpShrAssign, kOpIncrement, kOpDecrement, kOpAdd,       kOpSub,
                                kOpMul,       kOpDiv,       kOpMod,       kOpShl,       kOpShr,       kOpEq,        kOpNe,
                                kOpGe,        kOpLe,        kOpLogAnd,    kOpLogOr,     kOpGt,        kOpLt,        kOpAnd,
                                kOpOr,        kOpXor,       kOpAssign};
static_assert(std::size(kOperatorTexts) == std::size(kOperatorIds));

// "}" ends a number too, so that the last value of an array initialiser
// ("{1, 2.5}") is read; a number followed by "}" was never valid otherwise.
constexpr std::u16string_view kNumberDelimiters = u" \t\n\r()[]+=-*/<>,;}";
// These units end an expression and stay in the text, where the caller checks for the one it
// expects.
constexpr std::u16string_view kStopChars = u")]{},;";
// Embedded values can make a string grow, so MassageString stops replacing them once the text is
// longer than this.
constexpr size_t kMaxMassageUnits = 9999;

bool IsQuote(char16_t unit)
{
    // Straight and curly quotes count alike, so a string opened by one kind may be closed by
    // another.
    return unit == u'"' || unit == u'\u201C' || unit == u'\u201D';
}

bool EqualsNoCase(ScriptText text, std::u16string_view word)
{
    // Only the script's text is folded, and only A to Z, so word has to be passed in lower case.
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// The prefix operators in front of an operand.
struct SPrefix {
    // The flags negate, logicalNot and bitwiseNot flip with each operator, while notSeen and
    // tildeSeen remember that one occurred. Thus "!!5" has logicalNot 0 but notSeen 1 and still
    // becomes a flag.
    int notSeen = 0, tildeSeen = 0, negate = 0, logicalNot = 0, bitwiseNot = 0;
    int Apply(CVariable& value) const { return value.ApplyInverts(notSeen, tildeSeen, negate, logicalNot, bitwiseNot); }
};

void ReplaceAll(std::u16string& text, std::u16string_view find, std::u16string_view with)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop for ever. An empty search text would never finish.
    for (size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, at + with.size()))
        text.replace(at, find.size(), with);
}

// Undoes the escapes that script lines carry, in one pass from the left so
// that an escaped backslash is never read as the start of another escape.
// A backslash before "%" stays for the embedded values to pass over.
void UndoEscapes(std::u16string& text)
{
    std::u16string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
        // The position in this list selects the replacement of the same position below. A
        // backslash before another unit, or at the very end where next is 0, is kept. A doubled
        // backslash followed by "t" becomes one backslash and a "t", not a tab.
        const size_t mapped = text[i] == u'\\' ? std::u16string_view(u"\"tnr\\").find(next) : std::u16string_view::npos;
        if (mapped == std::u16string_view::npos) {
            plain += text[i];
            continue;
        }
        plain += u"\"\t\n\r\\"[mapped];
        ++i;
    }
    text = std::move(plain);
}

// The length of a number at the front: up to the first delimiter, with the
// sign of an exponent ("1e-05", "2.5E+3") kept in the number.
size_t NumberLength(ScriptText text)
{
    // For "1e-05" the first delimiter is the "-" at 2; as an "e" stands before it, the search goes
    // on and the length is 5. With an "x" in front the "e" is a hexadecimal digit, so "0x1e-5"
    // ends after four units and the minus is an operator.
    size_t n = text.find_first_of(kNumberDelimiters);
    while (n != ScriptText::npos && n > 0 && (text[n] == u'-' || text[n] == u'+') && (text[n - 1] == u'e' || text[n - 1] == u'E') &&
           text.substr(0, n).find_first_of(u"xX") == ScriptText::npos)
        n = text.find_first_of(kNumberDelimiters, n + 1);
    return n == ScriptText::npos ? text.size() : n;
}

// Decimal digits, or digits then "x" and hexadecimal digits: the 32-bit value, wrapping.
bool IntegerValue(ScriptText number, int32_t& value)
{
    // The digits before the "x" are checked but do not count: "0x1F" gives 31. Unsigned arithmetic
    // makes the wrap well defined, so 4294967295 becomes -1.
    const size_t x = number.find_first_of(u"xX");
    const ScriptText head = number.substr(0, x);
    if (head.empty() && x == ScriptText::npos)
        return false;
    if (!std::all_of(head.begin(), head.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    uint32_t result = 0;
    if (x == ScriptText::npos) {
        for (char16_t c : head)
            result = result * 10u + uint32_t(c - u'0');
    } else {
        const ScriptText digits = number.substr(x + 1);
        if (digits.empty())
            return false;
        for (char16_t c : digits) {
            const int d = HexDigitValue(c);
            if (d < 0)
                return false;
            result = result * 16u + uint32_t(d);
        }
    }
    value = int32_t(result);
    return true;
}

// A real in the C syntax, read in the C locale whatever the user's locale.
bool RealValue(ScriptText number, float& value)
{
    char buffer[80];
    if (number.empty() || number.size() >= sizeof buffer)
        return false;
    for (size_t i = 0; i < number.size(); ++i) {
        if (number[i] > 0x7F)
            return false;
        buffer[i] = char(number[i]);
    }
    // The literal must be used up to its last unit, so "1.5abc" is refused rather than read as
    // 1.5. Values outside the range of a float are refused as well.
    const auto [end, ec] = std::from_chars(buffer, buffer + number.size(), value, std::chars_format::general);
    return ec == std::errc() && end == buffer + number.size();
}

// The number literal at the front of text. A literal that a delimiter ends
// is read once and kept by its place in the file, for the loops that come
// back to it.
bool LiteralAtFront(const CScriptManager& manager, ScriptText text, CScriptSource::SNumber& number)
{
    const CScriptSource* file = manager.RunningFile().pFile.get();
    const int64_t pos = file ? manager.PosOf(text) : -1;
    // A kept number is used only if the text goes on beyond it. A view that stops inside or right
    // at the end of the literal is read afresh, since its number may be a different one.
    if (const CScriptSource::SNumber* kept = pos >= 0 ? file->Number(pos) : nullptr; kept && kept->nUnits < text.size()) {
        number = *kept;
        return true;
    }
    // The length is set even when the literal turns out to be invalid, because ReadNumber removes
    // that many units in either case.
    number.nUnits = NumberLength(text);
    const ScriptText literal = text.substr(0, number.nUnits);
    number.fInt = IntegerValue(literal, number.nValue);
    if (!number.fInt && !RealValue(literal, number.rValue))
        return false;
    if (pos >= 0 && number.nUnits < text.size())
        file->KeepNumber(pos, number);
    return true;
}

int ReadNumber(const CScriptManager& manager, const SPrefix& prefix, VarPtr& result, ScriptText& text)
{
    // The codes used here and in the functions below are 5 when a value cannot be allocated and 6
    // when the text is not valid.
    CScriptSource::SNumber number;
    const bool read = LiteralAtFront(manager, text, number);
    text.remove_prefix(number.nUnits);
    TrimLeft(text);
    if (read && number.fInt) {
        int32_t whole = number.nValue;
        // Negating as unsigned keeps the smallest int defined: 2147483648 wraps to -2147483648 on
        // reading, and the negation gives the same value again.
        if (prefix.negate)
            whole = int32_t(0u - uint32_t(whole));
        if (prefix.bitwiseNot)
            whole = ~whole;
        // Any "!" turns the number into a flag: "!5" gives false and "!!5" gives true.
        if (prefix.notSeen)
            result.reset(new (std::nothrow) CFlagVariable((whole != 0) != (prefix.logicalNot != 0)));
        else
            result.reset(new (std::nothrow) CIntVariable(whole));
        return result ? 0 : 5;
    }
    // A real accepts a minus sign but neither "!" nor "~".
    if (!read || prefix.notSeen || prefix.tildeSeen)
        return 6;
    result.reset(new (std::nothrow) CRealVariable(prefix.negate ? -number.rValue : number.rValue));
    return result ? 0 : 5;
}

int ReadStringLiteral(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    text.remove_prefix(1);
    // A backslash escapes the unit after it, so "\\" before a quote is an
    // escaped backslash and the quote closes the string.
    size_t close = 0;
    while (close < text.size() && !IsQuote(text[close]))
        close += text[close] == u'\\' ? 2 : 1;
    // A backslash as the last unit moves close past the end, which this test catches together with
    // a missing quote. The length is checked before the string is copied.
    if (close >= text.size() || close > kMaxStringUnits)
        return 6;
    auto value = std::unique_ptr<CStringVariable>(new (std::nothrow) CStringVariable(std::u16string(text.substr(0, close))));
    if (!value)
        return 5;
    text.remove_prefix(close + 1);
    TrimLeft(text);
    // The value is handed over even if MassageString fails, so the return code decides whether it
    // may be used.
    const int rc = MassageString(manager, value->m_sValue);
    result = std::move(value);
    return rc;
}

// A new unnamed value for a named one, with the prefix operators applied.
int ValueOfVariable(const SPrefix& prefix, const CVariable& found, VarPtr& result)
{
    switch (found.Type()) {
    case kReal: {
        if (prefix.notSeen || prefix.tildeSeen)
            return 6;
        const float value = static_cast<const CRealVariable&>(found).m_rValue;
        result.reset(new (std::nothrow) CRealVariable(prefix.negate ? -value : value));
        break;
    }
    case kInt: {
        auto value = std::unique_ptr<CIntVariable>(new (std::nothrow) CIntVariable(static_cast<const CIntVariable&>(found).m_nValue));
        if (!value)
            return 5;
        // The numeric operators work on the fresh copy and the "!" is left out here, because its
        // result is a flag and not an int. The variable itself stays unchanged.
        SPrefix numeric = prefix;
        numeric.notSeen = 0;
        value->ApplyInverts(0, 0, numeric.negate, 0, numeric.bitwiseNot);
        if (prefix.notSeen)
            result.reset(new (std::nothrow) CFlagVariable((value->m_nValue != 0) != (prefix.logicalNot != 0)));
        else
            result = std::move(value);
        break;
    }
    case kString:
        if (prefix.notSeen || prefix.tildeSeen || prefix.negate)
            return 6;
        result.reset(new (std::nothrow) CStringVariable(static_cast<const CStringVariable&>(found).m_sValue));
        break;
    case kFlag: {
        if (prefix.negate || prefix.tildeSeen)
            return 6;
        const int32_t value = static_cast<const CFlagVariable&>(found).m_nValue;
        result.reset(new (std::nothrow) CFlagVariable(prefix.logicalNot ? value == 0 : value));
        break;
    }
    default:
        // Arrays and files are passed on whole; a file's copy shares its stream.
        result = found.Clone();
        if (!result)
            return 5;
        if (const int rc = prefix.Apply(*result)) {
            result.reset();
            return rc;
        }
        result->SetName({});
        return 0;
    }
    return result ? 0 : 5;
}

int EvaluateFunction(CScriptManager& manager, VarPtr& result, const CFunction& function, ScriptText& text)
{
    // A function without a return value cannot be an operand, so its name is refused before any
    // argument is evaluated.
    if (function.m_nReturnType == kVoid || !StartsWith_ThenTrim(text, u"("))
        return 6;
    std::vector<VarPtr> arguments;
    // Empty text enters the loop on purpose: the check inside then reports the missing
    // parenthesis, and front() is never called on nothing. Evaluate stops at a comma or a closing
    // parenthesis.
    while (text.empty() || text.front() != u')') {
        if (text.empty())
            return 6;
        VarPtr argument;
        if (const int rc = Evaluate(manager, argument, text))
            return rc;
        if (!argument)
            return 6;
        arguments.push_back(std::move(argument));
        StartsWith_ThenTrim(text, u",");
    }
    text.remove_prefix(1);
    TrimLeft(text);
    return manager.EvaluateValueFunction(function, result, arguments);
}

// "[index]" after an array's name: the element's value.
int ReadElement(CScriptManager& manager, const CArrayVariable& array, VarPtr& element, ScriptText& text)
{
    // The caller has seen the "[" that is removed here. The index may be a whole expression, which
    // ends at "]" because that is one of the stop units.
    text.remove_prefix(1);
    int32_t index = 0;
    if (const int rc = ExtractInt(manager, index, text))
        return rc;
    TrimLeft(text);
    if (!StartsWith_ThenTrim(text, u"]"))
        return 6;
    return array.MemberAccess(element, index);
}

int ReadName(CScriptManager& manager, const SPrefix& prefix, VarPtr& result, ScriptText& text)
{
    const ScriptText name = NameAtFront(text);
    text.remove_prefix(name.size());
    TrimLeft(text);
    // Names are resolved in a fixed order: these four words, system functions, variables, then
    // script functions. A variable called "yes" can therefore never be read here.
    if (EqualsNoCase(name, u"true") || EqualsNoCase(name, u"yes") || EqualsNoCase(name, u"false") || EqualsNoCase(name, u"no")) {
        const bool truth = EqualsNoCase(name, u"true") || EqualsNoCase(name, u"yes");
        result.reset(new (std::nothrow) CFlagVariable(truth != (prefix.logicalNot != 0)));
        return result ? 0 : 5;
    }
    // A return of 0 means that the name is no system function and the search goes on. kErrHandled
    // means that result holds its value, and any other code is an error.
    if (const int rc = CScriptSysFunc::EvaluateSystemValueFunction(manager, result, name, text); rc != 0) {
        if (rc != kErrHandled)
            return rc;
        const int applied = prefix.Apply(*result);
        if (applied)
            result.reset();
        return applied;
    }
    CVariable* found = manager.LocateVariable(name);
    if (!found) {
        const CFunction* function = manager.Functions().Find(name);
        if (!function) {
            // A missing operand (as in "a +;") is a syntax fault, reported with its line.
            if (name.empty())
                return 6;
            CScriptMessages::Error(6, ScriptString(std::u16string(name) + u" : No such variable or function name."));
            return 6;
        }
        if (const int rc = EvaluateFunction(manager, result, *function, text))
            return rc;
        if (!result)
            return 6;
        const int rc = prefix.Apply(*result);
        if (rc)
            result.reset();
        return rc;
    }
    // Once an element or member has been read, found points into this holder instead of at a
    // variable of the manager. It is declared out here so that it lives until ValueOfVariable has
    // made its copy.
    VarPtr member;
    if (!text.empty() && text.front() == u'[') {
        auto* array = dynamic_cast<CArrayVariable*>(found);
        if (!array)
            return 6; // only arrays have elements
        if (const int rc = ReadElement(manager, *array, member, text))
            return rc;
        found = member.get();
    }
    if (StartsWith_ThenTrim(text, u".")) {
        if (const int rc = found->EvaluateVarMember(manager, member, text))
            return rc;
        if (!member)
            return 6;
        found = member.get();
    }
    return ValueOfVariable(prefix, *found, result);
}

int ReadOperand(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    // ExtractSubscript answers 0 when there is no parenthesis and 2 when it read a group; other
    // codes are errors. Only the first case still needs a token, and a void or missing value is
    // refused as an operand.
    int rc = ExtractSubscript(manager, result, text);
    if (rc == 0)
        rc = GetToken_ThenTrim(manager, result, text);
    else if (rc == 2)
        rc = 0;
    if (rc)
        return rc;
    return result && result->Type() != kVoid ? 0 : 6;
}

} // namespace

int GetOperator_ThenTrim(ScriptText& text)
{
    // Returns -1 with the text untouched when no operator is in front. The "!" is listed for "!="
    // alone: in "!x" the loop finds no match and the prefix is left for GetToken_ThenTrim.
    if (text.empty() || std::u16string_view(u"+-*/%&|^<>=!").find(text.front()) == std::u16string_view::npos)
        return -1;
    for (size_t i = 0; i < std::size(kOperatorTexts); ++i)
        if (kOperatorTexts[i].front() == text.front() && StartsWith_ThenTrim(text, kOperatorTexts[i]))
            return kOperatorIds[i];
    return -1;
}

int MassageString(CScriptManager& manager, std::u16string& text)
{
    if (text.find(u'\\') != std::u16string::npos)
        UndoEscapes(text);
    // In "Size: %%n px" with n = 5 the mark is at 6, three units are replaced by "5" and the
    // search goes on at 7. Inserted text is not searched again, so a value that contains "%%" is
    // not expanded in turn.
    for (size_t at = text.find(u"%%"); at != std::u16string::npos && text.size() <= kMaxMassageUnits; at = text.find(u"%%", at)) {
        if (at + 2 >= text.size())
            return 6;
        const ScriptText name = NameAtFront(ScriptText(text).substr(at + 2));
        const CVariable* found = name.empty() ? nullptr : manager.LocateVariable(name);
        std::u16string value;
        if (!found) {
            // An unknown name is no error: the mark stays in the text and is stepped over, or the
            // search would find it for ever.
            at += 2;
            continue;
        }
        found->AsText(value);
        text.replace(at, 2 + name.size(), value);
        at += value.size();
    }
    // This comes last, so that a pair written with a backslash before each "%" is passed over by
    // the loop above and ends up as a plain "%%".
    ReplaceAll(text, u"\\%", u"%");
    return 0;
}

int GetToken_ThenTrim(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    result.reset();
    if (!text.empty() && IsQuote(text.front()))
        return ReadStringLiteral(manager, result, text);
    SPrefix prefix;
    // Each pass removes at least one unit, and the operators may come in any mix with blanks
    // between them. Two minus signs cancel out.
    while (!text.empty() && (text.front() == u'!' || text.front() == u'~' || text.front() == u'-')) {
        if (StartsWith_ThenTrim(text, u"-"))
            prefix.negate ^= 1;
        if (StartsWith_ThenTrim(text, u"!")) {
            prefix.notSeen = 1;
            prefix.logicalNot ^= 1;
        }
        if (StartsWith_ThenTrim(text, u"~")) {
            prefix.bitwiseNot ^= 1;
            prefix.tildeSeen = 1;
        }
    }
    if (text.empty())
        return 6;
    // After the prefixes a parenthesised group may follow, and then they apply to its whole
    // result: "-(2 + 3)" gives -5.
    const int group = ExtractSubscript(manager, result, text);
    if (group != 0 && group != 2)
        return group;
    if (group == 2) {
        if (!result)
            return 0;
        const int rc = prefix.Apply(*result);
        if (rc)
            result.reset();
        return rc;
    }
    // A leading point starts a number such as ".5". Member access is not meant, as that needs an
    // operand in front.
    if (text.front() == u'.' || (text.front() >= u'0' && text.front() <= u'9'))
        return ReadNumber(manager, prefix, result, text);
    return ReadName(manager, prefix, result, text);
}

// Returns 0 when no parenthesis is in front, with only the leading blanks removed, and 2 when a
// group was read. Callers must treat 2 as success and any other code as an error.
int ExtractSubscript(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    TrimLeft(text);
    if (text.empty())
        return 6;
    if (text.front() != u'(')
        return 0;
    // Every open parenthesis leads back into Evaluate, so this object counts the nesting and
    // refuses it before the native stack runs out.
    CScriptManager::CNativeDepth depth(manager);
    if (!depth)
        return 6;
    text.remove_prefix(1);
    if (const int rc = Evaluate(manager, result, text))
        return rc;
    TrimLeft(text);
    if (!StartsWith_ThenTrim(text, u")"))
        return 6;
    if (!text.empty() && text.front() == u'[')
        return 6; // only arrays have elements
    if (result && StartsWith_ThenTrim(text, u".")) {
        // The member is read into a holder of its own, because result is the object being asked
        // and has to live until the call is over.
        VarPtr member;
        if (const int rc = result->EvaluateVarMember(manager, member, text))
            return rc;
        result = std::move(member);
    }
    return 2;
}

int Evaluate(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    // Works in two stages: operands and operators are first collected in reading order, then
    // joined pair by pair until one value is left. There is one operand more than operators
    // throughout the second stage.
    result.reset();
    CScriptManager::CNativeDepth depth(manager);
    if (!depth)
        return 6;
    VarPtr first;
    if (const int rc = ReadOperand(manager, first, text))
        return rc;
    // A single operand needs no reduction.
    if (text.empty() || kStopChars.find(text.front()) != ScriptText::npos) {
        result = std::move(first);
        return 0;
    }
    std::vector<VarPtr> operands;
    std::vector<int> operators;
    operands.push_back(std::move(first));
    while (!text.empty() && kStopChars.find(text.front()) == ScriptText::npos) {
        // A comment ends the expression and the rest of the text is dropped. The test must come
        // before the operators, where "/" would be taken as a division.
        if (text.substr(0, 2) == u"//") {
            text = {};
            break;
        }
        const int op = GetOperator_ThenTrim(text);
        // Text that is no operator ends the expression without an error and is left for the caller
        // to judge.
        if (op < 0)
            break;
        VarPtr next;
        if (const int rc = ReadOperand(manager, next, text))
            return rc;
        operators.push_back(op);
        operands.push_back(std::move(next));
    }
    while (operands.size() > 1) {
        // Moves right while the next operator has the smaller priority number, which is the one
        // that binds tighter. With "*" numbered below "+", "2 + 3 * 4" joins 3 and 4 first and
        // then gives 14. Equal numbers stop at the left one, so "8 - 3 - 2" gives 5 and then 3.
        size_t i = 0;
        while (i + 1 < operators.size() && m_aOperatorPriority[operators[i]] > m_aOperatorPriority[operators[i + 1]])
            ++i;
        VarPtr answer;
        // Ids from kOpIncrement upwards have no right-hand operand and are refused between two
        // values. A null from Operate means that the types do not fit the operator.
        CVariable* operated = operators[i] < kOpIncrement ? operands[i]->Operate(operators[i], *operands[i + 1], answer) : nullptr;
        if (!operated)
            return 6;
        if (operated != answer.get())
            answer = std::move(operands[i]); // an assignment changed its left operand
        // The answer takes the left operand's place, and the right operand goes together with the
        // operator, which keeps the two lists in step.
        operands[i] = std::move(answer);
        operands.erase(operands.begin() + ptrdiff_t(i) + 1);
        operators.erase(operators.begin() + ptrdiff_t(i));
    }
    result = std::move(operands.front());
    return 0;
}

// Applies the rest of a statement such as "+= 2" to a variable that the caller has already found,
// changing it in place.
int EvaluateStatement(CScriptManager& manager, CVariable& target, ScriptText& text)
{
    TrimLeft(text);
    const int op = GetOperator_ThenTrim(text);
    // A "{" cannot begin an expression, so an initialiser goes to the target whole before Evaluate
    // could refuse it.
    if (op == kOpAssign && !text.empty() && text.front() == u'{')
        return target.Set(manager, text);
    // Increment and decrement return here because nothing stands to their right for Evaluate to
    // read.
    if (op == kOpDecrement)
        return target.Decrement();
    if (op == kOpIncrement)
        return target.Increment();
    VarPtr value;
    if (const int rc = Evaluate(manager, value, text))
        return rc;
    if (!value || value->Type() == kVoid || op < 0 || op >= kOpIncrement)
        return 6;
    VarPtr answer;
    // Only an operator that changes the target returns the target itself. One like "+" puts its
    // result into answer, so "a + 1" as a statement is refused.
    return target.Operate(op, *value, answer) == &target ? 0 : 6;
}

int ExtractValue(CScriptManager& manager, VarPtr& value, ScriptText& text)
{
    TrimLeft(text);
    if (text.empty())
        return 6;
    // A group in front is taken as the whole value: from "(1 + 2) * 3" this reads 3 and leaves "*
    // 3" in the text. Without a parenthesis the full expression is read.
    int rc = ExtractSubscript(manager, value, text);
    if (rc == 0)
        rc = Evaluate(manager, value, text);
    else if (rc == 2)
        rc = 0;
    if (rc)
        return rc;
    return value ? 0 : 6;
}

// Accepts ints and reals and keeps the low 32 bits, so an int of -1 gives 4294967295. Strings and
// flags are refused with 6.
int ExtractInt(CScriptManager& manager, uint32_t& value, ScriptText& text)
{
    int32_t signedValue = 0;
    VarPtr read;
    if (const int rc = ExtractValue(manager, read, text))
        return rc;
    if (read->Type() == kReal) {
        const float real = static_cast<CRealVariable&>(*read).m_rValue;
        // Converting a NaN or a real outside the int64_t range is undefined, so NaN becomes 0 and
        // the rest is clamped first. Going through int64_t lets 3000000000.0 arrive unchanged and
        // makes -1.0 into 4294967295.
        value = real != real ? 0u : uint32_t(int64_t(std::clamp(real, -9.2e18f, 9.2e18f)));
        return 0;
    }
    if (read->Type() != kInt)
        return 6;
    signedValue = static_cast<CIntVariable&>(*read).m_nValue;
    value = uint32_t(signedValue);
    return 0;
}

int ExtractInt(CScriptManager& manager, int32_t& value, ScriptText& text)
{
    VarPtr read;
    if (const int rc = ExtractValue(manager, read, text))
        return rc;
    return AsInt(*read, value, false) ? 0 : 6;
}

int ExtractReal(CScriptManager& manager, float& value, ScriptText& text)
{
    VarPtr read;
    if (const int rc = ExtractValue(manager, read, text))
        return rc;
    return AsReal(*read, value) ? 0 : 6;
}

int ExtractFlag(CScriptManager& manager, int32_t& value, ScriptText& text)
{
    VarPtr read;
    if (const int rc = ExtractValue(manager, read, text))
        return rc;
    return AsFlag(*read, value) ? 0 : 6;
}

int ExtractString(CScriptManager& manager, std::u16string& value, ScriptText& text)
{
    // A literal in front is read as one token, so an operator after it stays in the text. Other
    // input is evaluated in full and turned into text, which lets a number stand where a string is
    // wanted.
    if (!text.empty() && text.front() == u'"')
        return GetString_ThenTrim(manager, value, text);
    VarPtr read;
    if (const int rc = ExtractValue(manager, read, text))
        return rc;
    std::u16string written;
    // Types numbered above kFlag have no place here. The caller's value is written only after this
    // check, so a failure leaves it as it was.
    if (read->Type() > kFlag || !read->AsText(written))
        return 6;
    value = std::move(written);
    return 0;
}

int GetString_ThenTrim(CScriptManager& manager, std::u16string& value, ScriptText& text)
{
    VarPtr read;
    // Reading a token also accepts the name of a string variable, but no operators after it.
    if (const int rc = GetToken_ThenTrim(manager, read, text))
        return rc;
    if (!read || read->Type() != kString)
        return 6;
    // Moving the text out is harmless to a variable, because the token is a copy made by
    // ValueOfVariable.
    value = std::move(static_cast<CStringVariable&>(*read).m_sValue);
    return 0;
}

} // namespace CScriptVarDef
