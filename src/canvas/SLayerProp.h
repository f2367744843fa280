#pragma once
#include <cstdint>

// The record of the layer messages and of the operations that take one entry
// to another place or combine two: a list index, a layer UID and an 8-byte
// value that a message reads as an int32 (the destination or second layer of
// an operation), a 32-bit real or a pointer. The operations write the indices
// they used back into it.
struct SLayerProp {
    SLayerProp() = default;
    SLayerProp(int32_t index, int32_t value) : m_nLayerIndex(index) { m_nValue = value; }

    int32_t m_nLayerIndex = 0;
    uint32_t m_nUID = 0;
    union {
        int32_t m_nValue;
        float m_rValue;
        void* m_pValue;
        int64_t m_nRawValue = 0;
    };
};
