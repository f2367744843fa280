#include "raster/CImage8.h"

#include "raster/CImageResources.h"

namespace {

const CImageResources::STexts kTexts{"Image8 load size failed.", "Image8 failed to load from resources."};

} // namespace

CImage8::CImage8() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CImage8::CImage8(int32_t nWidth, int32_t nHeight) : CImage8()
{
    Create(nWidth, nHeight);
}

int CImage8::GetFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Load(*this, {nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

int CImage8::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Load(*this, {0, &name}, pFile, pIndex, rScale, kTexts);
}

CImage8* CImage8::CreateFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Create<CImage8>({nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

CImage8* CImage8::CreateFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::Create<CImage8>({0, &name}, pFile, pIndex, rScale, kTexts);
}

CImage8* CImage8::CreateSharedFromRes(int nID, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::CreateShared<CImage8>({nID, nullptr}, pFile, pIndex, rScale, kTexts);
}

CImage8* CImage8::CreateSharedFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex, float rScale)
{
    return CImageResources::CreateShared<CImage8>({0, &name}, pFile, pIndex, rScale, kTexts);
}
