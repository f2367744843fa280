#pragma once
// What the PSD reader and writer share: big-endian values over the
// little-endian streams, reads checked against the bytes left, and moves
// that never pass the end of the data (a memory stream would grow).
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

namespace psd {

inline long long Remaining(gCStream& stream) { return stream.Length() - stream.GetFilePos(); }

// Moves to a position inside the data: kErrFileReadWrite past its end.
inline int MoveTo(gCStream& stream, long long nPos)
{
    return nPos < 0 || nPos > stream.Length() ? kErrFileReadWrite : stream.SetFilePos(nPos);
}

inline int Skip(gCStream& stream, long long n)
{
    return n < 0 ? kErrFileReadWrite : MoveTo(stream, stream.GetFilePos() + n);
}

// A big-endian integer of 2 or 4 bytes into a value of that size.
template <class T>
int ReadBE(gCStream& s, T& v)
{
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    int rc = kErrNone;
    if constexpr (sizeof(T) == 2) {
        unsigned short u = 0;
        rc = s.ReadUint16Flip(u);
        v = T(u);
    } else {
        unsigned int u = 0;
        rc = s.ReadUint32Flip(u);
        v = T(u);
    }
    return rc;
}
inline int Read16(gCStream& s, uint16_t& v) { return ReadBE(s, v); }
inline int Read16(gCStream& s, int16_t& v) { return ReadBE(s, v); }
inline int Read32(gCStream& s, uint32_t& v) { return ReadBE(s, v); }
inline int Read32(gCStream& s, int32_t& v) { return ReadBE(s, v); }
inline int ReadDouble(gCStream& s, double& v) { return s.ReadReal64Flip(v); }

inline int Write16(gCStream& s, uint16_t v) { return s.WriteUint16(uint16_t(v >> 8 | v << 8)); }
inline int Write32(gCStream& s, uint32_t v) { return s.WriteUint32(__builtin_bswap32(v)); }
inline int WriteDouble(gCStream& s, double v)
{
    uint64_t bits = 0;
    __builtin_memcpy(&bits, &v, 8);
    return s.WriteUint64(__builtin_bswap64(bits));
}

// Writes a 32-bit length at nAt: the bytes from nAt + 4 to the end, then
// returns to the end.
inline int PatchLength(gCStream& s, long long nAt)
{
    const long long nEnd = s.GetFilePos();
    int rc = s.SetFilePos(nAt);
    if (rc == kErrNone)
        rc = Write32(s, uint32_t(nEnd - nAt - 4));
    const int rcBack = s.SetFilePos(nEnd);
    return rc ? rc : rcBack;
}

constexpr uint32_t k8BIM = 0x3842494D;
constexpr uint32_t k8BPS = 0x38425053;

} // namespace psd
