#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "raster/CImage.h"

// A reader of a compressed rendered image that borrows its runs: each band
// reads through one of its own, as the image's own reader cannot be shared.
class CRLEWrapper : public CRLE {
public:
    explicit CRLEWrapper(const CRLE& source);
    ~CRLEWrapper() override;
    CRLEWrapper(const CRLEWrapper&) = delete;
    CRLEWrapper& operator=(const CRLEWrapper&) = delete;
};

// Row y of a rendered image (plain or compressed, read through pReader),
// columns x0..x0 + n - 1: false when it cannot be read.
bool ReadRow(CImage& image, CRLE* pReader, int32_t x0, int32_t y, int32_t n, CPixel* out);
