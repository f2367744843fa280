#pragma once
// The stroke every brush and latency benchmark paints, ours and the peer's
// alike: 401 pen events at full pressure in equal steps along a 2000-pixel
// path that swings 150 pixels above and below its middle row through two
// periods of a sine; and the diameter a tool really paints, measured across
// a straight stroke.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CTabletPoint.h"
#include "tools/CToolBase.h"

namespace brushbench {

constexpr int kPathEvents = 401;
constexpr float kPathWidth = 2000;
constexpr float kFirstX = 1000, kY = 2048;
constexpr float kSwing = 150;

inline CTabletPoint At(float x, float y)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = 1.0f;
    return pt;
}

// Pen event i of the stroke.
inline CTabletPoint PathPoint(int i)
{
    const float t = float(i) / float(kPathEvents - 1);
    return At(kFirstX + kPathWidth * t, kY + kSwing * std::sin(2 * float(M_PI) * 2 * t));
}

// One stroke of the tool through nEvents pen events on the navigators' layer.
inline void Stroke(CCanvas& canvas, CLayerNavs& navs, CToolBase& tool, int nEvents,
                   const std::function<CTabletPoint(int)>& point)
{
    CTabletPoint pt = point(0);
    tool.ToolDown(&canvas, &navs, pt);
    for (int i = 1; i < nEvents - 1; ++i) {
        pt = point(i);
        tool.ToolMove(&canvas, &navs, pt, 0);
    }
    pt = point(nEvents - 1);
    tool.ToolUp(&canvas, &navs, pt);
}

// The cells of a window of a layer, row after row (absent ones empty).
inline std::vector<CPaintCell> CellsOf(CLayer& layer, const gCRect& window)
{
    std::vector<CPaintCell> cells;
    CPaintCellNav nav(&layer.m_Cells, &window);
    for (int32_t y = 0; y < nav.Height(); ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < nav.Width(); ++x) {
            const CPaintCell* p = nav.GetNext();
            cells.push_back(p ? *p : kEmptyCell);
        }
    }
    return cells;
}

// What a benchmark paints on each fresh layer, through its navigator, before
// the stroke.
using FPrepare = void (*)(CLayer& layer, CPaintCellNav& nav);

// The diameter the tool paints on the canvas: the rows whose cells a
// straight stroke of 200 pixels changes in the middle of its length, on a
// fresh layer of the canvas's size that prepare paints first. The navigators
// (with their paper) point at the layer only while it paints.
inline int32_t PaintedDiameter(CCanvas& canvas, CLayerNavs& navs, CToolBase& tool, FPrepare prepare)
{
    constexpr int32_t kReach = 600, x0 = int32_t(kFirstX) + 90, x1 = x0 + 20;
    const gCRect window{x0, int32_t(kY) - kReach, x1, int32_t(kY) + kReach};
    CLayer layer(canvas.Width(), canvas.Height());
    CPaintCellNav nav(&layer.m_Cells, nullptr);
    if (prepare)
        prepare(layer, nav);
    CLayerNavs painting = navs;
    painting.m_pLayer = &layer;
    painting.m_pCellNav = &nav;
    const std::vector<CPaintCell> before = CellsOf(layer, window);
    Stroke(canvas, painting, tool, 41, [](int i) { return At(kFirstX + 5 * float(i), kY); });
    const std::vector<CPaintCell> after = CellsOf(layer, window);
    int32_t first = -1, last = -2;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        const int32_t row = int32_t(i) / (x1 - x0);
        first = first < 0 ? row : first;
        last = row;
    }
    return last - first + 1;
}

// A size at which a brush paints a diameter.
struct SSized {
    float rSize;
    int32_t nDiameter;
};

// The size in rLow..rHigh at which paint(size) gives the target diameter,
// or the largest diameter when it paints no wider: the diameter grows with
// the size, so the two sizes around the target close in on it.
inline SSized SizeForDiameter(float target, float rLow, float rHigh, const std::function<int32_t(float)>& paint)
{
    SSized best{rHigh, paint(rHigh)};
    if (float(best.nDiameter) <= target)
        return best;
    for (int i = 0; i < 14; ++i) {
        const float rMiddle = (rLow + rHigh) / 2;
        const SSized sized{rMiddle, paint(rMiddle)};
        if (std::abs(float(sized.nDiameter) - target) <= std::abs(float(best.nDiameter) - target))
            best = sized;
        (float(sized.nDiameter) < target ? rLow : rHigh) = rMiddle;
    }
    return best;
}

} // namespace brushbench
