// The widget area under a line of a width, invalidated in strips.
#include "base/CLine.h"
#include "base/gRound.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The clipped segment ordered along its major axis: a (major) grows from a0
// to a1, b (minor) is b0 at a0; xMajor says which axis is the major one.
struct SMajorLine {
    bool xMajor = false;
    float a0 = 0, b0 = 0, a1 = 0, b1 = 0;

    SMajorLine(float x1, float y1, float x2, float y2) : xMajor(std::fabs(x2 - x1) > std::fabs(y2 - y1))
    {
        a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1, a1 = xMajor ? x2 : y2, b1 = xMajor ? y2 : x2;
        if (a1 < a0)
            std::swap(a0, a1), std::swap(b0, b1);
    }
    float MinorAt(float a) const { return b0 + (a - a0) / (a1 - a0) * (b1 - b0); }
    // The strip between two major edges, as wide across as the line there.
    gCRect Strip(int32_t e0, int32_t e1, float half) const
    {
        const float c0 = MinorAt(float(e0)), c1 = MinorAt(float(e1));
        const int32_t lo = TruncToInt(std::min(c0, c1) - half), hi = RoundToInt(std::max(c0, c1) + half + 0.5f);
        return xMajor ? gCRect{e0, lo, e1, hi} : gCRect{lo, e0, hi, e1};
    }
};

} // namespace

void CLine::InvalidateLine(gCRPoint pt1, gCRPoint pt2, float rWidth, CWidget* pWidget, int fRedraw)
{
    if (!pWidget)
        return;
    float x1 = pt1.x, y1 = pt1.y, x2 = pt2.x, y2 = pt2.y;
    const gCRect clip{0, 0, pWidget->Width(), pWidget->Height()};
    if (Clip(x1, y1, x2, y2, clip) == 0 && (x1 != x2 || y1 != y2)) {
        const SMajorLine line(x1, y1, x2, y2);
        const float half = rWidth / 2 + 1;
        const float length = std::hypot(x2 - x1, y2 - y1);
        const float da = line.a1 - line.a0, db = line.b1 - line.b0;
        const float across = db == 0 ? std::numeric_limits<float>::infinity() : std::fabs(20 * da / db);
        const float step = std::min(length + rWidth + 2, across);
        float f = float(RoundToInt(line.a0 - rWidth / 2));
        int32_t edge = RoundToInt(f);
        for (f += step; f < line.a1; f += step) {
            const int32_t next = RoundToInt(f);
            pWidget->InvalidateArea(line.Strip(edge, next, half), 0);
            edge = next;
        }
        pWidget->InvalidateArea(line.Strip(edge, RoundToInt(line.a1 + half + 0.5f), half), 0);
    }
    if (fRedraw)
        pWidget->PassRedraw();
}
