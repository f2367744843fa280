#pragma once
#include "formats/ImageCodecSupport.h"

// TIFF reading and writing over the system's streams, through libtiff.
//
// The first image of a file is read: 8-bit grey and RGB strips, with or
// without alpha, row by row; every other layout libtiff knows through its
// RGBA interface, whose premultiplied result is un-premultiplied. The
// resolution tags give the resolution in inches or centimetres. libtiff's
// errors and warnings are not printed; sizes are checked before any pixel
// memory is taken.
class TiffCodec {
public:
    // Whether the bytes start with a TIFF header of either byte order.
    static bool Sniff(const uint8_t* pHead, size_t nBytes);
    // kErrNone; kErrInvalidFile for a file that is not a sound TIFF or whose
    // size is refused; kErrOutOfMemory.
    static int Read(gCStream& stream, CImage& image, SImageResolution& resolution);
    // Writes LZW-compressed 8-bit RGBA (straight alpha) or grey strips with
    // the resolution in inches. kErrNone, or the stream's write error
    // (kErrFileReadWrite when the library failed).
    static int Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params);
};
