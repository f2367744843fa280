/*
 * Finds keys in an event's text and turns what follows them into a number, flag, string, point or
 * rectangle. The public key readers are thin: they hand Seek a pointer to the extractor for their
 * type, and Seek locates the key and runs that extractor just behind it. Numeric extractors first
 * try a quick decimal parse and pass whatever it declines to the script evaluator, along with
 * m_Manager, the one piece of state here. The Found readers fold a missing key and an unreadable
 * value into false, while the Read readers return the extractor's code.
 */
#include "script/CScriptFields.h"
#include "base/ErrorCodes.h"
#include "script/CScriptManager.h"
#include <algorithm>
#include <charconv>
#include <type_traits>

using namespace CScriptVarDef;

namespace {

// The value text at start: trimmed, and cut at its first blank unless it is
// a parenthesised expression.
ScriptText ValueAt(ScriptText text, size_t start)
{
    // substr throws when start lies past the end, so such a start yields an empty value instead.
    text = start < text.size() ? text.substr(start) : ScriptText();
    TrimLeft(text);
    // A parenthesised expression may hold blanks, so it stays whole, together with whatever
    // follows it. Otherwise "12 Name" becomes "12"; without a blank, find_first_of gives npos and
    // substr keeps the whole text.
    if (!text.empty() && text.front() != u'(')
        text = text.substr(0, text.find_first_of(kWhitespace));
    return text;
}

// A plain decimal number that fills the whole token, read at once; false
// for anything else (hexadecimal, variables, expressions), which the
// evaluator then reads. Recorded strokes hold thousands of plain numbers.
template <class T> bool PlainNumber(ScriptText token, T& out)
{
    char ascii[40];
    // A token of 40 characters or more does not fit the buffer and is left to the evaluator, as is
    // an empty one.
    if (token.empty() || token.size() >= sizeof ascii)
        return false;
    for (size_t i = 0; i < token.size(); ++i) {
        const char16_t c = token[i];
        // from_chars would also take "inf" and "nan" for a float; with e and E as the only letters
        // let through, such words go to the evaluator. What passes is ASCII, so narrowing to char
        // loses nothing.
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
        ascii[i] = char(c);
    }
    if (token.size() > 1 && ascii[0] == '0' && (ascii[1] == 'x' || ascii[1] == 'X'))
        return false;
    const char* end = ascii + token.size();
    // The whole token must be used up: "1+2" passes the character test but from_chars stops at
    // "+", and "1.5" read as an integer stops at ".". By then out already holds 1, so its value
    // means nothing after false. A leading "+" is refused as well.
    const auto [ptr, ec] = std::from_chars(ascii, end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

// One value of the given kind from the value text at start.
template <class T> int CScriptFields::ExtractValue(T& out, std::u16string_view text, size_t start)
{
    ScriptText value = ValueAt(text, start);
    // Both the quick parse and the evaluator write to this local, so out keeps its old value when
    // the read fails.
    T read{};
    if (PlainNumber(value, read)) {
        out = read;
        return kErrNone;
    }
    int rc = 0;
    // Chosen at compile time: float goes to the real evaluator, the two integer types to the
    // matching overload of ExtractInt.
    if constexpr (std::is_same_v<T, float>)
        rc = CScriptVarDef::ExtractReal(m_Manager, read, value);
    else
        rc = CScriptVarDef::ExtractInt(m_Manager, read, value);
    if (rc == 0)
        out = read;
    return rc;
}

int CScriptFields::ExtractInt(int32_t& out, std::u16string_view text, size_t start)
{
    return ExtractValue(out, text, start);
}

int CScriptFields::ExtractInt(uint32_t& out, std::u16string_view text, size_t start)
{
    return ExtractValue(out, text, start);
}

int CScriptFields::ExtractReal(float& out, std::u16string_view text, size_t start)
{
    return ExtractValue(out, text, start);
}

int CScriptFields::ExtractFlag(int32_t& out, std::u16string_view text, size_t start)
{
    ScriptText value = ValueAt(text, start);
    int32_t read = 0;
    const int rc = CScriptVarDef::ExtractFlag(m_Manager, read, value);
    if (rc == 0)
        out = read;
    return rc;
}

bool CScriptFields::EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    // The sizes are compared first because std::equal takes b to be at least as long as a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// Members go into out one by one, so a failure at the third leaves the first two changed;
// ExtractPoint and ExtractRect therefore read into a local array. For "(1, 2)" and n = 2, the "("
// is taken, 1 is read and leaves ", 2)", the "," is taken, 2 is read and leaves ")", which the
// last line takes. Text after the tuple is not looked at.
int CScriptFields::ExtractTuple(float* out, int n, std::u16string_view text, size_t start)
{
    ScriptText rest = start < text.size() ? text.substr(start) : ScriptText();
    TrimLeft(rest);
    if (rest.empty())
        return kErrFileReadWrite;
    const bool parenthesised = StartsWith_ThenTrim(rest, u"(");
    for (int i = 0; i < n; ++i) {
        if (i > 0 && !StartsWith_ThenTrim(rest, u","))
            return kErrBadParam;
        // A bare member ends at the next "," or blank.
        ScriptText member = rest;
        if (!parenthesised)
            member = member.substr(0, member.find_first_of(u",\t \r\n"));
        const size_t plain = member.find_first_of(u",)\t \r\n");
        if (PlainNumber(member.substr(0, plain), out[i])) {
            rest.remove_prefix(plain == ScriptText::npos ? member.size() : plain);
            TrimLeft(rest);
            continue;
        }
        // The evaluator takes what it reads off the front of member, so the drop in size is the
        // length to remove from rest. This holds for a shortened bare member too, as both views
        // start at the same character.
        const size_t before = member.size();
        if (const int rc = CScriptVarDef::ExtractReal(m_Manager, out[i], member))
            return rc;
        rest.remove_prefix(before - member.size());
        TrimLeft(rest);
    }
    return !parenthesised || StartsWith_ThenTrim(rest, u")") ? int(kErrNone) : int(kErrBadParam);
}

int CScriptFields::ExtractPoint(gCRPoint& out, std::u16string_view text, size_t start)
{
    float v[2] = {out.x, out.y};
    const int rc = ExtractTuple(v, 2, text, start);
    if (rc == 0)
        out = {v[0], v[1]};
    return rc;
}

int CScriptFields::ExtractRect(gCRRect& out, std::u16string_view text, size_t start)
{
    float v[4] = {};
    const int rc = ExtractTuple(v, 4, text, start);
    if (rc == 0)
        out = {v[0], v[1], v[2], v[3]};
    return rc;
}

template <class T, class F>
int CScriptFields::Seek(std::u16string_view key, std::u16string_view text, T& out, bool& found, F read)
{
    // An empty key would match at 0, so it counts as absent. The search is case-sensitive and
    // takes the first hit, even inside a longer word. An absent key leaves out alone, so a caller
    // can preset a default.
    const size_t at = key.empty() ? std::u16string_view::npos : text.find(key);
    found = at != std::u16string_view::npos;
    return found ? (this->*read)(out, text, at + key.size()) : int(kErrNone);
}

template <class T, class F>
bool CScriptFields::Found(std::u16string_view key, std::u16string_view text, T& out, F read)
{
    bool found = false;
    // Seek returns 0 for a missing key too, so found has to be tested as well.
    return Seek(key, text, out, found, read) == 0 && found;
}

int CScriptFields::ExtractYesNo(int32_t& out, std::u16string_view text, size_t start)
{
    const ScriptText word = ValueAt(text, start);
    // Only these four spellings match as words; others, such as "no" or "1", are read again from
    // text as a flag expression.
    if (word == u"YES" || word == u"Yes" || word == u"NO" || word == u"No") {
        out = word[0] == u'Y';
        return kErrNone;
    }
    return ExtractFlag(out, text, start);
}

bool CScriptFields::FoundCommandInt(std::u16string_view key, std::u16string_view text, int32_t& out)
{
    // ExtractInt is overloaded and the template parameter cannot choose between the overloads, so
    // the cast names the int32_t one.
    return Found(key, text, out, static_cast<int (CScriptFields::*)(int32_t&, std::u16string_view, size_t)>(
                                     &CScriptFields::ExtractInt));
}

bool CScriptFields::FoundCommandReal(std::u16string_view key, std::u16string_view text, float& out)
{
    return Found(key, text, out, &CScriptFields::ExtractReal);
}

bool CScriptFields::FoundCommandPoint(std::u16string_view key, std::u16string_view text, gCRPoint& out)
{
    return Found(key, text, out, &CScriptFields::ExtractPoint);
}

bool CScriptFields::FoundCommandYesNo(std::u16string_view key, std::u16string_view text, int32_t& out)
{
    return Found(key, text, out, &CScriptFields::ExtractYesNo);
}

int CScriptFields::ReadReal(std::u16string_view key, std::u16string_view text, float& out, bool& found)
{
    return Seek(key, text, out, found, &CScriptFields::ExtractReal);
}

int CScriptFields::ReadPoint(std::u16string_view key, std::u16string_view text, gCRPoint& out, bool& found)
{
    return Seek(key, text, out, found, &CScriptFields::ExtractPoint);
}

int CScriptFields::ReadYesNo(std::u16string_view key, std::u16string_view text, int32_t& out)
{
    bool found = false;
    return ReadYesNo(key, text, out, found);
}

int CScriptFields::ReadYesNo(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found)
{
    return Seek(key, text, out, found, &CScriptFields::ExtractYesNo);
}

int CScriptFields::ReadInt(std::u16string_view key, std::u16string_view text, int32_t& out, bool& found)
{
    return Seek(key, text, out, found,
                static_cast<int (CScriptFields::*)(int32_t&, std::u16string_view, size_t)>(&CScriptFields::ExtractInt));
}

int CScriptFields::ReadUInt(std::u16string_view key, std::u16string_view text, uint32_t& out, bool& found)
{
    return Seek(key, text, out, found,
                static_cast<int (CScriptFields::*)(uint32_t&, std::u16string_view, size_t)>(&CScriptFields::ExtractInt));
}

size_t CScriptFields::SettingComma(std::u16string_view text)
{
    const size_t open = text.find(u'('), comma = text.find(u',');
    // In "5 (Size, max), 3" the "(" at 2 comes before the "," at 7, so the search resumes from the
    // ")" at 12 and gives 13. In "5, (1, 2)" the "," at 1 comes first and is the answer, as the
    // parentheses belong to the value.
    if (open == std::u16string_view::npos || open > comma)
        return comma;
    const size_t close = text.find(u')', open);
    return close == std::u16string_view::npos ? close : text.find(u',', close);
}

int CScriptFields::ExtractString(std::u16string& out, std::u16string_view text, size_t start)
{
    // Not cut at a blank as in ValueAt, since a quoted string may contain blanks.
    ScriptText value = text.substr(std::min(start, text.size()));
    TrimLeft(value);
    return CScriptVarDef::ExtractString(m_Manager, out, value);
}

int CScriptFields::ReadString(std::u16string_view key, std::u16string_view text, std::u16string& out, bool& found)
{
    return Seek(key, text, out, found, &CScriptFields::ExtractString);
}

int CScriptFields::BraceAfter(std::u16string_view key, std::u16string_view text, bool& found)
{
    // Unlike in Seek, an empty key is found at 0, and the brace is then looked for at the start of
    // the text.
    const size_t at = text.find(key);
    found = at != std::u16string_view::npos;
    if (!found)
        return kErrNone;
    ScriptText rest = text.substr(at + key.size());
    TrimLeft(rest);
    return StartsWith_ThenTrim(rest, u"{") ? int(kErrNone) : int(kErrBadParam);
}
