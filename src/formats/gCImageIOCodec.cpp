// The image I/O module behind the foundation's codec interface.
#include "formats/gCImageIO.h"

#include <cstring>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCImageCodec.h"
#include "raster/CImage.h"

namespace {

// The image's rows, or null when it has no pixels to hand out.
uint32_t* LockedPixels(CImage& image)
{
    void* pFirst = nullptr;
    // A non-null result leaves the image locked, and the caller must call Unlock after its last
    // use of the pointer.
    if (!image.IsValid() || image.IsCompressed() || image.Lock(pFirst) != 0 || !pFirst)
        return nullptr;
    return static_cast<uint32_t*>(pFirst);
}

// Copies nHeight rows of nWidth pixels between two strides (in pixels).
void CopyRows(uint32_t* pTo, size_t nToStride, const uint32_t* pFrom, size_t nFromStride, int32_t nWidth,
              int32_t nHeight)
{
    // Rows are copied singly because the strides may differ: at width 3 and stride 4, 12 bytes of
    // each 16 are taken and the padding is skipped.
    for (int32_t y = 0; y < nHeight; ++y)
        std::memcpy(pTo + size_t(y) * nToStride, pFrom + size_t(y) * nFromStride, size_t(nWidth) * 4);
}

// Keeps no state of its own, so one shared object can serve every caller.
class CImageIOCodec final : public gCImageCodec {
public:
    int ReadImage(gCStream& stream, CImage& image) override { return gCImageIO::ReadImage(stream, image, nullptr); }
    int ReadImage(gCStream& stream, CImage8& image) override { return gCImageIO::ReadImage(stream, image, nullptr); }
    int WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName) override
    {
        return gCImageIO::WriteImage(stream, pImage, formatName, gCImageIO::m_sDefaultSaveParams);
    }

    int GetPixelRows(CImage& image, int32_t& nWidth, int32_t& nHeight, std::vector<uint32_t>& pixels) override
    {
        uint32_t* pFirst = LockedPixels(image);
        if (!pFirst)
            return kErrHandled;
        nWidth = image.Width();
        nHeight = image.Height();
        // The sides are widened before multiplying, so the product is not formed in 32 bits. The
        // result is packed, with a stride equal to the width.
        pixels.resize(size_t(nWidth) * size_t(nHeight));
        CopyRows(pixels.data(), size_t(nWidth), pFirst, size_t(image.RowPixels()), nWidth, nHeight);
        image.Unlock();
        return kErrNone;
    }

    int ReadImageBytes(const uint8_t* pData, size_t nSize, CImage& image) override
    {
        gCOSMemBlock bytes;
        // The block points at the caller's bytes, which must stay valid until the decoding is
        // done.
        bytes.m_pData = const_cast<uint8_t*>(pData);
        bytes.m_nCount = nSize;
        gCMemFile file(&bytes);
        // Decoding into a separate image leaves the caller's image untouched when the data cannot
        // be read.
        CImage read;
        if (gCImageIO::ReadImage(file, read, nullptr) != kErrNone)
            return kErrHandled;
        const uint32_t* pFrom = LockedPixels(read);
        if (!pFrom)
            return kErrHandled;
        // A failed resize and a failed lock both end as null, so read is still unlocked below.
        uint32_t* pTo = image.SetSize(read.Width(), read.Height()) == kErrNone ? LockedPixels(image) : nullptr;
        if (pTo) {
            CopyRows(pTo, size_t(image.RowPixels()), pFrom, size_t(read.RowPixels()), read.Width(), read.Height());
            image.Unlock();
        }
        read.Unlock();
        return pTo ? kErrNone : kErrHandled;
    }
};

} // namespace

gCImageCodec& gCImageIO::Codec()
{
    // Built on the first call and kept until the program ends, so the reference may be stored.
    static CImageIOCodec s_Codec;
    return s_Codec;
}
