#pragma once
#include "raster/CColourFieldRow.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;

// The pixels of a quarter ring whose centre is the bottom-right pixel of a
// W × H image, with each pixel's angle value a (0 along the bottom edge, 1
// along the right one) and radius value u. A row's pixels of the ring are
// one run of columns, so the field keeps for each row its run and the two
// values of its pixels; it depends only on the sizes, so a picker builds it
// once and draws many colours with it.
class CQuarterField {
public:
    // Pixels with inner² ≤ d² ≤ outer² belong to the ring; u = max(0, (d - k) / (W - k)).
    void Build(int32_t width, int32_t height, float inner, float outer, float k);
    bool Fits(int32_t width, int32_t height, float inner, float outer, float k) const;

    // Where a channel comes from: a constant, the angle value or the radius value.
    enum class ESource : uint8_t { kConstant, kAngle, kRadius };
    struct SRecipe {
        ColourFieldRow::EModel eModel;
        ESource aSource[3];
        float aConstant[3];
    };
    // Every pixel of the ring in the image gets the recipe's colour, its
    // alpha kept; the vector row unless scalar. 0, 5 when the image cannot
    // be locked or is not the field's size.
    int Render(CImage* image, const SRecipe& recipe, int scalar = 0) const;

    int32_t RowStart(int32_t y) const { return m_aStart[size_t(y)]; }
    int32_t RowEnd(int32_t y) const { return m_aEnd[size_t(y)]; }

private:
    int32_t m_nWidth = 0, m_nHeight = 0;
    float m_rInner = -1, m_rOuter = -1, m_rK = -1;
    std::vector<int32_t> m_aStart, m_aEnd;
    std::vector<size_t> m_aOffset;  // where a row's values begin
    std::vector<float> m_aAngle, m_aRadius;
};
