#pragma once
// A square field of values that wraps at its edges, for the tools that draw
// the program's content.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "common/Shading.h"
#include "common/Shapes.h"

namespace toolfiles {

using toolshading::SoftStep;
using toolshading::TiledNoise;
using toolshapes::kPi;

class CField {
public:
    explicit CField(int32_t side) : m_nSide(side), m_aValues(size_t(side) * size_t(side), 0.0) {}
    int32_t Side() const { return m_nSide; }
    double& At(int32_t x, int32_t y)
    {
        const auto wrap = [this](int32_t v) { return ((v % m_nSide) + m_nSide) % m_nSide; };
        return m_aValues[size_t(wrap(y)) * size_t(m_nSide) + size_t(wrap(x))];
    }
    std::vector<double>& Values() { return m_aValues; }

    // Moves the values to the mean and spread asked for.
    void Normalise(double mean, double spread)
    {
        double sum = 0, squares = 0;
        for (double v : m_aValues)
            sum += v;
        const double m = sum / double(m_aValues.size());
        for (double v : m_aValues)
            squares += (v - m) * (v - m);
        const double s = std::sqrt(squares / double(m_aValues.size()));
        for (double& v : m_aValues)
            v = mean + (v - m) * (s > 0 ? spread / s : 0);
    }

    // A 3 x 3 binomial blur, wrapping.
    void Soften()
    {
        CField out(m_nSide);
        static constexpr double kWeights[3] = {0.25, 0.5, 0.25};
        for (int32_t y = 0; y < m_nSide; ++y)
            for (int32_t x = 0; x < m_nSide; ++x) {
                double v = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v += kWeights[dx + 1] * kWeights[dy + 1] * At(x + dx, y + dy);
                out.At(x, y) = v;
            }
        m_aValues.swap(out.m_aValues);
    }

private:
    int32_t m_nSide;
    std::vector<double> m_aValues;
};

// The field's values times the scale, rounded into 0 .. 255.
inline void ToImage(CField& field, double scale, CImage8& image)
{
    CImNav8 nav(&image);
    for (int32_t y = 0; y < field.Side(); ++y)
        for (int32_t x = 0; x < field.Side(); ++x)
            nav.Row(y)[x] = uint8_t(std::clamp(std::lround(field.At(x, y) * scale), 0L, 255L));
}

} // namespace toolfiles
