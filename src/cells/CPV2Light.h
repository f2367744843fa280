#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "base/CPixel.h"

// One directional light of the lit renderer. Vectors use x to the right, y up
// and z towards the viewer.
struct CPV2Light {
    // Only the alpha byte is read: the diffuse strength, 0..255.
    CPixel m_pxColour;
    // Unit vector halfway between the direction and the viewer (0, 0, 1).
    C3RPoint m_ptHalf;
    // Unit vector towards the light.
    C3RPoint m_ptDirection;
    // 208 and 255 for the two standard lights; the lighting does not read it.
    int32_t m_nLevel = 0;
    // The light adds a specular highlight only when non-zero.
    int32_t m_fSpecular = 0;
    float m_rShininess = 0;
    float m_rSpecularStrength = 0;

    // The normal and environment vectors handed to the lighting are in image
    // coordinates (y down, z away from the viewer), hence the signs.
    static float Dot(const C3RPoint& v, const C3RPoint& n) { return v.x * n.x - v.y * n.y - v.z * n.z; }

    // The renderer's two lights at light angle 0: a white key light from the
    // left and a weaker fill light from the upper right.
    static constexpr int32_t kStandardCount = 2;
    static void MakeStandard(CPV2Light aLights[kStandardCount]);

    // Each light of aLights becomes its base light turned about the view axis
    // by rTurns of a full turn, its half vector kept in step.
    static void Rotate(const CPV2Light* pBase, CPV2Light* pLights, int32_t nCount, float rTurns);
};
