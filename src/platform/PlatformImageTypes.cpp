#include "platform/PlatformImageTypes.h"

namespace platform {

namespace {

// The image codecs of the image I/O module read and write the same formats.
// The descriptions clean to the short format names the type lists match on
// ("png", "jpeg", "tiff", "gif", "bmp").
constexpr ImageType kImageTypes[] = {
    {"Portable Network Graphics image", "image/png", "png", 0x504E4766 /* 'PNGf' */},
    {"JPEG image", "image/jpeg", "jpeg", 0x4A504547 /* 'JPEG' */},
    {"TIFF image", "image/tiff", "tiff", 0x54494646 /* 'TIFF' */},
    {"Graphics Interchange Format image", "image/gif", "gif", 0x47494666 /* 'GIFf' */},
    {"BMP image", "image/bmp", "bmp", 0x424D5066 /* 'BMPf' */},
};

} // namespace

std::span<const ImageType> ReadableImageTypes() { return kImageTypes; }

std::span<const ImageType> WritableImageTypes() { return kImageTypes; }

} // namespace platform
