#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/CPixel.h"

// The settings of one effect record as read by CWidgetEffectConstructor;
// each effect class takes the fields of its own record kind.
struct CWidgetEffectRecord {
    struct SGradientPoint {
        CPixel m_pxColour;
        float m_rLocation = 0;
    };
    enum EBorderEdge { kEdgeTop, kEdgeLeft, kEdgeRight, kEdgeBottom, kEdgeCount };

    uint32_t m_nType = 0;     // the record code ('shad', 'glow', 'ctot', 'grdf', 'brde', 'txtr')
    int32_t m_nLayer = 0;     // the slot, 0 to 3
    int32_t m_nOverlay = 0;   // 0 under, 1 over, any other value between
    int32_t m_nOpacity = 255;

    // Drop shadow, glow and cut-out: the colour's alpha is not read.
    CPixel m_pxColour{0xFF000000};
    float m_rRadius = 0;      // as stored; the effect multiplies it by its scale
    gCPoint m_ptOffset;
    int32_t m_nClipToWidget = 0; // shadow and glow only

    // Gradient fill.
    float m_rAngle = 0;       // in turns
    int32_t m_nBlend = 0;     // layer mix mode 0 to 27
    int32_t m_nGradientType = 0; // 0 linear, 1 radial, 2 angular
    gCRPoint m_ptCentre;      // fractions of the area
    gCArray<SGradientPoint> m_aPoints;

    // Border, edges in the order top, left, right, bottom.
    CPixel m_apxEdgeColour[kEdgeCount];
    int32_t m_afEdgeActive[kEdgeCount] = {};
    int32_t m_nEdgeStyle = 0;
    float m_rWidth = 0;
};
