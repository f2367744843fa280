/*
 * Feeds 32-bit images to the shared run-length encoder, reaching an image through a locked
 * navigator and passing its pixels on unchanged.
 */
#include "raster/CRLE.h"

#include "raster/CImNav.h"

namespace {

uint32_t Word(uint32_t px) { return px; }

} // namespace

int CRLE::CreateFromImage(CImage* pImage)
{
    CImNav nav(pImage);
    return nav.m_fLocked ? CreateFromImage(nav) : kErrOutOfMemory;
}

int CRLE::CreateFromImage(CImNav& nav)
{
    return Build<uint32_t>(nav, Word);
}

int64_t CRLE::TestCompression(CImNav& nav) const
{
    return CountRuns<uint32_t>(nav, Word);
}

int64_t CRLE::TestCompression(CImage* pImage) const
{
    CImNav nav(pImage);
    // Without a lock the answer is the plain pixel count, or 0 for a null image.
    if (!nav.m_fLocked)
        return pImage ? int64_t(pImage->Width()) * pImage->Height() : 0;
    return TestCompression(nav);
}

int CRLE::DoCompress(CImNav& nav)
{
    return WriteRuns<uint32_t>(nav, Word);
}
