#pragma once
#include "formats/ImageCodecSupport.h"

// PNG reading and writing over the system's streams, through libpng.
//
// Every PNG colour type and bit depth is read (palette, grey and low-bit
// images are expanded, 16-bit channels reduced to 8, interlacing undone);
// sides above CImageBase::kMaxSide and more than CImageBase::kMaxReadPixels
// pixels are refused before any pixel memory is taken. Ancillary chunks other
// than the transparency and the physical pixel size are skipped. Damaged or
// truncated data gives kErrInvalidFile.
class PngCodec {
public:
    // Whether the bytes start with the PNG signature.
    static bool Sniff(const uint8_t* pHead, size_t nBytes);
    // Reads a PNG file from the stream's position into the 32-bit image:
    // straight-alpha CPixel words, alpha 255 where the file has none; the
    // resolution from a pHYs chunk in metres. kErrNone; kErrInvalidFile for a
    // file that is not a sound PNG or whose size is refused; kErrOutOfMemory.
    static int Read(gCStream& stream, CImage& image, SImageResolution& resolution);
    // The same into an 8-bit image: the grey values ReduceToGrey gives of
    // what Read decodes. A grey file without a colour key is decoded into
    // grey rows directly.
    static int ReadGrey(gCStream& stream, CImage8& image, SImageResolution& resolution);
    // Writes 8-bit RGBA, or 8-bit grey for grey rows, with the resolution in
    // a pHYs chunk. kErrNone, or the stream's write error.
    static int Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params);
};
