#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// One image file type that the image I/O module reads or writes: a
// description for people, the MIME type (shared-mime-info name), the
// preferred extension without its dot and a four-letter type code (first
// character in the highest byte). An empty text or a code of 0 means the
// value is not known.
struct ImageType {
    std::string_view description;
    std::string_view mimeType;
    std::string_view extension;
    uint32_t typeCode;
};

// The image types the image I/O module can read, in the order it offers them.
std::span<const ImageType> ReadableImageTypes();
// The image types the image I/O module can write, in the order it offers them.
std::span<const ImageType> WritableImageTypes();

} // namespace platform
