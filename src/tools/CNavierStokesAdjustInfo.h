#pragma once
#include <cstdint>
#include <vector>

// The record of an applied fluid flow, as the apply message, undo and
// scripts keep it: the pane's parameters and the texture field it applied,
// gh rows of gw (u, v) pairs of little-endian floats.
struct CNavierStokesAdjustInfo {
    // The kind of adjustment a fluid flow is.
    static constexpr int32_t kKindFluid = 4;
    // The bytes of the fixed fields as undo records keep them: the fields
    // below in order (little-endian), the map's bytes left out.
    static constexpr int32_t kParamBytes = 32;
    // The largest side a map read from outside may claim.
    static constexpr int32_t kMaxMapSide = 100000;
    static constexpr int32_t kNodeBytes = 8;

    int32_t m_nLayerIndex = -1; // -1: none
    int32_t m_nKind = kKindFluid;
    float m_rForce = 1.0f;
    float m_rViscosity = 0.3f;
    int32_t m_nBrushMode = 0;
    float m_rBrushSize = 40.0f;
    int32_t m_nMapWidth = 0;
    int32_t m_nMapHeight = 0;
    // The texture field's nodes; the record owns them.
    std::vector<uint8_t> m_aMap;

    void PackParams(uint8_t (&bytes)[kParamBytes]) const;
    // The fixed fields from packed bytes; the map stays as it is.
    void UnpackParams(const uint8_t (&bytes)[kParamBytes]);
    // Whether a map of that size may hold that many bytes: sides 1 to
    // kMaxMapSide and exactly w * h * 8 bytes.
    static bool MapFits(int32_t width, int32_t height, int64_t bytes);
    // The fixed fields and the map from outside bytes, the size checked
    // before anything is allocated: 0, kErrBadParam (the record unchanged)
    // or kErrOutOfMemory.
    int Read(const uint8_t (&params)[kParamBytes], const uint8_t* map, int64_t bytes);
};
