#pragma once
#include <cstdint>
#include <memory>

#include "cells/CRenderCanvas.h"
#include "base/CPixel.h"

class CImNav;

// The coloured paper of a canvas as rows: its image repeated over the canvas
// around the centre, scaled, offset and faded, laid over the paper colour.
// One per render job (its navigator is the job's own).
class CColouredPaper {
public:
    // For a canvas nWidth by nHeight at paper alpha nPaperAlpha (0..255).
    CColouredPaper(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t nPaperAlpha);
    ~CColouredPaper();
    CColouredPaper(const CColouredPaper&) = delete;
    CColouredPaper& operator=(const CColouredPaper&) = delete;

    // Whether there is a coloured paper to show.
    bool IsShown() const { return m_pNav != nullptr; }
    // Pixels x0..x1 of canvas row y; with fScaleAlpha their alpha is scaled
    // by the paper alpha.
    void Row(int32_t y, int32_t x0, int32_t x1, bool fScaleAlpha, CPixel* pRow) const;

private:
    std::unique_ptr<CImNav> m_pNav;
    CPixel m_pxColour;
    int32_t m_nPaperAlpha;
    bool m_fResample = false;
    int32_t m_nStep = 65536;
    // The image position of canvas pixel (0, 0), and the opacity of 256.
    int32_t m_nOriginX = 0, m_nOriginY = 0;
    uint32_t m_nOpacity = 256;
    int32_t m_nImageWidth = 0, m_nImageHeight = 0;
};
