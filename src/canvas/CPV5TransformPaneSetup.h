#pragma once
#include <cstdint>

#include "canvas/CXFormOverlayManager.h"

// What whoever starts a transform asks of the transform pane: the layer
// (and the object in it, -1 the whole layer), which of the pane's parts it
// shows, and, when the pane itself is to attach the overlay, the transform
// to start from with the object's change procedure.
struct CPV5TransformPaneSetup {
    explicit CPV5TransformPaneSetup(int32_t index = -1) : m_nLayerIndex(index)
    {
        m_Params.m_nFlags = 7;
        m_Params.m_rScaleX = m_Params.m_rScaleY = m_Params.m_rPerspective = 1.0f;
    }

    int32_t m_nLayerIndex;
    int32_t m_nObjectIndex = -1;
    // The mode tabs may be used; without them the linear page stays.
    int32_t m_fModesAllowed = 1;
    // The mirror buttons and the turn buttons are shown.
    int32_t m_fGroupA = 1;
    int32_t m_fGroupB = 1;
    // The pane attaches the overlay with the parameters, procedure and data.
    int32_t m_fAttachHere = 0;
    CXFormOverlayManager::CXFormParams m_Params;
    CXFormOverlayManager::XFormCallback m_pProcedure = nullptr;
    void* m_pData = nullptr;
};
