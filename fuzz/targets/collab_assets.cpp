// What friends send as assets and profiles: a colour asset's bytes, a
// profile photo decoded as a picture, and a tool's settings, which select
// the tool they name and load into it.
#include "FuzzSupport.h"
#include "app/CColourHi.h"
#include "base/gCMemFile.h"
#include "collab/CCollabManager.h"
#include "raster/CImage.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream colourBytes(data, size);
    CColourHi colour;
    if (CCollabManager::ReadColourAsset(colourBytes.Stream(), int64_t(size), colour) == 0 &&
        (colour.m_rMetallic < 0 || colour.m_rMetallic > 1 || colour.m_cPrimary.r < 0 || colour.m_cPrimary.r > 1))
        __builtin_trap();
    fuzz::App();
    gCMemFile settings;
    if (settings.WriteBlock(data, int64_t(size)) == 0)
        (void)CCollabManager::UseToolSettings(settings);
    const std::string photo(reinterpret_cast<const char*>(data), size);
    if (std::unique_ptr<CImage> picture = CCollabManager::PictureOfPhoto(photo); picture && picture->Width() < 1)
        __builtin_trap();
    return 0;
}
