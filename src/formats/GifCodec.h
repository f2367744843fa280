#pragma once
#include "formats/ImageCodecSupport.h"

// GIF reading and writing over the system's streams, through giflib.
//
// The first image of a file is read onto a transparent canvas of the
// logical screen's size, clipped to it, with its transparent colour; later
// images of an animation are not read. Sizes are checked before any pixel
// memory is taken; giflib reports errors by result, never by printing.
class GifCodec {
public:
    // Whether the bytes start with "GIF87a" or "GIF89a".
    static bool Sniff(const uint8_t* pHead, size_t nBytes);
    // kErrNone; kErrInvalidFile for a file that is not a sound GIF or whose
    // size is refused; kErrOutOfMemory. GIF states no resolution.
    static int Read(gCStream& stream, CImage& image, SImageResolution& resolution);
    // Writes one image: grey rows with a grey palette; 32-bit rows with
    // their own colours when there are at most 255 (else a median-cut
    // palette), pixels of alpha below 128 becoming the transparent colour.
    // kErrNone, or the stream's write error (kErrFileReadWrite when the
    // library failed).
    static int Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params);
};
