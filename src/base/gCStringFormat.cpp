// printf-style formatting into a UTF-16 string. The format is always one of
// the program's own literals; numbers are formatted in the C locale and %s
// texts are Mac OS Roman.
#include <locale.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ErrorCodes.h"
#include "base/MacRoman.h"
#include "base/gCString.h"

namespace {

// The C locale for the calling thread while the object lives.
class CLocaleScope {
public:
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t CLocale()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return cLocale;
    }
    locale_t m_old;
};

// One conversion of the format, read from the units after a '%'.
struct Conversion {
    std::string printfText; // the whole conversion as printf text, "%" included
    std::string length; // "", "hh", "h", "l", "ll" or "z"
    char type = 0;
    bool fLeft = false;
    int nWidth = 0;
    int nPrecision = -1;
    int64_t nEnd = 0; // index of the unit after the conversion
};

bool IsAsciiIn(uint16_t u, const char* pszSet)
{
    return u != 0 && u < 0x80 && std::strchr(pszSet, char(u)) != nullptr;
}

int ReadNumber(const char16_t* p, int64_t& i, std::string& printfText)
{
    int n = 0;
    for (; p[i] >= '0' && p[i] <= '9'; ++i) {
        printfText += char(p[i]);
        n = n < 100000 ? n * 10 + (p[i] - '0') : n;
    }
    return n;
}

// Parses flags, width, precision, length and type; false for a form this
// formatter does not know.
bool ParseConversion(const char16_t* p, int64_t i, Conversion& c)
{
    c.printfText = "%";
    for (; IsAsciiIn(p[i], "-+ #0"); ++i) {
        c.fLeft = c.fLeft || p[i] == '-';
        c.printfText += char(p[i]);
    }
    c.nWidth = ReadNumber(p, i, c.printfText);
    if (p[i] == '.') {
        c.printfText += '.';
        ++i;
        c.nPrecision = ReadNumber(p, i, c.printfText);
    }
    for (const char* pszLength : {"hh", "h", "ll", "l", "z"}) {
        size_t n = 0;
        while (pszLength[n] != 0 && p[i + int64_t(n)] == char16_t(pszLength[n]))
            ++n;
        if (pszLength[n] == 0) {
            c.length = pszLength;
            i += int64_t(n);
            break;
        }
    }
    if (!IsAsciiIn(p[i], "diuxXocfFeEgGs%"))
        return false;
    c.type = char(p[i]);
    c.printfText += c.length + c.type;
    c.nEnd = i + 1;
    return true;
}

// Reads the arguments in order and appends the text of each conversion.
class Formatter {
public:
    explicit Formatter(va_list args) { va_copy(m_args, args); }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    void Put(const Conversion& c, std::u16string& out)
    {
        switch (c.type) {
        case '%':
            out += u'%';
            break;
        case 's':
            String(c, out);
            break;
        case 'c': {
            const char ch = char(va_arg(m_args, int));
            Text(&ch, 1, c, out);
            break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            Number(c.printfText, va_arg(m_args, double), out);
            break;
        case 'd': case 'i':
            Signed(c, out);
            break;
        default:
            Unsigned(c, out);
        }
    }

private:
    void Signed(const Conversion& c, std::u16string& out)
    {
        if (c.length == "ll")
            Number(c.printfText, va_arg(m_args, long long), out);
        else if (c.length == "l")
            Number(c.printfText, va_arg(m_args, long), out);
        else if (c.length == "z")
            Number(c.printfText, va_arg(m_args, ssize_t), out);
        else
            Number(c.printfText, va_arg(m_args, int), out);
    }

    void Unsigned(const Conversion& c, std::u16string& out)
    {
        if (c.length == "ll")
            Number(c.printfText, va_arg(m_args, unsigned long long), out);
        else if (c.length == "l")
            Number(c.printfText, va_arg(m_args, unsigned long), out);
        else if (c.length == "z")
            Number(c.printfText, va_arg(m_args, size_t), out);
        else
            Number(c.printfText, va_arg(m_args, unsigned int), out);
    }

    void String(const Conversion& c, std::u16string& out)
    {
        const char* psz = va_arg(m_args, const char*);
        if (!psz)
            psz = "(null)";
        const size_t n = c.nPrecision >= 0 ? strnlen(psz, size_t(c.nPrecision)) : std::strlen(psz);
        Text(psz, n, c, out);
    }

    // Mac OS Roman bytes, padded with spaces to the conversion's width.
    static void Text(const char* p, size_t n, const Conversion& c, std::u16string& out)
    {
        const size_t nPad = n < size_t(c.nWidth) ? size_t(c.nWidth) - n : 0;
        if (!c.fLeft)
            out.append(nPad, u' ');
        for (size_t i = 0; i < n; ++i)
            out += char16_t(MacRoman::Decode(uint8_t(p[i])));
        if (c.fLeft)
            out.append(nPad, u' ');
    }

    template <class T>
    static void Number(const std::string& printfText, T value, std::u16string& out)
    {
        const CLocaleScope cLocale;
        char szDigits[128];
        const int n = std::snprintf(szDigits, sizeof szDigits, printfText.c_str(), value);
        std::string digits(szDigits, size_t(std::clamp(n, 0, int(sizeof szDigits) - 1)));
        if (n >= int(sizeof szDigits)) {
            digits.resize(size_t(n) + 1);
            std::snprintf(digits.data(), digits.size(), printfText.c_str(), value);
            digits.pop_back();
        }
        out.append(digits.begin(), digits.end());
    }

    va_list m_args;
};

} // namespace

int gCString::Format(const char16_t* pszFormat, ...)
{
    if (!pszFormat)
        return kErrBadParam;
    va_list args;
    va_start(args, pszFormat);
    Formatter formatter(args);
    va_end(args);
    std::u16string text;
    for (int64_t i = 0; pszFormat[i] != 0;) {
        if (pszFormat[i] != u'%') {
            text += pszFormat[i++];
            continue;
        }
        Conversion c;
        if (!ParseConversion(pszFormat, i + 1, c))
            return kErrBadParam;
        formatter.Put(c, text);
        i = c.nEnd;
    }
    // A %c of 0 ends the text there, as in every other copy of text.
    return Assign(text.c_str(), int64_t(std::char_traits<char16_t>::length(text.c_str())));
}
