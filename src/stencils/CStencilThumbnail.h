#pragma once
#include "base/gCGeometry.h"
#include <memory>

class CFrisketWidget;
class CImage8;

// A stencil's picture for a list: its shape as it lies on the painting
// (turned, mirrored, stretched and inverted as the stencil is; the view's
// own zoom and turn left out), the coverage 255 where it masks, as large as
// fits into the room. An image stencil's mask, a ruler's bar or a circle's
// disc.
class CStencilThumbnail {
public:
    // The picture, or null for a stencil with nothing to show or without memory.
    static std::unique_ptr<CImage8> Draw(const CFrisketWidget& stencil, gCPoint room);
};
