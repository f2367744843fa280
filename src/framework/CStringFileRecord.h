#pragma once
#include <cstdint>

#include "base/gCString.h"

class gCStream;

// One entry of a string file (".tsf"): the unsigned 32-bit id, a signed
// 32-bit byte count of the two lines that follow (2 x (name units + text
// units) + 8), the name and then the text, each as UTF-16LE units followed by
// CR LF. Neither line may hold a CR, LF or 0 unit.
class CStringFileRecord {
public:
    uint32_t nID = 0;
    gCString name;
    gCString text;

    // The byte count stored in the entry; -1 when it does not fit 32 bits.
    static long long LineBytes(const gCString& name, const gCString& text);

    // Writes the entry at the stream's position: kErrNone, kErrBadParam for a line that holds a
    // line end or is too long for the format, or the stream's write error.
    int Write(gCStream& out) const;

    // True while an entry may start at the offset: the loaders ignore up to
    // 8 bytes at the end that cannot make one.
    static bool MayStartAt(long long nPos, long long nLength) { return nPos < nLength - 8; }
    // Reads the entry at the offset of a whole string file held in memory and
    // moves the offset past it. kErrFileReadWrite when the data ends inside the entry, kErrResourceRead
    // when the entry is damaged (a stray CR, LF or 0 unit, or a byte count
    // that disagrees with its lines), kErrOutOfMemory when memory runs out; the offset
    // stays on failure.
    int Parse(const unsigned char* pData, long long nLength, long long& nPos);
};
