#pragma once
#include <cstdint>

// What live collaboration keeps beside a shared layer: the hashes of its
// tiles. The collaboration code implements it; the layer owns it and tells
// it when the paint or the size changed.
class CCollabLayerData {
public:
    virtual ~CCollabLayerData() = default;
    virtual int SetSize(int32_t width, int32_t height) = 0;
    virtual int RecalcAllLocalCRC() = 0;
};
