// What friends send as assets and profiles: a colour asset's bytes, a
// profile photo decoded as a picture, a tool's settings, which select
// the tool they name and load into it, and a reference window, selection,
// stencil or tracing image used in a small painting.
#include "FuzzSupport.h"
#include "app/CColourHi.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "app/CCollabAsset.h"
#include "collab/CCollabAssetUse.h"
#include "collab/CCollabManager.h"
#include "raster/CImage.h"
#include "stencils/CTracingManager.h"
#include "toolbox/CPV2Reference.h"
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
    fuzz::StartDocumentBackbone();
    CCollabAsset::SetUser(CCollabAsset::kReference, &CPV2Reference::UseAsset);
    CCollabAsset::SetUser(CCollabAsset::kTracing, &CTracingManager::UseAsset);
    for (const uint32_t kind : {CCollabAsset::kReference, CCollabAsset::kSelection, CCollabAsset::kStencil,
                                CCollabAsset::kTracing}) {
        fuzz::CInputStream asset(data, size);
        (void)CCollabAssetUse::Use(kind, asset.Stream(), gCFRef(), 0);
    }
    return 0;
}
