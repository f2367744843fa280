#pragma once
#include <cstdint>

// Two list indices for the operations that take one entry to another place
// or combine two: the entry (source) and the destination or second layer.
// The operations write the indices they used back into it.
struct SLayerProp {
    int32_t m_nLayerIndex = 0;
    int32_t m_nValue = 0;
};
