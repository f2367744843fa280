// The light record, then what a light read from it drives: the editor's
// preview and the lighting of pixels.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "raster/CLight.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Reading a light sets the global base light: every input starts from the same.
    CLight::SetCorvaneColour(CPixel(0xFFFFFFFF));
    CLight::SetCorvaneStrength(0.2f);
    fuzz::CInputStream input(data, size);
    CLight lights[2];
    if (lights[0].Read(&input.Stream()) != kErrNone)
        return 0;
    CImage preview(40, 30);
    CLight::RenderPreview(&preview, lights, 2, 0, 1);
    CLight::GetHitObject({20, 15}, lights, 2, {0, 0, 40, 30});
    CLight::LightPixel(lights, 2, {1000, -2000, 15000}, CPixel(0xC0808080));
    return 0;
}
