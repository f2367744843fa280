#pragma once
#include "base/gCGeometry.h"
#include "raster/CImage.h"
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class CImNav;

// The small labels beside the view's edges that tell each guide's position:
// its digits over a soft white halo, so they read on any paint. Labels are
// made the first time a band of the view asks for them and kept; the bands
// are drawn on several threads at once.
class CGuideLabels {
public:
    // The label's height and the text's margins, size and halo radius at
    // interface scale 1.
    static constexpr float kHeight = 13, kMargin = 6, kTextSize = 8.5f, kHaloRadius = 2;

    // The label of a position at an interface scale: 0, or the text's or
    // the image's code.
    static int Build(int32_t position, float scale, CImage& label);
    // Where a guide's label goes: centred where its view line (through a and
    // b) meets the clip rectangle's edge, the left edge for a line across
    // (the right, then the top, when it misses), the top edge for a line
    // down (the bottom, then the left), then kept against the rectangle.
    // False when the line meets no edge in view.
    static bool Place(gCRPoint a, gCRPoint b, bool across, const gCRect& clip, gCPoint size, gCRect& box);
    // Draws the label's part inside the band (widget coordinates) over it.
    static void Draw(const CImage& label, const gCRect& box, const gCRect& band, CImNav& nav);

    // The kept label of the position; null when it cannot be made.
    const CImage* Label(int32_t position, float scale);

private:
    std::mutex m_Lock;
    float m_rScale = 0;
    std::map<int32_t, std::unique_ptr<CImage>> m_aLabels;
};
