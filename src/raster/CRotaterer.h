#pragma once
#include "base/gCGeometry.h"

class CImage;

// Draws a 32-bit image rotated and scaled into another. Every destination
// pixel of the covered area samples the source bilinearly through the
// inverse mapping, stepped in 16.16 fixed point; pixels outside the source
// count as transparent black. Without the blend flag the sample replaces the
// destination pixel, with it the sample is composited over it.
//
// Results: 0 (also when the area is empty), 5 when a navigator does not lock,
// 6 for a null image or a scale that is not a positive finite number. No
// state: any thread may call these for distinct destinations.
class CRotaterer {
public:
    CRotaterer() = delete;

    // The source's centre lands at (rCentreX x width, rCentreY x height) of
    // the destination, rotated by rAngle (radians) and scaled by rScale. The
    // area drawn (rotated bounds plus 2 pixels, limited to the destination)
    // is written to rcArea, also when it is empty.
    static int FastRotate(CImage* pDest, CImage* pSource, float rAngle, float rScale, float rCentreX,
                          float rCentreY, gCRect& rcArea, int fBlend);
    // FastRotate with the blend flag set.
    static int FastRotateBlend(CImage* pDest, CImage* pSource, float rAngle, float rScale, float rCentreX,
                               float rCentreY, gCRect& rcArea);
    // At scale 1 with the source's centre on the pin point (destination
    // pixels), drawing only inside the clip rectangle.
    static int FastRotate(CImage* pDest, CImage* pSource, float rAngle, const gCRPoint& ptPin,
                          const gCRect& rcClip, int fBlend);
};
