// The string readers and writers of gCMemFile.
#include <algorithm>
#include <new>
#include <string>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"

namespace {

constexpr uint16_t kCR = 13;
constexpr uint16_t kLF = 10;

bool IsLinePair(unsigned a, unsigned b)
{
    return (a == kCR && b == kLF) || (a == kLF && b == kCR);
}

uint16_t UnitAt(const unsigned char* p, int64_t i)
{
    return static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
}

// A final CR LF becomes LF; a final LF CR loses its CR.
void FoldFinalLineEnd(gCString& s)
{
    const int64_t n = s.Length();
    if (n < 2)
        return;
    const uint16_t* u = s.Units();
    if (u[n - 2] == kCR && u[n - 1] == kLF)
        s.RemoveChar(n - 2, 1);
    else if (u[n - 2] == kLF && u[n - 1] == kCR)
        s.RemoveChar(n - 1, 1);
}

} // namespace

int gCMemFile::WriteAsciiString(const gCString& s, int fLineEnd)
{
    return WriteText(s, fLineEnd, 1);
}

int gCMemFile::WriteString(const gCString& s, int fLineEnd)
{
    return WriteText(s, fLineEnd, m_fTextAsAscii);
}

int gCMemFile::ReadAsciiString(gCString& s)
{
    return ReadAscii(s, false);
}

int gCMemFile::ReadAsciiStringStopOnReturn(gCString& s)
{
    return ReadAscii(s, true);
}

int gCMemFile::ReadAscii(gCString& s, bool fStopOnReturn)
{
    if (!HasStorage())
        return kErrInvalidFile;
    if (FileEnd())
        return kErrFileReadWrite;
    const unsigned char* p = m_pBlock->m_pData + m_nPosition;
    const int64_t nAvail = ReadableFrom(m_nPosition);
    int64_t nText = nAvail;
    int64_t nConsumed = nAvail;
    for (int64_t i = 0; i < nAvail; ++i) {
        if (p[i] == 0) {
            nText = i;
            nConsumed = i + 1;
            break;
        }
        if (fStopOnReturn && i > 0 && IsLinePair(p[i - 1], p[i])) {
            nText = nConsumed = i + 1;
            break;
        }
    }
    const int rc = s.CopyStringFromBuffer(reinterpret_cast<const char*>(p), nText);
    if (rc)
        return rc;
    FoldFinalLineEnd(s);
    m_nPosition += nConsumed;
    return kErrNone;
}

int gCMemFile::ReadString(gCString& s)
{
    return ReadCheckedText(s, false);
}

int gCMemFile::ReadString2(gCString& s)
{
    return ReadCheckedText(s, true);
}

int gCMemFile::ReadCheckedText(gCString& s, bool fLineReader)
{
    if (m_fTextAsAscii)
        return ReadAscii(s, false);
    if (!HasStorage())
        return kErrInvalidFile;
    if (FileEnd())
        return kErrFileReadWrite;
    return fLineReader ? ReadUtf16Line(s) : ReadUtf16Text(s);
}

int gCMemFile::ReadUtf16Text(gCString& s)
{
    const unsigned char* p = m_pBlock->m_pData + m_nPosition;
    const int64_t nAvail = ReadableFrom(m_nPosition);
    const int64_t nUnits = nAvail / 2;
    int64_t nText = nUnits;
    int64_t nConsumed = nAvail; // at the end everything is taken, a lone odd byte too
    for (int64_t i = 0; i < nUnits; ++i) {
        const uint16_t u = UnitAt(p, i);
        if (u == 0) {
            nText = i;
            nConsumed = 2 * i + 2;
            break;
        }
        if (i + 1 < nUnits && IsLinePair(u, UnitAt(p, i + 1))) {
            nText = i;
            nConsumed = 2 * i + 4;
            break;
        }
    }
    std::u16string text;
    try {
        text.resize(nText);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    for (int64_t i = 0; i < nText; ++i)
        text[i] = static_cast<char16_t>(UnitAt(p, i));
    const int rc = AssignUnits(s, text);
    if (rc)
        return rc;
    m_nPosition += nConsumed;
    return kErrNone;
}
