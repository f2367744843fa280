// Filter property lists and the list of incompatible filters, as plug-in
// files and the resources give them: any bytes must be read without reading
// past their end, and an accepted list must name a category, a filter and
// an entry point.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "filters/CPiPLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    SPiPLEntry entry;
    if (pipl::ReadEntry(bytes.data(), bytes.size(), entry) == 0 &&
        (entry.sCategory.IsEmpty() || entry.sName.IsEmpty() || entry.sEntry.IsEmpty()))
        std::abort();
    const std::vector<gCString> keys = pipl::ReadIncompatibleKeys(bytes.data(), bytes.size());
    if (keys.size() > size)
        std::abort();
    return 0;
}
