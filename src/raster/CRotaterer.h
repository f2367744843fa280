#pragma once
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "raster/CGaussianPyramid.h"

class CImage;
struct CPixel;

// Draws a 32-bit image rotated and scaled into another. Every destination
// pixel of the covered area samples the source bilinearly through the
// inverse mapping, stepped in 16.16 fixed point; pixels outside the source
// count as transparent black. Without the blend flag the sample replaces the
// destination pixel, with it the sample is composited over it.
//
// Results: kErrNone (also when the area is empty), kErrOutOfMemory when a navigator does not lock,
// kErrBadParam for a null image or a scale that is not a positive finite number. No
// state: any thread may call these for distinct destinations.
//
// An object is a rotating, zoomable texture that repeats without end, read
// from a Gaussian pyramid at strong reductions. One thread at a time.
class CRotaterer : public gCBaseObject {
public:
    CRotaterer() = default;
    virtual ~CRotaterer();
    CRotaterer(const CRotaterer&) = delete;
    CRotaterer& operator=(const CRotaterer&) = delete;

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

    // Takes the image (owned unless it is pooled) and builds its pyramid:
    // the result of CGaussianPyramid::BuildPyramid.
    int LoadImage(CImage* pImage);
    // The angle in turns. With fCarryPhase the phase turns along with it and
    // is brought back into the unit square along the texture's repeat lattice
    // of nWidth x nHeight.
    void SetAngle(float rAngle, int fCarryPhase, int nWidth, int nHeight);
    // RenderOffset over the destination's own size with no offset.
    int Render(CImage* pDest, int fZoomFactor, const gCRect* pRect);
    // Fills the rectangle (null: the whole destination) with the rotated,
    // scaled, repeating texture of a view of rViewW x rViewH moved by
    // (rOffsetX, rOffsetY). kErrNone, kErrOutOfMemory when a navigator does not lock, kErrDamagedObject when the
    // pyramid level needed does not exist.
    int RenderOffset(CImage* pDest, int fZoomFactor, float rViewW, float rViewH, float rOffsetX, float rOffsetY,
                     const gCRect* pRect);
    // Composites one unrotated copy of the texture, scaled, with its centre at
    // (rFactorX x phase x - rOffsetX, rFactorY x phase y - rOffsetY); the area
    // goes to m_rcPlaced. kErrNone (also when nothing is drawn) or kErrOutOfMemory.
    int PlaceOffsetSingle(CImage* pDest, int fZoomFactor, float rFactorX, float rFactorY, float rOffsetX,
                          float rOffsetY);

    float m_rAngle = 0.0f;       // turns
    float m_rPhaseX = 0.0f;      // texture origin, fractions of the image's diagonal
    float m_rPhaseY = 0.0f;
    float m_rZoom = 0.5f;        // scale = zoom^3 x 7.6 + 0.05 (1 at 0.5)
    float m_rZoomFactor = 1.0f;  // applied when a render call asks for it
    float m_rInvert = 0.0f;      // colour inversion, 0..1
    CImage* m_pImage = nullptr;
    gCRect m_rcPlaced{0, 0, 0, 0};
    CGaussianPyramid m_Pyramid;

private:
    float Scale(int fZoomFactor) const;
    // The loaded image, or for scales of 0.5 and less its pyramid level.
    CImage* Texture(float rScale) const;
    void Invert(CPixel& px) const;
};
