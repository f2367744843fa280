// A version-check server's reply, and the address of the check as the
// string tables give it.
#include "FuzzSupport.h"
#include "platform/PlatformHttps.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string body;
    platform::HttpsRequest::ParseReply(input, body);
    platform::HttpsRequest::SAddress address;
    platform::HttpsRequest::ParseAddress(input, address);
    return 0;
}
