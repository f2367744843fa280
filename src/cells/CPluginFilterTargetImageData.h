#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include <vector>

// The pixel buffer a filter plug-in works on: interleaved samples of 8 or 16
// bits (16-bit samples run from 0 to 32768), rows row bytes apart. The filter
// host makes it; paint cells are copied into it and back.
struct CPSFilterImageBuffer {
    enum EMode : int32_t { eGrey8 = 0, eGrey16 = 1, eColour8 = 2, eColour16 = 3 };

    uint8_t* m_pData = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nPlanes = 0;          // interleaved samples per pixel
    int32_t m_nBytesPerSample = 1;  // 1 or 2
    int32_t m_nRowBytes = 0;
    int32_t m_nMode = eGrey8;
    gCRect m_rcActive;              // the part to fill, inside the buffer
    uint64_t m_nBytes = 0;          // the bytes at m_pData, for the host's checks

    // Sets the active rectangle, clipped to the buffer.
    void SetActiveArea(const gCRect& rc);
    // Whether n samples per pixel from the first pixel of the active
    // rectangle stay inside the buffer's memory.
    bool Fits(int32_t nSamples) const;

    // The buffer's own memory for w x h pixels of planes samples of 1 or 2
    // bytes, rows rounded up to 4 bytes, the whole buffer active. 0; 5 when
    // the memory cannot be had (the buffer then keeps what it was); 6 for
    // sizes that are no buffer.
    int SetSize(int32_t w, int32_t h, int32_t planes, int32_t bytesPerPlane, int32_t mode);
    // Frees the memory; every field as constructed.
    void Reset();
    // The bilinear sample of a one-plane buffer at (x, y) in 16.16 fixed
    // point, counted from the first sample of the active rectangle;
    // neighbours outside the active rectangle count as 0, and so does a
    // position left of or above -1, or at or past its width or height.
    int32_t SubSample(int32_t x, int32_t y) const;

    std::vector<uint8_t> m_aOwned;
};

// What a filter plug-in is run on: the layer (outside the list: the canvas
// composite), its buffer, the planes it wants, the rectangle of the layer in
// map coordinates, and whether the selection mask is asked for.
struct CPluginFilterTargetImageData {
    int32_t m_nLayerIndex = 0;
    CPSFilterImageBuffer* m_pBuffer = nullptr;
    int32_t m_nFirstPlane = 0;  // 0 red, 1 green, 2 blue, 3 alpha; grey modes: 0 grey, else alpha
    int32_t m_nLastPlane = 0;
    int32_t m_fForceBilinear = 0;
    gCRect m_rcTarget;
    int32_t m_fMask = 0;
    int32_t m_fServedByLayer = 0;  // out: 1 when another layer answered itself
};

// Where a plug-in request meets an image of w x h: the target rectangle
// clipped to the image (clip) and the part of the buffer it fills (active).
// Unscaled (buffer and rectangle of one size), each part cut off the
// rectangle moves the matching buffer edge by as much; scaled, the cut parts
// are mapped by the buffer-to-rectangle scale and rounded. False when
// nothing is left to copy.
bool PluginUnscaledArea(const gCRect& target, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip,
                        gCRect& active);
bool PluginScaledArea(const gCRect& target, int32_t bw, int32_t bh, int32_t w, int32_t h, gCRect& clip,
                      gCRect& active);
