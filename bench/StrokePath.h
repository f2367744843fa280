#pragma once
// The path every brush benchmark paints, ours and the peer's alike: 401 pen
// events 5 pixels apart along x, two periods of a sine 150 pixels high across
// 2000 pixels of a 4096 x 4096 painting; and the tool size that makes a
// brush paint a diameter.
#include <algorithm>
#include <cmath>

#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"
#include "tools/CToolBase.h"

namespace strokepath {

constexpr int32_t kSide = 4096;
constexpr float kLength = 2000;
constexpr int kEvents = 401;
constexpr float kFirstX = 1000, kY = 2048;
constexpr float kAmplitude = 150;
// The events come at 200 Hz: the pen moves 1000 pixels a second.
constexpr double kEventSeconds = 0.005;
// The first crest, where the path runs level: x and y.
constexpr float kCrestX = kFirstX + kLength / 8, kCrestY = kY + kAmplitude;

inline gCRPoint Point(int i)
{
    const float d = kLength * float(i) / float(kEvents - 1);
    return gCRPoint{kFirstX + d, kY + kAmplitude * std::sin(4 * float(M_PI) * d / kLength)};
}

inline CTabletPoint Pen(const gCRPoint& p, float pressure = 1.0f)
{
    CTabletPoint pt;
    pt.x = p.x;
    pt.y = p.y;
    pt.pressure = pressure;
    return pt;
}

// Sets the tool's size so that it paints the diameter at full pressure, or
// its largest when that is smaller; the diameter it paints.
inline float SizeTo(CToolBase& tool, float diameter)
{
    const CTabletPoint full = Pen(gCRPoint{kFirstX, kY});
    float low = 0.01f, high = 10.0f;
    tool.SetToolSize(high);
    if (tool.ToolPixelSize(full) <= diameter)
        return tool.ToolPixelSize(full);
    for (int i = 0; i < 40; ++i) {
        const float mid = (low + high) / 2;
        tool.SetToolSize(mid);
        (tool.ToolPixelSize(full) < diameter ? low : high) = mid;
    }
    tool.SetToolSize(high);
    return tool.ToolPixelSize(full);
}

} // namespace strokepath
