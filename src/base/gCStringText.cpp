// The bridges to 8-bit text (Mac OS Roman) and to the platform's text
// (UTF-8), and the Unicode rules that come from the platform: case mapping
// and Normalization Form C.
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/MacRoman.h"
#include "base/gCString.h"
#include "platform/PlatformText.h"

namespace {

constexpr size_t kAsciiBufferSize = 2048;
constexpr int64_t kMaxBufferScan = 65535;

bool IsHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character that starts at p[i] (a pair of surrogates counts as one);
// advances i past it. An unpaired surrogate gives U+FFFD.
char32_t NextCharacter(const uint16_t* p, int64_t nLength, int64_t& i)
{
    const uint16_t u = p[i++];
    if (IsHighSurrogate(u) && i < nLength && IsLowSurrogate(p[i]))
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (p[i++] - 0xDC00);
    return IsHighSurrogate(u) || IsLowSurrogate(u) ? 0xFFFD : u;
}

} // namespace

int gCString::CopyString(const char* pszText)
{
    if (!pszText || !*pszText) {
        Assign(nullptr, 0);
        return kErrNone;
    }
    return CopyStringFromBuffer(pszText, std::strlen(pszText));
}

int gCString::CopyStringFromBuffer(const char* pBuffer, long long nBytes)
{
    const int64_t n = pBuffer && nBytes > 0 ? int64_t(strnlen(pBuffer, size_t(nBytes))) : 0;
    if (n == 0) {
        Assign(nullptr, 0);
        return kErrNone;
    }
    const int nErr = Grow(n);
    if (nErr != kErrNone)
        return nErr;
    for (int64_t i = 0; i < n; ++i)
        m_pUnits[i] = MacRoman::Decode(uint8_t(pBuffer[i]));
    m_pUnits[n] = 0;
    m_nLength = n;
    return kErrNone;
}

int gCString::CopyStringFromBuffer(const char* pBuffer)
{
    const int64_t n = pBuffer ? int64_t(strnlen(pBuffer, kMaxBufferScan)) : 0;
    if (n == kMaxBufferScan)
        return kErrBadParam;
    return CopyStringFromBuffer(pBuffer, n);
}

int gCString::CopyStringUtf8(std::string_view utf8)
{
    utf8 = utf8.substr(0, utf8.find('\0'));
    if (utf8.empty())
        return Assign(nullptr, 0);
    std::u16string units;
    if (!platform::Utf8ToUtf16Nfc(utf8, units))
        return kErrBadParam;
    return Assign(units.data(), int64_t(units.size()));
}

std::string gCString::Utf8() const
{
    std::string utf8;
    for (int64_t i = 0; i < m_nLength;)
        platform::AppendUtf8(NextCharacter(m_pUnits, m_nLength, i), utf8);
    return utf8;
}

const char* gCString::Ascii() const
{
    // One buffer per thread, so that threads converting at the same time
    // never share it.
    thread_local char szBuffer[kAsciiBufferSize];
    size_t nOut = 0;
    for (int64_t i = 0; i < m_nLength && nOut + 1 < kAsciiBufferSize;) {
        const char32_t c = NextCharacter(m_pUnits, m_nLength, i);
        uint8_t byte = 0;
        if (c > 0xFFFF || !MacRoman::Encode(uint16_t(c), byte))
            byte = '?';
        szBuffer[nOut++] = char(byte);
    }
    szBuffer[nOut] = 0;
    return szBuffer;
}

// --- Case ---

void gCString::MapCase(bool fUpper)
{
    if (m_nLength == 0)
        return;
    const std::string utf8 = Utf8();
    CopyStringUtf8(platform::MapCaseUtf8(utf8, fUpper));
}

void gCString::ToUpper()
{
    MapCase(true);
}

void gCString::ToLower()
{
    MapCase(false);
}

void gCString::WordToUpper()
{
    ToLower();
    for (int64_t i = 0; i < m_nLength; ++i) {
        const uint16_t u = m_pUnits[i];
        if ((i > 0 && m_pUnits[i - 1] != ' ') || IsHighSurrogate(u) || IsLowSurrogate(u))
            continue;
        // The first unit of the unit's full upper-case mapping ("ß" gives "S").
        gCString one;
        if (one.Assign(&u, 1) != kErrNone)
            return;
        one.ToUpper();
        m_pUnits[i] = one.Units()[0] != 0 ? one.Units()[0] : u;
    }
}

int gCString::CompareStringsNoCase(const gCString& a, const gCString& b)
{
    if (a.m_nLength == 0)
        return b.m_nLength != 0 ? 1 : 0;
    if (b.m_nLength == 0)
        return -1;
    gCString lowerA(a), lowerB(b);
    lowerA.ToLower();
    lowerB.ToLower();
    return CompareLowered(lowerA, lowerB);
}

int gCString::CompareLowered(const gCString& a, const gCString& b)
{
    if (a.m_nLength == 0)
        return b.m_nLength != 0 ? 1 : 0;
    if (b.m_nLength == 0)
        return -1;
    const uint16_t* pa = a.Units();
    const uint16_t* pb = b.Units();
    for (int64_t i = 0;; ++i) {
        const int nDiff = int16_t(pa[i]) - int16_t(pb[i]);
        if (nDiff != 0 || pa[i] == 0)
            return nDiff;
    }
}

// --- Length-prefixed 8-bit strings ---

char* gC2PStr(char* psz)
{
    if (!psz)
        return nullptr;
    const size_t n = std::strlen(psz);
    if (n > 0) {
        std::memmove(psz + 1, psz, n);
        psz[0] = char(uint8_t(n % 256));
    }
    return psz;
}

unsigned char* gP2CStr(unsigned char* pstr)
{
    if (!pstr)
        return nullptr;
    const size_t n = pstr[0];
    std::memmove(pstr, pstr + 1, n);
    pstr[n] = 0;
    return pstr;
}
