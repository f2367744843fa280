#pragma once
#include "base/gCGeometry.h"

class CCanvas;
class CImage;

// A reference window that the clone brush can copy from: an image
// reference holds an image, a scrap or sub-canvas reference a canvas. The
// reference windows sit above the brushes and implement this.
class CCloneReference {
public:
    virtual ~CCloneReference() = default;
    // The canvas of a scrap or sub-canvas reference; null for an image reference.
    virtual CCanvas* ReferenceCanvas() = 0;
    // The image of an image reference; null for a canvas reference.
    virtual CImage* ReferenceImage() = 0;
    // A point of the reference's pixels in the coordinates of the main
    // canvas widget, for the source marker: false when it cannot be shown.
    virtual bool MarkerPoint(gCRPoint pixel, gCPoint& point) = 0;
};
