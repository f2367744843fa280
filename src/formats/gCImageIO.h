#pragma once
#include <cstdint>

#include "base/gCFTypeList.h"

class CImage;
class CImage8;
class CImageBase;
class CMemBlock;
class gCImageCodec;
class gCStream;
class gCString;

// The image I/O module: every image file the system reads or writes goes
// through here. Painting files are recognised and their preview read by
// gCPVPtgIO; PNG, JPEG, TIFF, GIF and BMP go to their codecs. Images from
// outside are refused before any pixel memory is taken when a side is above
// CImageBase::kMaxSide or they have more than CImageBase::kMaxReadPixels
// pixels. Static operations only; used on one thread at a time per stream.
class gCImageIO {
public:
    // In and out: the resolution of a decoded file, set only when the file
    // states both directions (rounded half away from zero). In: a box the
    // image is to be shown fitted into (0 by 0: none), for which a JPEG file
    // is decoded at the least reduction that still covers its fitted size.
    // Out: the file's own size, whichever size was decoded.
    struct CParamsForReadImage {
        int32_t m_nXDPI = 72;
        int32_t m_nYDPI = 72;
        int32_t m_nFitWidth = 0;
        int32_t m_nFitHeight = 0;
        int32_t m_nFileWidth = 0;
        int32_t m_nFileHeight = 0;
    };
    // The JPEG quality in percent (0..100, used by JPEG only) and the
    // resolution written into the file.
    struct CParamsForWriteImage {
        int32_t m_nQuality = 85;
        int32_t m_nXDPI = 72;
        int32_t m_nYDPI = 72;
    };

    // Quality 85 at 72 by 72 dots per inch: what every writer without
    // settings of its own passes.
    static const CParamsForWriteImage m_sDefaultSaveParams;

    // Image type numbers of GetImageType besides the platform type ids.
    static constexpr int kTypeNone = 0;
    static constexpr int kTypePainting = eFTPainting;
    static constexpr int kTypePSD = eFTPSD;

    // The type of the data at the stream's position: kTypePainting for a
    // painting file, kTypePSD for a PSD file (gCPsdIO), the id of the platform read list entry of its MIME type
    // (gCFTypeList::kOSImageReadBase + position), or kTypeNone. The position
    // is left as it was.
    static int GetImageType(gCStream& stream);
    // 1 when GetImageType is not kTypeNone, else 0.
    static int IsImage(gCStream& stream);
    // 1 when the next four bytes are FF D8 FF and a byte of 0xE0 or more;
    // the position is left as it was.
    static int FileIsJPG(gCStream& stream);

    // Decodes the image file at the stream's position into a 32-bit or 8-bit
    // image (params may be null). 8-bit images receive the grey value of each
    // pixel laid over black by its alpha. A painting file gives its preview
    // (gCPVPtgIO); a PSD file its merged image (gCPsdIO). kErrNone;
    // kErrBadParam for no image; kErrNotImplemented for other depths;
    // kErrInvalidFile for data that is not a readable image file (unknown,
    // damaged, truncated or of a refused size); kErrOutOfMemory, or the
    // painting-file and PSD readers' codes. On a codec's failure the image is
    // left empty; the painting-file and PSD readers' failures leave it as
    // they do.
    static int ReadImage(gCStream& stream, CImageBase* pImage, CParamsForReadImage* pParams);
    static int ReadImage(gCStream& stream, CImage& image, CParamsForReadImage* pParams);
    static int ReadImage(gCStream& stream, CImage8& image, CParamsForReadImage* pParams);
    // The same from the bytes of a memory block.
    static int ReadImage(CMemBlock& block, CImageBase* pImage, CParamsForReadImage* pParams);

    // The largest image file read from a path (see ReadImageFile).
    static constexpr uint64_t kMaxFileBytes = 512ull << 20;
    // Decodes the image file at the path into a 32-bit image of at least one
    // pixel. Only a regular file of at most kMaxFileBytes is read: a pipe or
    // device would block or never end. kErrNone; kErrFileOpen for anything
    // else at the path, the file's open error, ReadImage's codes, or
    // kErrInvalidFile for an empty image.
    static int ReadImageFile(const gCString& path, CImage& image);

    // Encodes a 32-bit or 8-bit image at the stream's position in the file
    // type's format and leaves the position after the encoded bytes.
    // kErrNone; kErrBadParam for a missing image, one without a surface, one
    // with a side below 1, the painting-file type or a type no codec has;
    // kErrNotImplemented for other depths; or the codec's, the PSD writer's
    // (gCPsdIO, the resolution as 16.16 fixed point) or the stream's write
    // error.
    static int WriteImage(gCStream& stream, CImageBase* pImage, const gCFTypeList::sCustomFileType& type,
                          const CParamsForWriteImage& params);
    // The same by format name ("PNG", ".jpg", "JPEG image" ...) or by file
    // type number; kErrBadParam also for an image in its compressed form and
    // for a name or number no type has.
    static int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params);
    static int WriteImage(gCStream& stream, CImageBase* pImage, int32_t nFileType,
                          const CParamsForWriteImage& params);
    // The same into a memory block, which receives exactly the encoded bytes.
    static int WriteImage(CMemBlock& block, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params);

    // This module as the codec that the foundation, the images and the
    // clipboard use once the application installs it (gCImageCodec::Install).
    static gCImageCodec& Codec();
};
