// The input-effects record of a tool data block.
#include "tools/CToolDataEffects.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"

// Stores and loads effect pairs as one length-prefixed record. Write puts out a zero length first
// and has FillLength patch it once the pairs are written, so the stream must allow seeking back.
// Read checks length and count against each other before taking pairs through ReadPair.
int CToolDataEffects::Write(gCStream& s, const gCArray<SToolDataEffect>& pairs)
{
    if (pairs.GetSize() == 0)
        return kErrNone;
    int rc = s.WriteUint32(kTag);
    const long long lengthAt = s.GetFilePos();
    rc = rc ? rc : s.WriteUint64(0);
    rc = rc ? rc : s.WriteUint32(uint32_t(pairs.GetSize()));
    for (int i = 0; !rc && i < pairs.GetSize(); ++i) {
        const SToolDataEffect& pair = pairs[i];
        rc = s.WriteUint32(pair.kind);
        rc = rc ? rc : s.WriteUint32(pair.id);
        rc = rc ? rc : s.WriteReal(pair.amount);
    }
    return rc ? rc : FillLength(s, lengthAt, true);
}

int CToolDataEffects::FillLength(gCStream& s, long long at, bool wide)
{
    const long long end = s.GetFilePos();
    int rc = s.SetFilePos(at);
    // With two pairs the wide length is 36 - 8 = 28: the count's 4 bytes and 2 * 12, without the
    // length field itself.
    if (!rc)
        rc = wide ? s.WriteUint64(uint64_t(end - at - 8)) : s.WriteInt32(int32_t(end - at - 4));
    return rc ? rc : s.SetFilePos(end);
}

int CToolDataEffects::Read(gCStream& s, gCArray<SToolDataEffect>& pairs)
{
    const long long tagAt = s.GetFilePos();
    if (tagAt >= s.Length())
        return kErrNone;
    uint32_t tag = 0;
    if (int rc = s.ReadUint32(tag))
        return rc;
    if (tag != kTag)
        return s.SetFilePos(tagAt);
    long long length = 0;
    // A stored length with its top bit set comes out negative here and fails the minimum of 4, the
    // size of the count.
    if (int rc = s.ReadInt64(length))
        return rc;
    const long long start = s.GetFilePos();
    uint32_t count = 0;
    // The length is bounded by the bytes left before anything is computed
    // from it, so that no stored value can overflow the check below.
    if (length < 4 || length > s.Length() - start)
        return kErrFileReadWrite;
    if (int rc = s.ReadUint32(count))
        return rc;
    // The 64-bit product cannot wrap for a 32-bit count; three pairs need a length of exactly 40.
    if (kPairBytes * int64_t(count) != length - 4)
        return kErrFileReadWrite;
    for (uint32_t i = 0; i < count; ++i) {
        SToolDataEffect pair;
        if (int rc = ReadPair(s, pair))
            return rc;
        // Pairs are appended, so entries already in the array stay in front.
        if (int rc = pairs.Add(pair))
            return rc;
    }
    return s.SetFilePos(start + length);
}

// A NaN amount is refused with the out-of-range ones.
int CToolDataEffects::ReadPair(gCStream& s, SToolDataEffect& pair)
{
    int rc = s.ReadUint32(pair.kind);
    rc = rc ? rc : s.ReadUint32(pair.id);
    rc = rc ? rc : s.ReadReal(pair.amount);
    if (rc)
        return rc;
    // The id is not checked, so an unknown setting reaches the caller.
    const bool valid = pair.kind < kKinds && pair.amount >= -1.0f && pair.amount <= 1.0f;
    return valid ? kErrNone : kErrFileReadWrite;
}
