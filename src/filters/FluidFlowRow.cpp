/*
 * Computes new velocities node by node along a row that wraps at its ends, reading only previous
 * velocities, so pOut must not overlap the input rows.
 */
#include "filters/FluidFlowRow.h"

namespace FluidFlowRow {

void FlowRowScalar(const SRows& rows, int32_t from, int32_t to)
{
    const int32_t w = rows.nWidth;
    for (int32_t i = from; i < to; ++i) {
        // With nWidth 5, node 0 takes node 4 as its left and node 4 takes node 0 as its right.
        const int32_t left = i == 0 ? w - 1 : i - 1, right = i + 1 == w ? 0 : i + 1;
        const gCRPoint c = rows.pCentre[i], l = rows.pCentre[left], r = rows.pCentre[right];
        const gCRPoint u = rows.pUp[i], d = rows.pDown[i], dr = rows.pDown[right];
        // Float sums depend on their order, so regrouping terms here would break bit equality with
        // FlowVectors.
        const float lx = u.x + d.x + r.x + l.x - 4.0f * c.x;
        const float ly = u.y + d.y + r.y + l.y - 4.0f * c.y;
        const float ax = ((l.x + c.x) * (l.x + c.x) - (r.x + c.x) * (r.x + c.x)) * 0.5f;
        const float ay = ((u.y + c.y) * (u.y + c.y) - (c.y + d.y) * (c.y + d.y)) * 0.5f;
        const float cross = ((r.y + c.y) * (u.x + c.x) - (d.y + dr.y) * (d.x + c.x)) * 0.5f;
        rows.pOut[i].x = ((lx + ax + cross) * 0.2f + c.x) * rows.rDamping;
        rows.pOut[i].y = ((ly + ay + cross) * 0.2f + c.y) * rows.rDamping;
    }
}

} // namespace FluidFlowRow
