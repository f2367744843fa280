#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;
class CImage8;
class CImageBase;
class gCStream;
class gCString;

// How images cross into and out of the system: image files read from and
// written to streams, and the pixels of 32-bit images as plain rows for the
// clipboard. The formats library implements it (gCImageIO::Codec) and the
// application installs it at start-up, so that the tagged image record, the
// images' loaders and the clipboard reach it from below the image classes.
// The static forms use the installed codec and answer 10 without one.
class gCImageCodec {
public:
    virtual ~gCImageCodec() = default;

    // Decodes the image file at the stream's position into the image,
    // sizing it (gCImageIO::ReadImage without parameters).
    virtual int ReadImage(gCStream& stream, CImage& image) = 0;
    virtual int ReadImage(gCStream& stream, CImage8& image) = 0;
    // Encodes the image at the stream's position in the named format, with
    // the default save parameters (gCImageIO::WriteImage).
    virtual int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName) = 0;
    // The image's pixels as rows of 0xAARRGGBB words without gaps: 0, or 2
    // when it has none to hand out (invalid, or in its run-length form).
    virtual int GetPixelRows(CImage& image, int32_t& nWidth, int32_t& nHeight, std::vector<uint32_t>& pixels) = 0;
    // Decodes an image file held in memory into the image, which changes
    // only when one is read (another program's clipboard image).
    virtual int ReadImageBytes(const uint8_t* pData, size_t nSize, CImage& image) = 0;

    static gCImageCodec* Installed() { return m_pInstalled; }
    // Installs the codec (null removes it).
    static void Install(gCImageCodec* pCodec) { m_pInstalled = pCodec; }

    static int Read(gCStream& stream, CImage& image);
    static int Read(gCStream& stream, CImage8& image);
    static int Write(gCStream& stream, CImageBase* pImage, const gCString& formatName);

private:
    static gCImageCodec* m_pInstalled;
};
