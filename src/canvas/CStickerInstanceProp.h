#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CStickerSheet;

// The properties of one placed sticker, read and applied in one record
// (backbone data 0xff001109, answered by the sticker layer at the record's
// layer index). The sheet, its sticker index and the bounds are read only.
struct CStickerInstanceProp {
    int32_t m_nLayerIndex = -1;
    int32_t m_nStickerIndex = -1;
    gCRPoint m_ptOrigin{0, 0};
    float m_rScale = 1;
    float m_rAngle = 0; // turns
    float m_rPerspectiveScale = 1;
    float m_rHueVariation = 0;
    float m_rLightnessVariation = 0;
    float m_rSaturationVariation = 0;
    float m_rOpacityVariation = 1;
    uint32_t m_nShadowColour = 0; // 0xAARRGGBB
    float m_rShadowRadius = 0;
    gCPoint m_ptShadowOffset{0, 0};
    // The wanted index in the layer's list when applied (clamped to it).
    int32_t m_nStackingPosition = 0;
    gCRect m_rcBounds{};
    CStickerSheet* m_pSheet = nullptr;
    int32_t m_nSheetIndex = 0;
};
