#pragma once
#include <cstdint>
#include <new>

#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "base/gFourCC.h"
#include "base/gCImageCodec.h"
#include "framework/CResourcePool.h"
#include "raster/CImageBase.h"

class gCFile;
class gCResourceIndex;

// The loading of interface images from the framework's resource files and
// their sharing through the resource pools, for every image class that loads
// from resources (CImage, CImage8).
//
// An image record has the type 'imag'; its data is an int32 byte count n and
// then n bytes of an encoded image file. A null file (or the application's
// system resource file) means the image file of the requested user-interface
// scale, or else the image file of scale 1, each with its index.
//
// Shared images are owned by the pool of their scale (the scale's handler's
// image pool, or the application's pool of images) and found there by id or
// name and by class, so a 32-bit caller never receives the 8-bit image of the
// same id or name, nor the other way round.
class CImageResources {
public:
    static constexpr uint32_t kType = gFourCC("imag");

    // Which record: by id, or by name when pName is set.
    using SKey = gCResourceObject::SResKey;
    // The detail texts of one image class's error reports (error kErrResourceRead).
    struct STexts {
        const char* pSizeFailed;
        const char* pLoadFailed;
    };
    // Where the shared images of a scale live and load from.
    struct SSharedPlace {
        CResourcePool* pPool = nullptr;
        gCFile* pFile = nullptr;
        gCResourceIndex* pIndex = nullptr;
    };

    // Fills the image from its record. kErrNone; kErrResourceNotFound (no such record) or kErrInvalidFile (no
    // file) without a message; otherwise error kErrResourceRead is reported with one of the
    // texts and the failing read's or decoder's code returned (kErrResourceRead for a byte
    // count that is negative or runs past the end of the file).
    template <class TImage>
    static int Load(TImage& image, SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale,
                    const STexts& texts)
    {
        gCMemFile bytes;
        int rc = ReadRecordBytes(image, key, pFile, pIndex, rScale, texts, bytes);
        if (!rc && (rc = gCImageCodec::Read(bytes, image)) != 0)
            ReportLoadError(texts.pLoadFailed);
        return rc;
    }

    // A new image filled by Load; null on any failure.
    template <class TImage>
    static TImage* Create(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale, const STexts& texts)
    {
        TImage* pImage = new (std::nothrow) TImage();
        if (pImage && Load(*pImage, key, pFile, pIndex, rScale, texts)) {
            delete pImage;
            pImage = nullptr;
        }
        return pImage;
    }

    // The pool's image of that class and key, or a new one loaded (at scale
    // 1.0 from the scale's file, or the caller's file when the scale has no
    // pool of its own) and added to the pool. Null when loading or adding fails.
    template <class TImage>
    static TImage* CreateShared(SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale, const STexts& texts)
    {
        SSharedPlace place;
        if (!FindSharedPlace(rScale, pFile, pIndex, place))
            return nullptr;
        if (TImage* pFound = FindShared<TImage>(*place.pPool, key))
            return pFound;
        TImage* pImage = Create<TImage>(key, place.pFile, place.pIndex, 1.0f, texts);
        if (pImage && place.pPool->Add(pImage)) {
            delete pImage;
            pImage = nullptr;
        }
        return pImage;
    }

    // The first image of class TImage in the pool with that id or name.
    template <class TImage>
    static TImage* FindShared(const CResourcePool& pool, SKey key)
    {
        for (int i = 0; i < pool.GetCount(); ++i) {
            auto* pImage = dynamic_cast<TImage*>(pool.GetResourceAtIndex(i));
            if (pImage && Matches(*pImage, key))
                return pImage;
        }
        return nullptr;
    }

    // Reports error kErrNotImplemented ("The function has not been written yet.") with the
    // operation's name, for the images that do not load from resources.
    static void ReportNotWritten(const char* pOperation);

private:
    static int ReadRecordBytes(CImageBase& image, SKey key, gCFile* pFile, gCResourceIndex* pIndex, float rScale,
                               const STexts& texts, gCMemFile& bytes);
    static void ChooseFile(float rScale, gCFile*& pFile, gCResourceIndex*& pIndex);
    static bool FindSharedPlace(float rScale, gCFile* pFile, gCResourceIndex* pIndex, SSharedPlace& place);
    static bool Matches(const gCResourceObject& object, SKey key);
    static void ReportLoadError(const char* pText);
};
