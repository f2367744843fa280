// Numbers, hexadecimal and geometry as text. Every form is written and read
// in the C locale whatever the user's region settings, because scripts,
// settings and peers exchange these texts.
#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCString.h"

namespace {

// A short text of numbers and separators, built unit by unit.
class NumberText {
public:
    void Int(long long nValue) { Put(std::to_chars(m_szNumber, m_szNumber + sizeof m_szNumber, nValue)); }
    void UInt(unsigned long long nValue) { Put(std::to_chars(m_szNumber, m_szNumber + sizeof m_szNumber, nValue)); }
    // "%g"
    void Real(double rValue) { Put(std::to_chars(m_szNumber, m_szNumber + sizeof m_szNumber, rValue, std::chars_format::general, 6)); }
    // "%.<nDecimals>f"; false when the number needs more than 63 characters.
    bool Fixed(double rValue, int nDecimals)
    {
        auto r = std::to_chars(m_szNumber, m_szNumber + sizeof m_szNumber - 1, rValue, std::chars_format::fixed, nDecimals);
        Put(r);
        return r.ec == std::errc();
    }
    void Separator() { Widen(", ", 2); }

    const uint16_t* Units() const { return m_aUnits; }
    int64_t Length() const { return m_nLength; }

private:
    void Put(std::to_chars_result r)
    {
        if (r.ec == std::errc())
            Widen(m_szNumber, r.ptr - m_szNumber);
    }
    void Widen(const char* p, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i)
            m_aUnits[m_nLength++] = uint8_t(p[i]);
    }

    char m_szNumber[64];
    uint16_t m_aUnits[4 * 64 + 3 * 2];
    int64_t m_nLength = 0;
};

template <class T>
NumberText Joined(const T* pValues, int nCount)
{
    NumberText text;
    for (int i = 0; i < nCount; ++i) {
        if (i > 0)
            text.Separator();
        if constexpr (std::is_floating_point_v<T>)
            text.Real(pValues[i]);
        else
            text.Int(pValues[i]);
    }
    return text;
}

bool IsDigit(uint16_t u) { return u >= '0' && u <= '9'; }
bool IsHexLetter(uint16_t u) { return (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'); }
bool IsX(uint16_t u) { return u == 'x' || u == 'X'; }

int64_t IndexWhere(const uint16_t* p, int64_t nFrom, int64_t nEnd, bool (*pfnTest)(uint16_t))
{
    for (int64_t i = nFrom; i < nEnd; ++i) {
        if (pfnTest(p[i]))
            return i;
    }
    return -1;
}

// The integer rule: trimmed text, '-' anywhere negates, 'x' anywhere starts
// hexadecimal digits after it, digits 0-9 and A-F in either base, wrapping.
template <class U>
U ParseInteger(const uint16_t* p, int64_t nLength)
{
    auto isSpace = [](uint16_t u) { return u == 9 || u == 32 || u == 10 || u == 13; };
    int64_t nFirst = 0, nEnd = nLength;
    while (nFirst < nEnd && isSpace(p[nFirst]))
        ++nFirst;
    while (nEnd > nFirst && isSpace(p[nEnd - 1]))
        --nEnd;
    const int64_t nMinus = IndexWhere(p, nFirst, nEnd, [](uint16_t u) { return u == '-'; });
    const int64_t nX = IndexWhere(p, nFirst, nEnd, IsX);
    const U base = nX >= 0 ? 16 : 10;
    int64_t i = nX >= 0 ? nX + 1 : nMinus >= 0 ? nMinus + 1 : nFirst;
    U value = 0;
    for (; i < nEnd; ++i) {
        uint16_t u = p[i];
        if (base == 16 && u >= 'a' && u <= 'f')
            u = uint16_t(u - 'a' + 'A');
        if (IsDigit(u))
            value = value * base + (u - '0');
        else if (u >= 'A' && u <= 'F')
            value = value * base + (u - 'A' + 10);
        else
            break;
    }
    return nMinus >= 0 ? U(0) - value : value;
}

// The C library's atof on the text: leading white space, an optional sign,
// the longest number form; 0 when there is none.
float ReadReal(const gCString& s)
{
    std::string ascii;
    for (const uint16_t* p = s.Units(); *p != 0 && *p < 0x80; ++p)
        ascii += char(*p);
    size_t i = ascii.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    if (ascii[i] == '+' && i + 1 < ascii.size() && ascii[i + 1] != '-')
        ++i;
    double value = 0;
    if (std::from_chars(ascii.data() + i, ascii.data() + ascii.size(), value).ec != std::errc())
        return 0;
    return float(value);
}

int32_t ReadInt(const gCString& s)
{
    return s.Int32();
}

// Splits at the first ',' into two values.
template <class T, class Read>
void ReadPair(const gCString& s, T& a, T& b, Read fnRead)
{
    gCString comma, left, right;
    comma = u",";
    s.SplitString(left, right, comma, 0);
    a = fnRead(left);
    b = fnRead(right);
}

// Splits at every ','; fewer than nCount parts leave the values at zero.
template <class T, class Read>
void ReadList(const gCString& s, T* pValues, int nCount, Read fnRead)
{
    gCArray<gCString> parts;
    if (s.SplitString(parts, ',') < nCount)
        return;
    for (int i = 0; i < nCount; ++i)
        pValues[i] = fnRead(parts[i]);
}

} // namespace

// --- Numbers written as text ---

gCString::gCString(long long nValue)
{
    NumberText text;
    text.Int(nValue);
    if (Reserve(32) == kErrNone)
        Append(text.Units(), text.Length());
}

gCString gCString::operator+(int nValue) const
{
    NumberText text;
    text.Int(nValue);
    return Join(Units(), m_nLength, text.Units(), text.Length());
}

gCString gCString::operator+(unsigned int nValue) const
{
    NumberText text;
    text.UInt(nValue);
    return Join(Units(), m_nLength, text.Units(), text.Length());
}

gCString gCString::operator+(float rValue) const
{
    NumberText text;
    text.Real(rValue);
    return Join(Units(), m_nLength, text.Units(), text.Length());
}

gCString& gCString::operator+=(int nValue)
{
    NumberText text;
    text.Int(nValue);
    Append(text.Units(), text.Length());
    return *this;
}

gCString& gCString::operator+=(unsigned int nValue)
{
    NumberText text;
    text.UInt(nValue);
    Append(text.Units(), text.Length());
    return *this;
}

gCString& gCString::operator+=(float rValue)
{
    NumberText text;
    text.Real(rValue);
    Append(text.Units(), text.Length());
    return *this;
}

int gCString::SetReal(float rValue, int nDecimals)
{
    NumberText text;
    if (nDecimals < 0)
        text.Real(rValue);
    else if (!text.Fixed(rValue, nDecimals))
        return kErrBadParam;
    return Assign(text.Units(), text.Length());
}

// --- Geometry ---

gCString::gCString(const gCPoint& pt)
{
    const int32_t v[] = {pt.x, pt.y};
    NumberText text = Joined(v, 2);
    Assign(text.Units(), text.Length());
}

gCString::gCString(const gCRPoint& pt)
{
    const float v[] = {pt.x, pt.y};
    NumberText text = Joined(v, 2);
    Assign(text.Units(), text.Length());
}

gCString::gCString(const C3Point& pt)
{
    const int32_t v[] = {pt.x, pt.y, pt.z};
    NumberText text = Joined(v, 3);
    Assign(text.Units(), text.Length());
}

gCString::gCString(const C3RPoint& pt)
{
    const float v[] = {pt.x, pt.y, pt.z};
    NumberText text = Joined(v, 3);
    Assign(text.Units(), text.Length());
}

gCString::gCString(const gCRect& rc)
{
    const int32_t v[] = {rc.left, rc.top, rc.right, rc.bottom};
    NumberText text = Joined(v, 4);
    Assign(text.Units(), text.Length());
}

gCString::gCString(const gCRRect& rc)
{
    const float v[] = {rc.left, rc.top, rc.right, rc.bottom};
    NumberText text = Joined(v, 4);
    Assign(text.Units(), text.Length());
}

gCPoint gCString::Point() const
{
    gCPoint pt;
    ReadPair(*this, pt.x, pt.y, ReadInt);
    return pt;
}

gCRPoint gCString::RPoint() const
{
    gCRPoint pt;
    ReadPair(*this, pt.x, pt.y, ReadReal);
    return pt;
}

C3Point gCString::Point3D() const
{
    int32_t v[3] = {};
    ReadList(*this, v, 3, ReadInt);
    return {v[0], v[1], v[2]};
}

C3RPoint gCString::RPoint3D() const
{
    float v[3] = {};
    ReadList(*this, v, 3, ReadReal);
    return {v[0], v[1], v[2]};
}

gCRect gCString::Rect() const
{
    int32_t v[4] = {};
    ReadList(*this, v, 4, ReadInt);
    return {v[0], v[1], v[2], v[3]};
}

gCRRect gCString::RRect() const
{
    float v[4] = {};
    ReadList(*this, v, 4, ReadReal);
    return {v[0], v[1], v[2], v[3]};
}

// --- Number parsing ---

int32_t gCString::Int32() const
{
    return int32_t(ParseInteger<uint32_t>(Units(), m_nLength));
}

float gCString::Real() const
{
    return ReadReal(*this);
}

int64_t gCString::Int64() const
{
    return int64_t(ParseInteger<uint64_t>(Units(), m_nLength));
}

int gCString::IsInteger() const
{
    const uint16_t* p = Units();
    if (m_nLength == 0 || !(p[0] == '-' || IsDigit(p[0])))
        return 0;
    bool fHex = false;
    for (int64_t i = 1; i < m_nLength; ++i) {
        if (IsX(p[i]) && !fHex)
            fHex = true;
        else if (!IsDigit(p[i]) && !(fHex && IsHexLetter(p[i])))
            return 0;
    }
    return 1;
}

int gCString::IsReal() const
{
    const uint16_t* p = Units();
    const int64_t nDot = IndexWhere(p, 0, m_nLength, [](uint16_t u) { return u == '.'; });
    if (nDot < 0)
        return IsInteger();
    int64_t nE = IndexWhere(p, 0, m_nLength, [](uint16_t u) { return u == 'e'; });
    if (nE < 0)
        nE = m_nLength;
    for (int64_t i = 0; i < m_nLength; ++i) {
        const bool fMinus = p[i] == '-';
        if (i < nDot && fMinus && i != 0)
            return 0;
        if (i > nDot && i < nE && !IsDigit(p[i]))
            return 0;
        if (i > nE && fMinus && i != nE + 1)
            return 0;
    }
    return 1;
}

// --- Hexadecimal ---

gCString gCString::HexText(unsigned long long nValue, int nDigits, int64_t nCapacity)
{
    // "0x0" followed by nDigits digits, or without leading zeros when nDigits is 0.
    uint16_t aUnits[3 + 16] = {'0', 'x', '0'};
    int64_t n = 3;
    for (int nShift = 60; nShift >= 0; nShift -= 4) {
        const unsigned nDigit = unsigned(nValue >> nShift) & 15;
        const bool fFixed = nDigits > 0 && nShift < nDigits * 4;
        if (fFixed || (nDigits == 0 && (nDigit != 0 || n > 3)))
            aUnits[n++] = uint16_t("0123456789ABCDEF"[nDigit]);
    }
    gCString result;
    if (result.Reserve(nCapacity) == kErrNone)
        result.Append(aUnits, n);
    return result;
}

gCString gCString::GetHex(unsigned char nValue) { return HexText(nValue, 2, 16); }
gCString gCString::GetHex(unsigned short nValue) { return HexText(nValue, 4, 16); }
gCString gCString::GetHex(unsigned int nValue) { return HexText(nValue, 8, 16); }
gCString gCString::GetHexShort(unsigned int nValue) { return HexText(nValue, 0, 16); }
gCString gCString::GetHexShort(unsigned long long nValue) { return HexText(nValue, 0, 32); }
