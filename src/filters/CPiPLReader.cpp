/*
 * Turns the raw bytes of a filter's property list into an SPiPLEntry, and the text of a list of
 * incompatible filters into comparable keys. ReadEntry asks FindProperty for one property at a
 * time, each search starting again from the head of the list, and rejects the list before filling
 * the entry if the kind, modes or version do not fit. Text goes from Mac OS Roman to UTF-16 on the
 * way. ReadIncompatibleKeys and IncompatibleKey share the same trimming and upper-casing, which is
 * what lets their keys be compared for equality.
 */
#include "filters/CPiPLReader.h"
#include "base/ErrorCodes.h"
#include "base/MacRoman.h"
#include "base/gCArray.h"
#include <algorithm>

namespace {

// Packs four characters with the first in the highest byte, the order in which Big32 reads them,
// so "kind" equals the bytes k, i, n, d in the list.
constexpr uint32_t Code(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A view into the caller's bytes, not a copy; it is valid only as long as they are.
struct SProperty {
    const uint8_t* pData = nullptr;
    size_t nLength = 0;
};

// The first property of vendor "8BIM" with the key, when its data is at
// least minLength bytes; none otherwise.
bool FindProperty(const uint8_t* bytes, size_t size, uint32_t key, size_t minLength, SProperty& found)
{
    if (!bytes || size < 8)
        return false;
    const uint32_t count = Big32(bytes + 4);
    size_t at = 8;
    // at never exceeds size, so size - at cannot wrap below zero. Each round needs 16 bytes for a
    // header: vendor, key, four bytes passed over and the data length.
    for (uint32_t i = 0; i < count && size - at >= 16; ++i) {
        const uint32_t vendor = Big32(bytes + at), propertyKey = Big32(bytes + at + 4);
        const size_t length = Big32(bytes + at + 12);
        at += 16;
        if (length > size - at)
            return false;
        if (vendor == Code("8BIM") && propertyKey == key) {
            // The first match decides: if it is too short the search ends, even if a longer one
            // follows.
            if (length < minLength)
                return false;
            found = {bytes + at, length};
            return true;
        }
        // Data is padded to a multiple of four, so a length of 5 moves on by 8. The step is capped
        // at the bytes left, as the last property may lack its padding.
        const size_t padded = (length + 3) & ~size_t(3);
        at += std::min(padded, size - at);
    }
    return false;
}

// The length-prefixed Mac OS Roman text that starts skip bytes into the
// property; empty when its length byte points past the data.
gCString TextProperty(const uint8_t* bytes, size_t size, uint32_t key, size_t skip)
{
    SProperty p;
    gCString text;
    if (!FindProperty(bytes, size, key, 1, p) || p.nLength <= skip)
        return text;
    const size_t length = p.pData[skip];
    // Of 10 bytes with a skip of 8, index 8 holds the length and one byte is left for text, so a
    // length of 2 gives empty text.
    if (length > p.nLength - skip - 1)
        return text;
    std::u16string units;
    for (size_t i = 0; i < length; ++i)
        units.push_back(char16_t(MacRoman::Decode(p.pData[skip + 1 + i])));
    text = units.c_str();
    return text;
}

gCString Literal(const char16_t* s)
{
    gCString text;
    text = s;
    return text;
}

const gCString& Blanks()
{
    static const gCString blanks = Literal(u"\t \n\r");
    return blanks;
}

gCString TrimmedUpper(gCString text)
{
    text.Trim(Blanks());
    text.ToUpper();
    return text;
}

// The lines of the list's text, as UTF-16 units.
std::vector<std::u16string> Lines(const uint8_t* bytes, size_t size)
{
    std::u16string all;
    // The first two bytes are read high byte first, so FE FF means big-endian units and FF FE
    // little-endian. An odd byte at the end is dropped.
    const uint16_t mark = size >= 2 ? uint16_t(bytes[0] << 8 | bytes[1]) : 0;
    if (mark == 0xFEFF || mark == 0xFFFE) {
        const bool big = mark == 0xFEFF;
        for (size_t i = 2; i + 1 < size; i += 2)
            all.push_back(char16_t(big ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i]));
    } else {
        for (size_t i = 0; i < size; ++i)
            all.push_back(char16_t(MacRoman::Decode(bytes[i])));
    }
    std::vector<std::u16string> lines;
    size_t start = 0;
    // Runs one past the last unit so that a final line without a line break is also kept. CR LF
    // produces an extra empty line, which ReadIncompatibleKeys skips.
    for (size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == u'\n' || all[i] == u'\r') {
            lines.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

} // namespace

namespace pipl {

int ReadEntry(const uint8_t* bytes, size_t size, SPiPLEntry& entry)
{
    if (!bytes || size > kMaxBytes)
        return kErrResourceNotFound;
    SProperty kind, mode, vers;
    if (!FindProperty(bytes, size, Code("kind"), 4, kind) || Big32(kind.pData) != Code("8BFM"))
        return kErrResourceNotFound;
    if (!FindProperty(bytes, size, Code("mode"), 2, mode))
        return kErrResourceNotFound;
    // Mode 0 is the highest bit of the 16, so the loop below mirrors them: 0x5000 has modes 1 and
    // 3 and becomes nModes 0x0A.
    const uint32_t flags = uint32_t(mode.pData[0]) << 8 | mode.pData[1];
    if (!(flags & 0x4000) && !(flags & 0x1000))
        return kErrResourceNotFound;
    if (!FindProperty(bytes, size, Code("vers"), 4, vers) || Big32(vers.pData) == 0)
        return kErrResourceNotFound;
    entry.nModes = 0;
    for (int i = 0; i < 16; ++i)
        if (flags & (0x8000u >> i))
            entry.nModes |= 1u << i;
    entry.nVersion = int32_t(Big32(vers.pData));
    // Optional. At most the 28 bytes of aCases are copied, and a shorter property replaces just
    // the leading ones; the rest keep what the caller's entry held.
    if (SProperty cases; FindProperty(bytes, size, Code("fici"), 0, cases))
        std::copy_n(cases.pData, std::min(cases.nLength, sizeof entry.aCases), entry.aCases);
    entry.sCategory = TextProperty(bytes, size, Code("catg"), 0);
    entry.sName = TextProperty(bytes, size, Code("name"), 0);
    // The first of these three properties to give a name wins; in "mach" the name follows 8 other
    // bytes.
    entry.sEntry = TextProperty(bytes, size, Code("mach"), 8);
    if (entry.sEntry.IsEmpty())
        entry.sEntry = TextProperty(bytes, size, Code("mi32"), 0);
    if (entry.sEntry.IsEmpty())
        entry.sEntry = TextProperty(bytes, size, Code("mi64"), 0);
    // By now the entry has been partly written, so a caller must go by the result and not by the
    // fields.
    if (entry.sCategory.IsEmpty() || entry.sName.IsEmpty() || entry.sEntry.IsEmpty())
        return kErrHandled;
    entry.sCategory.Replace(Literal(u">"), Literal(u"]"));
    entry.sCategory.Replace(Literal(u"<"), Literal(u"["));
    return kErrNone;
}

gCString IncompatibleKey(const gCString& category, const gCString& name)
{
    return TrimmedUpper(category) + (u"|" + TrimmedUpper(name));
}

std::vector<gCString> ReadIncompatibleKeys(const uint8_t* bytes, size_t size)
{
    std::vector<gCString> keys;
    if (!bytes || size > kMaxBytes)
        return keys;
    for (const std::u16string& units : Lines(bytes, size)) {
        gCString line;
        line = units.c_str();
        line.Trim(Blanks());
        if (line.Length() <= 1 || line.GetLeft(2) == Literal(u"//"))
            continue;
        gCArray<gCString> fields;
        (void)line.SplitString(fields, unsigned(u'|'));
        // Exactly three fields are required. "MACOSX|Blur|Soft" gives the key "BLUR|SOFT"; a line
        // for another platform is passed over.
        if (fields.GetSize() != 3)
            continue;
        if (!(TrimmedUpper(fields[0]) == Literal(u"MACOSX")))
            continue;
        const gCString category = TrimmedUpper(fields[1]), name = TrimmedUpper(fields[2]);
        if (category.IsEmpty() || name.IsEmpty())
            continue;
        const gCString key = category + (u"|" + name);
        // A repeated key is kept once, in the place where it first appeared.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

} // namespace pipl
