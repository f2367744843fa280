#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/gCGeometry.h"

template <class T> class gCArray;

// The system's string: UTF-16 code units in native order ending in a 0 unit.
//
// Three fields: the unit storage (null until first needed), the capacity in
// units (terminator included) and the length (without the terminator). A
// string whose three fields are zero is a valid empty string, so arrays may
// zero-fill strings. When an operation needs room for L units and the
// capacity is L or less, the capacity becomes (L + 17) rounded down to a
// multiple of 16; it never shrinks, and only Destroy frees the storage.
// Storage comes from the gCMemory procedures. When memory runs out a string
// keeps its text; operations with a result code return kErrOutOfMemory and
// operations that build a new string return an empty one.
//
// 8-bit text is Mac OS Roman both ways; the platform's text is UTF-8. Number
// texts are written and read in the C locale: integers "%d", "%u", "%lld",
// reals "%g", points and rectangles as their numbers joined by ", ",
// hexadecimal as "0x0" followed by upper-case digits.
//
// Positions and counts are units; out-of-range positions are cut to the text.
// Whitespace means TAB, SPACE, LF and CR.
class gCString {
public:
    gCString() = default;
    gCString(const gCString& other);
    explicit gCString(long long nValue);
    explicit gCString(const gCPoint& pt);
    explicit gCString(const gCRPoint& pt);
    explicit gCString(const C3Point& pt);
    explicit gCString(const C3RPoint& pt);
    explicit gCString(const gCRect& rc);
    explicit gCString(const gCRRect& rc);
    ~gCString() { Destroy(); }

    gCString& operator=(const gCString& other);
    // A 0-terminated UTF-16 text; null or empty empties the string. The
    // source may lie inside this string.
    gCString& operator=(const uint16_t* pszText);
    gCString& operator=(const char16_t* pszText);

    // Frees the storage; all three fields become zero.
    void Destroy();

    const uint16_t* Units() const; // never null: an empty text when there is no storage
    int64_t Length() const { return m_nLength; }
    int64_t Capacity() const { return m_nCapacity; }
    bool IsEmpty() const { return m_nLength == 0; }

    // Unit-by-unit equality up to the terminators.
    bool operator==(const gCString& other) const;

    // --- 8-bit (Mac OS Roman) and UTF-8 text ---
    // Null or empty empties the string. Returns kErrNone or kErrOutOfMemory.
    int CopyString(const char* pszText);
    // Converts nBytes bytes (up to the first 0 byte). Returns kErrNone or kErrOutOfMemory.
    int CopyStringFromBuffer(const char* pBuffer, long long nBytes);
    // A 0-terminated text whose 0 byte lies within its first 65535 bytes;
    // kErrBadParam (string unchanged) when there is none.
    int CopyStringFromBuffer(const char* pBuffer);
    // Platform text: UTF-8, taken in Normalization Form C (text after a 0 byte
    // is ignored). kErrBadParam (string unchanged) for invalid UTF-8.
    int CopyStringUtf8(std::string_view utf8);
    // The text as UTF-8; an unpaired surrogate becomes U+FFFD.
    std::string Utf8() const;
    // A Mac OS Roman copy, 0-terminated, in a buffer of 2048 bytes owned by
    // the calling thread: valid until the next Ascii call on the same thread.
    // Characters that Mac OS Roman lacks become '?'; text beyond 2047 bytes
    // is cut off.
    const char* Ascii() const;

    // Builds the text by printf rules in the C locale. Conversions: d i u x X
    // o c (with h, l, ll, z), f F e E g G, s (a 0-terminated Mac OS Roman
    // text) and %%, with flags, width and precision (no '*'). Formatting stops
    // at any other conversion. The format must be a literal of the program:
    // never pass text from outside (files, peers, scripts, the user) as the
    // format; give such text as a %s argument instead.
    int Format(const char16_t* pszFormat, ...);

    // --- Concatenation and numbers ---
    gCString operator+(const gCString& other) const;
    gCString operator+(int nValue) const;
    gCString operator+(unsigned int nValue) const;
    gCString operator+(float rValue) const;
    gCString& operator+=(int nValue);
    gCString& operator+=(unsigned int nValue);
    gCString& operator+=(float rValue);
    // "%g" with nDecimals -1 (or any negative), else "%.<nDecimals>f".
    // Returns kErrBadParam, leaving the text, when the number needs more than
    // 63 characters.
    int SetReal(float rValue, int nDecimals);

    // --- Geometry ---
    gCPoint Point() const;
    gCRPoint RPoint() const;
    C3Point Point3D() const;
    C3RPoint RPoint3D() const;
    gCRect Rect() const;
    gCRRect RRect() const;

    // --- Number parsing ---
    int IsInteger() const;
    int IsReal() const;
    // Trimmed text: a '-' anywhere negates, an 'x' anywhere starts hexadecimal
    // digits after it; digits run while 0-9 or A-F; arithmetic wraps.
    int32_t Int32() const;
    int64_t Int64() const;
    // The C library's atof of the text read in the C locale, whatever the
    // user's locale: leading white space, an optional sign, the longest
    // number form; 0 when there is none. As a float.
    float Real() const;

    // --- Hexadecimal ("0x0" then upper-case digits) ---
    static gCString GetHex(unsigned char nValue);
    static gCString GetHex(unsigned short nValue);
    static gCString GetHex(unsigned int nValue);
    static gCString GetHexShort(unsigned int nValue);
    static gCString GetHexShort(unsigned long long nValue);

    // --- Sub-strings ---
    gCString GetLeft(long long n) const;
    gCString GetRight(long long n) const;
    gCString GetMid(long long nStart, long long nCount) const;
    gCString GetSubString(long long nFirst, long long nLast) const; // both included
    gCString GetClipLeft(long long n) const;
    gCString GetClipRight(long long n) const;
    void SubString(long long nFirst, long long nLast);
    void FirstWord();
    gCString GetFirstWord() const;

    // --- Search (unit index or -1) ---
    long long FindOneOf(const gCString& set) const;
    long long FindOneOfFrom(long long nPos, const gCString& set) const;
    long long FindOneOfFromEnd(const gCString& set) const;
    long long FindFromEnd(const gCString& text) const;

    // --- Editing in place ---
    int Insert(int nUnit, long long nPos);
    int Insert(const gCString& text, long long nPos);
    void RemoveChar(long long nPos, long long nCount);
    gCString GetRemoveChar(long long nPos, long long nCount) const;
    int Replace(unsigned int nFrom, unsigned int nTo);
    int Replace(long long nPos, long long nCount, const gCString& text);
    int Replace(const gCString& find, const gCString& with);
    void Strip(unsigned int nUnit);
    void Strip(const gCString& set);
    void RepeatChar(int nUnit, int nCount);
    static gCString GetRepeatChar(int nUnit, int nCount);
    int PadString(int nWidth, int nUnit, int fAtEnd);
    void Reverse();
    gCString GetReverse() const;

    // --- Trimming (a set is a string whose units are the members) ---
    void Trim(const gCString& set);
    void TrimLeft(const gCString& set);
    void TrimRight(const gCString& set);
    void Trim(unsigned int nUnit);
    void TrimLeft(unsigned int nUnit);
    void TrimRight(unsigned int nUnit);
    gCString GetTrim(const gCString& set) const;
    gCString GetTrimLeft(const gCString& set) const;
    gCString GetTrimRight(const gCString& set) const;
    gCString GetTrim(unsigned int nUnit) const;
    gCString GetTrimLeft(unsigned int nUnit) const;
    gCString GetTrimRight(unsigned int nUnit) const;
    int StartsWith_ThenTrim(const gCString& prefix);

    // --- Case and letters ---
    // Whole-text Unicode case mapping with the full mappings ("ß" becomes
    // "SS", so the length may change); the result is in Normalization Form C.
    // An unpaired surrogate becomes U+FFFD.
    void ToUpper();
    void ToLower();
    // Lower-cases the text, then upper-cases the first unit and every unit
    // after a SPACE (the first unit of its full upper-case mapping).
    void WordToUpper();
    // Keep only ASCII letters (and digits), with a to z turned into A to Z.
    gCString GetPureAlpha() const;
    void PureAlpha();
    gCString GetPureAlphaNumeric() const;
    void PureAlphaNumeric();

    // --- Comparison and splitting ---
    // Case-blind order; empty strings order after non-empty ones.
    static int CompareStringsNoCase(const gCString& a, const gCString& b);
    // The same order for texts already lowered with ToLower (sort keys made once).
    static int CompareLowered(const gCString& a, const gCString& b);
    // Splits at the first separator: 0 split, 1 this string is empty (parts
    // untouched), 2 no separator (left = whole text, right empty). A non-zero
    // fDropLast leaves the text's last unit out of right. left or right may
    // be this string.
    int SplitString(gCString& left, gCString& right, const gCString& separator, int fDropLast) const;
    // Appends the pieces between separators to parts; returns the array's
    // count afterwards, 0 for an empty string.
    int SplitString(gCArray<gCString>& parts, unsigned int nUnit) const;
    int SplitString(gCArray<gCString>& parts, const gCString& set) const;

private:
    friend int gAssignElement(gCString& dst, const gCString& src);
    friend gCString operator+(const char16_t* pszText, const gCString& str);

    static bool IsWhitespace(uint16_t u) { return u == 9 || u == 32 || u == 10 || u == 13; }
    static gCString Join(const void* pFirst, int64_t nFirst, const void* pSecond, int64_t nSecond);
    static gCString HexText(unsigned long long nValue, int nDigits, int64_t nCapacity);

    int Reserve(int64_t nCapacity);
    int Grow(int64_t nLength);
    // Replaces nCount units at nPos (both within the text) by nUnits units
    // read from pUnits, which may lie inside this string.
    int Splice(int64_t nPos, int64_t nCount, const void* pUnits, int64_t nUnits);
    int Assign(const void* pUnits, int64_t nUnits) { return Splice(0, m_nLength, pUnits, nUnits); }
    int Append(const void* pUnits, int64_t nUnits) { return Splice(m_nLength, 0, pUnits, nUnits); }
    void Keep(int64_t nFrom, int64_t nCount);
    template <class Pred> void KeepIf(Pred fnKeep);
    gCString Sub(int64_t nFrom, int64_t nCount) const;
    int64_t Find(const gCString& text, int64_t nFrom) const;
    void TrimUnits(const uint16_t* pSet, int64_t nSet, bool fLeft, bool fRight);
    int SplitInto(gCArray<gCString>& parts, const uint16_t* pSet, int64_t nSet) const;
    void MapCase(bool fUpper);

    uint16_t* m_pUnits = nullptr;
    int64_t m_nCapacity = 0;
    int64_t m_nLength = 0;
};

// A new string: the 16-bit text followed by str.
gCString operator+(const char16_t* pszText, const gCString& str);

// Assignment for strings held in arrays, reporting when memory runs out.
int gAssignElement(gCString& dst, const gCString& src);

// Turns a 0-terminated 8-bit string in place into a length-prefixed one (the
// first byte becomes the length modulo 256); an empty string stays as it is.
char* gC2PStr(char* psz);
// Turns a length-prefixed string in place into a 0-terminated one.
unsigned char* gP2CStr(unsigned char* pstr);
