#pragma once
#include "formats/ImageCodecSupport.h"

// Windows bitmap reading and writing over the system's streams.
//
// Read: the core and the info headers (12, 40, 52, 56, 108 and 124 bytes),
// 1-, 4- and 8-bit palette images, 16- and 32-bit images with their masks
// (alpha only where a mask names it), 24-bit images, bottom-up or top-down;
// run-length compressed files are refused. Every size and offset is checked
// against the data before anything is allocated or read.
class BmpCodec {
public:
    // Whether the bytes start with "BM".
    static bool Sniff(const uint8_t* pHead, size_t nBytes);
    // kErrNone; kErrInvalidFile for a file that is not a sound bitmap or
    // whose size is refused; kErrOutOfMemory.
    static int Read(gCStream& stream, CImage& image, SImageResolution& resolution);
    // 32-bit rows as a 32-bit bitmap with an alpha mask (108-byte header);
    // grey rows as an 8-bit bitmap with a grey palette. kErrNone, or the
    // stream's write error.
    static int Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params);
};
