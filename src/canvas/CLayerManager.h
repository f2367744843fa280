#pragma once
#include "base/gCGeometry.h"
#include "canvas/CLayer.h"
#include "raster/CImage8.h"
#include <memory>
#include <vector>

// The canvas's list of layers (index 0 at the bottom), the active entry, the
// temporary mask layer that masked painting keeps its copies in, and the
// base paper.
class CLayerManager {
public:
    // Sizes the temporary mask layer to the canvas: 0 or an error.
    int Create(int32_t width, int32_t height);

    int32_t LayerCount() const { return int32_t(m_aLayers.size()); }
    CLayerBase* Layer(int32_t index) const;
    CLayerBase* ActiveLayer() const { return Layer(m_nActiveLayer); }
    int32_t ActiveIndex() const { return m_nActiveLayer; }
    // The active index clamped into the list.
    int32_t ClampedActiveIndex() const;
    void SetActiveIndex(int32_t index) { m_nActiveLayer = index; }
    // Inserts the layer at the index (clamped into the list) and makes it active.
    void InsertLayer(std::unique_ptr<CLayerBase> layer, int32_t index);
    // A new empty paint layer above the active entry, made active: 0 or an error.
    int AddPaintLayerAboveActive();
    CLayer* TemporaryMaskLayer() const { return m_pTmpMaskLayer.get(); }

    // The base paper.
    std::unique_ptr<CImage8> m_pGrainImage;
    float m_rPaperDepth = 0;
    float m_rPaperScale = 0.5f;
    gCRPoint m_PaperOffset;

private:
    std::vector<std::unique_ptr<CLayerBase>> m_aLayers;
    int32_t m_nActiveLayer = -1;
    std::unique_ptr<CLayer> m_pTmpMaskLayer;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};
