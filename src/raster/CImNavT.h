#pragma once
#include "raster/CImNavBase.h"

// The part every depth's navigator shares: construction from that depth's
// image, typed row access and the fill. TImage::Pixel is the element type.
template <class TImage>
class CImNavT : public CImNavBase {
public:
    using Pixel = typename TImage::Pixel;

    explicit CImNavT(TImage* pImage, const gCRect* pRect = nullptr) : CImNavBase(pImage, pRect) {}

    // Row y of the rectangle; valid only while locked.
    Pixel* Row(int32_t y) const { return reinterpret_cast<Pixel*>(RowAddress(y)); }

    // Every pixel of the rectangle becomes the value.
    void Fill(const Pixel& value) { FillWith(value); }
};
