#pragma once
#include "base/gCBaseObject.h"
#include "base/CPixel.h"

class CImNav;
class CImNav8;

// A triangle whose three corners each carry a colour with alpha, shaded
// across its area by linear interpolation of the corner values. Callers set
// the corners directly, in the navigator's pixel coordinates (y down), and
// draw; pixels outside the navigator are never touched. The bottom row and
// the right end of every span are not drawn.
class CColourTriangle : public gCBaseObject {
public:
    struct SVertex {
        float m_rX = 0;
        float m_rY = 0;
        CPixel m_pxColour{0xFFFFFFFFu};  // 0xAARRGGBB
    };

    // Every corner at (0, 0) in opaque white.
    CColourTriangle() = default;
    virtual ~CColourTriangle() = default;

    // Composites the shaded colours into the 32-bit navigator at their
    // interpolated alpha.
    void DrawTriangle(CImNav& nav) const;

    // Modes of the 8-bit form.
    enum : int {
        kAccumulate = 0,  // each value moves toward 255 by the shaded alpha
        kMaximum = 1      // any other mode: each value keeps the larger one
    };
    // Writes the shaded alpha into the 8-bit navigator.
    void DrawTriangle(CImNav8& nav, int nMode) const;

    SVertex m_aVertex[3];
};
