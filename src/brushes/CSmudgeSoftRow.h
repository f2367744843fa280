#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// Where the soft blend lays its carried paint along one row of its disc:
// cell i of the row lies at x0 + i, (x - cx) rInv and dy the offsets from
// the disc's centre in radii, s the loading's scale of the falloff.
struct SSoftDiscRow {
    int32_t x0 = 0;
    float cx = 0, rInv = 1, dy = 0, s = 0;
};

// The weight of each of n carried cells pCarry along the row: 0 outside the
// disc or over a carry cell that holds no paint yet, else the tools'
// Gaussian table at the squared distance, times s, at most 1. Several cells at a time where the processor allows; equal
// bit for bit to SoftDiscWeightsScalar.
void SoftDiscWeights(const CPaintCell* pCarry, const SSoftDiscRow& row, int32_t n,
                     float* pWeight);
// The cell-by-cell form, from cell i0 on.
void SoftDiscWeightsScalar(const CPaintCell* pCarry, const SSoftDiscRow& row, int32_t i0,
                           int32_t n, float* pWeight);

// Where the soft blend picks up paint along one row: cell i of the row at
// x0 + i reads the layer's column round(x0 + i - dx), and takes what it
// reads whole over a carry cell that holds no paint yet, else by keep; a
// column outside 0 .. width - 1 is not read (weight 0). Several cells at a
// time where the processor allows; equal bit for bit to
// SoftSourceRowScalar.
struct SSoftSourceRow {
    int32_t x0 = 0, width = 0;
    float dx = 0, keep = 0;
};
void SoftSourceRow(const CPaintCell* pCarry, const SSoftSourceRow& row, int32_t n, int32_t* pColumn,
                   float* pWeight);
// The cell-by-cell form, from cell i0 on.
void SoftSourceRowScalar(const CPaintCell* pCarry, const SSoftSourceRow& row, int32_t i0, int32_t n,
                         int32_t* pColumn, float* pWeight);
