#pragma once
#include <cstdint>

#include "base/gCString.h"

class CImage;
class gCFile;
class gCFRef;

// Loads and saves 32-bit images by path, file reference or open file, and
// takes an image's alpha from the grey levels of another image file. All
// results are error codes: kErrNone; kErrBadParam for a path that is not valid or a missing
// image; kErrFileOpen when no file is open; or the code of the reader or writer.
class CImageLoader {
public:
    // relative not 0: the path below the application root (it cannot leave
    // the root). relative 0: a full path; an invalid one is first chosen with
    // the open dialog.
    static int LoadImage(const gCString& path, CImage* pImage, int relative);
    static int LoadImage(gCFRef* pRef, CImage* pImage);
    static int LoadImage(gCFile* pFile, CImage* pImage);

    // fileType: a framework or platform file type id naming the format. The
    // target is replaced only once the whole image is written. A path with
    // relative 0 opens nothing: kErrFileOpen.
    static int SaveImage(const gCString& path, CImage* pImage, uint32_t fileType, int relative);
    static int SaveImage(gCFRef* pRef, CImage* pImage, uint32_t fileType);
    static int SaveImage(gCFile* pFile, CImage* pImage, uint32_t fileType);

    // Every pixel's alpha in the area both images share becomes the grey
    // level (B + G + R) / 3 of the loaded file's pixel there; colours stay.
    // kErrNone, or kErrOutOfMemory when either image has no pixels there.
    static int SetAlphaFromFile(const gCString& path, CImage* pImage, int relative);

private:
    static int ReadOpened(gCFile& file, int rcOpen, CImage* pImage);
    static int WriteOpened(gCFile& file, int rcOpen, CImage* pImage, uint32_t fileType);
};
