#pragma once
#include <cstdint>

#include "base/gCBaseObject.h"

class CResourcePool;
class gCFile;
class gCFRef;
class gCResourceIndex;

// The image resources of one user-interface scale: the scale's resource
// file ("images_x2.trf" for scale 2), its index, and pools of the images and
// image lists loaded from it. The handler of scale 1.0 shares the
// application's image file, image index and pools 1 and 2 instead of owning
// its own.
class CScaledImageHandler : public gCBaseObject {
public:
    CScaledImageHandler() = default;
    virtual ~CScaledImageHandler();
    CScaledImageHandler(const CScaledImageHandler&) = delete;
    CScaledImageHandler& operator=(const CScaledImageHandler&) = delete;

    // Opens and indexes the scale's file (or, for 1.0, takes the
    // application's). kErrNone; kErrBadParam for a null file; kErrCreateObject when the file cannot be
    // opened (or there is no application to share with); the error of
    // building the index.
    int InitHandler(float rScale, gCFRef* pFile);

    int IsInitialised() const { return m_fInitialised; }
    int IsShared() const { return m_fShared; }
    float Scale() const { return m_rScale; }
    gCFile* File() const { return m_pFile; }
    gCResourceIndex* Index() const { return m_pIndex; }
    CResourcePool* ImagePool() const { return m_pImagePool; }
    CResourcePool* ImageListPool() const { return m_pImageListPool; }

private:
    int OpenOwnFiles(gCFRef& file);
    int ShareApplicationFiles();
    void ReleaseOwnFiles();

    int32_t m_fInitialised = 0;
    int32_t m_fShared = 0;
    gCFile* m_pFile = nullptr;
    gCResourceIndex* m_pIndex = nullptr;
    CResourcePool* m_pImagePool = nullptr;
    CResourcePool* m_pImageListPool = nullptr;
    float m_rScale = 1.0f;
};
