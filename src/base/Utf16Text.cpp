/*
 * Turns UTF-16 units into bytes, so U+20AC becomes AC 20. A little-endian host copies its memory
 * as it stands; others split each unit.
 */
#include "base/Utf16Text.h"
#include <bit>
#include <cstring>

namespace Utf16Text {

std::string LittleEndianBytes(std::u16string_view text)
{
    std::string bytes(text.size() * 2, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes.data(), text.data(), bytes.size());
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            bytes[2 * i] = char(text[i] & 0xFF);
            bytes[2 * i + 1] = char(text[i] >> 8);
        }
    }
    return bytes;
}

} // namespace Utf16Text
