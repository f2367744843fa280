#pragma once
#include "base/gMaths.h"
#include <cstdint>

class CImNav8;
struct CPaintCell;

// The rows of a bitmap brush dab, each once value by value (the reference)
// and once several values at a time where the processor allows; the two
// give the same results bit for bit.
namespace bitmapdab {

// A position in 16.16 fixed point, rounded half away from zero.
inline int32_t Fixed(float v) { return int32_t(LRound(v * 65536.0f)); }

// The coverage of a row: each head sample (0..255) times the dab's strength
// factor s (at most 257), thinned by the grain sample g when a grain row is
// given as c x g / 255, rounded down. The result lies in 0..65535.
void CoverageRow(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n);
void CoverageRowScalar(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n);

// Where a row of the dab reads the head level: canvas column x lies at
// u = ((x - cx) cos - dy sin + R) k and v = ((x - cx) sin + dy cos + R) k
// level pixels, dy the row's offset from the dab centre.
struct SHeadRow {
    int32_t nLeft = 0;
    float rCentreX = 0, rDy = 0;
    float rSin = 0, rCos = 1;
    float rR = 0, rK = 1;
};
// The head at columns nLeft.. nLeft + n - 1: the level's bilinear sample
// at (u, v) in 16.16 (rounded half away from zero), 0 outside the level.
void HeadRow(const CImNav8& level, const SHeadRow& row, uint8_t* pOut, int32_t n);
void HeadRowScalar(const CImNav8& level, const SHeadRow& row, uint8_t* pOut, int32_t n);
// The points (u, v) in 16.16 at which HeadRow reads those columns.
void HeadPointsRow(const SHeadRow& row, int32_t* pU, int32_t* pV, int32_t n);
void HeadPointsRowScalar(const SHeadRow& row, int32_t* pU, int32_t* pV, int32_t n);

// Where a row of the head picks paint up off the canvas: head column i lies
// at x = ((i - cw) cos - dr sin) / k + cx, y = ((i - cw) sin + dr cos) / k + cy;
// its pick-up is round(keep x the head's value).
struct SPickRow {
    float rCw = 0, rDr = 0;
    float rSin = 0, rCos = 1, rK = 1;
    float rCx = 0, rCy = 0;
    float rKeep = 1;
};
// A point far off the canvas: nothing is picked up there.
inline constexpr int32_t kNoPoint = -0x40000000;
inline uint32_t PickUpOf(const SPickRow& row, uint8_t head) { return uint32_t(LRound(row.rKeep * float(head))); }
inline void PickPoint(const SPickRow& row, int32_t i, float& x, float& y)
{
    const float di = float(i) - row.rCw;
    x = (di * row.rCos - row.rDr * row.rSin) / row.rK + row.rCx;
    y = (di * row.rSin + row.rDr * row.rCos) / row.rK + row.rCy;
}
// The paint the head's value picks up from a colour sampled under it: the
// colour at alpha ((pick-up + 1) x (colour >> 8)) >> 24, or none (0) where
// that alpha is 0.
inline uint32_t PickedPaint(const SPickRow& row, uint8_t head, uint32_t colour)
{
    const uint32_t alpha = ((PickUpOf(row, head) + 1) * (colour >> 8)) >> 24;
    return alpha == 0 ? 0 : (colour & 0xFFFFFFu) | (alpha << 24);
}
// PickedPaint of head columns 0..n - 1 from the colours sampled at their
// points; first and last get the first and last column with paint (n and -1
// where none has).
void PickedPaintRow(const uint8_t* pHead, const SPickRow& row, const uint32_t* pSampled, uint32_t* pPaint, int32_t n,
                    int32_t& first, int32_t& last);
void PickedPaintRowScalar(const uint8_t* pHead, const SPickRow& row, const uint32_t* pSampled, uint32_t* pPaint,
                          int32_t n, int32_t& first, int32_t& last);
// The points of head columns 0..n - 1 in 16.16 (kNoPoint where the pick-up
// is 0).
void PickPointsRow(const uint8_t* pHead, const SPickRow& row, int32_t* pX, int32_t* pY, int32_t n);
void PickPointsRowScalar(const uint8_t* pHead, const SPickRow& row, int32_t* pX, int32_t* pY, int32_t n);

// The paper grain thins the coverage: with pv = the paper value less the
// range's low end, clamped to 0..nRange, c loses
// (((nRange - pv) x nDepth / nRange) x c + 0x7FFF) >> 16 (nDepth 0..65535,
// nRange above 0).
void PaperRow(uint32_t* pCover, const int32_t* pPaper, int32_t n, int32_t nLow, int32_t nRange, uint32_t nDepth);
void PaperRowScalar(uint32_t* pCover, const int32_t* pPaper, int32_t n, int32_t nLow, int32_t nRange,
                    uint32_t nDepth);

// The lightness variation of a transit dab: the word w grows under the
// coverage c as usual, then moves toward a target by nAmount / 65536, the
// target lying from w toward 0xFFFF (fUp) or 0 by round(c x rPush) / 65536.
struct SLightness {
    uint32_t nAmount = 0;  // round(lightness variation x 65535)
    float rPush = 0;       // |d|
    bool fUp = false;      // d > 0
};
// Coverage src (0..65535) laid over the words dst; first and last get the
// first and last index that changed (first > last when none did).
void LightenRow(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                const SLightness& v);
void LightenRowScalar(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                      const SLightness& v);

// One cell erased under coverage c (0..65535): H the paint height,
// e = ((H + 280) c) >> 16 is taken from it; when that empties it, the
// excess x = e - H takes min(alpha, x) of the alpha, min(2x, gloss) of the
// gloss (clearing the wet bit) and min(metal, x) of the metal value.
void EraseCell(CPaintCell& cell, uint32_t c);
// The cells of a row erased under the coverage; first and last get the
// first and last index that changed (first > last when none did).
void EraseRow(CPaintCell* pCells, const uint32_t* pCover, int32_t n, int32_t& first, int32_t& last);
void EraseRowScalar(CPaintCell* pCells, const uint32_t* pCover, int32_t n, int32_t& first, int32_t& last);

} // namespace bitmapdab
