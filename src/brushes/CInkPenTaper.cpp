// The ink pen's kept samples reworked before the pen-up rendering:
// smoothed, tapered toward both ends, and with a taper the gaps that thin
// ends open filled with samples between their neighbours.
#include "brushes/CInkPen.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cmath>

namespace {

// Where sample x (0..1) lies from the taper's peak m: 0 at the peak, 1 at
// the ends.
float FromPeak(float x, float m)
{
    if (m < 0.01f)
        return x;
    if (m > 0.99f)
        return 1 - x;
    float y = x / m - 1;
    if (y > 0)
        y = (1 - x) / (1 - m) - 1;
    return std::fabs(y);
}

} // namespace

int CInkPen::SmoothInkArray()
{
    const int n = m_aKept.GetSize();
    if (n <= 2)
        return kErrNone;
    const float s = m_rSmoothing;
    if (s >= kReworkMin) {
        const float k = m_fFlatNib ? 1.0f : 2 - m_rWorkAspect;
        const float e = s - 1 + 0.04472136f;
        SmoothArray(s <= 1 ? 50 * s * k : (250 * e * e + 50) * k);
    }
    if (m_rTaper < kReworkMin)
        return kErrNone;
    const float floor = std::max(0.0f, 1 - m_rTaper);
    for (int i = 0; i < n; ++i) {
        const float t = 1 - FromPeak(float(i) / float(n - 1), m_rTaperPosition);
        m_aKept[i].pressure *= (3 - 2 * t) * t * t * (1 - floor) + floor;
    }
    return TaperGaps();
}

// From the end backwards, a gap wider than two spacings of the thinner
// neighbour gets samples at even fractions between the neighbours.
int CInkPen::TaperGaps()
{
    for (int i = m_aKept.GetSize() - 2; i >= 0; --i) {
        const CTabletPoint a = m_aKept[i], b = m_aKept[i + 1];
        CTabletPoint thin = a;
        thin.pressure = std::min(a.pressure, b.pressure);
        const float spacing = ToolAdvance(ToolPixelSize(thin));
        const float distance = std::hypot(b.x - a.x, b.y - a.y);
        if (!(spacing > 0) || !std::isfinite(distance))
            continue;
        const int c = int(std::lround(distance / spacing - 0.5f));
        for (int j = c - 1; j >= 1; --j) {
            CStrokePoint p = Between(CStrokePoint::From(a), CStrokePoint::From(b), float(j) / float(c));
            p.flag = a.spare != 0 ? int32_t(a.spare) : int32_t(b.spare);
            if (m_aKept.InsertAt(i + 1, p.ToTablet()) != kErrNone)
                return kErrOutOfMemory;
        }
    }
    return kErrNone;
}
