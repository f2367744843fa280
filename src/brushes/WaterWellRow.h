#pragma once
#include <cstdint>

// The watercolour well's 1-2-1 blur over the bytes of a run of paint cells
// (8 bytes a cell): each byte j becomes (a[j] + 2 b[j] + c[j] + add) / 4,
// rounded down, keeps b[j], or becomes 0, as the lane rule of its place in
// the cell (j % 8) says. a and c are the neighbours of b along the pass.
namespace waterwell {

enum ELane : uint8_t { kFilter = 0, kKeep = 1, kZero = 2 };

struct SLanes {
    uint8_t aAdd[8];
    uint8_t aMode[8];
};

// out may be b itself; a and c must not overlap out.
void BlurBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n, const SLanes& lanes);
// The byte-by-byte form: the reference the vector form equals bit for bit.
void BlurBytesScalar(uint8_t* out, const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n,
                     const SLanes& lanes);

} // namespace waterwell
