/*
 * Composites a layer stack flat into an image while one layer, a group or the whole stack is shown
 * through a live transform. DynamicRenderFastNasty has PrepareCache render the paper and the
 * layers below the transformed one, then draws the rest over a copy of that cache; RenderDynamic
 * draws from the paper up at canvas size and leaves the cache alone. Both go through
 * RenderThroughTransform and RenderRegion, which cuts rectangles into bands for
 * DynamicRenderFastNastyChunk. Bands may run at the same time and read the renderer's members, so
 * these must not change during a render.
 */
#include "cells/CDynamicRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CDynamicCanvasSource.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "cells/CRectBands.h"
#include "cells/CRenderBands.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRegion.h"
#include "widgets/WidgetRects.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

int32_t Round(double v) { return int32_t(std::lround(v)); }

// Display pixel (i, j) of a band to a canvas point: through the view's
// zoom and rotation about the canvas rectangle's centre.
struct SViewMap {
    double m_rX0, m_rY0, m_rCos, m_rSin, m_rZoom;

    SViewMap(const CDynamicRenderSource& source, const gCRect& rc)
    {
        const double theta = -kTwoPi * source.ViewRotation();
        m_rCos = std::cos(theta);
        m_rSin = std::sin(theta);
        m_rZoom = source.Zoom();
        const gCRect view = source.CanvasRect();
        const gCPoint size = source.CanvasSize();
        // The view's centre is taken relative to the band's corner, so At expects band
        // coordinates. With zoom 2, no rotation, a 400 wide canvas shown at 100..900 and a band
        // starting at 0, cx is 500 and m_rX0 is 200 - 500 / 2 = -50; display pixel 100 then lands
        // on canvas 0.
        const double cx = (view.left + view.right) / 2.0 - rc.left, cy = (view.top + view.bottom) / 2.0 - rc.top;
        m_rX0 = size.x / 2.0 - (m_rCos * cx - m_rSin * cy) / m_rZoom;
        m_rY0 = size.y / 2.0 - (m_rCos * cy + m_rSin * cx) / m_rZoom;
    }
    gCPoint At(int32_t i, int32_t j) const
    {
        return gCPoint{Round(m_rX0 + (i * m_rCos - j * m_rSin) / m_rZoom),
                       Round(m_rY0 + (i * m_rSin + j * m_rCos) / m_rZoom)};
    }
};

// Canvas point to the transformed layer's source point.
struct SLayerMap {
    double m_a11 = 1, m_a12 = 0, m_a21 = 0, m_a22 = 1, m_tu = 0, m_tv = 0;
    const CDistortion::CDistortionBase* m_pQuad = nullptr;
    const CDistortion::CPerspective* m_pPerspective = nullptr;
    gCRPoint m_ptQuadOffset;
    gCRPoint m_ptOutside;

    gCRPoint At(int32_t x, int32_t y) const
    {
        if (!m_pQuad)
            return gCRPoint{float(m_a11 * x + m_a12 * y + m_tu), float(m_a21 * x + m_a22 * y + m_tv)};
        // The offset turns the quad mapping's canvas-based result into the layer's own
        // coordinates. Results beyond 1e6 on either axis skip the perspective step and become
        // m_ptOutside, so such far points never reach the integer rounding in Sample.
        gCRPoint p = m_pQuad->Transform(gCRPoint{float(x), float(y)});
        p = gCRPoint{p.x - m_ptQuadOffset.x, p.y - m_ptQuadOffset.y};
        if (m_pPerspective && std::fabs(p.x) <= 1e6f && std::fabs(p.y) <= 1e6f)
            p = m_pPerspective->Transform(p);
        return std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f ? m_ptOutside : p;
    }
};

// The colour of the cell at (x, y); 0 outside the map or where no tile is.
CPixel CellColour(const CPaintCellMap& map, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= map.Width() || y >= map.Height())
        return CPixel(0);
    const CPaintCellMap::CPaintCellTile* pTile = map.PeekTile(map.SlotOf(x, y));
    const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
    // Tiles are 128 by 128 cells, so the low seven bits of each coordinate pick the cell: (130, 5)
    // is index 5 * 128 + 2 = 642 of its tile.
    return pCells ? pCells[(y & 127) * 128 + (x & 127)].Colour() : CPixel(0);
}

// A cell colour with its alpha scaled by a weight 0..255 ((w + 1) x alpha >> 8).
CPixel Weighted(CPixel px, uint32_t w) { return CPixel((px.m_nValue & 0xFFFFFF) | ((w + 1) * px.Alpha() >> 8) << 24); }

// What one band's pixels share.
struct SBand {
    const CDynamicRenderSource& m_Source;
    const CDynamicRenderer& m_Renderer;
    SLayerMap m_LayerMap;
    // m_aLayers[k] describes layer m_nFirst + k; the settings are read once per band instead of
    // once per pixel.
    std::vector<CDynamicRenderSource::SLayer> m_aLayers;  // first .. last
    int32_t m_nFirst;
    gCPoint m_ptCanvas;
    CDynamicRenderSource::SPaper m_Paper;
    bool m_fMovesSelection;

    // The paper at a canvas point.
    CPixel Paper(int32_t x, int32_t y) const
    {
        // Squares of 8 canvas pixels, shifted by half the canvas size. On a 16 by 16 canvas (0, 0)
        // gives 8 ^ 8 = 0, checker B, and (8, 0) gives 16 ^ 8 = 24, which contains the 8, checker
        // A.
        const bool fA = (((x + m_ptCanvas.x / 2) ^ (y + m_ptCanvas.y / 2)) & 8) != 0;
        CPixel px = fA ? m_Paper.m_pxCheckerA : m_Paper.m_pxCheckerB;
        const uint32_t p = uint32_t(Round(std::clamp(m_Paper.m_rOpacity, 0.0f, 1.0f) * 255.0));
        const CPixel pxColour(m_Paper.m_pxColour.m_nValue | 0xFF000000);
        CPixel pxImage;
        // Without an image the paper opacity weakens only the colour over the checker; with one it
        // scales the alpha of the finished mix of checker, colour and image.
        if (!m_Source.PaperImagePixel(x, y, pxImage)) {
            px.AlphaBlend255(((p + 1) * m_Paper.m_pxColour.Alpha()) >> 8, pxColour);
            return px;
        }
        px.AlphaBlend255(m_Paper.m_pxColour.Alpha(), pxColour);
        px.AlphaBlend255(pxImage.Alpha(), pxImage);
        return CPixel((px.m_nValue & 0xFFFFFF) | ((p + 1) * px.Alpha() >> 8) << 24);
    }

    // The transformed layer's sample at canvas point (x, y).
    CPixel Sample(const CPaintCellMap& map, int32_t x, int32_t y) const
    {
        const gCRPoint uv = m_LayerMap.At(x, y);
        if (!m_fMovesSelection)
            return map.SubSamplePixelFastUnsafe(uv.x, uv.y);
        // Moving a selection: what stays in place, and over it what moves here.
        CPixel sample(0);
        // Both start at 0, so nothing stays where MaskHigh fails. The mask's high byte is the
        // share that stays: 64 at the source point gives a moving weight of 191, and a cell alpha
        // of 200 becomes 192 * 200 >> 8 = 150.
        uint32_t nStay = 0, nSource = 0;
        m_Source.MaskHigh(x, y, nStay);
        const int32_t su = Round(uv.x), sv = Round(uv.y);
        const uint32_t nMove = m_Source.MaskHigh(su, sv, nSource) ? 255 - nSource : 0;
        if (nStay != 0)
            sample = Weighted(CellColour(map, x, y), nStay);
        if (nMove != 0) {
            const CPixel moved = Weighted(CellColour(map, su, sv), nMove);
            sample.AlphaBlend255(moved.Alpha(), moved);
        }
        return sample;
    }

    // Every layer from the first composited at canvas point (x, y) onto px.
    void Composite(int32_t x, int32_t y, CPixel& px) const
    {
        // A group is transformed between its markers: the end marker naming nDynamic, met first on
        // the way up, sets fInside, and the header at index nDynamic clears it after the children.
        // With -1 the walk starts inside and no layer index matches, so it stays inside to the
        // top.
        const int32_t nDynamic = m_Renderer.m_nDynamicLayer;
        bool fInside = nDynamic == -1;
        float g = 1.0f;
        for (size_t k = 0; k < m_aLayers.size(); ++k) {
            const int32_t nLayer = m_nFirst + int32_t(k);
            const CDynamicRenderSource::SLayer& layer = m_aLayers[k];
            if (layer.m_eKind == CDynamicRenderSource::eAbsent || !layer.m_fVisible || layer.m_rOpacity == 0)
                continue;
            if (layer.m_eKind == CDynamicRenderSource::ePaint) {
                // The lock holds back only a layer transformed by itself; inside a transformed
                // group, or with -1, it is not looked at.
                const bool fThis = fInside || (nLayer == nDynamic && !layer.m_fLocked);
                if (fThis && layer.m_pCells) {
                    CPixel sample = Sample(*layer.m_pCells, x, y);
                    // BlendLayerSample takes neither opacity nor g, so both go into the sample's
                    // alpha here: opacity 0.5 with g 1 gives 128, and an alpha of 255 becomes 127.
                    const uint32_t nScale = uint32_t(Round(layer.m_rOpacity * 256.0 * g));
                    sample = CPixel((sample.m_nValue & 0xFFFFFF) | ((sample.Alpha() * nScale) >> 8) << 24);
                    if (sample.Alpha() >= 1)
                        m_Source.BlendLayerSample(nLayer, sample, px);
                } else {
                    m_Source.CompositeLayerPixel(nLayer, x, y, g, px);
                }
            } else {
                m_Source.CompositeLayerPixel(nLayer, x, y, g, px);
                if (layer.m_eKind == CDynamicRenderSource::eGroupEnd && layer.m_nGroup == nDynamic)
                    fInside = true;
            }
            if (nLayer == nDynamic)
                fInside = false;
        }
    }
};

// Shared by the bands of one rectangle. RenderBand finds its rectangle in m_pBands by band number,
// so the rows given to Run must keep the same order.
struct SRenderJob {
    const CDynamicRenderer* m_pRenderer;
    CImage* m_pOutput;
    const CDynamicRenderSource* m_pSource;
    const std::vector<gCRect>* m_pBands;
    int32_t m_nFirst;
    int32_t m_nLast;
};

int RenderBand(void* pUser, int32_t nBand, const CRenderBands::SBand&)
{
    const SRenderJob& job = *static_cast<SRenderJob*>(pUser);
    job.m_pRenderer->DynamicRenderFastNastyChunk(job.m_pOutput, *job.m_pSource, (*job.m_pBands)[size_t(nBand)],
                                                 job.m_nFirst, job.m_nLast);
    return kErrNone;
}

// Copies the rectangle of one image into the other of the same size.
void CopyRect(CImage& from, CImage& to, const gCRect& rc)
{
    CImNav source(&from, &rc), dest(&to, &rc);
    if (!source.m_pData || !dest.m_pData)
        return;
    const int32_t w = std::min(source.m_nWidth, dest.m_nWidth), h = std::min(source.m_nHeight, dest.m_nHeight);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(dest.RowAddress(y), source.RowAddress(y), size_t(w) * 4);
}

} // namespace

CDynamicRenderer::CDynamicRenderer() { ResetDynamicRenderer(); }

CDynamicRenderer::~CDynamicRenderer() = default;

void CDynamicRenderer::ResetDynamicRenderer()
{
    const CDynamicTransformInfo old = m_Transform;
    m_Transform = CDynamicTransformInfo{};
    std::copy(old.m_aQuad, old.m_aQuad + 4, m_Transform.m_aQuad);
    std::copy(old.m_aQuad2, old.m_aQuad2 + 4, m_Transform.m_aQuad2);
    m_fWholeLayer = 0;
    m_fRasterize = 0;
    m_pPerspectiveSource.reset();
    DeleteTempMaps(1);
}

void CDynamicRenderer::DeleteTempMaps(int fEnd)
{
    m_pBackgroundCache.reset();
    m_nCacheFirstMissing = -1;
    if (fEnd)
        m_nDynamicLayer = -2;
}

void CDynamicRenderer::CreatePerspectiveSourceDistortion(const gCRPoint corners[4], const gCRRect& rect)
{
    // Built in a local first, so the old mapping stays until the new one is complete. It is
    // applied only after a quad mapping, never with the affine terms alone.
    auto pMapping = std::make_unique<CDistortion::CPerspective>();
    pMapping->CreateMapping(corners, rect);
    m_pPerspectiveSource = std::move(pMapping);
    std::copy(corners, corners + 4, m_Transform.m_aQuad2);
    m_Transform.m_rcSource2 = rect;
}

std::vector<gCRect> CDynamicRenderer::Bands(const gCRect& rc, int32_t nProcessors, bool fMultiThread)
{
    const int32_t h = rc.bottom - rc.top;
    if (nProcessors < 2 || !fMultiThread || h < 8)
        return {rc};
    const int32_t nJobs = CRenderBands::JobCount(nProcessors);
    // The added 1 makes up for the integer division, so the bands stay within nJobs. With 4
    // processors nJobs is 9, so 600 rows give 600 / 8 + 1 = 76 rows a band, and 8 bands cover
    // them.
    return SplitRectIntoBands(rc, std::max(8, h / (nJobs - 1) + 1), nJobs);
}

int CDynamicRenderer::PrepareCache(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region,
                                   int32_t nLastLayer)
{
    const gCPoint size = source.DisplaySize();
    // The cache is checked by size alone, so a change to the lower layers, the paper, the view or
    // the choice of transformed layer needs DeleteTempMaps before the next frame. The 0 here keeps
    // the m_nDynamicLayer that the caller has just set.
    if (m_pBackgroundCache && (m_pBackgroundCache->Width() != pOutput->Width() ||
                               m_pBackgroundCache->Height() != pOutput->Height() ||
                               m_pBackgroundCache->Width() != size.x || m_pBackgroundCache->Height() != size.y))
        DeleteTempMaps(0);
    if (m_pBackgroundCache)
        return kErrNone;
    if (const int nResult = pOutput->SetSize(size.x, size.y); nResult != kErrNone)
        return nResult;
    auto pCache = std::make_unique<CImage>();
    if (const int nResult = pCache->Create(size.x, size.y); nResult != kErrNone)
        return nResult;
    // The highest top-level layer below the transformed one.
    int32_t c = -1;
    // Stopping at a top-level layer keeps groups whole, so g can start at 1 on both sides of the
    // cut. With layer 0 plain, 1 an end marker, 2 its child and 3 the transformed header, c is 0
    // and drawing resumes at 1. When m_nDynamicLayer is below 1 the cache holds just the paper.
    if (m_nDynamicLayer >= 1)
        for (int32_t i = std::min(nLastLayer, m_nDynamicLayer - 1); i >= 0 && c < 0; --i) {
            const CDynamicRenderSource::SLayer layer = source.Layer(i);
            if (layer.m_eKind != CDynamicRenderSource::eAbsent && layer.m_fTopLevel)
                c = i;
        }
    const gCRect rcWhole{0, 0, size.x, size.y};
    if (const int nResult = RenderRegion(pCache.get(), source, CRegion(rcWhole), -1, c); nResult != kErrNone)
        return nResult;
    m_pBackgroundCache = std::move(pCache);
    m_nCacheFirstMissing = c + 1;
    // For a single rectangle covering the whole image the bands copy the cache themselves.
    // Otherwise the area outside the region would miss the lower layers, so the output is filled
    // first.
    const bool fWhole = region.m_aRects.GetSize() == 1 && SameRect(region.m_aRects[0], rcWhole);
    if (!fWhole)
        CopyRect(*m_pBackgroundCache, *pOutput, rcWhole);
    return kErrNone;
}

int CDynamicRenderer::DynamicRenderFastNasty(CImage* pOutput, const CDynamicRenderSource& source,
                                             const CRegion& region, int32_t nDynamicLayer, int fWholeLayer,
                                             int32_t nFirstLayer, int32_t nLastLayer)
{
    // Transforms come from scripts and peers: one that cannot be applied draws nothing.
    if (!pOutput || !m_Transform.IsUsable() || !(source.Zoom() > 0) || !std::isfinite(source.Zoom()) ||
        !std::isfinite(source.ViewRotation()))
        return kErrBadParam;
    // Set before PrepareCache, which uses m_nDynamicLayer to decide how far up the cache goes.
    m_nDynamicLayer = nDynamicLayer;
    m_fWholeLayer = fWholeLayer;
    if (const int nResult = PrepareCache(pOutput, source, region, nLastLayer); nResult != kErrNone)
        return nResult;
    const int32_t nFirst = m_nCacheFirstMissing >= 0 ? m_nCacheFirstMissing : nFirstLayer;
    return RenderThroughTransform(pOutput, source, region, nFirst, nLastLayer);
}

int CDynamicRenderer::RenderThroughTransform(CImage* pOutput, const CDynamicRenderSource& source,
                                             const CRegion& region, int32_t nFirstLayer, int32_t nLastLayer)
{
    // The quad mapping exists only from here to the reset below; when CornerMapping returns null,
    // m_pDistortion is still empty from the last render and the affine terms apply.
    if (auto mapping = m_Transform.CornerMapping())
        m_pDistortion = std::move(mapping);
    const int nResult = RenderRegion(pOutput, source, region, nFirstLayer, nLastLayer);
    m_pDistortion.reset();
    return nResult;
}

int CDynamicRenderer::RenderDynamic(CImage* pOutput, CRenderCanvas& canvas, const gCRect& rc, int32_t nDynamicLayer,
                                    int fWholeLayer)
{
    if (!pOutput || !m_Transform.IsUsable())
        return kErrBadParam;
    const int32_t nWidth = canvas.Width(), nHeight = canvas.Height();
    if (pOutput->Width() != nWidth || pOutput->Height() != nHeight || !pOutput->IsValid())
        if (const int nResult = pOutput->SetSize(nWidth, nHeight); nResult != kErrNone)
            return nResult;
    const gCRect rcClip{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, nWidth),
                        std::min(rc.bottom, nHeight)};
    if (rcClip.left >= rcClip.right || rcClip.top >= rcClip.bottom)
        return kErrNone;
    void* p = nullptr;
    if (pOutput->Lock(p) != kErrNone || !p)
        return kErrOutOfMemory;
    // Cells are loaded before the bands start, because the chunk only reads them.
    for (int32_t i = 0; i < canvas.LayerCount(); ++i) {
        CRenderLayer* pLayer = canvas.Layer(i);
        if (pLayer && pLayer->HasCells())
            if (const int nResult = pLayer->Load(); nResult != kErrNone)
                return nResult;
    }
    // The display render's state stays as it was: this render is not shown.
    const int32_t nOldLayer = m_nDynamicLayer, fOldWhole = m_fWholeLayer;
    m_nDynamicLayer = nDynamicLayer;
    m_fWholeLayer = fWholeLayer;
    const CDynamicCanvasSource source(canvas);
    // First layer -1 starts from the paper, so the chunk never copies the display cache into this
    // image. The members are put back even when the render returns an error.
    const int nResult = RenderThroughTransform(pOutput, source, CRegion(rcClip), -1, canvas.LayerCount() - 1);
    m_nDynamicLayer = nOldLayer;
    m_fWholeLayer = fOldWhole;
    return nResult;
}

int CDynamicRenderer::RenderRegion(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region,
                                   int32_t nFirstLayer, int32_t nLastLayer)
{
    for (int32_t r = 0; r < region.m_aRects.GetSize(); ++r) {
        const std::vector<gCRect> bands = Bands(region.m_aRects[r], source.Processors(), source.MultiThreaded() != 0);
        SRenderJob job{this, pOutput, &source, &bands, nFirstLayer, nLastLayer};
        std::vector<CRenderBands::SBand> rows;
        for (const gCRect& band : bands)
            rows.push_back({band.top, band.bottom - 1});
        if (const int nResult = CRenderBands::Run(rows, RenderBand, &job, m_pPool); nResult != kErrNone)
            return nResult;
    }
    return kErrNone;
}

void CDynamicRenderer::DynamicRenderFastNastyChunk(CImage* pOutput, const CDynamicRenderSource& source,
                                                   const gCRect& rc, int32_t nFirstLayer, int32_t nLastLayer) const
{
    CImNav nav(pOutput, &rc);
    if (!nav.m_pData)
        return;
    if (nFirstLayer >= 0 && m_pBackgroundCache)
        CopyRect(*m_pBackgroundCache, *pOutput, rc);
    const gCPoint canvas = source.CanvasSize();
    SBand band{source, *this, {}, {}, nFirstLayer, canvas, source.Paper(),
               source.SelectionMasked() && !m_fWholeLayer};
    const int32_t nLast = std::min(nLastLayer, source.LayerCount() - 1);
    for (int32_t i = std::max(nFirstLayer, 0); i <= nLast; ++i)
        band.m_aLayers.push_back(source.Layer(i));
    band.m_nFirst = std::max(nFirstLayer, 0);

    // The transform of the transformed layer, about its centre.
    const CDynamicTransformInfo& t = m_Transform;
    const CDynamicRenderSource::SLayer dynamic =
        m_nDynamicLayer >= 0 ? source.Layer(m_nDynamicLayer) : CDynamicRenderSource::SLayer{};
    const gCPoint layerSize = dynamic.m_pCells ? gCPoint{dynamic.m_pCells->Width(), dynamic.m_pCells->Height()} : canvas;
    // With m_fWholeLayer the layer's centre goes to the canvas centre; otherwise layer and canvas
    // share coordinates, which the mask lookup in Sample needs.
    const bool fLayerCentre = dynamic.m_eKind != CDynamicRenderSource::eAbsent && m_fWholeLayer;
    const double lx = (fLayerCentre ? layerSize.x : canvas.x) / 2.0, ly = (fLayerCentre ? layerSize.y : canvas.y) / 2.0;
    const double phi = kTwoPi * t.m_rRotation, fx = t.m_fMirrorH ? -1 : 1, fy = t.m_fMirrorV ? -1 : 1;
    SLayerMap& map = band.m_LayerMap;
    // These terms map canvas to layer, hence the division by the scales. For a canvas 100 wide,
    // scale 2 and offset 10, m_a11 is 0.5, cx is 60 and m_tu is 50 - 30 = 20, so canvas x 60 reads
    // layer x 50.
    map.m_a11 = fx * std::cos(phi) / t.m_rScaleX;
    map.m_a12 = -fx * std::sin(phi) / t.m_rScaleX;
    map.m_a21 = fy * std::sin(phi) / t.m_rScaleY;
    map.m_a22 = fy * std::cos(phi) / t.m_rScaleY;
    const double cx = canvas.x / 2.0 + t.m_rOffsetX, cy = canvas.y / 2.0 + t.m_rOffsetY;
    // Whole-number shifts keep a plain move on exact cells. The extra 1 when mirrored is for pixel
    // indices: at width 100, m_tu is 50 + 50 - 1 = 99, so x 0 reads 99 and 99 reads 0.
    map.m_tu = Round(lx - map.m_a11 * cx - map.m_a12 * cy - (t.m_fMirrorH ? 1 : 0));
    map.m_tv = Round(ly - map.m_a21 * cx - map.m_a22 * cy - (t.m_fMirrorV ? 1 : 0));
    map.m_pQuad = m_pDistortion.get();
    map.m_pPerspective = m_pPerspectiveSource.get();
    map.m_ptQuadOffset = gCRPoint{float((canvas.x - layerSize.x) / 2.0), float((canvas.y - layerSize.y) / 2.0)};
    map.m_ptOutside = gCRPoint{float(layerSize.x + 100), float(layerSize.y + 100)};

    const SViewMap view(source, rc);
    for (int32_t j = 0; j < nav.m_nHeight; ++j) {
        CPixel* pRow = nav.Row(j);
        for (int32_t i = 0; i < nav.m_nWidth; ++i) {
            const gCPoint p = view.At(i, j);
            // Display pixels that map outside the canvas are left as they are, with whatever the
            // image or the copied cache held.
            if (p.x < 0 || p.y < 0 || p.x >= canvas.x || p.y >= canvas.y)
                continue;
            CPixel px = nFirstLayer < 0 ? band.Paper(p.x, p.y) : pRow[i];
            band.Composite(p.x, p.y, px);
            pRow[i] = px;
        }
    }
}
