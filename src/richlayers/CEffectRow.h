#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "richlayers/CEffectStack.h"

// One row of a layer with effects: CEffectStack::Pixel for every column,
// once as the scalar reference and once in vectors for the stacks whose
// modes the vectors serve (normal, multiply and screen, every quality, no
// dissolve); both give the same bits.
namespace EffectRow {

struct SRowArgs {
    CPixel* m_pDest = nullptr;
    const CPixel* m_pSource = nullptr;
    // Each kind's map values along the row (a row of zeros for a kind
    // without a map).
    const uint16_t* m_apValues[CEffectStack::kKinds] = {};
    // 1 where an effect drew the column, 0 where the caller must.
    uint8_t* m_pHandled = nullptr;
    int32_t m_nCount = 0;
    uint32_t m_nOpacity = 256;
    uint32_t m_nSeed = 0;
    int32_t m_fIsolated = 0;
    int32_t m_fShown = 0;
};

void Reference(const CEffectStack& stack, const SRowArgs& row);
// Whether the vector row serves the stack's modes.
bool VectorServes(const CEffectStack& stack);
// The vector row (only for a stack it serves).
void Vector(const CEffectStack& stack, const SRowArgs& row);
// The vector row where it serves, else the reference.
void Composite(const CEffectStack& stack, const SRowArgs& row);

} // namespace EffectRow
