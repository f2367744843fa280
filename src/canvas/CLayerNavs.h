#pragma once
#include <cstdint>

class CLayer;
class CPaintCellNav;
class CImNav8;
class CImNav16;

// The navigators over the active layer that the canvas builds for one press
// and hands to the tool and the undo hooks. The canvas owns what they point to.
struct CLayerNavs {
    CLayer* m_pLayer = nullptr;
    // Over the layer's whole cell map (its map is the navigator's Map()).
    CPaintCellNav* m_pCellNav = nullptr;
    // Over the layer manager's temporary mask layer; null unless a stencil
    // or selection mask is in force. Each layer tile is copied here before
    // masked painting first changes it.
    CPaintCellNav* m_pMaskCellNav = nullptr;
    // Over the paper grain (8 bits a pixel): the layer's own, the layer
    // manager's, or the canvas's small blank stand-in.
    CImNav8* m_pPaperNav = nullptr;
    // Over the canvas's 16-bit mask; null unless a mask is in force.
    CImNav16* m_pMaskNav = nullptr;
    // round(grain depth x 512): 0 no grain, negative inverts it.
    int32_t m_nPaperDepth = 0;
    // Paper pixels per canvas cell, 16.16 fixed point.
    int32_t m_nPaperScaleStep = 65536;
    int32_t m_nPaperOffsetX = 0;
    int32_t m_nPaperOffsetY = 0;
};
