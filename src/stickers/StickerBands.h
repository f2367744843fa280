#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cells/CRenderBands.h"

// How sticker work is cut into bands of rows.

// The rendering of a placed sticker: at most min(2 x processors + 1, 16)
// bands of at least 4 rows, one band below 12 rows, with one processor or
// with multi-threading off.
std::vector<CRenderBands::SBand> StickerRenderBands(int32_t nRows);

// StickerRenderBands for rows that write a half-size map: every band but the
// first starts on a row r with r + nOffset even, so that the two rows of a
// map row always fall into one band.
std::vector<CRenderBands::SBand> StickerPairedRenderBands(int32_t nRows, int32_t nOffset);

// A sticker layer's composite: bands of max(4, rows / (2n) + 1) rows, at
// most 2n + 1, for n processors; one band for 11 rows or fewer, one
// processor or multi-threading off.
std::vector<CRenderBands::SBand> StickerLayerBands(int32_t nRows, int32_t nProcessors, bool fMultiThread);

// The sticker spray's rendering into a paint layer: n = min(2 x processors
// + 1, 16) jobs of max(4, rows / (n - 1) + 1) rows, handed out until the
// rows are covered; one band for 15 rows or fewer, one processor or with
// multi-threading off.
std::vector<CRenderBands::SBand> StickerSprayBands(int32_t nRows, int32_t nProcessors, bool fMultiThread);

// work(first, end) for every band, on the thread pool when there are
// several; it returns when all are done.
void RunStickerBands(const std::vector<CRenderBands::SBand>& bands, const std::function<void(int32_t, int32_t)>& work);
