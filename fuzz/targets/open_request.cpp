// A later launch's request to the running program: the files it names are
// read whole, or not at all, and what was read is written back the same.
#include "platform/PlatformOpenRequest.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> files;
    if (platform::ParseOpenRequest(data, size, files) &&
        platform::FormatOpenRequest(files) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}
