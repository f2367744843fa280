#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CImage8;
class CImNav8;

// The coverage (0..255) of one stencil over a rectangle of some pixel grid,
// row by row: the canvas mask's stencil byte takes it in canvas pixels, the
// stencil's own image in window pixels. A ruler is a bar with soft edges; an
// image stencil samples its mask pyramid through the stencil's transform.
class CStencilRaster {
public:
    // The coverage of row y over the rectangle's columns, left to right.
    using RowSink = std::function<void(int32_t y, const uint8_t* coverage)>;

    // A ruler's bar: centre, length and thickness in grid pixels, and its
    // rotation in turns (clockwise).
    struct SBar {
        gCRPoint centre{0, 0};
        float width = 0;
        float height = 0;
        float turns = 0;
    };
    // An image stencil: its pyramid (level 0 the full mask), centre,
    // scale per axis in grid pixels per level-0 pixel, rotation in turns,
    // flips and inversion.
    struct SImage {
        const std::vector<std::unique_ptr<CImage8>>* levels = nullptr;
        gCRPoint centre{0, 0};
        float sx = 1;
        float sy = 1;
        float turns = 0;
        int32_t flipX = 0;
        int32_t flipY = 0;
        int32_t invert = 0;
    };

    // The rectangle outside which the shape covers nothing (2 pixels of margin).
    static gCRect BarBounds(const SBar& bar);
    static gCRect ImageBounds(const SImage& image);
    // Every row of the rectangle to the sink; the bar's rows outside it get
    // nothing. 0, or 5 when a source level cannot be read.
    static int Bar(const SBar& bar, const gCRect& rect, const RowSink& sink);
    static int Image(const SImage& image, const gCRect& rect, const RowSink& sink);

    // The level to sample at a scale: 0 when both axes stay above half
    // size, else the one halving about as often as the larger scale asks.
    static int32_t LevelFor(float sx, float sy, int32_t levelCount);
    // One bilinear sample (16.16) of the inverted mask: 0 outside the
    // image and on its outermost rows and columns.
    static uint8_t InverseSubSample(const CImNav8& nav, int32_t x, int32_t y);
    // The part both rectangles cover (empty when none).
    static gCRect Intersect(const gCRect& a, const gCRect& b)
    {
        return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    }
    // The rotation a bar's outline repeats after: turns modulo a half turn,
    // 0 at the very ends.
    static float HalfTurn(float turns);
};
