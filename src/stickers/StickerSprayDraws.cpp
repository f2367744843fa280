/*
 * Works out sticker spray parameters from signed factors, one per test, and the measured, random
 * and sequence values. IntParam, RealParam and SymmetricParam each take exactly one Draw, then
 * fold the tests in index order into a running value. That value is limited or wrapped after each
 * test, so the order of the tests matters. Draw advances the caller's seeds in place, so the order
 * of calls decides which parameter gets which random number.
 */
#include "stickers/StickerSprayDraws.h"

#include "base/gRound.h"

#include <algorithm>
#include <cmath>

namespace stickerspray {

namespace {

// Keeps the sign: -1.25 gives -0.25.
float Fraction(float u) { return u - std::trunc(u); }

// The fixed, random and measured test values; the sequence is apart.
float TestValue(int s, const TestValues& values, float random)
{
    return s == kFixed ? 1.0f : s == kRandom ? random : values.v[size_t(s)];
}

} // namespace

float Draw(uint32_t seeds[2])
{
    uint32_t& a = seeds[0];
    uint32_t& b = seeds[1];
    a = (a >> 16) + (a & 0xFFFFu) * 36969u + 0x343FDu;
    b = (b >> 16) + (b & 0xFFFFu) * 18000u + 0x9E3779B9u;
    const uint32_t x = a ^ b;
    // Uses 28 bits, scaled to 0 to 1; the largest values round up to exactly 1 as a float.
    return float(((x << 16) ^ x) & 0x0FFFFFFFu) * (1.0f / 268435456.0f);
}

int32_t IntParam(int32_t max, const float* a, const TestValues& values, int stepping, uint32_t seeds[2])
{
    const float M = float(max), N = float(values.nSequence);
    const float random = Draw(seeds);
    float acc = 0;
    for (int s = 0; s < kTests; ++s) {
        if (s == kSequence) {
            const float A = std::fabs(a[kSequence]);
            // With max 10, sequence 1 and factor 0.75, a non-zero stepping gives 0.5 * 9 + 1 =
            // 5.5. Its two branches meet at N when the factor is 0.5.
            const float step = stepping == 0 ? A * M * N
                               : A <= 0.5f   ? 2 * A * N
                                             : (2 * A - 1) * N * (M - 1) + N;
            acc = std::fmod(acc + (a[kSequence] < 0 ? -step : step), M + 1);
            // fmod keeps the sign, so with max 10 a value of -3 wraps to 8.
            if (acc < 0)
                acc += M + 1;
            continue;
        }
        const float t = a[s] * TestValue(s, values, random);
        acc = float(std::clamp(RoundHalfAway(acc + t * M), 0, max));
    }
    return RoundHalfAway(acc);
}

float RealParam(const float* a, const TestValues& values, int wrap, int lift, uint32_t seeds[2])
{
    const float N = float(values.nSequence);
    const float random = Draw(seeds);
    float acc = 0;
    for (int s = 0; s < kTests; ++s) {
        float t = 0;
        if (s == kRandom) {
            // Pulls the value towards the random number: at 0.2 with factor 0.5 and random 0.8 it
            // moves to 0.5.
            t = a[kRandom] * (random - acc);
        } else if (s == kSequence) {
            const float A = std::fabs(a[kSequence]), q = N / 255.0f;
            if (A <= 0.25f) {
                t = Fraction(a[kSequence] * 4 * q);
            } else {
                t = Fraction(q + (4 * A - 1) * N * 0.5f * 0.25f);
                if (a[kSequence] < 0)
                    t = -t;
            }
        } else {
            t = a[s] * TestValue(s, values, random);
        }
        // When limiting, -0.3 onto 0.5 gives 0.2, but lifted to 0.7 it gives 1; when wrapping,
        // both give 0.2.
        if (lift && t < 0)
            t += 1;
        if (wrap) {
            acc = std::fmod(acc + t, 1.0f);
            if (acc < 0)
                acc += 1;
        } else {
            acc = acc + t > 0 ? std::min(acc + t, 1.0f) : 0.0f;
        }
    }
    return acc;
}

namespace {

// The hue as a symmetric factor: up to 1 at a quarter turn, down past -1 beyond a half.
float HueFactor(float H)
{
    if (H < 0.25f)
        return 4 * H;
    if (H < 0.5f)
        return 1 - 4 * (H - 0.25f);
    return 4 * (H - 0.75f) - 1;
}

float SymmetricTerm(int s, const float* a, const TestValues& values, float random)
{
    const float N = float(values.nSequence);
    switch (s) {
    case kFixed: return a[kFixed];
    case kRandom: return a[kRandom] * (2 * random - 1);
    case kSequence: {
        const float A = std::fabs(a[kSequence]);
        // Starting at 0.5 makes sequence 0 contribute nothing. Factor 0.25 at sequence 51 gives u
        // = 0.7 and a term of 0.4.
        float u = (N / 255.0f) * 4 * A + 0.5f;
        if (A > 0.25f)
            u += (4 * A - 1) * N * 0.5f * 0.25f;
        const float t = 2 * (Fraction(u) - 0.5f);
        return a[kSequence] < 0 ? -t : t;
    }
    case kTestHue: return a[kTestHue] * HueFactor(values.v[kTestHue]);
    case kTestSaturation: {
        const float A = std::fabs(a[kTestSaturation]), S = values.v[kTestSaturation];
        if (A < 0.5f)
            return 2 * a[kTestSaturation] * (S - 1);
        const float t = 2 * (A - 0.5f) * (S - 1);
        return a[kTestSaturation] < 0 ? -t : t;
    }
    // A measured 0.5 is neutral; 0.75 with factor 1 adds 0.5.
    default: return 2 * a[s] * (values.v[size_t(s)] - 0.5f);
    }
}

} // namespace

float SymmetricParam(const float* a, const TestValues& values, uint32_t seeds[2])
{
    const float random = Draw(seeds);
    float acc = 0;
    for (int s = 0; s < kTests; ++s)
        acc = std::clamp(acc + SymmetricTerm(s, a, values, random), -1.0f, 1.0f);
    return acc;
}

} // namespace stickerspray
