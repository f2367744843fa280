/*
 * Computes the same rows one element at a time and defines the exact results the vector bodies
 * must match. Those bodies also call these row functions for their leftover elements. GlowPixel
 * holds the glow arithmetic, and ScalarGlow applies it along a row.
 */
#include <algorithm>

#include "widgets/CEffectRow.h"

namespace EffectRow {

void ScalarProfile(int32_t* pOut, const float* pProfile, float k1, float k2, int32_t limit, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = std::min(limit, int32_t((pProfile[i] * k1) * k2 + 0.5f));
}

uint32_t GlowPixel(uint32_t pixel, uint32_t colour, int32_t amount)
{
    const int32_t A = int32_t(colour >> 24);
    if (amount == 0 || A == 0 || (pixel & 0xFFFFFF) == 0xFFFFFF)
        return pixel;
    // A channel of 255 with alpha 255 and amount 256 adds (255 * 255 * 256) >> 16 = 254.
    const int32_t f = A * amount;
    int32_t R = int32_t((pixel >> 16) & 0xFF) + ((int32_t((colour >> 16) & 0xFF) * f) >> 16);
    int32_t G = int32_t((pixel >> 8) & 0xFF) + ((int32_t((colour >> 8) & 0xFF) * f) >> 16);
    int32_t B = int32_t(pixel & 0xFF) + ((int32_t(colour & 0xFF) * f) >> 16);
    // Red's excess to red, whatever red cannot take to s.
    const auto intoRed = [&R](int32_t x) {
        const int32_t t = R + x;
        R = std::min(t, 255);
        return std::max(t - 255, 0);
    };
    if (R > 255) {
        // Half of the excess goes to each of the other two channels: red 275 adds 10 to green and
        // 10 to blue.
        const int32_t x = (R - 255) >> 1;
        G += x;
        B += x;
        R = 255;
    }
    if (G > 255) {
        const int32_t x = (G - 255) >> 1;
        // Blue gets its own half plus whatever red has no room for, and may itself overflow into
        // the next step.
        B += x + intoRed(x);
        G = 255;
    }
    if (B > 255) {
        const int32_t x = (B - 255) >> 1;
        G += x + intoRed(x);
        if (G > 255) {
            // Red is the last place for light to go, so anything above 255 here is dropped.
            R = std::min(R + G - 255, 255);
            G = 255;
        }
        B = 255;
    }
    return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

void ScalarGlow(uint32_t* pDest, const int32_t* pAmount, uint32_t colour, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pDest[i] = GlowPixel(pDest[i], colour, pAmount[i]);
}

void ScalarWideAlphas(uint32_t* pOut, const uint32_t* pIn, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = (pIn[i] >> 24) * 257;
}

void ScalarHighBytes(uint8_t* pOut, const uint32_t* pIn, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        pOut[i] = uint8_t(pIn[i] >> 8);
}

} // namespace EffectRow
