#pragma once

// Schlick's bias and gain curves the airbrush shapes its density with.
namespace airmaths {

// Bends t (0..1) towards 1 for b above 0.5, towards 0 below.
inline float Bias(float t, float b) { return t / ((1 - t) * (1 / b - 2) + 1); }

// Steepens (a below 0.5) or flattens t (0..1) around its middle.
inline float Gain(float t, float a)
{
    const float s = (1 - 2 * t) * (1 / a - 2);
    return t < 0.5f ? t / (s + 1) : (s - t) / (s - 1);
}

} // namespace airmaths
