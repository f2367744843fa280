#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "framework/gCResourceObject.h"

// A response curve: a fixed number of samples, each from -1 to 1, that can be
// drawn point by point or in straight runs and read back resampled to any
// length. Reads outside the curve give kMissing.
class CDrawCurve : public gCResourceObject {
public:
    static constexpr float kMissing = -2.0f;

    // n samples, all 0; m_fValid is 0 when they cannot be allocated.
    explicit CDrawCurve(uint32_t n);
    ~CDrawCurve() override = default;

    // Sets sample i: 1, or 0 (nothing changed) when i >= n or v lies outside -1..1.
    int AddCurvePoint(uint32_t i, float v);
    // AddCurvePoint(i * n / length, v); 0 for a length of 0.
    int AddCurvePointOnLength(uint32_t i, float v, uint32_t length);
    // A straight run of samples between two points given on a scale of
    // length: 1 when drawn, 0 when an end maps outside 0..n or length < 1.
    // The run stops one step short of the upper end's value.
    int AddLineOnLength(int x1, float value1, int x2, float value2, int length);
    void ResetCurve() { SetAll(0.0f); }
    void SetAll(float v);
    float GetValueAtIndex(uint32_t i) const;
    // The curve resampled to length points (0 means n): the value at point i,
    // or kMissing when i >= length.
    float GetValueAtPoint(uint32_t i, uint32_t length) const;
    // Sample i = a + i * (b - a) / n, so the last sample falls short of b.
    void SetLinearCurve(float a, float b);
    void Evolve(float, float) {}
    // One pass of a 1-2-1 filter over the inner samples; ends stay.
    void Smooth();

    uint32_t m_nPoints;
    gCArray<float> m_aValues;
    int32_t m_fValid = 0;

private:
    float Stretched(uint32_t i, uint32_t length) const;
    float Shrunk(uint32_t i, uint32_t length) const;
};
