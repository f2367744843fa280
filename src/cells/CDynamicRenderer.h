#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cells/CDynamicTransformInfo.h"
#include "cells/CDynamicRenderSource.h"
#include "raster/CDistortion.h"

class CImage;
class CRegion;
class CRenderCanvas;
class CThreadPool;

// Shows the picture while a layer (or a group, or every layer) is moved,
// turned, scaled or distorted: the layers are composited straight into an
// image of the canvas widget's size, flat (no relief lighting), each display
// pixel mapped back through the view and, for the transformed layer, through
// the live transform. The layers below the transformed one are rendered once
// into a background cache that later frames reuse while the sizes stay.
class CDynamicRenderer {
public:
    CDynamicRenderer();
    ~CDynamicRenderer();
    CDynamicRenderer(const CDynamicRenderer&) = delete;
    CDynamicRenderer& operator=(const CDynamicRenderer&) = delete;

    // The transform back to identity, the whole-layer and rasterize flags 0, the perspective
    // source mapping and the cache gone, no dynamic display (-2); the quads stay.
    void ResetDynamicRenderer();
    // Drops the cache; with fEnd the dynamic display ends too.
    void DeleteTempMaps(int fEnd);
    // The perspective source mapping from corners to rectangle, kept as the
    // transform's second quad and rectangle.
    void CreatePerspectiveSourceDistortion(const gCRPoint corners[4], const gCRRect& rect);

    // Renders the region of the display image (first layer -1 starts with
    // the paper). 0; the output's or the cache's SetSize code; kErrBadParam
    // for a transform that cannot be applied (a zero or not finite value).
    int DynamicRenderFastNasty(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region,
                               int32_t nDynamicLayer, int fWholeLayer, int32_t nFirstLayer, int32_t nLastLayer);
    // One band of the display image.
    void DynamicRenderFastNastyChunk(CImage* pOutput, const CDynamicRenderSource& source, const gCRect& rc,
                                     int32_t nFirstLayer, int32_t nLastLayer) const;

    // The same composition at canvas resolution: the paper and every layer of
    // a lit renderer's canvas, the transformed layer read bilinearly through
    // the transform, into a canvas-size image over rc (clipped to it), in
    // bands on the pool. The display render's dynamic layer and cache stay as
    // they were. 0 (also for an empty rectangle); kErrBadParam for no image or
    // a transform that cannot be applied; the image's SetSize code;
    // kErrOutOfMemory when it cannot be locked; a layer's load error.
    int RenderDynamic(CImage* pOutput, CRenderCanvas& canvas, const gCRect& rc, int32_t nDynamicLayer,
                      int fWholeLayer);

    // The bands of one rectangle for a processor count: one band with fewer
    // than 2 processors, multi-threading off or fewer than 8 rows; else bands
    // of max(8, height / (J - 1) + 1) rows, at most J = min(2n + 1, 16).
    static std::vector<gCRect> Bands(const gCRect& rc, int32_t nProcessors, bool fMultiThread);

    CDynamicTransformInfo m_Transform;
    int32_t m_nDynamicLayer = -2;  // -1 every layer; -2 no dynamic display
    int32_t m_fWholeLayer = 0;  // the import flag: a just-pasted or imported layer is shown
    // The user chose to rasterize text and sticker layers when the previewed
    // transform is applied.
    int32_t m_fRasterize = 0;
    std::unique_ptr<CImage> m_pBackgroundCache;
    int32_t m_nCacheFirstMissing = -1;  // the first layer the cache lacks; -1 while empty
    // The pool the bands run on; the application's when null.
    CThreadPool* m_pPool = nullptr;

private:
    // Steps of the render that follow the cache: the region's rectangles in bands.
    int RenderRegion(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region, int32_t nFirstLayer,
                     int32_t nLastLayer);
    // The quad mapping of modes 1 and 2 made for one render of the region.
    int RenderThroughTransform(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region,
                               int32_t nFirstLayer, int32_t nLastLayer);
    // Builds the cache when missing or of the wrong size.
    int PrepareCache(CImage* pOutput, const CDynamicRenderSource& source, const CRegion& region, int32_t nLastLayer);

    // The quad mapping of modes 1 and 2, during one render only.
    std::unique_ptr<CDistortion::CDistortionBase> m_pDistortion;
    std::unique_ptr<CDistortion::CPerspective> m_pPerspectiveSource;
};
