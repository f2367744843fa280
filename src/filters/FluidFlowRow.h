#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// One row of the fluid's flow pass: each node's new velocity from its own,
// its four neighbours' and its lower-right neighbour's previous velocity
// (diffusion, transport of each component along its axis and the cross
// term), damped. The grid wraps at its edges. The plain form is the
// reference; the vector form gives the same bits.
namespace FluidFlowRow {

struct SRows {
    const gCRPoint* pUp = nullptr;     // the previous velocity's row above
    const gCRPoint* pCentre = nullptr; // the row itself
    const gCRPoint* pDown = nullptr;   // the row below
    gCRPoint* pOut = nullptr;          // the new velocity's row
    int32_t nWidth = 0;
    float rDamping = 1.0f;
};

// Nodes from..to - 1 of the row, one at a time.
void FlowRowScalar(const SRows& rows, int32_t from, int32_t to);
// The whole row, its interior in vectors.
void FlowRow(const SRows& rows);

} // namespace FluidFlowRow
