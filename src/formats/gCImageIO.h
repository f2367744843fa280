#pragma once

class CImage;
class CImage8;
class CImageBase;
class gCImageCodec;
class gCStream;
class gCString;

// The image I/O module: every image file the system reads or writes goes
// through here to its codec. PNG is read and written; other format names
// known to the platform's type lists are not yet encoded.
class gCImageIO {
public:
    struct CParamsForReadImage {
    };
    struct CParamsForWriteImage {
    };

    static const CParamsForWriteImage m_sDefaultSaveParams;

    // Decodes the image file at the stream's position into the image, giving
    // it the file's size and pixels (params may be null). kErrNone; kErrInvalidFile
    // for data that is not a readable image file (damaged, truncated, a side
    // above CImageBase::kMaxSide or more pixels than CImageBase::kMaxReadPixels);
    // kErrOutOfMemory when memory runs out. On failure the image is left empty.
    static int ReadImage(gCStream& stream, CImage& image, CParamsForReadImage* pParams);
    // The same for an 8-bit image: grey values, colour reduced to luminance,
    // laid over black by the file's alpha.
    static int ReadImage(gCStream& stream, CImage8& image, CParamsForReadImage* pParams);

    // Encodes the image at the stream's position in the named format ("PNG",
    // ".png", "Portable Network Graphics image" ...) and leaves the position
    // after the encoded bytes. kErrNone; kErrBadParam for a missing image, one without a
    // surface (or in its compressed form), or a name no format has; kErrNotImplemented for a
    // format or depth that has no encoder yet; or the stream's write error.
    static int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params);

    // This module as the codec that the foundation, the images and the
    // clipboard use once the application installs it (gCImageCodec::Install).
    static gCImageCodec& Codec();
};
