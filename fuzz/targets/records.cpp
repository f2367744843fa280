// Tagged records and groups: the group walk every record reader uses, with
// children read as nested groups or as the values the writers store.
#include <cstring>

#include "FuzzSupport.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCRecordFieldReader.h"

namespace {

// Reads each child by its tag's low bits: a nested group (a few levels
// deep), a string, a rectangle, a line or a real.
class CAnyRecord : public gCRecordFieldReader {
public:
    explicit CAnyRecord(int nDepth) : m_nDepth(nDepth) {}

private:
    int ParseField(gCStream& s, int nTag, long long nLength) override
    {
        gCString text;
        gCRect rc;
        CLine line;
        float r = 0;
        switch (nTag & 3) {
        case 0:
            return m_nDepth < 8 ? CAnyRecord(m_nDepth + 1).LoadPersistencyData(s, nLength) : 0;
        case 1:
            return s.ReadString(text);
        case 2:
            return nLength >= 16 ? s.ReadRect(rc) : s.ReadLine(line);
        default:
            return s.ReadReal(r);
        }
    }

    int m_nDepth;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    gCStream& s = input.Stream();
    int nTag = 0;
    if (size >= 4)
        std::memcpy(&nTag, data, 4);
    if (size >= 4 && CAnyRecord(0).ReadGroup(&s, nTag) == 0)
        return 0;
    s.Rewind();
    for (int i = 0; i < 64 && s.GetFilePos() < s.Length(); ++i)
        if (CAnyRecord(0).LoadPersistencyData(s, gCPersistencyUtils::kReadHeader) != 0)
            break;
    return 0;
}
