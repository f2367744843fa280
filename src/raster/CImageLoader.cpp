/*
 * Moves 32-bit images between encoded files and memory by handing an open gCFile to gCImageCodec.
 * The path and reference overloads open a local gCFile and pass it, with the opening's result
 * code, through ReadOpened or WriteOpened to the gCFile overload, which makes the last checks
 * before the codec runs. SetAlphaFromFile builds on the path loader: it loads a second image and
 * merges its grey levels into the target's alpha through two navigators.
 */
#include "raster/CImageLoader.h"

#include <algorithm>
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCImageCodec.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// The image's pixels (0, 0, w, h) in the drawing coordinates navigators take.
gCRect PixelArea(const CImage& image, int32_t w, int32_t h)
{
    // Drawing coordinates are pixel coordinates minus the origin: with origin (10, 5), an area of
    // 100 x 50 pixels becomes {-10, -5, 90, 45}.
    const gCPoint o = image.Origin();
    return {-o.x, -o.y, w - o.x, h - o.y};
}

} // namespace

// The opening's own code counts only for a path that is not valid; any other
// failure to open is kErrFileOpen.
int CImageLoader::ReadOpened(gCFile& file, int rcOpen, CImage* pImage)
{
    if (rcOpen == kErrBadParam)
        return kErrBadParam;
    // Other opening codes are dropped here: a file left closed fails the IsOpen test in LoadImage,
    // which gives kErrFileOpen.
    return LoadImage(&file, pImage);
}

int CImageLoader::LoadImage(const gCString& path, CImage* pImage, int relative)
{
    gCFile file;
    if (relative)
        return ReadOpened(file, gCFileIO::InitLoadFile(file, path, kOpenReadOnly, 0), pImage);
    gCFRef ref(path);
    return ReadOpened(file, gCFileIO::InitLoadFile(file, ref, nullptr, kOpenReadOnly), pImage);
}

int CImageLoader::LoadImage(gCFRef* pRef, CImage* pImage)
{
    if (!pRef)
        return kErrBadParam;
    gCFile file;
    return ReadOpened(file, file.Open(pRef, kOpenReadOnly), pImage);
}

int CImageLoader::LoadImage(gCFile* pFile, CImage* pImage)
{
    if (!pFile || !pFile->IsOpen())
        return kErrFileOpen;
    if (!pImage)
        return kErrBadParam;
    return gCImageCodec::Read(*pFile, *pImage);
}

int CImageLoader::WriteOpened(gCFile& file, int rcOpen, CImage* pImage, uint32_t fileType)
{
    if (rcOpen == kErrBadParam)
        return kErrBadParam;
    const int rc = SaveImage(&file, pImage, fileType);
    // Closed here even after a failed save, so that an error from closing can reach the caller;
    // the save's own error takes precedence over it.
    const int rcClose = file.IsOpen() ? file.Close() : kErrNone;
    return rc ? rc : rcClose;
}

int CImageLoader::SaveImage(const gCString& path, CImage* pImage, uint32_t fileType, int relative)
{
    if (!relative)
        return kErrFileOpen;
    gCFile file;
    return WriteOpened(file, gCFileIO::InitSaveFile(file, path, kOpenWriteNew), pImage, fileType);
}

int CImageLoader::SaveImage(gCFRef* pRef, CImage* pImage, uint32_t fileType)
{
    if (!pRef)
        return kErrBadParam;
    gCFile file;
    return WriteOpened(file, file.Open(pRef, kOpenWriteNew), pImage, fileType);
}

int CImageLoader::SaveImage(gCFile* pFile, CImage* pImage, uint32_t fileType)
{
    if (!pFile || !pFile->IsOpen())
        return kErrFileOpen;
    gCFTypeList::sCustomFileType type;
    // The range test comes first because the lookup takes an int: 0x80000000 would not fit and is
    // rejected before the cast. A non-zero result of the lookup also means an unusable type.
    if (fileType > uint32_t(INT32_MAX) || gCFTypeList::GetFileInfoByTrevikOrOSType(int(fileType), type))
        return kErrBadParam;
    return gCImageCodec::Write(*pFile, pImage, type.m_strName);
}

int CImageLoader::SetAlphaFromFile(const gCString& path, CImage* pImage, int relative)
{
    if (!pImage)
        return kErrBadParam;
    CImage loaded;
    LoadImage(path, &loaded, relative); // a failed load leaves nothing to lock: kErrOutOfMemory below
    // Only the overlap from pixel (0, 0) is touched: a 300 x 200 file over a 200 x 400 image
    // changes 200 x 200 pixels, and the rest keep their alpha.
    const int32_t w = std::min(loaded.Width(), pImage->Width());
    const int32_t h = std::min(loaded.Height(), pImage->Height());
    const gCRect targetArea = PixelArea(*pImage, w, h);
    const gCRect loadedArea = PixelArea(loaded, w, h);
    CImNav target(pImage, &targetArea);
    CImNav source(&loaded, &loadedArea);
    // Tested before the loop, so a failure on either side leaves the target's alpha as it was.
    if (!target.m_pData || !source.m_pData)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < std::min(target.m_nHeight, source.m_nHeight); ++y) {
        CPixel* pTo = target.Row(y);
        const CPixel* pFrom = source.Row(y);
        for (int32_t x = 0; x < std::min(target.m_nWidth, source.m_nWidth); ++x) {
            // The sum is at most 3 * 255, so the grey fits the 8 alpha bits. Blue 10, green 20,
            // red 60 give 30 (0x1E), which turns a target pixel 0xFF102030 into 0x1E102030.
            const uint32_t grey = (pFrom[x].Blue() + pFrom[x].Green() + pFrom[x].Red()) / 3;
            pTo[x].m_nValue = (pTo[x].m_nValue & 0xFFFFFFu) | (grey << 24);
        }
    }
    return kErrNone;
}
