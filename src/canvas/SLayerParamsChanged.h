#pragma once
#include <cstdint>

class CLayerManager;

// The layer manager's notice on the backbone (kLayerMsgParamsChanged) after
// a layer's name, opacity, visibility, blend or locks were set, or after it
// became another kind of layer: a live session sends the layer's new
// parameters (or the conversion) to the friend.
struct SLayerParamsChanged {
    const CLayerManager* pLayers = nullptr;
    int32_t nIndex = 0; // -1: every layer
    int32_t fRenamed = 0;
    int32_t nConvertedTo = -1; // the layer's new type, -1 when it kept its kind
};
