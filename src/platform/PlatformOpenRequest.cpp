/*
 * Writes and reads the request as a header followed by zero-terminated paths, where the parser
 * accepts the whole request or returns no files at all.
 */
#include "platform/PlatformOpenRequest.h"
#include <climits>
#include <cstring>

namespace platform {

namespace {

constexpr char kHeader[] = "pictova-open 1\n";
// The array's own terminating zero is not sent, so the header counts 15 bytes.
constexpr size_t kHeaderBytes = sizeof(kHeader) - 1;

} // namespace

std::string FormatOpenRequest(const std::vector<std::string>& files) {
    std::string request = kHeader;
    for (const std::string& file : files) {
        request += file;
        request += '\0';
    }
    return request;
}

bool ParseOpenRequest(const uint8_t* data, size_t size, std::vector<std::string>& files) {
    files.clear();
    if (!data || size < kHeaderBytes || size > kMaxOpenRequestBytes || std::memcmp(data, kHeader, kHeaderBytes) != 0)
        return false;
    const char* text = reinterpret_cast<const char*>(data);
    size_t at = kHeaderBytes;
    // A header alone is valid and names no files. For the single path "/a" the request has 18
    // bytes: at starts at 15, length is 2, and at then reaches 18.
    while (at < size) {
        const void* end = std::memchr(text + at, '\0', size - at);
        const size_t length = end ? size_t(static_cast<const char*>(end) - (text + at)) : 0;
        if (!end || length == 0 || length >= PATH_MAX || text[at] != '/' || files.size() == kMaxOpenRequestFiles) {
            files.clear();
            return false;
        }
        files.emplace_back(text + at, length);
        at += length + 1;
    }
    return true;
}

} // namespace platform
