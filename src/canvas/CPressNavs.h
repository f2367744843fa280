#pragma once
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include <memory>

class CCanvas;

// The navigators of one press over the layer it paints, released when the
// press ends.
class CPressNavs {
public:
    // 0, or 5 when an image or the layer's cells cannot be locked. Without
    // layerGrain the layer's own grain is passed over for the base paper's.
    int Build(CCanvas& canvas, CLayer& layer, bool layerGrain = true);
    // A preview's navigators: the cells and the grain alone, with the
    // layer's own grain depth and offset. A document's stroke (documentPaper)
    // scales the grain by the layer's grain scale and has no depth over the
    // canvas's blank stand-in; the sample stroke keeps the grain unscaled.
    // 0, or 5 as Build.
    int BuildPreview(CCanvas& canvas, CLayer& layer, bool documentPaper);
    CLayerNavs* Navs() { return &m_Navs; }

private:
    // The cell and paper navigators; grain is the image under the paper's.
    int BuildCellsAndPaper(CCanvas& canvas, CLayer& layer, bool layerGrain, CImage8*& grain);
    std::unique_ptr<CPaintCellNav> m_pCellNav;
    std::unique_ptr<CPaintCellNav> m_pMaskCellNav;
    std::unique_ptr<CImNav8> m_pPaperNav;
    std::unique_ptr<CImNav16> m_pMaskNav;
    CLayerNavs m_Navs;
};
