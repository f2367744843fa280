#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"

class CCanvas;
class IFillRamp;
class CFillTexture;
class CImageBase;
class CMutex;
struct CLayerNavs;
struct CPaintCell;

// The fill tool's settings that gradient and texture fills read, with the
// gradient and texture to lay out (the tool takes them from IFillSources).
struct SGradientFillSettings {
    enum EFillMode : int32_t { kFlood = 0, kGradient = 1, kTexture = 2 };
    enum EGradientType : int32_t { kLinear = 0, kRadial = 1, kAngular = 2, kReflected = 3, kDiamond = 4 };

    int32_t m_nFillMode = kFlood;
    int32_t m_nGradientType = kLinear;
    int32_t m_fReverseGradient = 0;
    int32_t m_fFlipTextureX = 0;
    int32_t m_fFlipTextureY = 0;
    int32_t m_fScaleTexture = 1;
    float m_rTextureScale = 4.0f / 19.0f;   // slider form: a scale of 0.2 + 3.8 v
    int32_t m_nBlendMode = 0;               // 0..27
    float m_rOpacity = 1.0f;
    float m_rMetallicity = 0;               // the tool's current metallicity, 0..1
    // Null: gradient fills have nothing to lay out.
    const IFillRamp* m_pGradient = nullptr;
    // Null: no current fill texture.
    const CFillTexture* m_pTexture = nullptr;
};

// Covers the selection, or the whole canvas without one, with a gradient
// or a texture laid out along the line the user dragged, writing straight
// into the active layer's cells through the blend mode, in bands of rows on
// the worker threads. Bands write disjoint rows; the copies into the mask
// cell map and the canvas's render range are shared under the tool mutex.
class CGradientTextureFill {
public:
    // One worker task: the band of rows (right and bottom exclusive), the
    // line, and room for a row's positions and pixels (the band's width
    // each), made before the workers start so that they allocate nothing.
    struct SThreadData {
        CLayerNavs* m_pNavs = nullptr;
        gCRPoint m_ptStart;
        gCRPoint m_ptEnd;
        gCRect m_rcBand;
        int m_nResult = 0;
        float* m_pPositions = nullptr;
        CPixel* m_pPixels = nullptr;
    };

    // Without a canvas the target is the whole layer, nothing is protected
    // for undo and no render range is kept.
    CGradientTextureFill(CCanvas* pCanvas, CMutex& toolMutex);

    // Opacity, texture scale and metallicity are kept within 0..1 (NaN: 0).
    void SetSettings(const SGradientFillSettings& settings);
    const SGradientFillSettings& Settings() const { return m_Settings; }

    // The fill from the press to the release: 0 when there is nothing to do
    // (flood mode, no texture or gradient), 2 when filled or when nothing
    // of the target lies inside the canvas, else an error. area receives the
    // rectangle filled (right and bottom exclusive).
    int GradientTextureFillCanvas(CLayerNavs* navs, const CTabletPoint& press, const CTabletPoint& release,
                                  gCRect& area);
    // Paints the band's rows of the target along start -> end: 0 or an error.
    int GradientTextureFillChunk(const SThreadData& job);
    static void ChunkThreadEntry(CGradientTextureFill* pFill, SThreadData* pData);

    // The line a press and release lay out over the target (a click or a
    // drag under 2 cells takes the default line of the gradient type or the
    // texture).
    void FillLine(const CTabletPoint& press, const CTabletPoint& release, const gCRect& target, gCRPoint& start,
                  gCRPoint& end) const;
    // A line's squared length and length, as the positions divide by them.
    struct SLine {
        float m_rLength2 = 0;
        float m_rLength = 0;
        static SLine Of(const gCRPoint& delta);
    };
    // The position along the gradient of cell (x, y) for a line from s with
    // direction delta (not of length 0), unclamped.
    static float GradientPosition(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x, int32_t y);
    // The positions of n cells of row y from column x0, several at a time
    // where the processor allows; equal to GradientPosition bit for bit.
    static void GradientPositionRow(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x0, int32_t y,
                                    int32_t n, float* pT);
    // The cell-by-cell form of GradientPositionRow.
    static void GradientPositionRowScalar(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x0,
                                          int32_t y, int32_t n, float* pT);
    // The texture's scale as its slider gives it, or from the drag length D.
    float TextureScale(float rLength) const;
    // The metallic value and gloss of a cell move towards the targets by
    // h / 256; the wet bit is cleared when h is above 128.
    static void MoveMaterial(CPaintCell& cell, uint32_t nMetallic, uint32_t nGloss, uint32_t h);

private:
    // The colours the cells of a band's rows take.
    struct SSampler;

    gCRect TargetRect() const;
    int RunBands(CLayerNavs* navs, const gCRect& target, const gCRPoint& start, const gCRPoint& end);

    CCanvas* m_pCanvas;
    CMutex& m_ToolMutex;
    SGradientFillSettings m_Settings;
    gCArray<SThreadData> m_aThreadData;
    gCArray<float> m_aPositions;
    gCArray<CPixel> m_aPixels;
};
