// The members of string values called after a ".": Left, Right, Mid and
// Find answer a value; ToUpper, ToLower, Trim, ClipLeft, ClipRight and
// SetHex change the string itself; Length answers its units.
#include "base/gCString.h"
#include "script/CScriptMessages.h"
#include "script/CScriptVarDef.h"
#include <algorithm>
#include <new>

namespace CScriptVarDef {

namespace {

// Each value is also the index of the member's name in m_csStringFuncNames, so a new member takes
// the same place in both lists, before kMemberCount.
enum EMember { kLeft, kRight, kMid, kToUpper, kToLower, kTrim, kClipLeft, kClipRight, kFind, kLength, kSetHex, kMemberCount };

constexpr std::u16string_view m_csStringFuncNames[kMemberCount] = {
    u"Left", u"Right", u"Mid", u"ToUpper", u"ToLower", u"Trim", u"ClipLeft", u"ClipRight", u"Find", u"Length", u"SetHex"};

// Counts and positions below zero count as zero.
size_t Count(int32_t n)
{
    return n < 0 ? 0 : size_t(n);
}

std::u16string HexText(int32_t n)
{
    const uint32_t value = uint32_t(n);
    // The width follows the unsigned value: 255 gives 0xFF, 256 gives 0x0100, and -1, read as
    // 4294967295, gives 0xFFFFFFFF.
    const int digits = value <= 0xFF ? 2 : value <= 0xFFFF ? 4 : 8;
    std::u16string text = u"0x";
    for (int i = digits - 1; i >= 0; --i)
        text += u"0123456789ABCDEF"[(value >> (4 * i)) & 15];
    return text;
}

void MapCase(std::u16string& text, bool upper)
{
    gCString mapped = ScriptString(text);
    if (upper)
        mapped.ToUpper();
    else
        mapped.ToLower();
    text.assign(reinterpret_cast<const char16_t*>(mapped.Units()), size_t(mapped.Length()));
}

int ReadSeparator(ScriptText& text)
{
    return StartsWith_ThenTrim(text, u",") ? 0 : 6;
}

// The integer arguments a member takes.
int ArgumentCount(int member)
{
    // EvaluateVarMember reads exactly this many integers, with a "," between two; Find answers 0
    // here because its text is read apart.
    switch (member) {
    case kMid: return 2;
    case kLeft: case kRight: case kClipLeft: case kClipRight: case kSetHex: return 1;
    default: return 0;
    }
}

} // namespace

// Puts a new value in result, or changes m_sValue and leaves result empty with code 0. The name,
// the brackets and the arguments are taken off the front of text as they are read, so an error
// leaves text part-way through the call.
int CStringVariable::EvaluateVarMember(CScriptManager& manager, VarPtr& result, ScriptText& text)
{
    result.reset();
    const ScriptText name = NameAtFront(text);
    text.remove_prefix(name.size());
    TrimLeft(text);
    const auto* found = std::find(std::begin(m_csStringFuncNames), std::end(m_csStringFuncNames), name);
    if (found == std::end(m_csStringFuncNames))
        return 0;
    const int member = int(found - std::begin(m_csStringFuncNames));
    if (!StartsWith_ThenTrim(text, u"("))
        return 6;
    int32_t args[2] = {0, 0};
    for (int i = 0; i < ArgumentCount(member); ++i) {
        if (i > 0)
            if (const int rc = ReadSeparator(text))
                return rc;
        if (const int rc = ExtractInt(manager, args[i], text))
            return rc;
    }
    std::u16string sought;
    if (member == kFind) {
        // The sought text may follow "(" directly or after a ",".
        StartsWith_ThenTrim(text, u",");
        if (const int rc = ExtractString(manager, sought, text))
            return rc;
    }
    if (!StartsWith_ThenTrim(text, u")"))
        return 6;
    const size_t n = Count(args[0]);
    switch (member) {
    case kLeft: result.reset(new (std::nothrow) CStringVariable(m_sValue.substr(0, n))); break;
    // Right(2) of "hello" starts at 5 - 2 = 3 and answers "lo". Without the min, a count above the
    // length would wrap the unsigned subtraction.
    case kRight: result.reset(new (std::nothrow) CStringVariable(m_sValue.substr(m_sValue.size() - std::min(n, m_sValue.size())))); break;
    case kMid:
        // substr throws when the start lies past the end, so such a start answers an empty string
        // instead.
        result.reset(new (std::nothrow) CStringVariable(n < m_sValue.size() ? m_sValue.substr(n, Count(args[1])) : std::u16string()));
        break;
    case kToUpper: MapCase(m_sValue, true); return 0;
    case kToLower: MapCase(m_sValue, false); return 0;
    case kTrim: {
        ScriptText trimmed = m_sValue;
        TrimLeft(trimmed);
        while (!trimmed.empty() && kWhitespace.find(trimmed.back()) != std::u16string_view::npos)
            trimmed.remove_suffix(1);
        // trimmed looks into m_sValue, so its text is copied out before the member is replaced.
        m_sValue = std::u16string(trimmed);
        return 0;
    }
    case kClipLeft: m_sValue.erase(0, std::min(n, m_sValue.size())); return 0;
    case kClipRight: m_sValue.erase(m_sValue.size() - std::min(n, m_sValue.size())); return 0;
    case kFind: {
        // find would place an empty text at 0; here it counts as not found and answers -1.
        const size_t at = sought.empty() ? std::u16string::npos : m_sValue.find(sought);
        result.reset(new (std::nothrow) CIntVariable(at == std::u16string::npos ? -1 : int32_t(at)));
        break;
    }
    case kLength: result.reset(new (std::nothrow) CIntVariable(int32_t(std::min<size_t>(m_sValue.size(), INT32_MAX)))); break;
    case kSetHex: m_sValue = HexText(args[0]); return 0;
    }
    // Only members that make a value get here, so an empty result means that the nothrow
    // allocation gave null: code 5.
    return result ? 0 : 5;
}

} // namespace CScriptVarDef
