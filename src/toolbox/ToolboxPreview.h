#pragma once
#include <cstdint>
#include <memory>

class CImage;

// A copy of the image fitted inside side by side pixels, its proportions
// kept; null for an empty image or when memory runs out.
std::unique_ptr<CImage> FittedPreview(const CImage& image, int32_t side);
