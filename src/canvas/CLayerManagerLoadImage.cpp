// An image replaces the cells of the active paint layer: copied when it has
// the layer's size, otherwise stretched, fitted, cropped to cover, centred
// or tiled over emptied cells.
#include "base/gRound.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// Half of the value, rounded half away from zero.
int32_t Half(float v) { return RoundToInt(v * 0.5f); }

// The placement of a fitted or covering image: where it goes in the layer
// and which part of the image goes there.
struct SPlacement {
    gCRect m_rcDest;
    gCRect m_rcSource;
};

// Modes 1 and 2 with layer W x H and image w x h. The rectangles may reach
// past the layer and the image; the navigators clip them.
SPlacement FitOrCover(int32_t W, int32_t H, int32_t w, int32_t h, bool cover)
{
    const float g = float(W) / float(w), m = float(H) / float(h);
    SPlacement p{{0, 0, W, H}, {0, 0, w, h}};
    // Fitting scales by the smaller factor, covering by the larger one.
    const bool byHeight = cover ? !(g > m) : g > m;
    if (byHeight) {
        p.m_rcDest.left = Half(float(W) - m * float(w));
        p.m_rcDest.right = Half(m * float(w) + float(W));
        if (cover) {
            p.m_rcSource.left = Half(float(w) - float(W) / m);
            p.m_rcSource.right = Half(float(W) / m + float(w));
        }
    } else {
        p.m_rcDest.top = Half(float(H) - g * float(h));
        p.m_rcDest.bottom = Half(g * float(h) + float(H));
        if (cover) {
            p.m_rcSource.top = Half(float(h) - float(H) / g);
            p.m_rcSource.bottom = Half(float(H) / g + float(h));
        }
    }
    return p;
}

// Mode 3: the image centred at its own size, the part that fits copied.
SPlacement Centred(const gCRect& bounds, int32_t w, int32_t h)
{
    SPlacement p;
    const int32_t left = ((bounds.left + bounds.right) >> 1) - (w >> 1);
    const int32_t top = ((bounds.top + bounds.bottom) >> 1) - (h >> 1);
    p.m_rcDest = {std::max(bounds.left, left), std::max(bounds.top, top), std::min(bounds.right, left + w),
                  std::min(bounds.bottom, top + h)};
    const int32_t dw = p.m_rcDest.right - p.m_rcDest.left, dh = p.m_rcDest.bottom - p.m_rcDest.top;
    p.m_rcSource.left = (w >> 1) - (dw >> 1);
    p.m_rcSource.top = (h >> 1) - (dh >> 1);
    p.m_rcSource.right = p.m_rcSource.left + dw;
    p.m_rcSource.bottom = p.m_rcSource.top + dh;
    return p;
}

} // namespace

CLayer* CLayerManager::PaintImageTarget(CImage* image, int& rc)
{
    rc = kErrNone;
    if (m_nActiveLayer >= LayerCount())
        return nullptr;
    CLayerBase* entry = ActiveLayer();
    auto* layer = dynamic_cast<CLayer*>(entry);
    if (!entry || entry->LayerType() != CLayerBase::kPaint || !layer) {
        rc = kErrBadParam;
        return nullptr;
    }
    if (!layer->CanBeChanged()) {
        rc = CLayerBase::SendLayerLockedNotice();
        return nullptr;
    }
    if (!image || layer->Width() <= 0 || layer->Height() <= 0)
        return nullptr;
    if (!image->IsValid() || image->IsCompressed() || image->Width() <= 0 || image->Height() <= 0) {
        rc = kErrOutOfMemory;
        return nullptr;
    }
    return layer;
}

void CLayerManager::PlaceImage(CLayer& layer, CImage& image, unsigned mode) const
{
    const int32_t W = layer.Width(), H = layer.Height(), w = image.Width(), h = image.Height();
    SPlacement place{{0, 0, W, H}, {0, 0, w, h}};
    if (mode == kPlaceFit || mode == kPlaceCover)
        place = FitOrCover(W, H, w, h, mode == kPlaceCover);
    else if (mode == kPlaceCentre)
        place = Centred(layer.m_Cells.Bounds(), w, h);
    else if (mode > kPlaceTile)
        return;
    CPaintCellNav cells(&layer.m_Cells, &place.m_rcDest);
    CImNav pixels(&image, &place.m_rcSource);
    if (mode == kPlaceTile)
        (void)cells.Tile(&pixels, 4);
    else if (mode == kPlaceCentre)
        (void)cells.Blit(&pixels);
    else
        (void)cells.StretchHiQ(&pixels);
}

int CLayerManager::LoadPaintImage(CImage* image, unsigned mode, int addBump)
{
    int rc = kErrNone;
    CLayer* layer = PaintImageTarget(image, rc);
    if (!layer)
        return rc;
    CommitPendingStencilEdit();
    if ((rc = layer->Load()))
        return rc;
    if (image->Width() == layer->Width() && image->Height() == layer->Height()) {
        CPaintCellNav cells(&layer->m_Cells, nullptr);
        CImNav pixels(image);
        (void)cells.Blit(&pixels);
    } else {
        layer->m_Cells.Zero();
        PlaceImage(*layer, *image, mode);
    }
    if (addBump && (rc = layer->AddBumpToFlatPaint(CLayer::kFlatPaintBump)))
        return rc;
    (void)layer->m_Cells.CullEmptyBlocks();
    return FinishImageLoad(*layer);
}

int CLayerManager::FinishImageLoad(CLayer& layer)
{
    layer.m_fVisible = 1;
    if (const int rc = layer.Load())
        return rc;
    if (const int rc = layer.RebuildThumbnail())
        return rc;
    RebuildLayerGroupInfo();
    return kErrNone;
}
