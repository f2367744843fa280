#pragma once
#include <cstdint>

class gCMemFile;
struct gCRPoint;
template <class T>
class CTileMapBase;

// The record of a committed warp, as undo and scripts keep it. The fixed
// values are placeholders kept for the record's readers: the whole warp is
// in the vector map that the data block holds (the stream form of the
// tool's vector map).
struct CWarpAdjustInfo {
    // The kind of adjustment a warp is.
    static constexpr int32_t kKindWarp = 7;
    // The bytes of the fixed fields as undo records keep them: the fields
    // below in order (little-endian), the block left out, zero-padded.
    static constexpr int32_t kParamBytes = 48;

    int32_t m_nLayerIndex = -1;       // -1: the active layer
    int32_t m_nKind = kKindWarp;
    float m_rMove = 0.5f;
    float m_rSwirl = 0;
    float m_rExpand = 0;
    float m_rHardness = 0.5f;
    float m_rBrushSize = 40.0f;
    int32_t m_nMapWidth = 0;
    int32_t m_nMapHeight = 0;
    // The vector map's stream; the record's owner keeps and frees it.
    gCMemFile* m_pData = nullptr;
    // Set when the undo of this warp is recorded already (a redo).
    int32_t m_fAlreadyRecorded = 0;

    void PackParams(uint8_t (&bytes)[kParamBytes]) const;
    // The fixed fields from packed bytes; the block stays as it is.
    void UnpackParams(const uint8_t (&bytes)[kParamBytes]);
    // Reads the block into the map. The block comes from undo files or
    // shared scripts: it must read whole and match the record's size (else
    // kErrBadParam, or kErrOutOfMemory), and every displacement is made
    // finite and held within one layer's extent, where sampling keeps it.
    int ReadMap(CTileMapBase<gCRPoint>& map) const;
};
