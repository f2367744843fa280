// A tracing image's definition as a toolbox file or a peer's chat asset
// hands it over: read, its image drawn as the veil of a small view, and
// written back.
#include "FuzzSupport.h"
#include "cells/CCanvasViewHost.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "stencils/CTracingImageDef.h"
#include "stencils/CTracingMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CTracingImageDef def;
    (void)def.InitialiseFromStream(&input.Stream());
    // Where the image falls on a view, in every fit mode.
    for (int32_t mode = CTracingImageDef::kStretch; mode <= CTracingImageDef::kTiled; ++mode) {
        def.m_nFitMode = mode;
        CTracingMapping map;
        if (map.Set(def, 97, 61, 0.37))
            (void)map.X(96 * map.m_nStepX), (void)map.Y(60 * map.m_nStepY);
    }
    gCMemFile saved;
    (void)def.PersistTracingDef(&saved, 1);
    return 0;
}
