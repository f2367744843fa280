// The plain reference of the perspective guides' tint.
#include "guides/PerspectiveRow.h"
#include "guides/GridRow.h"

namespace PerspectiveRow {

void ScalarTint(uint32_t* pRow, const uint8_t* pMask, uint32_t colour, int32_t a, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t t = (((int32_t(pMask[i]) + 1) * a) >> 8) & 0xFF;
        if (t > 0)
            pRow[i] = GridRow::BlendPixel(pRow[i], colour, t);
    }
}

} // namespace PerspectiveRow
