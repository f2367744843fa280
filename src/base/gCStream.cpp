#include "base/gCStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"

namespace {

template <class T>
T Reversed(T v)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}

// Reads into a temporary and hands the value over (reversed) only on success.
template <class T>
int ReadFlipped(gCStream& s, int (gCStream::*pfnRead)(T&), T& v)
{
    T t{};
    const int rc = (s.*pfnRead)(t);
    if (rc == 0)
        v = Reversed(t);
    return rc;
}

constexpr uint16_t kCR = 13;
constexpr uint16_t kLF = 10;
constexpr long long kLinePiece = 2048;
constexpr unsigned long long kCopyPiece = 1024;

} // namespace

int gCStream::ReadInt16Flip(short& v) { return ReadFlipped(*this, &gCStream::ReadInt16, v); }
int gCStream::ReadInt32Flip(int& v) { return ReadFlipped(*this, &gCStream::ReadInt32, v); }
int gCStream::ReadInt64Flip(long long& v) { return ReadFlipped(*this, &gCStream::ReadInt64, v); }
int gCStream::ReadUint16Flip(unsigned short& v) { return ReadFlipped(*this, &gCStream::ReadUint16, v); }
int gCStream::ReadUint32Flip(unsigned int& v) { return ReadFlipped(*this, &gCStream::ReadUint32, v); }
int gCStream::ReadUint64Flip(unsigned long long& v) { return ReadFlipped(*this, &gCStream::ReadUint64, v); }
int gCStream::ReadRealFlip(float& v) { return ReadFlipped(*this, &gCStream::ReadReal, v); }
int gCStream::ReadReal64Flip(double& v) { return ReadFlipped(*this, &gCStream::ReadReal64, v); }

int gCStream::WriteUnicodeEndianID()
{
    return WriteUint16(0xFEFF);
}

// --- Composite values. Reads fill a temporary so a failure leaves the destination. ---

int gCStream::ReadPoint(gCPoint& pt)
{
    gCPoint t;
    int rc = ReadInt32(t.x);
    if (!rc)
        rc = ReadInt32(t.y);
    if (!rc)
        pt = t;
    return rc;
}

int gCStream::ReadRPoint(gCRPoint& pt)
{
    gCRPoint t;
    int rc = ReadReal(t.x);
    if (!rc)
        rc = ReadReal(t.y);
    if (!rc)
        pt = t;
    return rc;
}

int gCStream::Read3Point(C3Point& pt)
{
    C3Point t;
    int rc = ReadInt32(t.x);
    if (!rc)
        rc = ReadInt32(t.y);
    if (!rc)
        rc = ReadInt32(t.z);
    if (!rc)
        pt = t;
    return rc;
}

int gCStream::Read3RPoint(C3RPoint& pt)
{
    C3RPoint t;
    int rc = ReadReal(t.x);
    if (!rc)
        rc = ReadReal(t.y);
    if (!rc)
        rc = ReadReal(t.z);
    if (!rc)
        pt = t;
    return rc;
}

int gCStream::ReadRect(gCRect& rc)
{
    gCRect t;
    int r = ReadInt32(t.top);
    if (!r)
        r = ReadInt32(t.left);
    if (!r)
        r = ReadInt32(t.bottom);
    if (!r)
        r = ReadInt32(t.right);
    if (!r)
        rc = t;
    return r;
}

int gCStream::ReadRRect(gCRRect& rc)
{
    gCRRect t;
    int r = ReadReal(t.top);
    if (!r)
        r = ReadReal(t.left);
    if (!r)
        r = ReadReal(t.bottom);
    if (!r)
        r = ReadReal(t.right);
    if (!r)
        rc = t;
    return r;
}

int gCStream::ReadLine(CLine& line)
{
    CLine t;
    int rc = ReadRPoint(t.m_ptStart);
    if (!rc)
        rc = ReadRPoint(t.m_ptEnd);
    if (!rc)
        line = t;
    return rc;
}

int gCStream::WritePoint(const gCPoint& pt)
{
    int rc = WriteInt32(pt.x);
    return rc ? rc : WriteInt32(pt.y);
}

int gCStream::WriteRPoint(const gCRPoint& pt)
{
    int rc = WriteReal(pt.x);
    return rc ? rc : WriteReal(pt.y);
}

int gCStream::Write3Point(const C3Point& pt)
{
    int rc = WriteInt32(pt.x);
    if (!rc)
        rc = WriteInt32(pt.y);
    return rc ? rc : WriteInt32(pt.z);
}

int gCStream::Write3RPoint(const C3RPoint& pt)
{
    int rc = WriteReal(pt.x);
    if (!rc)
        rc = WriteReal(pt.y);
    return rc ? rc : WriteReal(pt.z);
}

int gCStream::WriteRect(const gCRect& rc)
{
    int r = WriteInt32(rc.top);
    if (!r)
        r = WriteInt32(rc.left);
    if (!r)
        r = WriteInt32(rc.bottom);
    return r ? r : WriteInt32(rc.right);
}

int gCStream::WriteRRect(const gCRRect& rc)
{
    int r = WriteReal(rc.top);
    if (!r)
        r = WriteReal(rc.left);
    if (!r)
        r = WriteReal(rc.bottom);
    return r ? r : WriteReal(rc.right);
}

int gCStream::WriteLine(const CLine& line)
{
    int rc = WriteRPoint(line.m_ptStart);
    return rc ? rc : WriteRPoint(line.m_ptEnd);
}

// --- Clamped reads ---

int gCStream::ReadRealClamp(float& v, float lo, float hi)
{
    const int rc = ReadReal(v);
    if (rc == 0) {
        if (!(v > lo)) // also catches NaN, which a damaged file may hold
            v = lo;
        if (v >= hi)
            v = hi;
    }
    return rc;
}

int gCStream::ReadRealClampTo1(float& v)
{
    const int rc = ReadReal(v);
    if (rc == 0) {
        if (!(v > 0.0f))
            v = 0.0f;
        else if (v > 1.0f)
            v = 1.0f;
    }
    return rc;
}

int gCStream::ReadInt32Clamp(int& v, int lo, int hi)
{
    const int rc = ReadInt32(v);
    if (rc == 0) {
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
    }
    return rc;
}

int gCStream::ReadFlagClamp(int& v)
{
    const int rc = ReadFlag(v);
    if (rc == 0 && v != 0)
        v = 1;
    return rc;
}

// --- Text ---

int gCStream::WriteText(const gCString& s, int fLineEnd, int fAscii)
{
    if (s.IsEmpty() && !fLineEnd)
        return kErrNone;
    const bool fClose = m_nStreamKind == kKindMemory;
    int rc;
    if (fAscii) {
        const char* psz = s.Ascii();
        rc = WriteBlock(psz, static_cast<long long>(std::strlen(psz)));
        if (!rc && fLineEnd)
            rc = WriteBlock("\r\n", 2);
        if (!rc && fClose)
            rc = WriteUint8(0);
    } else {
        static const uint16_t kLineEnd[2] = {kCR, kLF};
        rc = WriteBlock(s.Units(), s.Length() * 2);
        if (!rc && fLineEnd)
            rc = WriteBlock(kLineEnd, sizeof kLineEnd);
        if (!rc && fClose)
            rc = WriteUint16(0);
    }
    return rc;
}

int gCStream::ReadUtf16Line(gCString& s)
{
    const long long nStart = GetFilePos();
    const long long nEnd = Length();
    long long nConsumed = nEnd - nStart; // unless a line end comes first
    std::u16string line;
    uint16_t uPrev = 0;
    bool fDone = false;
    unsigned char piece[kLinePiece];
    try {
        for (long long nPiece = nStart; !fDone && nPiece < nEnd; nPiece += kLinePiece) {
            const long long n = std::min(kLinePiece, nEnd - nPiece);
            int rc = SetFilePos(nPiece);
            if (!rc)
                rc = ReadBlock(piece, n);
            if (rc)
                return rc;
            for (long long k = 0; k + 1 < n; k += 2) {
                uint16_t u = static_cast<uint16_t>(piece[k] | piece[k + 1] << 8);
                if (m_fSwap && u < 0xFEFF) // the marks themselves are never swapped
                    u = static_cast<uint16_t>(u << 8 | u >> 8);
                if (uPrev == kCR || uPrev == kLF) {
                    const bool fPair = (uPrev == kCR && u == kLF) || (uPrev == kLF && u == kCR);
                    line.back() = kLF;
                    nConsumed = nPiece - nStart + k + (fPair ? 2 : 0);
                    fDone = true;
                    break;
                }
                if (u == 0xFEFF) {
                    m_fSwap = 0;
                } else if (u == 0xFFFE) {
                    m_fSwap = 1;
                } else if (u == 0) {
                    nConsumed = nPiece - nStart + k + 2;
                    fDone = true;
                    break;
                } else {
                    line.push_back(static_cast<char16_t>(u));
                }
                uPrev = u;
            }
        }
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    const int rc = AssignUnits(s, line);
    return rc ? rc : SetFilePos(nStart + nConsumed);
}

int gCStream::AssignUnits(gCString& s, const std::u16string& text)
{
    s = text.c_str();
    return s.Length() == static_cast<int64_t>(text.size()) ? kErrNone : kErrOutOfMemory;
}

// --- Copying between streams ---

int gCStream::CopyFromStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount)
{
    if (!pSource)
        return kErrBadParam;
    const unsigned long long nLength = static_cast<unsigned long long>(std::max(pSource->Length(), 0LL));
    nFrom = std::min(nFrom, nLength);
    nCount = std::min(nCount, nLength - nFrom);
    if (nCount == 0)
        return kErrNone;

    auto* pMem = pSource->m_nStreamKind == kKindMemory ? dynamic_cast<gCMemFile*>(pSource) : nullptr;
    if (pMem) {
        const unsigned char* pData = pMem->Data();
        if (!pData || nFrom + nCount > pMem->Capacity())
            return kErrInvalidFile;
        if (pMem != this)
            return WriteBlock(pData + nFrom, static_cast<long long>(nCount));
        // Writing may move our own storage: copy the range out first.
        CMemBlock copy;
        if (!copy.Resize(nCount, 0))
            return kErrOutOfMemory;
        std::memcpy(copy.m_pData, pData + nFrom, nCount);
        return WriteBlock(copy.m_pData, static_cast<long long>(nCount));
    }

    int rc = pSource->SetFilePos(static_cast<long long>(nFrom));
    unsigned char piece[kCopyPiece];
    while (!rc && nCount > 0) {
        const unsigned long long n = std::min(kCopyPiece, nCount);
        rc = pSource->ReadBlock(piece, static_cast<long long>(n));
        if (!rc)
            rc = WriteBlock(piece, static_cast<long long>(n));
        nCount -= n;
    }
    return rc;
}
