#pragma once
#include "raster/CImNavT.h"
#include "raster/CImage64.h"

// The 64-bit navigator (16 bits per channel).
class CImNav64 : public CImNavT<CImage64> {
public:
    using CImNavT::CImNavT;

    // Every pixel's alpha (bits 48..63) becomes a; colours are kept.
    void SetAlpha(uint64_t a);
};
