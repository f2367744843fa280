// The vector form of CellFieldRow::Put: each cell as one 64-bit lane, the
// field's bits cleared and the value's laid in at the field's place.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CCellFieldRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "cells/CCellFieldRow.h"

// Compiled once, before the first target's pass.
#ifndef PICTOVA_CELL_FIELD_PLACE
#define PICTOVA_CELL_FIELD_PLACE
namespace CellFieldRow {

// Where a field lies in the cell's 64 bits (little-endian: the colour word
// first, then the height, byte 6 and byte 7).
struct SPlace {
    uint64_t nKeep;   // the cell's bits that stay
    uint32_t nMask;   // the value's bits that count
    int nShift;       // where they go
};

inline SPlace PlaceOf(EField eField)
{
    switch (eField) {
    case EField::Colour: return {0xFFFFFFFF00000000ull, 0xFFFFFFFFu, 0};
    case EField::Height: return {~(0xFFFFull << 32), 0xFFFFu, 32};
    case EField::Wet: return {~(0x01ull << 48), 0x01u, 48};
    case EField::Gloss: return {~(0xFEull << 48), 0xFEu, 48};
    case EField::GlossAndWet: return {~(0xFFull << 48), 0xFFu, 48};
    case EField::Metallic: return {~(0xFFull << 56), 0xFFu, 56};
    }
    return {~0ull, 0, 0};
}

} // namespace CellFieldRow
#endif

HWY_BEFORE_NAMESPACE();
namespace CellFieldRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

HWY_INLINE void PutBlock(uint64_t* pCells, const uint32_t* pValues, const SPlace& place)
{
    const hn::ScalableTag<uint64_t> d;
    const hn::Rebind<uint32_t, decltype(d)> d32;
    const auto v = hn::ShiftLeftSame(hn::And(hn::PromoteTo(d, hn::LoadU(d32, pValues)), hn::Set(d, uint64_t(place.nMask))),
                                     place.nShift);
    hn::StoreU(hn::Or(hn::And(hn::LoadU(d, pCells), hn::Set(d, place.nKeep)), v), d, pCells);
}

void Put(uint64_t* pCells, const uint32_t* pValues, int32_t n, const SPlace& place)
{
    constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(uint64_t);
    const size_t N = hn::Lanes(hn::ScalableTag<uint64_t>());
    size_t i = 0;
    for (; i + N <= size_t(n); i += N)
        PutBlock(pCells + i, pValues + i, place);
    if (i == size_t(n))
        return;
    // The row's tail through a padded copy: nothing past the row is touched.
    const size_t nLeft = size_t(n) - i;
    uint64_t aCells[kMaxLanes] = {};
    uint32_t aValues[kMaxLanes] = {};
    std::memcpy(aCells, pCells + i, nLeft * sizeof(uint64_t));
    std::memcpy(aValues, pValues + i, nLeft * sizeof(uint32_t));
    PutBlock(aCells, aValues, place);
    std::memcpy(pCells + i, aCells, nLeft * sizeof(uint64_t));
}

}  // namespace HWY_NAMESPACE
}  // namespace CellFieldRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace CellFieldRow {
HWY_EXPORT(Put);

static_assert(sizeof(CPaintCell) == sizeof(uint64_t), "a cell is one 64-bit word");

void Put(CPaintCell* pCells, const uint32_t* pValues, int32_t n, EField eField)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(Put)(reinterpret_cast<uint64_t*>(pCells), pValues, n, PlaceOf(eField));
}

uint64_t Bits(EField eField)
{
    return ~PlaceOf(eField).nKeep;
}

void PutReference(CPaintCell* pCells, const uint32_t* pValues, int32_t n, EField eField)
{
    for (int32_t x = 0; x < n; ++x) {
        CPaintCell& c = pCells[x];
        const uint32_t v = pValues[x];
        switch (eField) {
        case EField::Colour: c.m_nColour = v; break;
        case EField::Height: c.m_nHeight = uint16_t(v); break;
        case EField::Wet: c.m_nGlossWet = uint8_t((c.m_nGlossWet & 0xFE) | (v & 1)); break;
        case EField::Gloss: c.m_nGlossWet = uint8_t((v & 0xFE) | c.Wet()); break;
        case EField::GlossAndWet: c.m_nGlossWet = uint8_t(v); break;
        case EField::Metallic: c.m_nMetallic = uint8_t(v); break;
        }
    }
}

} // namespace CellFieldRow
#endif
