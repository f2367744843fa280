/*
 * Gives the lit renderer an in-memory canvas whose getters answer from public fields, so a test
 * sets up a scene by plain assignment. A CKitCanvas owns its CKitLayer objects, and Add creates
 * them at the canvas's size so that their cell maps can be filled directly. The area to render
 * lives in one set of fields: a column span per row plus overall row and column limits. Pending
 * and the range setters write those fields, and RowSpan and the limit getters read them back. The
 * setters only replace or widen values, so a new area has to begin with ResetRange.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CRenderCanvas.h"
#include "framework/CAppBase.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "support/ThreadingSwitches.h"

// A canvas and layer stack for the lit renderer, standing in for the real
// canvas: layers with paint cell maps, groups, paper and settings, held as
// plain fields the tests set.
class CKitLayer : public CRenderLayer {
public:
    CKitLayer(int32_t nType, int32_t nWidth, int32_t nHeight) : m_nType(nType)
    {
        // A layer type without cells keeps an unsized map, and CellMap() returns null for it by
        // the same test.
        if (HasCells())
            m_Map.SetSize(nWidth, nHeight);
    }
    int32_t Type() const override { return m_nType; }
    int32_t BlendMode() const override { return m_nBlend; }
    int32_t BumpMode() const override { return m_nBump; }
    float Opacity() const override { return m_rOpacity; }
    SGroupProperties GroupProperties() const override { return m_Props; }
    int32_t TransparencyLocked() const override { return m_fLocked; }
    CPaintCellMap* CellMap() override { return HasCells() ? &m_Map : nullptr; }
    int Load() override { return m_nLoadError; }

    // Cells x0..x1 of rows y0..y1 set to one cell.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const CPaintCell& cell)
    {
        // Writes go to m_Map itself, not through CellMap(), so the layer needs a type that has
        // cells. Both bounds are inclusive, and a reversed range writes nothing.
        CPaintCellNav nav(&m_Map, nullptr);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                nav.SetRandomCell(x, y, &cell);
    }

    int32_t m_nType;
    int32_t m_nBlend = 0;
    int32_t m_nBump = 0;
    float m_rOpacity = 1.0f;
    SGroupProperties m_Props;
    int32_t m_fLocked = 0;
    // Load() returns this, so a test sets another code to play a layer that fails to load.
    int m_nLoadError = kErrNone;
    CPaintCellMap m_Map;
};

class CKitCanvas : public CRenderCanvas {
public:
    // The blend modes the kit knows: normal, and dissolve, which shows the
    // source where the seed's low byte lies below its alpha.
    static constexpr int32_t kDissolve = 9;

    CKitCanvas(int32_t nWidth, int32_t nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        m_Gamma.SetGamma(1.0);
        // Half the canvas size rounded up, so an odd last column or row still has a map pixel: a
        // width of 5 gives 3.
        m_Sparkle.SetSize((nWidth + 1) / 2, (nHeight + 1) / 2);
        m_Filtered.SetSize((nWidth + 1) / 2, (nHeight + 1) / 2);
        // Spans are inclusive, so {0, -1} is the empty one.
        m_aSpans.assign(size_t(nHeight), {0, -1});
        m_Paper.m_rOpacity = 0.0f;
    }

    CKitLayer& Add(int32_t nType = CRenderLayer::kPaint)
    {
        // Layers are held by pointer, so a reference returned earlier stays valid when the vector
        // grows.
        m_aLayers.push_back(std::make_unique<CKitLayer>(nType, m_nWidth, m_nHeight));
        return *m_aLayers.back();
    }

    int32_t Width() const override { return m_nWidth; }
    int32_t Height() const override { return m_nHeight; }
    int32_t LayerCount() const override { return int32_t(m_aLayers.size()); }
    CRenderLayer* Layer(int32_t i) override { return m_aLayers[size_t(i)].get(); }
    int32_t ActiveLayerIndex() const override { return m_nActive; }
    BlendProc LayerBlend(int32_t nMode) const override { return nMode == kDissolve ? &Dissolve : &Normal; }
    // Mode 2 adds the heights and every other mode keeps the larger: 3 and 5 give 8 or 5.
    BumpProc LayerBump(int32_t nMode) const override
    {
        if (nMode == 2)
            return [](int32_t d, int32_t s, int32_t) { return d + s; };
        return [](int32_t d, int32_t s, int32_t) { return std::max(d, s); };
    }
    const CPixel::CGammaTable& Gamma() const override { return m_Gamma; }
    STransitPaint TransitPaint() const override { return m_Transit; }
    SRenderPaper Paper() const override { return m_Paper; }
    int32_t LightingOn() const override { return m_fLighting; }
    void SetLightingOn(int32_t fOn) override { m_fLighting = fOn; }
    float ReliefDepth() const override { return m_rDepth; }
    float LightAngle() const override { return m_rAngle; }
    // Not owned: the test keeps the mask alive for as long as the canvas uses it.
    CImage16* Mask() override { return m_pMask; }
    CRenderLayer* TemporaryMaskLayer() override { return m_pTemporary.get(); }
    CImage* SparkleMap() override { return &m_Sparkle; }
    CImage* FilteredSparkleMap() override { return &m_Filtered; }
    int32_t FirstRow() const override { return m_nFirst; }
    int32_t LastRow() const override { return m_nLast; }
    int32_t MinColumn() const override { return m_nMinX; }
    int32_t MaxColumn() const override { return m_nMaxX; }
    void RowSpan(int32_t r, int32_t& x0, int32_t& x1) const override
    {
        x0 = m_aSpans[size_t(r)].first;
        x1 = m_aSpans[size_t(r)].second;
    }
    void ResetRange() override
    {
        m_nFirst = 0;
        // The limits start inverted, so the first AddMinMaxX call sets both of them.
        m_nLast = -1;
        m_nMinX = m_nWidth;
        m_nMaxX = -1;
        m_aSpans.assign(size_t(m_nHeight), {0, -1});
    }
    void SetStartEndColumn(int32_t y, int32_t x0, int32_t x1) override { m_aSpans[size_t(y)] = {x0, x1}; }
    void AddMinMaxX(int32_t x0, int32_t x1) override
    {
        m_nMinX = std::min(m_nMinX, x0);
        m_nMaxX = std::max(m_nMaxX, x1);
    }
    void SetStartEndRow(int32_t y0, int32_t y1) override
    {
        m_nFirst = y0;
        m_nLast = y1;
    }
    // Marks the rectangle x0..x1, y0..y1 for rendering.
    void Pending(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // Drops the previous area, so two calls do not add up. It also raises m_nMinX from its
        // initial 0 to the width, without which AddMinMaxX could not move the left limit to x0.
        ResetRange();
        for (int32_t y = y0; y <= y1; ++y)
            SetStartEndColumn(y, x0, x1);
        AddMinMaxX(x0, x1);
        SetStartEndRow(y0, y1);
    }

    static CPixel Normal(CPixel d, CPixel s, const CPixel::CGammaTable&, uint32_t)
    {
        CPixel::AlphaBlendProc(&d, s);
        return d;
    }
    static CPixel Dissolve(CPixel d, CPixel s, const CPixel::CGammaTable&, uint32_t nSeed)
    {
        // The product wraps at 32 bits and its top byte is compared with the alpha. Seed 1 gives
        // 0x9E3779B1, top byte 158, so the source shows from alpha 159 on, and then fully opaque.
        // Alpha 0 never shows.
        const uint32_t h = nSeed * 2654435761u;
        return (h >> 24) < s.Alpha() ? CPixel(s.m_nValue | 0xFF000000) : d;
    }

    int32_t m_nWidth, m_nHeight;
    std::vector<std::unique_ptr<CKitLayer>> m_aLayers;
    int32_t m_nActive = 0;
    CPixel::CGammaTable m_Gamma;
    STransitPaint m_Transit;
    SRenderPaper m_Paper;
    int32_t m_fLighting = 0;
    float m_rDepth = 0.33333334f;
    float m_rAngle = 0.875f;
    CImage m_Sparkle, m_Filtered;
    CImage16* m_pMask = nullptr;
    std::unique_ptr<CKitLayer> m_pTemporary;
    int32_t m_nFirst = 0, m_nLast = -1, m_nMinX = 0, m_nMaxX = -1;
    std::vector<std::pair<int32_t, int32_t>> m_aSpans;
};

// Sets the processor count and the multi-threading switch for a scope.
using CKitThreads = ThreadingSwitches;
