#pragma once
#include "raster/CImNavT.h"
#include "raster/CImageCMYK.h"

// The CMYK navigators: the pixels are only stored and copied whole, so they
// offer the fill alone.
class CImNavCMYK : public CImNavT<CImageCMYK> {
public:
    using CImNavT::CImNavT;
};

class CImNavCMYK80 : public CImNavT<CImageCMYK80> {
public:
    using CImNavT::CImNavT;
};
