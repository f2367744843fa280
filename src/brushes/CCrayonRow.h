#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// What the crayon's cells of one segment share when it works out how much
// colour each takes: the tilt's lean, the pressure at the segment's ends,
// the paper ranges it ramps between and the sharpness' terms.
struct SCrayonRow {
    // The tilt factor's size T and the lean's peak A across the head.
    float tilt = 0, peak = 0.05f;
    // The pressure at the segment's start and end.
    float p0 = 1, p1 = 1;
    // The previous and this segment's paper ranges.
    uint32_t prevLo = 0, prevHi = 0, lo = 0, hi = 0;
    // 0.2 (1 - sharpness) and the cap 230 + 25 sharpness.
    float rough = 0.1f, cap = 242.5f;
};

// The crayon's cross-section at v across where the stroke direction gives
// sigma (the sine that picks the leaning side; 1 for an upright pen).
float CrayonProfile(const SCrayonRow& row, float sigma, float v);

// The alpha a cell takes from a head cell of alpha nHeadAlpha at u along,
// with amount a, coverage and the paper grain under it, and the share of its
// height the crayon scrapes away.
struct SCrayonMark {
    int32_t alpha = 0;
    float scrape = 0;
};
SCrayonMark CrayonMark(const SCrayonRow& row, float u, float a, uint32_t nHeadAlpha, uint32_t nCoverage, int32_t nPaper);

// CrayonProfile of n cells at pAcross with sines pSigma into pAmount.
// Several cells at a time where the processor allows; equal bit for bit to
// CrayonProfileRowScalar.
void CrayonProfileRow(const SCrayonRow& row, const float* pSigma, const float* pAcross, int32_t n, float* pAmount);
// The cell-by-cell form, from cell i0 on.
void CrayonProfileRowScalar(const SCrayonRow& row, const float* pSigma, const float* pAcross, int32_t i0, int32_t n,
                            float* pAmount);

// CrayonMark of n cells (along pAlong, amounts pAmount, head cells pHead,
// coverages and paper grains) into pAlpha and pScrape. Several cells at a
// time where the processor allows; equal bit for bit to CrayonMarkRowScalar.
struct SCrayonCells {
    const float* pAlong = nullptr;
    const float* pAmount = nullptr;
    const CPaintCell* pHead = nullptr;
    const uint32_t* pCoverage = nullptr;
    const int32_t* pPaper = nullptr;
};
void CrayonMarkRow(const SCrayonRow& row, const SCrayonCells& cells, int32_t n, int32_t* pAlpha, float* pScrape);
// The cell-by-cell form, from cell i0 on.
void CrayonMarkRowScalar(const SCrayonRow& row, const SCrayonCells& cells, int32_t i0, int32_t n, int32_t* pAlpha,
                         float* pScrape);
