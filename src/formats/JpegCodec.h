#pragma once
#include "formats/ImageCodecSupport.h"

// JPEG reading and writing over the system's streams, through libjpeg.
//
// Grey, colour and CMYK files are read into opaque 32-bit pixels; the JFIF
// density gives the resolution when it is in dots per inch or per
// centimetre. The library's errors come back here by longjmp inside this
// codec only; its warnings (damaged data, a file cut short) count as errors,
// except extra bytes between markers. Sizes are checked before any pixel
// memory is taken, and progressive files of more than 500 scans are refused.
class JpegCodec {
public:
    // Whether the bytes start with the JPEG start-of-image marker.
    static bool Sniff(const uint8_t* pHead, size_t nBytes);
    // kErrNone; kErrInvalidFile for a file that is not a sound JPEG or whose
    // size is refused; kErrOutOfMemory.
    static int Read(gCStream& stream, CImage& image, SImageResolution& resolution);
    // The same at the least of the library's reductions (1/8 to 8/8) whose
    // image still covers the size the file takes fitted into the box. The
    // file's own size is checked as Read checks it.
    static int ReadFitted(gCStream& stream, CImage& image, SImageResolution& resolution, SImageFit& fit);
    // Writes a baseline JFIF file at the parameters' quality (alpha is
    // dropped; grey rows give a grey file). kErrNone, or the stream's write
    // error (kErrFileReadWrite when the library failed).
    static int Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params);
};
