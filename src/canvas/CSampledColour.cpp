/*
 * Copies the chosen parts of a sampled colour into the current one, leaving alone parts the sample
 * cannot define.
 */
#include "canvas/CSampledColour.h"

namespace {

bool BlackOrWhite(float lightness) { return lightness == 0.0f || lightness == 1.0f; }

} // namespace

void CSampledColour::Merge(const float sample[3], float current[3]) const
{
    const float hue = sample[0], lightness = sample[1], saturation = sample[2];
    if (m_fLightness) {
        if (lightness > 0.0f && lightness < 1.0f && BlackOrWhite(current[1]))
            current[0] = current[2] = 0.0f;
        // Written after the test above, which needs the old lightness: current {0.6, 1, 0.3} with
        // sample lightness 0.5 becomes {0, 0.5, 0} here.
        current[1] = lightness;
    }
    if (m_fHue && saturation != 0.0f && !BlackOrWhite(lightness))
        current[0] = hue;
    if (m_fSaturation && !BlackOrWhite(lightness))
        current[2] = saturation;
}
