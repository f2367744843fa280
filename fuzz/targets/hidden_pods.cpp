// The preferences block of the pods the user hid: records of a 32-bit tag
// and a 64-bit length, the pod id in each of tag 0. A damaged block must
// leave the hidden pods as they were; an intact one only adds ids, at most
// one per 16 bytes of the block.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "ui/CPV3PodManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gCMemFile block;
    if (size > 0 && block.WriteBlock(data, (long long)size) != kErrNone)
        return 0;
    std::vector<int32_t> ids{7};
    const int rc = CPV3PodManager::ReadHiddenPodRecords(block, ids);
    if (ids.empty() || ids.front() != 7)
        std::abort();
    if (rc != kErrNone && ids.size() != 1)
        std::abort();
    if (rc == kErrNone && (ids.size() - 1) * 16 > size)
        std::abort();
    return 0;
}
