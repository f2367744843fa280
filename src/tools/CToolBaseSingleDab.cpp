// The turn of a stroke that is a single dab.
#include "tools/CToolBase.h"
#include "tools/StrokeMaths.h"
#include <cmath>

namespace {

// Above this tilt the stylus stands too upright for its lean to mean a direction.
constexpr float kUprightTilt = 0.95f;

} // namespace

float CToolBase::SingleDabRotation(const CTabletPoint& pt)
{
    const float turns =
        pt.tilt > kUprightTilt ? std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi + 0.25f : pt.direction;
    return (1.5f - turns) * kTwoPi;
}
