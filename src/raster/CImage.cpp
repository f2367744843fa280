/*
 * Sets the depth of the 32-bit image and routes its resource requests to CImageResources. The id
 * and name overloads build the same kind of request and differ only in which half is filled. Load
 * fills the image it is called on, Create makes a new one, and CreateShared hands out one that a
 * pool owns.
 */
#include "raster/CImage.h"

#include "raster/CImageResources.h"

namespace {

const CImageResources::STexts kTexts{"Image load size failed.", "Image failed to load from resources."};

} // namespace

CImage::CImage(int fPlatform) : CImageBase(8 * sizeof(Pixel), fPlatform)
{
}

// The delegated constructor finishes the object first, so Create can call DestroySurface on
// initialised members. A constructor returns no code, so callers test IsValid.
CImage::CImage(int32_t nWidth, int32_t nHeight, int fPlatform) : CImage(fPlatform)
{
    Create(nWidth, nHeight);
}

int CImage::GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Load(*this, {nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

// The request holds only the address of the name, with 0 as the id.
int CImage::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Load(*this, {0, &name}, pFile, pIndex, rScale, kTexts);
}

CImage* CImage::CreateFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Create<CImage>({nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

CImage* CImage::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Create<CImage>({0, &name}, pFile, pIndex, rScale, kTexts);
}

CImage* CImage::CreateSharedFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::CreateShared<CImage>({nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

CImage* CImage::CreateSharedFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::CreateShared<CImage>({0, &name}, pFile, pIndex, rScale, kTexts);
}
