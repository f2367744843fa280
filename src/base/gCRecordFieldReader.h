#pragma once
#include "base/gCPersistencyUtils.h"

// Reads one group record into an object, child by child. ParseField handles
// each child; its first failure stops the handling of the children after
// it (the group is still walked to its end) and is what ReadGroup returns,
// so the children read before a failure stay applied.
class gCRecordFieldReader : public gCPersistencyUtils {
public:
    // The stream at the group's header. kErrBadParam for a null stream or another
    // tag; the stream's code of a failed header read; the first failure of
    // ParseField; else the group reader's code.
    int ReadGroup(gCStream* pStream, int nTag);

protected:
    // One child, the stream at its payload: 0, or the failure that ends
    // the reading.
    virtual int ParseField(gCStream& stream, int nTag, long long nLength) = 0;

private:
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) final;

    int m_rc = 0;
};
