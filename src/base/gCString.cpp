#include "base/gCString.h"

#include <algorithm>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCMemory.h"

namespace {

constexpr uint16_t kEmptyText[1] = {0};

bool InSet(uint16_t u, const uint16_t* pSet, int64_t nSet)
{
    return std::find(pSet, pSet + nSet, u) != pSet + nSet;
}

// A set of one unit; a value beyond 16 bits is an empty set.
struct OneUnit {
    explicit OneUnit(unsigned int nUnit) : unit(uint16_t(nUnit)), count(nUnit <= 0xFFFF ? 1 : 0) {}
    uint16_t unit;
    int64_t count;
};

template <class T>
int64_t UnitCount(const T* psz)
{
    int64_t n = 0;
    if (psz) {
        while (psz[n] != 0)
            ++n;
    }
    return n;
}

bool Overlaps(const void* p, int64_t nUnits, const uint16_t* pStorage, int64_t nCapacity)
{
    const auto first = reinterpret_cast<uintptr_t>(p);
    const auto storage = reinterpret_cast<uintptr_t>(pStorage);
    return pStorage && first < storage + uint64_t(nCapacity) * 2 && storage < first + uint64_t(nUnits) * 2;
}

struct Range {
    int64_t from;
    int64_t count;
};

// The units from nFirst to nLast, both included, cut to the text.
Range InclusiveRange(int64_t nLength, int64_t nFirst, int64_t nLast)
{
    nFirst = std::max<int64_t>(nFirst, 0);
    nLast = std::min(nLast, nLength - 1);
    if (nLast < nFirst || nFirst >= nLength)
        return {0, 0};
    return {nFirst, nLast - nFirst + 1};
}

} // namespace

// --- Storage ---

int gCString::Reserve(int64_t nCapacity)
{
    if (nCapacity <= m_nCapacity)
        return kErrNone;
    if (nCapacity > INT64_MAX / 4)
        return kErrOutOfMemory;
    void* p = gCMemory::m_pReallocProc(m_pUnits, uint64_t(nCapacity) * 2);
    if (!p)
        return kErrOutOfMemory;
    if (!m_pUnits)
        static_cast<uint16_t*>(p)[0] = 0;
    m_pUnits = static_cast<uint16_t*>(p);
    m_nCapacity = nCapacity;
    return kErrNone;
}

int gCString::Grow(int64_t nLength)
{
    if (m_nCapacity > nLength)
        return kErrNone;
    if (nLength > INT64_MAX / 8)
        return kErrOutOfMemory;
    return Reserve((nLength + 17) & ~int64_t(15));
}

int gCString::Splice(int64_t nPos, int64_t nCount, const void* pUnits, int64_t nUnits)
{
    if (nUnits > 0 && Overlaps(pUnits, nUnits, m_pUnits, m_nCapacity)) {
        gCString copy;
        const int nErr = copy.Assign(pUnits, nUnits);
        return nErr != kErrNone ? nErr : Splice(nPos, nCount, copy.m_pUnits, nUnits);
    }
    const int64_t nNewLength = m_nLength - nCount + nUnits;
    if (nNewLength == 0) {
        if (m_pUnits)
            m_pUnits[0] = 0;
        m_nLength = 0;
        return kErrNone;
    }
    const int nErr = Grow(nNewLength);
    if (nErr != kErrNone)
        return nErr;
    std::memmove(m_pUnits + nPos + nUnits, m_pUnits + nPos + nCount, size_t(m_nLength - nPos - nCount + 1) * 2);
    if (nUnits > 0)
        std::memcpy(m_pUnits + nPos, pUnits, size_t(nUnits) * 2);
    m_nLength = nNewLength;
    return kErrNone;
}

void gCString::Keep(int64_t nFrom, int64_t nCount)
{
    if (!m_pUnits)
        return;
    std::memmove(m_pUnits, m_pUnits + nFrom, size_t(nCount) * 2);
    m_pUnits[nCount] = 0;
    m_nLength = nCount;
}

template <class Pred>
void gCString::KeepIf(Pred fnKeep)
{
    int64_t nKept = 0;
    for (int64_t i = 0; i < m_nLength; ++i) {
        uint16_t u = m_pUnits[i];
        if (fnKeep(u))
            m_pUnits[nKept++] = u;
    }
    if (m_pUnits)
        m_pUnits[nKept] = 0;
    m_nLength = nKept;
}

gCString gCString::Sub(int64_t nFrom, int64_t nCount) const
{
    nFrom = std::clamp<int64_t>(nFrom, 0, m_nLength);
    nCount = std::clamp<int64_t>(nCount, 0, m_nLength - nFrom);
    gCString result;
    result.Assign(Units() + nFrom, nCount);
    return result;
}

gCString gCString::Join(const void* pFirst, int64_t nFirst, const void* pSecond, int64_t nSecond)
{
    gCString result;
    if (nFirst + nSecond > 0 && result.Grow(nFirst + nSecond) == kErrNone) {
        result.Append(pFirst, nFirst);
        result.Append(pSecond, nSecond);
    }
    return result;
}

// --- Lifetime and assignment ---

gCString::gCString(const gCString& other)
{
    Assign(other.Units(), other.m_nLength);
}

gCString& gCString::operator=(const gCString& other)
{
    if (this != &other)
        Assign(other.Units(), other.m_nLength);
    return *this;
}

gCString& gCString::operator=(const uint16_t* pszText)
{
    Assign(pszText, UnitCount(pszText));
    return *this;
}

gCString& gCString::operator=(const char16_t* pszText)
{
    Assign(pszText, UnitCount(pszText));
    return *this;
}

int gAssignElement(gCString& dst, const gCString& src)
{
    return &dst == &src ? kErrNone : dst.Assign(src.Units(), src.m_nLength);
}

void gCString::Destroy()
{
    if (m_pUnits)
        gCMemory::m_pFreeProc(m_pUnits);
    m_pUnits = nullptr;
    m_nCapacity = 0;
    m_nLength = 0;
}

const uint16_t* gCString::Units() const
{
    return m_pUnits ? m_pUnits : kEmptyText;
}

bool gCString::operator==(const gCString& other) const
{
    return m_nLength == other.m_nLength && std::memcmp(Units(), other.Units(), size_t(m_nLength) * 2) == 0;
}

gCString gCString::operator+(const gCString& other) const
{
    return Join(Units(), m_nLength, other.Units(), other.m_nLength);
}

gCString operator+(const char16_t* pszText, const gCString& str)
{
    return gCString::Join(pszText, UnitCount(pszText), str.Units(), str.m_nLength);
}

// --- Sub-strings ---

gCString gCString::GetLeft(long long n) const
{
    return Sub(0, n);
}

gCString gCString::GetRight(long long n) const
{
    n = std::clamp<int64_t>(n, 0, m_nLength);
    return Sub(m_nLength - n, n);
}

gCString gCString::GetMid(long long nStart, long long nCount) const
{
    return nCount < 1 || nStart >= m_nLength ? gCString() : Sub(nStart, nCount);
}

gCString gCString::GetSubString(long long nFirst, long long nLast) const
{
    const Range r = InclusiveRange(m_nLength, nFirst, nLast);
    return Sub(r.from, r.count);
}

gCString gCString::GetClipLeft(long long n) const
{
    return n >= m_nLength ? gCString() : Sub(n, m_nLength - n);
}

gCString gCString::GetClipRight(long long n) const
{
    return Sub(0, m_nLength - std::max<int64_t>(n, 0));
}

void gCString::SubString(long long nFirst, long long nLast)
{
    const Range r = InclusiveRange(m_nLength, nFirst, nLast);
    Keep(r.from, r.count);
}

void gCString::FirstWord()
{
    const uint16_t* p = Units();
    const int64_t k = std::find_if(p, p + m_nLength, IsWhitespace) - p;
    if (k < m_nLength)
        Keep(0, k);
}

gCString gCString::GetFirstWord() const
{
    const uint16_t* p = Units();
    return Sub(0, std::find_if(p, p + m_nLength, IsWhitespace) - p);
}

// --- Search ---

int64_t gCString::Find(const gCString& text, int64_t nFrom) const
{
    const int64_t n = text.m_nLength;
    for (int64_t k = std::max<int64_t>(nFrom, 0); n > 0 && k + n <= m_nLength; ++k) {
        if (std::memcmp(m_pUnits + k, text.m_pUnits, size_t(n) * 2) == 0)
            return k;
    }
    return -1;
}

long long gCString::FindOneOf(const gCString& set) const
{
    return FindOneOfFrom(0, set);
}

long long gCString::FindOneOfFrom(long long nPos, const gCString& set) const
{
    for (int64_t i = std::max<int64_t>(nPos, 0); i < m_nLength; ++i) {
        if (InSet(m_pUnits[i], set.Units(), set.m_nLength))
            return i;
    }
    return -1;
}

long long gCString::FindOneOfFromEnd(const gCString& set) const
{
    for (int64_t i = m_nLength - 1; i >= 0; --i) {
        if (InSet(m_pUnits[i], set.Units(), set.m_nLength))
            return i;
    }
    return -1;
}

long long gCString::FindFromEnd(const gCString& text) const
{
    const int64_t n = text.m_nLength;
    for (int64_t k = m_nLength - n; n > 0 && k >= 0; --k) {
        if (std::memcmp(m_pUnits + k, text.m_pUnits, size_t(n) * 2) == 0)
            return k;
    }
    return -1;
}

// --- Editing ---

int gCString::Insert(int nUnit, long long nPos)
{
    const uint16_t u = uint16_t(nUnit);
    return Splice(std::clamp<int64_t>(nPos, 0, m_nLength), 0, &u, 1);
}

int gCString::Insert(const gCString& text, long long nPos)
{
    return Splice(std::clamp<int64_t>(nPos, 0, m_nLength), 0, text.Units(), text.m_nLength);
}

void gCString::RemoveChar(long long nPos, long long nCount)
{
    if (nPos < 0 || nPos >= m_nLength)
        return;
    Splice(nPos, std::clamp<int64_t>(nCount, 0, m_nLength - nPos), nullptr, 0);
}

gCString gCString::GetRemoveChar(long long nPos, long long nCount) const
{
    gCString result(*this);
    result.RemoveChar(nPos, nCount);
    return result;
}

int gCString::Replace(unsigned int nFrom, unsigned int nTo)
{
    int nReplaced = 0;
    for (int64_t i = 0; i < m_nLength; ++i) {
        if (m_pUnits[i] == nFrom) {
            m_pUnits[i] = uint16_t(nTo);
            ++nReplaced;
        }
    }
    return nReplaced;
}

int gCString::Replace(long long nPos, long long nCount, const gCString& text)
{
    nPos = std::clamp<int64_t>(nPos, 0, m_nLength);
    nCount = std::clamp<int64_t>(nCount, 0, m_nLength - nPos);
    return Splice(nPos, nCount, text.Units(), text.m_nLength);
}

int gCString::Replace(const gCString& find, const gCString& with)
{
    if (&find == this || &with == this) {
        const gCString findCopy(find), withCopy(with);
        return Replace(findCopy, withCopy);
    }
    int nReplaced = 0;
    for (int64_t k = Find(find, 0); k >= 0; k = Find(find, k + with.m_nLength)) {
        if (Splice(k, find.m_nLength, with.Units(), with.m_nLength) != kErrNone)
            break;
        ++nReplaced;
    }
    return nReplaced;
}

void gCString::Strip(unsigned int nUnit)
{
    KeepIf([nUnit](uint16_t u) { return u != nUnit; });
}

void gCString::Strip(const gCString& set)
{
    // Stripping a string by itself needs no copy of the set: every unit is
    // checked before anything is written over it, and nothing is kept.
    KeepIf([&set](uint16_t u) { return !InSet(u, set.Units(), set.m_nLength); });
}

void gCString::RepeatChar(int nUnit, int nCount)
{
    if (nCount <= 0) {
        Assign(nullptr, 0);
        return;
    }
    if (Grow(nCount) != kErrNone)
        return;
    std::fill(m_pUnits, m_pUnits + nCount, uint16_t(nUnit));
    m_pUnits[nCount] = 0;
    m_nLength = nCount;
}

gCString gCString::GetRepeatChar(int nUnit, int nCount)
{
    gCString result;
    result.RepeatChar(nUnit, nCount);
    return result;
}

int gCString::PadString(int nWidth, int nUnit, int fAtEnd)
{
    if (m_nLength > nWidth)
        return kErrGeneric;
    const int64_t nPad = nWidth - m_nLength;
    if (nPad == 0)
        return kErrNone;
    const int nErr = Grow(nWidth);
    if (nErr != kErrNone)
        return nErr;
    uint16_t* pPad = m_pUnits + m_nLength;
    if (!fAtEnd) {
        std::memmove(m_pUnits + nPad, m_pUnits, size_t(m_nLength) * 2);
        pPad = m_pUnits;
    }
    std::fill(pPad, pPad + nPad, uint16_t(nUnit));
    m_pUnits[nWidth] = 0;
    m_nLength = nWidth;
    return kErrNone;
}

void gCString::Reverse()
{
    if (m_pUnits)
        std::reverse(m_pUnits, m_pUnits + m_nLength);
}

gCString gCString::GetReverse() const
{
    gCString result(*this);
    result.Reverse();
    return result;
}

// --- Trimming ---

void gCString::TrimUnits(const uint16_t* pSet, int64_t nSet, bool fLeft, bool fRight)
{
    int64_t nFirst = 0;
    int64_t nEnd = m_nLength;
    while (fLeft && nFirst < nEnd && InSet(m_pUnits[nFirst], pSet, nSet))
        ++nFirst;
    while (fRight && nEnd > nFirst && InSet(m_pUnits[nEnd - 1], pSet, nSet))
        --nEnd;
    if (nFirst > 0 || nEnd < m_nLength)
        Keep(nFirst, nEnd - nFirst);
}

void gCString::Trim(const gCString& set) { TrimUnits(set.Units(), set.m_nLength, true, true); }
void gCString::TrimLeft(const gCString& set) { TrimUnits(set.Units(), set.m_nLength, true, false); }
void gCString::TrimRight(const gCString& set) { TrimUnits(set.Units(), set.m_nLength, false, true); }

void gCString::Trim(unsigned int nUnit)
{
    const OneUnit set(nUnit);
    TrimUnits(&set.unit, set.count, true, true);
}

void gCString::TrimLeft(unsigned int nUnit)
{
    const OneUnit set(nUnit);
    TrimUnits(&set.unit, set.count, true, false);
}

void gCString::TrimRight(unsigned int nUnit)
{
    const OneUnit set(nUnit);
    TrimUnits(&set.unit, set.count, false, true);
}

gCString gCString::GetTrim(const gCString& set) const
{
    gCString result(*this);
    result.Trim(set);
    return result;
}

gCString gCString::GetTrimLeft(const gCString& set) const
{
    gCString result(*this);
    result.TrimLeft(set);
    return result;
}

gCString gCString::GetTrimRight(const gCString& set) const
{
    gCString result(*this);
    result.TrimRight(set);
    return result;
}

gCString gCString::GetTrim(unsigned int nUnit) const
{
    gCString result(*this);
    result.Trim(nUnit);
    return result;
}

gCString gCString::GetTrimLeft(unsigned int nUnit) const
{
    gCString result(*this);
    result.TrimLeft(nUnit);
    return result;
}

gCString gCString::GetTrimRight(unsigned int nUnit) const
{
    gCString result(*this);
    result.TrimRight(nUnit);
    return result;
}

int gCString::StartsWith_ThenTrim(const gCString& prefix)
{
    const int64_t n = prefix.m_nLength;
    if (n > m_nLength || std::memcmp(Units(), prefix.Units(), size_t(n) * 2) != 0)
        return 0;
    const uint16_t* p = Units();
    const int64_t nFirst = std::find_if_not(p + n, p + m_nLength, IsWhitespace) - p;
    Keep(nFirst, m_nLength - nFirst);
    return 1;
}

// --- Letters ---

namespace {

bool IsLower(uint16_t u) { return u >= 'a' && u <= 'z'; }
bool IsUpper(uint16_t u) { return u >= 'A' && u <= 'Z'; }
bool IsDigit(uint16_t u) { return u >= '0' && u <= '9'; }

// Keeps ASCII letters (and digits when asked), upper-casing a to z.
bool KeepLetter(uint16_t& u, bool fDigits)
{
    if (IsLower(u))
        u = uint16_t(u - 'a' + 'A');
    return IsUpper(u) || (fDigits && IsDigit(u));
}

} // namespace

void gCString::PureAlpha()
{
    KeepIf([](uint16_t& u) { return KeepLetter(u, false); });
}

void gCString::PureAlphaNumeric()
{
    KeepIf([](uint16_t& u) { return KeepLetter(u, true); });
}

gCString gCString::GetPureAlpha() const
{
    gCString result(*this);
    result.PureAlpha();
    return result;
}

gCString gCString::GetPureAlphaNumeric() const
{
    gCString result(*this);
    result.PureAlphaNumeric();
    return result;
}

// --- Splitting ---

int gCString::SplitString(gCString& left, gCString& right, const gCString& separator, int fDropLast) const
{
    if (m_nLength == 0)
        return 1;
    const int64_t k = Find(separator, 0);
    if (k < 0) {
        left = gCString(*this);
        right.Assign(nullptr, 0);
        return 2;
    }
    const int64_t nFrom = k + separator.m_nLength;
    const int64_t nEnd = m_nLength - (fDropLast ? 1 : 0);
    gCString leftPart = Sub(0, k);
    gCString rightPart = Sub(nFrom, nEnd - nFrom);
    left = leftPart;
    right = rightPart;
    return 0;
}

int gCString::SplitInto(gCArray<gCString>& parts, const uint16_t* pSet, int64_t nSet) const
{
    if (m_nLength == 0)
        return 0;
    int64_t nStart = 0;
    for (int64_t i = 0; i <= m_nLength; ++i) {
        if (i == m_nLength || InSet(m_pUnits[i], pSet, nSet)) {
            parts.Add(Sub(nStart, i - nStart));
            nStart = i + 1;
        }
    }
    return parts.GetSize();
}

int gCString::SplitString(gCArray<gCString>& parts, unsigned int nUnit) const
{
    const OneUnit set(nUnit);
    return SplitInto(parts, &set.unit, set.count);
}

int gCString::SplitString(gCArray<gCString>& parts, const gCString& set) const
{
    return SplitInto(parts, set.Units(), set.m_nLength);
}
