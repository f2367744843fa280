#pragma once
#include "base/gCGeometry.h"
#include "base/CPixel.h"

class CImage;
class CImageBase;
class CImNav;
class CImNavBase;

// Antialiased circles: filled circles of one colour, alpha masks of rings
// and disks, and the black-and-white ring of the brush cursor. Pixel (x, y)
// is taken at the point (x, y); every edge is one pixel soft.
//
// Centres are in pixel coordinates of the image (for the navigator forms,
// of the navigator's image); the PreClipped forms take the centre in the
// navigator's own coordinates and draw every pixel of it.
class CCircle {
public:
    CCircle() = delete;

    // A filled circle of radius r in the colour, composited at its alpha;
    // the image forms without a centre use the middle of the image.
    // kErrNone, or kErrBadParam for a null image or one without pixels.
    static int Circle(CImage* pImage, float r, CPixel px);
    static int Circle(CImage* pImage, gCRPoint ptCentre, float r, CPixel px);
    static int Circle(CImNav& nav, gCRPoint ptCentre, float r, CPixel px);
    static void CirclePreClipped(CImNav& nav, gCRPoint ptCentre, float r, CPixel px);

    // A mask of the ring between inner radius q and outer radius rOuter (a
    // disk when q is below 0, -1 by convention): full value inside, soft
    // edges one pixel wide. 8-bit masks get 0..255, 16-bit ones 0..65535,
    // 32-bit images only their alpha byte. The image forms also clear every
    // byte outside the circle's box. kErrNone, or kErrBadParam for a null image or one
    // without pixels.
    static int AlphaCircle(CImageBase* pImage, float rOuter, float q);
    static int AlphaCircle(CImageBase* pImage, gCRPoint ptCentre, float rOuter, float q);
    static int AlphaCircle(CImNavBase& nav, gCRPoint ptCentre, float rOuter, float q);
    static void AlphaCirclePreClipped(CImNavBase& nav, gCRPoint ptCentre, float rOuter, float q);

    // Sets every byte of every pixel outside the rectangle to 0.
    static void BlankOutside(CImageBase* pImage, const gCRect& rc);

    // A ring of radius r visible on any background: black inside, white
    // outside, grey between, through the gamma blends at the opacity
    // (0..255), within the clip rectangle. The form with a thickness draws
    // a band w wide; w below 1 draws the thin ring. 0.
    static int BlackWhiteCircleRenderProc(const gCRect& rcClip, CImage* pImage, int nOpacity, gCRPoint ptCentre,
                                          float r, const CPixel::CGammaTable& gt);
    static int BlackWhiteCircleRenderProc(const gCRect& rcClip, CImage* pImage, int nOpacity, gCRPoint ptCentre,
                                          float r, float w, const CPixel::CGammaTable& gt);
};
