#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"
#include "cells/CRenderRangeSink.h"
#include "base/CPixel.h"

class CImage;
class CImage16;
class CLayerEffectRows;
class CPaintCellMap;

// One layer of a canvas's stack as the lit renderer reads it. The canvas's
// layers implement it; the renderer only reads, from several render jobs at
// once while the main thread waits.
class CRenderLayer {
public:
    enum EType : int32_t { kPaint = 0, kGroupHeader = 1, kGroupHeaderOpen = 2, kGroupEnd = 3, kText = 4, kSticker = 5 };
    // The blend mode that lets a group's children blend straight onto what
    // lies below the group.
    static constexpr int32_t kPassThrough = 26;

    // What the layer manager last worked out over the enclosing groups.
    struct SGroupProperties {
        int32_t m_fVisible = 1;
        float m_rOpacity = 1.0f;
        // The enclosing group's header, -1 at top level; for a group end
        // marker the header of its own group.
        int32_t m_nGroup = -1;
    };

    virtual ~CRenderLayer() = default;
    virtual int32_t Type() const = 0;
    virtual int32_t BlendMode() const = 0;
    virtual int32_t BumpMode() const = 0;
    virtual float Opacity() const = 0;
    virtual SGroupProperties GroupProperties() const = 0;
    virtual int32_t TransparencyLocked() const = 0;
    // The cells of a paint, text or sticker layer; null for group markers.
    virtual CPaintCellMap* CellMap() = 0;
    // Makes sure the cells are in memory: 0 or an error.
    virtual int Load() = 0;
    // The layer's effects when at least one has something to draw, else null.
    virtual const CLayerEffectRows* EffectRows() const { return nullptr; }

    bool IsGroupHeader() const { return Type() == kGroupHeader || Type() == kGroupHeaderOpen; }
    bool HasCells() const { return Type() == kPaint || Type() == kText || Type() == kSticker; }
};

// The paper under the layers.
struct SRenderPaper {
    CPixel m_pxColour{0xFFFFFFFF};
    float m_rOpacity = 1.0f;
    float m_rMetallic = 0.0f;
    // The grain: an 8-bit height image (rows of m_nRowBytes), scale 0..1,
    // strength (negative inverts) and offset. No image, no grain.
    const uint8_t* m_pGrain = nullptr;
    int32_t m_nGrainWidth = 0;
    int32_t m_nGrainHeight = 0;
    int32_t m_nGrainRowBytes = 0;
    float m_rGrainScale = 0.5f;
    float m_rGrainStrength = 0.0f;
    float m_rGrainOffsetX = 0.0f;
    float m_rGrainOffsetY = 0.0f;
    // The coloured paper: an image repeated over the canvas (none without
    // one), its half-size copy (may be null), scale 0..1, offset and opacity.
    CImage* m_pColoured = nullptr;
    CImage* m_pColouredHalf = nullptr;
    float m_rColouredScale = 0.5f;
    float m_rColouredOffsetX = 0.0f;
    float m_rColouredOffsetY = 0.0f;
    float m_rColouredOpacity = 1.0f;
};

// The colour, gloss and metallic value of the stroke in progress.
struct STransitPaint {
    CPixel m_pxColour{0xFF000000};
    uint32_t m_nGloss = 0;
    uint32_t m_nMetallic = 0;

    // What a stroke of the colour and metallicity (0..1) lays when its
    // coverage is merged: the metal in 0..254 and a gloss that grows with it.
    static STransitPaint Of(CPixel colour, float metallicity);
};

// What the lit renderer reads of a canvas: its size and settings, its stack,
// its sparkle maps and the range waiting to be rendered. The canvas
// implements it; the renderer also widens the pending range through the sink
// when it samples.
class CRenderCanvas : public CRenderRangeSink {
public:
    // How a layer's colour meets what lies below it, in the canvas's gamma
    // (the seed drives the dissolve mode), and how its paint heights combine with the heights
    // below: (destination, source height x alpha, alpha) -> height.
    using BlendProc = CPixel (*)(CPixel pxDest, CPixel pxSource, const CPixel::CGammaTable& gt, uint32_t nSeed);
    using BumpProc = int32_t (*)(int32_t nDest, int32_t nSource, int32_t nAlpha);
    // The row forms of the same, chosen once per row and with the pixel
    // procedures' results: a row of sources (alpha 0 leaves the destination
    // as it is) blended over a row, and a row of cells' relief at the
    // layer's opacity o (0..256) laid into a row of heights (the height times
    // a, with a = (alpha x o) >> 8, and a).
    using BlendRowProc = void (*)(CPixel* pDest, const CPixel* pSource, int32_t n, const CPixel::CGammaTable& gt);
    using BumpRowProc = void (*)(int32_t* pHeights, const CPaintCell* pCells, int32_t n, int32_t o);

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

    virtual int32_t LayerCount() const = 0;
    // Bottom first.
    virtual CRenderLayer* Layer(int32_t nIndex) = 0;
    virtual int32_t ActiveLayerIndex() const = 0;
    // The procedures of a blend or bump mode.
    virtual BlendProc LayerBlend(int32_t nMode) const = 0;
    virtual BumpProc LayerBump(int32_t nMode) const = 0;
    // Their row forms; null where a mode has none (the dissolve's seed
    // changes from pixel to pixel), and the pixel procedure serves.
    virtual BlendRowProc LayerBlendRow(int32_t) const { return nullptr; }
    virtual BumpRowProc LayerBumpRow(int32_t) const { return nullptr; }
    // The gamma table the stroke's colour is blended with.
    virtual const CPixel::CGammaTable& Gamma() const = 0;
    virtual STransitPaint TransitPaint() const = 0;
    virtual SRenderPaper Paper() const = 0;

    // The lighting switch, the relief depth (0..1) and the light angle (turns).
    virtual int32_t LightingOn() const = 0;
    virtual void SetLightingOn(int32_t fOn) = 0;
    virtual float ReliefDepth() const = 0;
    virtual float LightAngle() const = 0;

    // The selection mask while one of the canvas's two mask flags is set,
    // else null: 16 bits a pixel, the canvas's size; the high byte is the
    // selection (255 outside, 0 fully inside), the low byte a second mask of
    // the same form. Its soft edge on the active layer shows the layer
    // manager's temporary mask layer.
    virtual CImage16* Mask() = 0;
    virtual CRenderLayer* TemporaryMaskLayer() = 0;

    // The sparkle map and its filtered copy: (width + 1) / 2 by
    // (height + 1) / 2, so that every canvas pixel has its sparkle pixel.
    virtual CImage* SparkleMap() = 0;
    virtual CImage* FilteredSparkleMap() = 0;

    // The pending render range: rows FirstRow..LastRow (none when first is
    // above last), columns MinColumn..MaxColumn over all of them, and each
    // row's own start and end column.
    virtual int32_t FirstRow() const = 0;
    virtual int32_t LastRow() const = 0;
    virtual int32_t MinColumn() const = 0;
    virtual int32_t MaxColumn() const = 0;
    virtual void RowSpan(int32_t nRow, int32_t& x0, int32_t& x1) const = 0;
    // Empties the pending range.
    virtual void ResetRange() = 0;
};
