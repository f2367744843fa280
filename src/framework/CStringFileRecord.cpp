/*
 * Turns one string record into bytes and back: a 32-bit id, a 32-bit byte count, then the name and
 * the text as UTF-16 lines ended by CR LF, all little-endian. Write builds the whole record in
 * memory and hands it over in one block, so a refused string puts nothing into the stream. Parse
 * checks the same layout and moves the caller's position to the next record only on success.
 */
#include "framework/CStringFileRecord.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

namespace {

constexpr uint16_t kCR = 0x000D;
constexpr uint16_t kLF = 0x000A;

// Assembling values from single bytes works at odd addresses and under any host byte order.
uint16_t UnitAt(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Uint32At(const unsigned char* p) { return UnitAt(p) | uint32_t(UnitAt(p + 2)) << 16; }

// A CR or LF inside a string would end its line early when read back, so Write refuses it.
bool HoldsLineEnd(const gCString& s)
{
    const uint16_t* p = s.Units();
    for (int64_t i = 0; i < s.Length(); ++i)
        if (p[i] == kCR || p[i] == kLF)
            return true;
    return false;
}

void PutUnit(std::vector<unsigned char>& bytes, uint16_t u)
{
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
    bytes.push_back(static_cast<unsigned char>(u >> 8));
}

void PutLine(std::vector<unsigned char>& bytes, const gCString& s)
{
    const uint16_t* p = s.Units();
    for (int64_t i = 0; i < s.Length(); ++i)
        PutUnit(bytes, p[i]);
    PutUnit(bytes, kCR);
    PutUnit(bytes, kLF);
}

// Reads one line ended by CR LF starting at the offset into s and moves the
// offset past the line end.
int ParseLine(const unsigned char* pData, long long nLength, long long& nPos, gCString& s)
{
    std::u16string line;
    try {
        for (long long at = nPos;; at += 2) {
            if (at + 2 > nLength)
                return kErrFileReadWrite;
            const uint16_t u = UnitAt(pData + at);
            if (u == kCR) {
                if (at + 4 > nLength)
                    return kErrFileReadWrite;
                // Data that runs out gives kErrFileReadWrite; units that break the layout, like a
                // CR without LF, give kErrResourceRead.
                if (UnitAt(pData + at + 2) != kLF)
                    return kErrResourceRead;
                nPos = at + 4;
                break;
            }
            // A zero is refused because the assignment from c_str() below would stop at it.
            if (u == kLF || u == 0)
                return kErrResourceRead;
            line.push_back(static_cast<char16_t>(u));
        }
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    s = line.c_str();
    // A shorter copy means the assignment failed.
    return s.Length() == static_cast<int64_t>(line.size()) ? kErrNone : kErrOutOfMemory;
}

} // namespace

long long CStringFileRecord::LineBytes(const gCString& name, const gCString& text)
{
    // Two bytes per unit, plus 8 for two CR LF pairs: "ab" and "xyz" give 2 × 5 + 8 = 18. The
    // limit exists because Parse reads the count as a signed 32-bit number.
    const long long n = 2 * (name.Length() + text.Length()) + 8;
    return n <= std::numeric_limits<int32_t>::max() ? n : -1;
}

int CStringFileRecord::Write(gCStream& out) const
{
    const long long nBytes = LineBytes(name, text);
    if (nBytes < 0 || HoldsLineEnd(name) || HoldsLineEnd(text))
        return kErrBadParam;
    std::vector<unsigned char> bytes;
    try {
        bytes.reserve(static_cast<size_t>(nBytes) + 8);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(nID >> (8 * i)));
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(nBytes) >> (8 * i)));
        PutLine(bytes, name);
        PutLine(bytes, text);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return out.WriteBlock(bytes.data(), static_cast<long long>(bytes.size()));
}

int CStringFileRecord::Parse(const unsigned char* pData, long long nLength, long long& nPos)
{
    if (!pData || nPos < 0 || nPos + 8 > nLength)
        return kErrFileReadWrite;
    const uint32_t nNewID = Uint32At(pData + nPos);
    const long long nBytes = static_cast<int32_t>(Uint32At(pData + nPos + 4));
    long long at = nPos + 8;
    gCString newName, newText;
    int rc = ParseLine(pData, nLength, at, newName);
    if (!rc)
        rc = ParseLine(pData, nLength, at, newText);
    if (rc)
        return rc;
    // The count must match what the lines really took; with 18 bytes from position 0, at is 26 and
    // 26 - 0 - 8 = 18.
    if (nBytes != at - nPos - 8)
        return kErrResourceRead;
    rc = gAssignElement(name, newName);
    if (!rc)
        rc = gAssignElement(text, newText);
    if (rc)
        return rc;
    // Set last, so after a failure the caller still stands at the start of this record.
    nID = nNewID;
    nPos = at;
    return kErrNone;
}
