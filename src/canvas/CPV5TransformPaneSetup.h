#pragma once
#include <cstdint>

// The setup record of the layer transform pane, which the move tool opens
// for a layer: the layer's index and the pane's starting values. What the
// pane does with them is the pane's.
struct CPV5TransformPaneSetup {
    explicit CPV5TransformPaneSetup(int32_t index) : m_nLayerIndex(index) {}

    int32_t m_nLayerIndex;
    int32_t m_aStart[6] = {-1, 1, 1, 1, 0, 7};
    int32_t m_aZeros[6] = {};
    float m_aScales[3] = {1.0f, 1.0f, 1.0f};
    uint8_t m_aRest[32] = {};
};
