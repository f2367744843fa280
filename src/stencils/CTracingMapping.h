#pragma once
#include <cstdint>

class CTracingImageDef;

// Where the tracing image lies under a grid of target pixels (the canvas's,
// or the zoomed view's): each target pixel x steps the image position by
// m_nStepX from m_nStartX, in 16.16 image pixels, and likewise for y. The
// fit mode decides the steps: stretch, fit inside, fill, or the free and
// tiled modes' scale and offset.
struct CTracingMapping {
    int64_t m_nStepX = 0, m_nStepY = 0;
    int64_t m_nStartX = 0, m_nStartY = 0;
    int32_t m_nImageWidth = 0, m_nImageHeight = 0;
    bool m_fWrap = false;

    // The mapping onto a target of width by height pixels that shows the
    // canvas at the zoom (the canvas itself: its size at zoom 1). False for
    // an empty image or target.
    bool Set(const CTracingImageDef& def, int32_t width, int32_t height, double zoom);
    // The image position of a target position given in 16.16 target pixels
    // (or a plain product), wrapped into the image in the tiled mode.
    int64_t X(int64_t x) const { return Wrapped(m_nStartX + x, m_nImageWidth); }
    int64_t Y(int64_t y) const { return Wrapped(m_nStartY + y, m_nImageHeight); }

private:
    int64_t Wrapped(int64_t v, int32_t side) const
    {
        if (!m_fWrap)
            return v;
        const int64_t period = int64_t(side) << 16;
        const int64_t r = v % period;
        return r < 0 ? r + period : r;
    }
};
