#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/CPixel.h"
#include "cells/CGrainRows.h"

// The scratch of one render job, kept between renders and grown (never
// shrunk) with the widest canvas: the relief rings, the material row and the
// row buffers of the layer groups. Each job owns its own, so jobs share
// nothing they write.
class CRenderJob {
public:
    // Sizes the buffers for a canvas nWidth wide with nLayers layers; the
    // contents are scratch. kErrNone, or kErrOutOfMemory.
    int Prepare(int32_t nWidth, int32_t nLayers);
    // Gives the group whose header is layer nHeader its colour row.
    int PrepareGroup(int32_t nHeader);

    // Paint heights (height x coverage) and paper grain of three rows:
    // previous, current and next.
    int32_t* Height(int i) { return m_aHeight[i].data(); }
    int32_t* Grain(int i) { return m_aGrain[i].data(); }
    // The oldest row of each ring becomes the next row.
    void Advance();
    // Per pixel: metallic value in bits 0-7, gloss in bits 16-23.
    uint32_t* Material() { return m_aMaterial.data(); }
    // A colour row for compositing flat cells.
    CPixel* Colour() { return m_aColour.data(); }

    // The colour row of the group whose header is layer nHeader, and the
    // row it composites into when it closes (null while it is not open).
    CPixel* GroupRow(int32_t nHeader) { return m_aGroupRows[nHeader].data(); }
    CPixel*& GroupParent(int32_t nHeader) { return m_aGroupParents[nHeader]; }
    // The group multiplier saved by a pass-through group's end marker.
    float& SavedMultiplier(int32_t nHeader) { return m_aSavedMultipliers[nHeader]; }
    // The paper grain of the job's rows.
    CGrainRows& GrainRows() { return m_GrainRows; }

private:
    std::vector<int32_t> m_aHeight[3];
    std::vector<int32_t> m_aGrain[3];
    std::vector<uint32_t> m_aMaterial;
    std::vector<CPixel> m_aColour;
    std::vector<std::vector<CPixel>> m_aGroupRows;
    std::vector<CPixel*> m_aGroupParents;
    std::vector<float> m_aSavedMultipliers;
    CGrainRows m_GrainRows;
    size_t m_nColumns = 0;
};
