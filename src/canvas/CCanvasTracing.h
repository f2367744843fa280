#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "framework/gCCmdTarget.h"
#include <memory>

class CCanvas;
class CImNav;
struct SCanvasView;

// The tracing image of a document's canvas: it hears the canvas's data
// messages first, draws its veil into the canvas view band by band (on the
// renderer's worker threads, reading only) and lends its colours. It lives
// in a higher part of the program, which installs the maker; the canvas
// owns what the maker gives it.
class CCanvasTracing : public gCCmdTarget {
public:
    using Maker = std::unique_ptr<CCanvasTracing> (*)(CCanvas& canvas);

    // The unturned view: the area relative to the zoomed canvas's corner,
    // the navigator over that area of the view image.
    virtual int RenderNoRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const = 0;
    // The turned view: the area in the widget's coordinates.
    virtual int RenderWithRotation(const SCanvasView& view, const gCRect& area, CImNav& nav) const = 0;
    // The image's colour under the point of the canvas widget; 0 without an
    // image, or when force is 0 and the image lends no colour.
    virtual CPixel GetCloneColourAtPoint(const gCPoint& view, int force) const = 0;
    // A press at the point of the canvas widget starts a stroke: where the
    // image lends its colours, its colour there becomes the paint's. 0 to go
    // on with the stroke, else the code that ends the press.
    virtual int CheckForCloneColour(const gCPoint&) const { return 0; }

    // What document canvases get their tracing image from; null: none.
    static void SetMaker(Maker maker) { m_pfnMaker = maker; }
    static Maker GetMaker() { return m_pfnMaker; }

private:
    static inline Maker m_pfnMaker = nullptr;
};
