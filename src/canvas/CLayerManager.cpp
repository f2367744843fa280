#include "canvas/CLayerManager.h"
#include "base/ErrorCodes.h"
#include <algorithm>

int CLayerManager::Create(int32_t width, int32_t height)
{
    m_pTmpMaskLayer = std::make_unique<CLayer>(width, height);
    m_nWidth = width;
    m_nHeight = height;
    return kErrNone;
}

CLayerBase* CLayerManager::Layer(int32_t index) const
{
    return index >= 0 && index < LayerCount() ? m_aLayers[size_t(index)].get() : nullptr;
}

int32_t CLayerManager::ClampedActiveIndex() const
{
    return std::clamp(m_nActiveLayer, 0, std::max(LayerCount() - 1, 0));
}

void CLayerManager::InsertLayer(std::unique_ptr<CLayerBase> layer, int32_t index)
{
    const int32_t at = std::clamp(index, 0, LayerCount());
    m_aLayers.insert(m_aLayers.begin() + at, std::move(layer));
    m_nActiveLayer = at;
}

int CLayerManager::AddPaintLayerAboveActive()
{
    if (!m_pTmpMaskLayer)
        return kErrInvalidObject;
    InsertLayer(std::make_unique<CLayer>(m_nWidth, m_nHeight), m_aLayers.empty() ? 0 : ClampedActiveIndex() + 1);
    return kErrNone;
}
