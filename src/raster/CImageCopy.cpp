// Copies of images of any depth into a 32-bit image: blits.
#include "raster/CImage.h"
#include "raster/CStretcher.h"

CImage::CImage(CImageBase* pSource) : CImage(0)
{
    if (pSource && pSource->IsValid() && Create(pSource->Width(), pSource->Height()) == 0)
        CStretcher::Blit(this, pSource);
}

int CImage::Copy(CImageBase* pSource)
{
    // Copying onto itself would free the source before reading it.
    if (pSource == this)
        return kErrNone;
    DestroySurface();
    if (!pSource || !pSource->IsValid())
        return kErrNone;
    const int nResult = Create(pSource->Width(), pSource->Height());
    return nResult != 0 ? nResult : CStretcher::Blit(this, pSource);
}
