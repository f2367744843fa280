#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/CPixel.h"

// One cell of wet paint, 8 bytes, the same in memory, in the swap file and in
// every stream:
//   bytes 0-3  colour, a CPixel word 0xAARRGGBB with straight alpha
//   bytes 4-5  paint height (uint16)
//   byte 6     bit 0 the wet bit, bits 1-7 the gloss (the byte with bit 0 clear)
//   byte 7     the metallic value
// Bytes 4 to 7 read as one little-endian word are the cell's second word. A
// cell whose alpha and second word are both 0 is empty, whatever its red,
// green and blue; the cells of absent tiles read as eight zero bytes.
//
// The blends are exact integer arithmetic, shared by every brush, copy and
// transform: colours in the linear scale of a gamma table where stated, gloss
// and metallic as bytes, height as a uint16, and the wet bit never mixed by a
// cell blend. A plain value without a constructor, copied bytewise.
struct CPaintCell {
    uint32_t m_nColour;
    uint16_t m_nHeight;
    uint8_t m_nGlossWet;
    uint8_t m_nMetallic;

    CPixel Colour() const { return CPixel(m_nColour); }
    uint32_t Alpha() const { return m_nColour >> 24; }
    uint32_t Gloss() const { return m_nGlossWet & 0xFEu; }
    uint32_t Wet() const { return m_nGlossWet & 1u; }
    uint32_t SecondWord() const
    {
        uint32_t n;
        std::memcpy(&n, &m_nHeight, sizeof n);
        return n;
    }
    bool IsEmpty() const { return Alpha() == 0 && SecondWord() == 0; }
    friend bool operator==(const CPaintCell& a, const CPaintCell& b)
    {
        return a.m_nColour == b.m_nColour && a.SecondWord() == b.SecondWord();
    }

    // Lays paint of colour s with gloss g and metallic value m over the cell,
    // colours composited in the table's linear scale. Height and wet bit stay.
    void GammaAlphaBlend(CPixel s, int nGloss, int nMetallic, const CPixel::CGammaTable& gt);
    // Composites the source cell over this one.
    void Blend(const CPaintCell& source);
    // Moves every component toward the other cell by t of 255 (t = 255 copies
    // the other cell whole) or of 256 (t = 256 copies).
    void Lerp255(const CPaintCell& other, unsigned t);
    void Lerp256(const CPaintCell& other, unsigned t);
    // This cell becomes the bilinear mix of top left, top right, bottom left
    // and bottom right by fractions fx, fy of 0..255.
    void Blerp(const CPaintCell& c00, const CPaintCell& c10, const CPaintCell& c01, const CPaintCell& c11, int fx,
               int fy);

    // Lerp255 of each of n cells toward the other row's cell at the same
    // index by the weight at that index, several cells at a time where the
    // processor allows; the result equals the cell-by-cell form bit for bit.
    static void Lerp255Row(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n);
    // The cell-by-cell form of Lerp255Row.
    static void Lerp255RowScalar(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n);

    // Blerp of n cells at once: cell i of pOut from the four cells at i of
    // p00, p10, p01 and p11 by pFx[i] and pFy[i]; several cells at a time
    // where the processor allows, equal to the cell-by-cell form bit for bit.
    static void BlerpRow(const CPaintCell* p00, const CPaintCell* p10, const CPaintCell* p01, const CPaintCell* p11,
                         const uint8_t* pFx, const uint8_t* pFy, int32_t n, CPaintCell* pOut);
    // The cell-by-cell form of BlerpRow.
    static void BlerpRowScalar(const CPaintCell* p00, const CPaintCell* p10, const CPaintCell* p01,
                               const CPaintCell* p11, const uint8_t* pFx, const uint8_t* pFy, int32_t n,
                               CPaintCell* pOut);

    // The two interpolations of the blends, on unsigned values.
    // Rounded lerp: a toward b by w of 256.
    static constexpr uint32_t RoundLerp(uint32_t a, uint32_t b, uint32_t w) { return CPixel::Step(a, b, w); }
    // Floor lerp: a + floor((b - a) * s / 65536), s of 65536.
    static constexpr uint32_t FloorLerp(uint32_t a, uint32_t b, uint32_t s)
    {
        return uint32_t(int32_t(a) + ((int32_t(b) - int32_t(a)) * int32_t(s) >> 16));
    }
    // A byte weight 0..255 as a weight of 256 (128 becomes 129, 255 becomes 256).
    static constexpr uint32_t Weight256(uint32_t t) { return t + (t >> 7); }

private:
    void SetSecondWord(uint32_t n) { std::memcpy(&m_nHeight, &n, sizeof n); }
    // The material and height part of Lerp255 and Lerp256 by a weight of 256.
    void LerpMaterial(const CPaintCell& other, uint32_t w);
    void LerpColour(const CPaintCell& other, uint32_t w);
};

static_assert(sizeof(CPaintCell) == 8, "a paint cell is 8 bytes");
static_assert(std::is_trivially_copyable_v<CPaintCell> && std::is_trivial_v<CPaintCell>,
              "paint cells are plain bytes");

// The empty cell, all eight bytes zero.
inline constexpr CPaintCell kEmptyCell{0, 0, 0, 0};
