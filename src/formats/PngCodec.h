#pragma once

class CImage;
class CImage8;
class CImageBase;
class gCStream;

// PNG reading and writing over the system's streams, through libpng.
//
// Every PNG colour type and bit depth is read (palette, grey and low-bit
// images are expanded, 16-bit channels reduced to 8, interlacing undone);
// sides above CImageBase::kMaxSide and more than CImageBase::kMaxReadPixels
// pixels are refused before any pixel memory is taken. Ancillary chunks other
// than the transparency are skipped. Damaged or truncated data gives
// kErrInvalidFile and leaves the image empty.
class PngCodec {
public:
    // Reads a PNG file from the stream's position into the 32-bit image:
    // straight-alpha CPixel words, alpha 255 where the file has none. kErrNone; kErrInvalidFile
    // for a file that is not a sound PNG or whose size is refused; kErrOutOfMemory when
    // memory runs out.
    static int Read(gCStream& stream, CImage& image);
    // The same into an 8-bit image: the grey value (luminance for colour
    // files) laid over black by the file's alpha, as drawing the picture into
    // a cleared grey surface gives.
    static int Read(gCStream& stream, CImage8& image);
    // Writes a 32-bit image as an 8-bit RGBA PNG at the stream's position.
    // kErrNone; kErrBadParam for an image without a surface (empty, or in its compressed form);
    // kErrNotImplemented for other depths; or the stream's write error.
    static int Write(gCStream& stream, CImageBase& image);
};
