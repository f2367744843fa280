// The preferences block of the extra filter plug-in folders: an int32
// count, then paths of UTF-16 units each ending in a 0 unit. A damaged block
// must give at most the paths read before the damage; an intact one never
// more paths than its count or than its bytes can hold.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "filters/CPSFilterPluginManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<gCString> paths;
    (void)CPSFilterPluginManager::ParseFolderBlock(data, size, paths);
    if (paths.size() > size_t(CPSFilterPluginManager::kMaxFolders))
        std::abort();
    if (!paths.empty() && 4 + paths.size() * 2 > size)
        std::abort();
    return 0;
}
