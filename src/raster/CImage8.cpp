/*
 * Sets up the 8-bit image, copies it row by row and routes its resource requests to
 * CImageResources with its own error texts. Load fills an existing image, while Create and
 * CreateShared return a new or a pooled one.
 */
#include "raster/CImage8.h"

#include <cstring>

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

std::unique_ptr<CImage8> CImage8::Duplicate() const
{
    auto copy = std::make_unique<CImage8>();
    // Create gives the copy unpadded rows, whatever the source has.
    if (!IsValid() || copy->Create(Width(), Height()) != kErrNone)
        return nullptr;
    void* pFrom = nullptr;
    void* pTo = nullptr;
    // Lock is not const because it stores the row fields; the source pixels are only read.
    auto& from = const_cast<CImage8&>(*this);
    // A compressed source locks with kErrNone but a null pointer, so both are tested and the
    // result is null.
    if (from.Lock(pFrom) == kErrNone && pFrom && copy->Lock(pTo) == kErrNone && pTo) {
        // Each side steps by its own row length, since a platform source is padded: at width 5 its
        // rows lie 8 bytes apart and the copy's 5. Only the 5 pixel bytes are copied.
        for (int32_t y = 0; y < Height(); ++y)
            std::memcpy(static_cast<uint8_t*>(pTo) + ptrdiff_t(y) * copy->RowBytes(),
                        static_cast<const uint8_t*>(pFrom) + ptrdiff_t(y) * from.RowBytes(), size_t(Width()));
        copy->Unlock();
    } else {
        copy.reset();
    }
    // pFrom is set only by a successful Lock, so this also covers a copy that failed to lock.
    if (pFrom)
        from.Unlock();
    return copy;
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
