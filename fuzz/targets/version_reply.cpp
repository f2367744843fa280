// The version and news service's reply body.
#include "FuzzSupport.h"
#include "net/CPVUTransferManager.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPV3NewsBundle bundle;
    CPVUTransferManager::ParseVersionAndNews(std::string(reinterpret_cast<const char*>(data), size), bundle);
    return 0;
}
