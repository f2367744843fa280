#include "tools/CFillTexture.h"

#include "base/ErrorCodes.h"

int CFillTexture::SetImage(std::unique_ptr<CImage> pImage)
{
    if (!pImage || !pImage->IsValid() || pImage->Width() <= 0 || pImage->Height() <= 0)
        return kErrBadParam;
    m_Pyramid.DestroyPyramid();
    m_pImage = std::move(pImage);
    const int nResult = m_Pyramid.BuildPyramid(m_pImage.get());
    if (nResult != kErrNone) {
        // No texture is better than one whose minified levels are missing.
        m_Pyramid.DestroyPyramid();
        m_pImage.reset();
    }
    return nResult;
}
