#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/CPixel.h"

class CPaintCellMap;

// The canvas and its layer stack as the dynamic renderer composites them:
// the view, the layers' kinds and settings, and the per-pixel compositing
// that belongs to the layers themselves (their blend procedures, group
// multipliers and effects). The canvas implements it.
class CDynamicRenderSource {
public:
    enum ELayerKind : int32_t {
        eAbsent = 0,     // no layer at this index
        ePaint = 1,      // paint, text and sticker layers: cells that can be transformed
        eGroupStart = 2, // a group's header (the group's own index)
        eGroupEnd = 3,   // a group's end marker, below its children
    };

    struct SLayer {
        int32_t m_eKind = eAbsent;
        int32_t m_fTopLevel = 0;  // not inside a group
        int32_t m_fVisible = 0;   // the effective (group) visibility
        float m_rOpacity = 0;
        int32_t m_fLocked = 0;    // either of the two lock flags
        int32_t m_nGroup = -1;    // an end marker's group header
        const CPaintCellMap* m_pCells = nullptr;  // a paint layer's cells
    };

    // The paper under every layer.
    struct SPaper {
        CPixel m_pxCheckerA;
        CPixel m_pxCheckerB;
        CPixel m_pxColour;
        float m_rOpacity = 1;
    };

    virtual ~CDynamicRenderSource() = default;

    // --- The view ---
    virtual gCPoint DisplaySize() const = 0;  // the canvas widget's width and height
    virtual gCPoint CanvasSize() const = 0;
    virtual double Zoom() const = 0;
    virtual float ViewRotation() const = 0;   // turns
    virtual gCRect CanvasRect() const = 0;    // the canvas on the widget
    virtual int MultiThreaded() const = 0;
    virtual int32_t Processors() const = 0;

    // --- The layers ---
    virtual int32_t LayerCount() const = 0;
    virtual SLayer Layer(int32_t nLayer) const = 0;
    virtual SPaper Paper() const = 0;
    // The coloured paper image at a canvas point (nearest, wrapped, its alpha
    // already scaled by the paper image's opacity); false without one.
    virtual bool PaperImagePixel(int32_t x, int32_t y, CPixel& px) const = 0;
    // A layer composited at a canvas point onto px in place: its own pixel
    // compositing for a paint layer, at opacity x 256 x g; a group marker's
    // compositing, which keeps or changes the group multiplier g.
    virtual void CompositeLayerPixel(int32_t nLayer, int32_t x, int32_t y, float& g, CPixel& px) const = 0;
    // A transformed layer's sample blended onto px with the layer's blend procedure.
    virtual void BlendLayerSample(int32_t nLayer, CPixel sample, CPixel& px) const = 0;
    // The selection: whether the second mask is in use, and its high byte at
    // a canvas point (false outside the mask image).
    virtual int SelectionMasked() const = 0;
    virtual bool MaskHigh(int32_t x, int32_t y, uint32_t& nHigh) const = 0;
};
