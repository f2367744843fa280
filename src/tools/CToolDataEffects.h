#pragma once
#include "base/gCArray.h"
#include <cstdint>

class gCStream;

// One stored stylus input effect: the input kind (0 to 4), the setting the
// input drives and the amount, -1 to 1.
struct SToolDataEffect {
    uint32_t kind = 0;
    uint32_t id = 0;
    float amount = 0;
};

// The input-effects record at the end of a tool data block: the tag, a
// 64-bit length, a pair count and the pairs. A standard tagged record, so
// that readers that do not know it can step over it.
class CToolDataEffects {
public:
    static constexpr uint32_t kTag = 0xff004500u;
    static constexpr uint32_t kKinds = 5;
    static constexpr int64_t kPairBytes = 12;

    // Fills the length placeholder at `at` (64-bit when wide, else 32-bit)
    // with the number of bytes written behind it, and returns to the end.
    static int FillLength(gCStream& s, long long at, bool wide);
    // Writes the record, or nothing when there are no pairs.
    static int Write(gCStream& s, const gCArray<SToolDataEffect>& pairs);
    // Reads the record if the stream holds one at its position. At the end
    // of the stream nothing is read; another tag is stepped back over, as it
    // belongs to whatever the caller stored next. The pairs read before a
    // failure are in pairs, so that the caller can apply them all the same.
    static int Read(gCStream& s, gCArray<SToolDataEffect>& pairs);

private:
    static int ReadPair(gCStream& s, SToolDataEffect& pair);
};
