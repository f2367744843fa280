#pragma once
#include <cstdint>

class CCanvas;
class CImNav16;

// The inverse of a canvas's view in 16.16 fixed point, from the view
// pixels of the main backdrop to canvas pixels: one step per column and
// one per row (the view's zoom, rotation and mirrors), computed once and
// added up, so that every pixel of a row is found without a division.
struct SSelectionViewSteps {
    // The canvas position of the centre of backdrop pixel (0, 0).
    int64_t nOriginX = 0, nOriginY = 0;
    int64_t nColumnX = 65536, nColumnY = 0;
    int64_t nRowX = 0, nRowY = 65536;
    int32_t nCanvasWidth = 0, nCanvasHeight = 0;

    // The steps of the canvas's present view, its widget placed in the backdrop.
    static SSelectionViewSteps ForBackdrop(const CCanvas& canvas);
    // The canvas pixel under a backdrop pixel: false when it shows none.
    bool CanvasPixel(int32_t x, int32_t y, int32_t& cx, int32_t& cy) const;
    // The mask values under n pixels of backdrop row y from column 0, with
    // 0xFFFF where a pixel shows no canvas.
    void SampleRow(const CImNav16& mask, int32_t y, uint16_t* values, int32_t n) const;
};
