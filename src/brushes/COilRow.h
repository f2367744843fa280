#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCell.h"

// What the oil brush's cells of one segment share when it works out the
// paint each takes: the thinning's weight on the head's height, the paint
// body's, whether the paint is dry, and the paper ranges it ramps between.
struct SOilRow {
    // The paper values the vector form takes: well inside the 32-bit
    // products it forms.
    static constexpr int32_t kPaperLimit = 1 << 20;
    // 1 - 0.8 min(1, 2 thinning), and 6 body^2 + 1.
    float W = 1, body = 1;
    bool fDry = false;
    // The previous and this segment's paper ranges.
    uint32_t prevLo = 0, prevHi = 0, lo = 0, hi = 0;
};

// What a cell takes from a head cell of alpha nHeadAlpha and height
// nHeadHeight at u along, with amount a, coverage and the paper grain under
// it: the alpha of the paint blended in, the cell's new height, and the
// head's height weighed by the thinning (which the gloss and a runny cell
// go by).
struct SOilMark {
    int32_t alpha = 0;
    uint32_t height = 0;
    int32_t N = 0;
};
// Inline: the cell-by-cell lay calls it for every cell it paints.
inline SOilMark OilMark(const SOilRow& row, const CPaintCell& cell, float u, float a, uint32_t nHeadAlpha,
                        uint32_t nHeadHeight, uint32_t nCoverage, int32_t nPaper)
{
    using mixmath::Round;
    using mixmath::Step;
    SOilMark mark;
    int32_t alpha = Round(float(nHeadAlpha) * float(nCoverage) * a) >> 8;
    const int32_t wetw = cell.Wet() && !row.fDry ? 256 : 0;
    const uint32_t t = uint32_t(Round((3 - 2 * u) * u * u * 256));
    const int32_t gHi = int32_t(Step(row.prevHi, row.hi, t));
    const int32_t gLo = int32_t(Step(row.prevLo, row.lo, t));
    const int32_t gr = std::clamp(nPaper, std::min(gLo, gHi), std::max(gLo, gHi));
    const int32_t K = cell.m_nHeight;
    const int32_t base = gr + (((256 - wetw) * K) >> 9);
    const int32_t N = Round(float(nHeadHeight) * row.W);
    const int32_t T = Round(row.body * float((alpha * N) / 1900)) & 0xFFFF;
    const int64_t target = std::clamp<int64_t>(K + ((int64_t(alpha + 1) * (gLo + T - ((wetw * K) >> 8) - base)) >> 8), 0, 65535);
    const int64_t k16 = Round(65535 * a);
    const int64_t move = (std::abs(target - K) * k16 + 32767) >> 16;
    mark.height = uint16_t(target < K ? K - move : K + move);
    if (N <= 32) {
        // A thin head's paint sinks into the paper's valleys.
        const float s = float(N) / 32;
        const float a2 = (256 - float(alpha)) * s + float(alpha);
        const float ratio = float(base - gLo) / float(std::max(1, std::max(base, gHi) - gLo));
        alpha = Round(((1 - s) * ratio * a2 + s * a2) * float(alpha)) >> 8;
    }
    mark.alpha = std::clamp(alpha, 0, 255);
    mark.N = N;
    return mark;
}

// The rows a run of cells takes its marks from: the canvas cells, along,
// amounts, head cells and their heights, coverages and paper grains.
struct SOilCells {
    const CPaintCell* pCells = nullptr;
    const float* pAlong = nullptr;
    const float* pAmount = nullptr;
    const CPaintCell* pHead = nullptr;
    const uint32_t* pHeight = nullptr;
    const uint32_t* pCoverage = nullptr;
    const int32_t* pPaper = nullptr;
};
// The rows the marks go into.
struct SOilMarks {
    int32_t* pAlpha = nullptr;
    uint32_t* pHeight = nullptr;
    int32_t* pN = nullptr;
};
// OilMark of n cells into the marks' rows: several cells at a time where
// the processor allows, equal bit for bit to OilMarkRowScalar.
void OilMarkRow(const SOilRow& row, const SOilCells& cells, int32_t n, const SOilMarks& marks);
// The cell-by-cell form of cells i0 .. n - 1.
void OilMarkRowScalar(const SOilRow& row, const SOilCells& cells, int32_t i0, int32_t n, const SOilMarks& marks);
