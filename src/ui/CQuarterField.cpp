/*
 * Works out the polar coordinates of a quarter ring once and paints colours from them many times.
 * Build stores each row's run of columns, and packs the angle and radius values of all rows into
 * two flat arrays indexed by m_aOffset. Render passes pointers into those arrays, or a row of
 * constants, to the row renderer, and accepts only an image of the size last built.
 */
#include "ui/CQuarterField.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <algorithm>
#include <cmath>

void CQuarterField::Build(int32_t width, int32_t height, float inner, float outer, float k)
{
    if (Fits(width, height, inner, outer, k))
        return;
    m_nWidth = width;
    m_nHeight = height;
    m_rInner = inner;
    m_rOuter = outer;
    m_rK = k;
    m_aStart.assign(size_t(std::max(height, 0)), 0);
    m_aEnd.assign(size_t(std::max(height, 0)), 0);
    m_aOffset.assign(size_t(std::max(height, 0)), 0);
    m_aAngle.clear();
    m_aRadius.clear();
    constexpr float kPi = 3.14159265358979f;
    for (int32_t y = 0; y < height; ++y) {
        const float dy = float(height - 1 - y);
        m_aOffset[size_t(y)] = m_aAngle.size();
        // A row that misses the ring keeps start and end at width, so Render sees a run of zero
        // length and skips it.
        int32_t start = width, end = width;
        for (int32_t x = 0; x < width; ++x) {
            const float dx = float(width - 1 - x);
            const float d2 = dx * dx + dy * dy;
            if (d2 < inner * inner || d2 > outer * outer) {
                // Distance only shrinks as x grows, so pixels before the run are too far out and
                // are skipped, while the first rejected pixel after it lies inside the inner
                // radius and ends the row.
                if (start < width)
                    break;
                continue;
            }
            if (start == width)
                start = x;
            end = x + 1;
            const float d = std::sqrt(d2);
            // dx and dy are never negative, so the angle spans 0 to a quarter turn and is scaled
            // to 0..1; dx equal to dy gives 0.5.
            m_aAngle.push_back(std::atan2(dy, dx) / kPi * 2);
            // With width 100 and k 50, a distance of 75 gives 25 / 50 = 0.5. Distances below k are
            // held at 0.
            m_aRadius.push_back(std::max(0.0f, (d - k) / (float(width) - k)));
        }
        m_aStart[size_t(y)] = start;
        m_aEnd[size_t(y)] = std::max(end, start);
    }
}

bool CQuarterField::Fits(int32_t width, int32_t height, float inner, float outer, float k) const
{
    return width == m_nWidth && height == m_nHeight && inner == m_rInner && outer == m_rOuter && k == m_rK;
}

int CQuarterField::Render(CImage* image, const SRecipe& recipe, int scalar) const
{
    if (!image || image->Width() != m_nWidth || image->Height() != m_nHeight)
        return kErrInvalidObject;
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrInvalidObject;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrInvalidObject;
    // The row renderer reads one value per pixel from each channel, so a constant is spread over a
    // full row, long enough for any run.
    std::vector<float> constants[3];
    for (int c = 0; c < 3; ++c)
        if (recipe.aSource[c] == ESource::kConstant)
            constants[c].assign(size_t(m_nWidth), recipe.aConstant[c]);
    const auto render = scalar ? &ColourFieldRow::ScalarRow : &ColourFieldRow::Row;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        const int32_t start = m_aStart[size_t(y)], n = m_aEnd[size_t(y)] - start;
        if (n <= 0)
            continue;
        const size_t at = m_aOffset[size_t(y)];
        const float* channels[3];
        for (int c = 0; c < 3; ++c)
            channels[c] = recipe.aSource[c] == ESource::kAngle    ? m_aAngle.data() + at
                          : recipe.aSource[c] == ESource::kRadius ? m_aRadius.data() + at
                                                                  : constants[c].data();
        // The channel pointers already begin at the run's first pixel, so only the destination is
        // shifted by start.
        render(recipe.eModel, channels[0], channels[1], channels[2], reinterpret_cast<uint32_t*>(nav.Row(y)) + start, n);
    }
    return kErrNone;
}
