#pragma once
#include <string>
#include <string_view>

// UTF-16 text written out as the system's files hold it.
namespace Utf16Text {

// The units in little-endian order, low byte first, without a byte-order mark.
std::string LittleEndianBytes(std::u16string_view text);

} // namespace Utf16Text
