#pragma once
#include "canvas/CCanvas.h"
#include "canvas/CSampledColour.h"

class CStrokeTool;

// The colour sampler's settings as the canvas's sampling reads them: its
// defaults when the backbone holds no sampler.
struct CCanvas::SSampler {
    CStrokeTool* pTool = nullptr;
    int32_t fActiveOnly = 0;
    // The lit look is sampled (only while the canvas is lit).
    int32_t fLit = 1;
    CSampledColour parts;
    // The side of the sampled square, odd.
    int32_t nArea = 1;
};

// The colour becomes the application's current colour (red, green and blue as 0..1).
void SetCurrentColourRGB(CPixel colour);
