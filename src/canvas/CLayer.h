#pragma once
#include "base/gCGeometry.h"
#include "canvas/CLayerBase.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImage8.h"
#include <memory>

// A layer that holds paint cells, with its own paper grain when it has one.
class CLayer : public CLayerBase {
public:
    CLayer(int32_t width, int32_t height, int32_t type = kPaint) : CLayerBase(type), m_CellMap(width, height) {}

    CPaintCellMap* CellMap() override { return &m_CellMap; }

    CPaintCellMap m_CellMap;
    // The layer's own grain, or null; its depth (negative inverts), scale
    // in slider form and offset in canvas pixels.
    std::unique_ptr<CImage8> m_pGrainImage;
    float m_rPaperDepth = 0;
    float m_rPaperScale = 0.5f;
    gCRPoint m_PaperOffset;
};
