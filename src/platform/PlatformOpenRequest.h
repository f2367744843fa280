#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a second launch of the program sends the one already running: the
// files it was asked to open, as absolute paths. The bytes are a header
// line and then every path ended by a zero byte; a path may hold any other
// byte, "%" and outer blanks among them.
namespace platform {

// The longest request a program reads, and the most files it names.
constexpr size_t kMaxOpenRequestBytes = 1 << 20;
constexpr size_t kMaxOpenRequestFiles = 1024;

std::string FormatOpenRequest(const std::vector<std::string>& files);
// The files of a whole request: false, with no files, when it is not one
// (no header, a path not ended, empty or not absolute, too many or too long).
bool ParseOpenRequest(const uint8_t* data, size_t size, std::vector<std::string>& files);

} // namespace platform
