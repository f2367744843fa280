/*
 * Turns command values into the type name and text that events carry, and reads such text back
 * strictly. Event builds its strings through TypeName and ValueText; Parse looks the name up in
 * the same table, lets ReadValue read the text into a temporary and copies that over the object
 * once it is complete. The order of the name table ties both directions to EType, so the enum, the
 * table and the two switches have to change together.
 */
#include "ui/CCommandEvent.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include <charconv>
#include <iterator>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

using EType = SCommandValue::EType;

// Indexed by EType: TypeName looks names up by the enum's value, and Parse turns the index it
// found back into the type. The empty name at index 0 belongs to kNone.
constexpr const char16_t* kTypeNames[] = {u"",         u"uint32",     u"int32",     u"real",  u"flag",
                                          u"Pixel",    u"LayerTwoOp", u"LayerProp", u"ToolID"};
// No value text is longer; a longer one is refused before it is read.
constexpr int64_t kMaxTextUnits = 256;
// Pair writes the same two characters when it joins the halves; the two places must agree for a
// pair to be read back.
constexpr std::string_view kSeparator = ", ";

// The whole text as a number of the type, within its range.
template <class T> bool ReadWhole(std::string_view text, T& value)
{
    // from_chars skips no blanks, takes no plus sign and ignores the locale. Requiring it to stop
    // at the end of the text refuses "12a", and "1.5" for an integer.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

bool ReadUInt32(std::string_view text, int64_t& value)
{
    // Read as an unsigned 32-bit number, so "-1" and "4294967296" fail here and cannot slip into
    // the wider int64_t.
    uint32_t n = 0;
    if (!ReadWhole(text, n))
        return false;
    value = n;
    return true;
}

bool ReadInt32(std::string_view text, int64_t& value)
{
    int32_t n = 0;
    if (!ReadWhole(text, n))
        return false;
    value = n;
    return true;
}

bool ReadReal(std::string_view text, float& value)
{
    double d = 0;
    // from_chars accepts "inf" and "nan", which isfinite refuses. The range check comes before the
    // narrowing, since 1e39 fits a double but not a float.
    if (!ReadWhole(text, d) || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return false;
    value = float(d);
    return true;
}

bool ReadPixel(std::string_view text, int64_t& value)
{
    // Eleven characters leave nine digits after the prefix, one more than a pixel needs; a leading
    // zero can pass, and a larger value is caught by the range check below.
    if (text.size() < 3 || text.size() > 11 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    uint64_t n = 0;
    const char* end = text.data() + text.size();
    // Starts behind the prefix because from_chars does not recognise "0x", even for base 16.
    const auto [at, error] = std::from_chars(text.data() + 2, end, n, 16);
    if (error != std::errc() || at != end || n > 0xFFFFFFFFu)
        return false;
    value = int64_t(n);
    return true;
}

// "first, second": the two halves, false without the separator.
bool Split(std::string_view text, std::string_view& first, std::string_view& second)
{
    // Splits at the first separator: "1, 2, 3" gives "1" and "2, 3", and the number reader then
    // refuses the second half.
    const size_t at = text.find(kSeparator);
    if (at == std::string_view::npos)
        return false;
    first = text.substr(0, at);
    second = text.substr(at + kSeparator.size());
    return true;
}

// A tool id, perhaps followed by " (" and its name and ")".
bool ReadToolID(std::string_view text, int64_t& value)
{
    const size_t name = text.find(" (");
    if (name != std::string_view::npos && text.back() != ')')
        return false;
    // For "12 (Name)" the blank is at 2, so "12" is read. Without a name the position is npos and
    // substr returns the whole text. The name itself is not compared with anything.
    return ReadUInt32(text.substr(0, name), value);
}

bool ReadValue(EType type, std::string_view text, SCommandValue& value)
{
    std::string_view first, second;
    switch (type) {
    case SCommandValue::kNone:
        return text.empty();
    case SCommandValue::kUInt32:
        return ReadUInt32(text, value.nFirst);
    case SCommandValue::kInt32:
        return ReadInt32(text, value.nFirst);
    case SCommandValue::kReal:
        return ReadReal(text, value.rValue);
    case SCommandValue::kFlag:
        // Any other word stores 0 here and fails on the next line; Parse then drops its temporary.
        value.nFirst = text == "true" ? 1 : 0;
        return text == "true" || text == "false";
    case SCommandValue::kPixel:
        return ReadPixel(text, value.nFirst);
    case SCommandValue::kLayerTwoOp:
        return Split(text, first, second) && ReadUInt32(first, value.nFirst) && ReadUInt32(second, value.nSecond);
    case SCommandValue::kLayerProp:
        return Split(text, first, second) && ReadUInt32(first, value.nFirst) && ReadReal(second, value.rValue);
    case SCommandValue::kToolID:
        return ReadToolID(text, value.nFirst);
    }
    return false;
}

gCString Decimal(int64_t n)
{
    // The longest int64_t takes 20 characters with its sign. to_chars writes no terminator, hence
    // the explicit length in the copy.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    gCString text;
    text.CopyStringFromBuffer(digits, end - digits);
    return text;
}

gCString Real(float r)
{
    gCString text;
    // %g keeps six significant digits: 0.1234567 becomes "0.123457".
    text.Format(u"%g", double(r));
    return text;
}

gCString Pair(const gCString& first, const gCString& second)
{
    return first + TextOf(u", ") + second;
}

gCString ValueText(const SCommandValue& value)
{
    switch (value.eType) {
    case SCommandValue::kNone:
        return gCString();
    case SCommandValue::kUInt32:
    case SCommandValue::kInt32:
    case SCommandValue::kToolID:
        return Decimal(value.nFirst);
    case SCommandValue::kReal:
        return Real(value.rValue);
    case SCommandValue::kFlag:
        return TextOf(value.nFirst ? u"true" : u"false");
    case SCommandValue::kPixel:
        return gCString::GetHex(uint32_t(value.nFirst));
    case SCommandValue::kLayerTwoOp:
        return Pair(Decimal(value.nFirst), Decimal(value.nSecond));
    case SCommandValue::kLayerProp:
        return Pair(Decimal(value.nFirst), Real(value.rValue));
    }
    return gCString();
}

} // namespace

SCommandValue SCommandValue::Of(EType type, int64_t first, int64_t second, float real)
{
    SCommandValue value;
    value.eType = type;
    value.nFirst = first;
    value.nSecond = second;
    value.rValue = real;
    return value;
}

const char16_t* SCommandValue::TypeName(EType type)
{
    return kTypeNames[size_t(type)];
}

int SCommandValue::Parse(const gCString& type, const gCString& text)
{
    if (text.Length() > kMaxTextUnits)
        return kErrBadParam;
    const std::string name = type.Utf8();
    for (size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (TextOf(kTypeNames[i]).Utf8() != name)
            continue;
        // A pair such as "5, x" stores its first half before the second fails, so the reading goes
        // into a temporary and a failure leaves this object unchanged.
        SCommandValue read;
        read.eType = EType(i);
        if (!ReadValue(read.eType, text.Utf8(), read))
            return kErrBadParam;
        *this = read;
        return kErrNone;
    }
    return kErrBadParam;
}

SCommandEvent SCommandValue::Event(uint32_t command) const
{
    SCommandEvent event;
    event.nCommand = command;
    event.sType = TextOf(TypeName(eType));
    event.sValue = ValueText(*this);
    return event;
}
