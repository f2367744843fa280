/*
 * Reads two transform settings, whose zero defaults stand when a query writes nothing, and works
 * out the translation that keeps scaled and turned content about its own centre.
 */
#include "canvas/XFormSettings.h"

#include <cmath>

#include "framework/gCCmdTarget.h"

SXFormSettings SXFormSettings::Read()
{
    SXFormSettings settings;
    (void)gCCmdTarget::GetBackboneData(kDataTransformMode, &settings.m_nMode, sizeof settings.m_nMode);
    (void)gCCmdTarget::GetBackboneData(kDataXformWithPerspective, &settings.m_fPerspective,
                                       sizeof settings.m_fPerspective);
    return settings;
}

gCRPoint XFormPreviewTranslation(gCPoint canvasSize, const gCRRect& bounds, float rotation, float sx, float sy,
                                 int32_t mirrorX, int32_t mirrorY, gCRPoint offset)
{
    constexpr double kTwoPi = 6.283185307179586;
    const double c = canvasSize.x / 2.0 - (double(bounds.left) + bounds.right) / 2.0;
    const double d = canvasSize.y / 2.0 - (double(bounds.top) + bounds.bottom) / 2.0;
    const double c1 = std::cos(-kTwoPi * rotation), s1 = std::sin(-kTwoPi * rotation);
    // The shift is built in the unturned frame and rotated back below. Without rotation, a canvas
    // 100 wide with bounds 0 to 20 gives c = 40; at sx 2, h = -40 + 80 = 40, which brings the
    // doubled centre from -80 back to -40.
    double h = -c * c1 + d * s1 + sx * c;
    double i = -d * c1 - c * s1 + sy * d;
    if (mirrorX)
        h -= 2.0 * sx * c;
    if (mirrorY)
        i -= 2.0 * sy * d;
    const double c2 = std::cos(kTwoPi * rotation), s2 = std::sin(kTwoPi * rotation);
    return gCRPoint{float(c2 * h - s2 * i + offset.x), float(c2 * i + s2 * h + offset.y)};
}
