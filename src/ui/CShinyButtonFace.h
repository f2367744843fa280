#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include <cstdint>
#include <memory>

class CImage;

// The face of a code-built shiny button: the button's colour lightened
// here and there by marble noise taken at the button's place, so that
// buttons side by side show different grain, on a rectangle with softly
// rounded corners and a clear one-pixel rim.
class CShinyButtonFace {
public:
    // The face for the rectangle (pixels, the button's place in its
    // window) grown by one pixel on each side, or null.
    static std::unique_ptr<CImage> Make(const gCRect& rect, float radius, CPixel colour);
    // The colour lightened by the noise's low byte v: 0 keeps it, 255 is
    // opaque white; between, each of red, green and blue moves toward 255.
    static CPixel Lighten(CPixel colour, uint32_t v);
    // The coverage left to a pixel at (j, i) of a w by h face after its
    // corners are rounded with the radius, out of 256 (256 keeps it).
    static int32_t CornerCoverage(int32_t j, int32_t i, int32_t w, int32_t h, float radius);
};
