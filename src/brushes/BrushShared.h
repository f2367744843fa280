#pragma once
#include "tools/CToolBase.h"
#include "tools/CToolProperty.h"
#include <cstdint>
#include <span>

// Small pieces the pens and the pencil share.
namespace brushshared {

// One row of a brush's settings list: setting id (-1 a separator), control
// type and up to three control parameters (-1 none).
struct SPropertyRow {
    int nId;
    int nType;
    int p1 = -1;
    int p2 = -1;
    int p3 = -1;
};

// Adds the rows in order; a null list is accepted.
void AddPropertyRows(gCArray<CToolProperty*>* list, std::span<const SPropertyRow> rows);

// v changed by the pressure effect of amount a at input x: v x a for a > 0,
// v (1 + x a) otherwise; unchanged when the input does not drive it.
float PressureEffect(float v, float x, float a);

// The amount at (u, v) of a segment of the given kind, with its ends and a
// single dab shaped by a Gaussian falloff (dabAmount is what a single dab
// starts from); the segment body keeps the amount.
float ShapedEnds(int32_t kind, float u, float v, float amount, float dabAmount);

// The paper grain window at u along the segment: lo and hi interpolated in
// integers from the previous to the current range.
void GrainWindow(const int32_t prev[2], const int32_t cur[2], float u, int32_t& lo, int32_t& hi);

// Keeps the larger coverage: dst[i] = max(dst[i], src[i]); first and last
// get the first and last index that grew (first > last when none did).
void MaxCoverageRow(uint16_t* dst, const uint16_t* src, int32_t n, int32_t& first, int32_t& last);
// The same a value at a time: the reference the vector form equals.
void MaxCoverageRowScalar(uint16_t* dst, const uint16_t* src, int32_t n, int32_t& first, int32_t& last);

// Lays amounts (0..65536) over the coverage: dst[i] grows by
// (65535 - dst[i]) x src[i] / 65536; first and last as for MaxCoverageRow,
// counting only values that grew to nMark or more.
void AddCoverageRow(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                    uint32_t nMark = 0);
// The same a value at a time: the reference the vector form equals.
void AddCoverageRowScalar(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                          uint32_t nMark = 0);

} // namespace brushshared
