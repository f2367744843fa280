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
    if (!image.IsValid() || image.IsCompressed() || image.Lock(pFirst) != 0 || !pFirst)
        return nullptr;
    return static_cast<uint32_t*>(pFirst);
}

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
        pixels.resize(size_t(nWidth) * size_t(nHeight));
        for (int32_t y = 0; y < nHeight; ++y)
            std::memcpy(&pixels[size_t(y) * size_t(nWidth)], pFirst + size_t(y) * size_t(image.RowPixels()),
                        size_t(nWidth) * 4);
        image.Unlock();
        return kErrNone;
    }

    int ReadImageBytes(const uint8_t* pData, size_t nSize, CImage& image) override
    {
        gCOSMemBlock bytes;
        bytes.m_pData = const_cast<uint8_t*>(pData);
        bytes.m_nCount = nSize;
        gCMemFile file(&bytes);
        CImage read;
        if (gCImageIO::ReadImage(file, read, nullptr) != kErrNone)
            return kErrHandled;
        int32_t nWidth = 0, nHeight = 0;
        std::vector<uint32_t> pixels;
        if (GetPixelRows(read, nWidth, nHeight, pixels) != kErrNone || image.SetSize(nWidth, nHeight) != kErrNone)
            return kErrHandled;
        uint32_t* pFirst = LockedPixels(image);
        if (!pFirst)
            return kErrHandled;
        for (int32_t y = 0; y < nHeight; ++y)
            std::memcpy(pFirst + size_t(y) * size_t(image.RowPixels()), &pixels[size_t(y) * size_t(nWidth)],
                        size_t(nWidth) * 4);
        image.Unlock();
        return kErrNone;
    }
};

} // namespace

gCImageCodec& gCImageIO::Codec()
{
    static CImageIOCodec s_Codec;
    return s_Codec;
}
