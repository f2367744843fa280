/*
 * Supplies the two standard lights and turns them about the view axis. Turned lights are computed
 * from an unturned base set, so repeated turns gather no rounding error.
 */
#include "cells/CPV2Light.h"

#include <cmath>
#include <numbers>

namespace {

// v normalised when it has a length, else as it is.
C3RPoint Normalised(C3RPoint v)
{
    const float rLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    if (rLength > 0)
        return C3RPoint{v.x / rLength, v.y / rLength, v.z / rLength};
    return v;
}

} // namespace

void CPV2Light::MakeStandard(CPV2Light aLights[kStandardCount])
{
    aLights[0] = CPV2Light{
        CPixel(0xFFFFFFFF), {-0.40202436f, 0, 0.91562897f}, {-0.7362103f, 0, 0.6767528f}, 208, 144, 208.0f, 36.0f};
    aLights[1] = CPV2Light{CPixel(0xBBFFFFFF),
                           {0.37174815f, 0.37174815f, 0.85065073f},
                           {0.63245559f, 0.63245559f, 0.44721320f},
                           255,
                           88,
                           255.0f,
                           22.0f};
}

void CPV2Light::Rotate(const CPV2Light* pBase, CPV2Light* pLights, int32_t nCount, float rTurns)
{
    const float rAngle = rTurns * 2.0f * std::numbers::pi_v<float>;
    const float rCos = std::cos(rAngle);
    const float rSin = std::sin(rAngle);
    for (int32_t i = 0; i < nCount; ++i) {
        const C3RPoint& d = pBase[i].m_ptDirection;
        pLights[i] = pBase[i];
        // With y up, a quarter turn carries (1, 0) to (0, 1), from right to top; z stays.
        const C3RPoint ptTurned = Normalised({d.x * rCos - d.y * rSin, d.x * rSin + d.y * rCos, d.z});
        pLights[i].m_ptDirection = ptTurned;
        // Adding the viewer (0, 0, 1) to the direction and normalising gives the halfway vector
        // again.
        pLights[i].m_ptHalf = Normalised({ptTurned.x, ptTurned.y, ptTurned.z + 1});
    }
}
