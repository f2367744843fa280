// An update file list as the service sends it, and the paths of its entries.
#include "FuzzSupport.h"
#include "net/CUpdateFileList.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUpdateFileList list;
    list.Read(std::string(reinterpret_cast<const char*>(data), size));
    for (const CFileData& entry : list.m_aFiles) {
        const std::string path = entry.SafeRelativePath();
        if (path.find("..") != std::string::npos && path.find("/../") != std::string::npos)
            __builtin_trap();
        if (!path.empty() && path[0] == '/')
            __builtin_trap();
    }
    return 0;
}
