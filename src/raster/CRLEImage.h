#pragma once
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCMemory.h"

// Compress and Decompress of the images that have a run-length form (CImage
// with CRLE, CImage8 with CRLE8); a friend of both. TImage::RunLength is the
// form's class, and the image owns one in m_pRLE while it is compressed.
struct CRLEImage {
    template <class TImage>
    static int IsCompressed(const TImage& image)
    {
        return image.m_pRLE && image.m_pRLE->m_fCompressed ? 1 : 0;
    }

    // Keeps the run form when it saves a fifth; the surface is then freed and
    // the image stays valid. A failed build leaves the surface untouched.
    template <class TImage>
    static int Compress(TImage& image)
    {
        if (image.m_fPlatform || IsCompressed(image))
            return kErrNone;
        image.m_pRLE.reset(new (std::nothrow) typename TImage::RunLength);
        if (!image.m_pRLE)
            return kErrOutOfMemory;
        const int64_t nWords = image.m_pRLE->TestCompression(&image);
        const int64_t nLimit = TImage::RunLength::FifthSavingLimit(int64_t(image.m_nWidth) * image.m_nHeight);
        int nResult = 0;
        if (nWords < nLimit) {
            nResult = image.m_pRLE->CreateFromImage(&image);
            if (nResult == 0 && image.m_pRLE->m_fCompressed) {
                image.CImageBase::DestroySurface();
                image.m_fValid = 1;
                return kErrNone;
            }
        }
        image.m_pRLE.reset();
        return nResult;
    }

    // A plain surface again: kErrNone, kErrOutOfMemory when memory runs out or kErrBadParam for damaged run
    // data (the image then stays compressed).
    template <class TImage>
    static int Decompress(TImage& image)
    {
        if (image.m_fPlatform || !IsCompressed(image))
            return kErrNone;
        auto& rle = *image.m_pRLE;
        if (rle.m_nWidth != image.m_nWidth || rle.m_nHeight != image.m_nHeight)
            return kErrBadParam;
        const int64_t nRowBytes = image.SW();
        auto* pSurface = static_cast<uint8_t*>(gCMemory::m_pAllocProc(uint64_t(nRowBytes * image.m_nHeight)));
        if (!pSurface)
            return kErrOutOfMemory;
        rle.ResetReadError();
        for (int32_t y = 0; y < image.m_nHeight && rle.StartRLE(0, y) == 0; ++y) {
            auto* pRow = reinterpret_cast<typename TImage::RunLength::Element*>(pSurface + y * nRowBytes);
            for (int32_t x = 0; x < image.m_nWidth; ++x) {
                pRow[x] = *rle.m_pCur;
                rle.NextPixel();
            }
        }
        if (rle.ReadError()) {
            gCMemory::m_pFreeProc(pSurface);
            return kErrBadParam;
        }
        image.FreeSurface();
        image.m_pSurface = pSurface;
        image.m_pRLE.reset();
        return kErrNone;
    }
};
