#pragma once
#include "base/CPixel.h"

class CImage;
class CImageBase;
class CImNav;
class CImNavBase;

// Rectangles with rounded, antialiased corners filling a whole image or
// navigator, optionally inset by s pixels on every side with a soft edge at
// the inset's fractional part. The shape can be drawn in a colour or cut out
// of the alpha already there.
//
// Corner flags: bit 0 top-left, bit 1 top-right, bit 2 bottom-left, bit 3
// bottom-right; a corner whose bit is clear stays square.
class CRoundedRect {
public:
    CRoundedRect() = delete;

    enum : unsigned {
        kTopLeft = 1,
        kTopRight = 2,
        kBottomLeft = 4,
        kBottomRight = 8,
        kAllCorners = 15
    };

    // Fills the shape with the colour (its alpha is the shape's full alpha;
    // outside the arcs pixels become 0). 4-byte navigators receive pixels,
    // 1-byte ones alpha values, other depths nothing. kErrNone; kErrBadParam for a null or
    // invalid image or an unlocked navigator; kErrOutOfMemory when the image does not lock.
    static int RoundedRect(CImageBase* pImage, float r, CPixel px, unsigned nFlags, float s);
    static int RoundedRect(CImNavBase* pNav, float r, CPixel px, unsigned nFlags, float s);

    // Scales the alpha of the 32-bit pixels by the shape's coverage; the
    // colour bytes stay. Same results as RoundedRect.
    static int RoundedRectAlpha(CImage* pImage, float r, unsigned nFlags, float s);
    static int RoundedRectAlpha(CImNav* pNav, float r, unsigned nFlags, float s);
};
