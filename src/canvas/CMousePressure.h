#pragma once
#include <cstdint>

// The pressure a mouse sample stands for: the effective weight a of the
// global and local weights, shaped by the tool type's curve. The first point
// of a stroke and the points after it differ for the tools without a curve
// of their own.
float MousePressure(int32_t toolType, int firstPoint, float globalWeight, float localWeight);
