// The fill's current gradient and texture payloads (the first byte chooses:
// 0 the gradient, 1 the texture payload, others a texture image file), then
// a small fill with what was read.
#include "FuzzSupport.h"
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "tools/CFillGradient.h"
#include "tools/CFillTexture.h"
#include "tools/CGradientTextureFill.h"

namespace {

// The settings come by value, so changing the gradient type below leaves the caller's copy alone;
// the gradient or texture they point to is still the caller's and must outlive the call.
void FillWith(SGradientFillSettings settings)
{
    CPaintCellMap cells(9, 7);
    CPaintCellNav nav(&cells, nullptr);
    CLayerNavs navs;
    navs.m_pCellNav = &nav;
    CMutex mutex;
    CGradientTextureFill fill(nullptr, mutex);
    for (int32_t nType = 0; nType <= 4; ++nType) {
        settings.m_nGradientType = nType;
        fill.SetSettings(settings);
        CTabletPoint press, release;
        release.x = 5;
        release.y = 3;
        gCRect area;
        fill.GradientTextureFillCanvas(&navs, press, release, area);
        // Press and release at the same point give a drag of zero length, so the fill has no
        // direction to work from.
        fill.GradientTextureFillCanvas(&navs, press, press, area);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist before data[0] is read, and size - 1 would wrap round at zero.
    if (size == 0)
        return 0;
    fuzz::CInputStream input(data + 1, size - 1);
    gCMemFile& stream = input.Stream();
    SGradientFillSettings settings;
    CFillGradient gradient;
    CFillTexture texture;
    if (data[0] == 0) {
        if (gradient.Load(stream, stream.Length()) != kErrNone)
            return 0;
        settings.m_nFillMode = SGradientFillSettings::kGradient;
        settings.m_pGradient = &gradient;
    } else {
        const int nResult = data[0] == 1 ? texture.Load(stream, stream.Length()) : texture.SetImageFile(stream);
        // A result of kErrNone alone is not enough here: without an image there is nothing to fill
        // with.
        if (nResult != kErrNone || !texture.Image())
            return 0;
        settings.m_nFillMode = SGradientFillSettings::kTexture;
        settings.m_pTexture = &texture;
        // Selector 1 gives 1, so the payload form runs only with this flag set; image files get
        // both, as 2 gives 0 and 4 gives 1.
        settings.m_fScaleTexture = data[0] & 2 ? 0 : 1;
        settings.m_rTextureScale = 0.05f;
    }
    FillWith(settings);
    return 0;
}
