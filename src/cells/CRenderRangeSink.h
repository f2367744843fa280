#pragma once
#include <cstdint>

// Where code that changes a layer's cells reports what the renderer must
// redraw: the canvas implements it and keeps the pending render range.
class CRenderRangeSink {
public:
    virtual ~CRenderRangeSink() = default;
    // Columns x0..x1 of row y changed.
    virtual void SetStartEndColumn(int32_t y, int32_t x0, int32_t x1) = 0;
    // Widens the changed columns of the whole range.
    virtual void AddMinMaxX(int32_t x0, int32_t x1) = 0;
    // Rows y0..y1 hold changes.
    virtual void SetStartEndRow(int32_t y0, int32_t y1) = 0;
};
