// The blits and stretches of whole images.
#include <algorithm>

#include "raster/CStretcher.h"

namespace {

// The shape of every image-level operation: a compressed destination is
// unpacked around the work and packed again after it succeeded; a compressed
// source goes to the run-length form of the operation, any other is locked.
template <class FCompressed, class FPlain>
int OverImages(CImageBase* pDest, CImageBase* pSource, const gCRect* pRect, FCompressed fnCompressed,
               FPlain fnPlain)
{
    const int fWasCompressed = pDest->IsCompressed();
    if (fWasCompressed) {
        if (const int nResult = pDest->Decompress())
            return nResult;
    }
    int nResult = kErrOutOfMemory;
    {
        CImNavBase dest(pDest, pRect);
        if (dest.m_fLocked) {
            if (pSource->IsCompressed()) {
                nResult = fnCompressed(&dest, pSource);
            } else {
                CImNavBase source(pSource, pRect);
                nResult = source.m_fLocked ? fnPlain(&dest, &source) : kErrOutOfMemory;
            }
        }
    }
    return nResult == 0 && fWasCompressed ? pDest->Compress() : nResult;
}

bool IsEmpty(const CImageBase* pImage)
{
    return !pImage || !pImage->IsValid() || pImage->Width() == 0 || pImage->Height() == 0;
}

} // namespace

int CStretcher::Blit(CImageBase* pDest, CImageBase* pSource)
{
    if (IsEmpty(pDest) || IsEmpty(pSource))
        return kErrNone;
    const gCRect rc{0, 0, std::min(pDest->Width(), pSource->Width()), std::min(pDest->Height(), pSource->Height())};
    return OverImages(pDest, pSource, &rc, BlitCompressed,
                      [](CImNavBase* pD, CImNavBase* pS) { return Blit(pD, pS); });
}

int CStretcher::StretchBlit(CImageBase* pDest, CImageBase* pSource, int fAllowSuperSample)
{
    if (!pDest || !pSource)
        return kErrBadParam;
    return OverImages(
        pDest, pSource, nullptr,
        [=](CImNavBase* pD, CImageBase* pS) { return StretchBlitCompressed(pD, pS, fAllowSuperSample); },
        [=](CImNavBase* pD, CImNavBase* pS) { return StretchBlit(pD, pS, fAllowSuperSample); });
}

int CStretcher::StretchPointSample(CImageBase* pDest, CImageBase* pSource)
{
    if (!pDest || !pSource)
        return kErrBadParam;
    return OverImages(pDest, pSource, nullptr, StretchPointSampleCompressed,
                      [](CImNavBase* pD, CImNavBase* pS) { return StretchPointSample(pD, pS); });
}
