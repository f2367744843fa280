#pragma once
#include <cstdint>

class CImWidget;
class CImage16;
class CLayer;

// The layer list's request to bring a layer's thumbnail in its image widget
// up to date. The layer manager fills the mask layer and the mask when the
// request concerns the active layer and the canvas has a selection.
struct CPreviewUpdate {
    CImWidget* m_pWidget = nullptr;   // the list's image widget, or null
    int32_t m_nLayerIndex = -1;       // -1: the active layer
    int32_t m_fForce = 0;             // take the whole layer as changed
    int32_t m_fRedraw = 0;            // redraw the thumbnail from the paint
    CLayer* m_pMaskLayer = nullptr;
    CImage16* m_pMask = nullptr;
};
