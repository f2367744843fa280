#pragma once
#include <array>
#include <cstdint>

// How the sticker spray draws one sticker's variation: a weighted sum over
// sixteen test values (fixed, random, sequence, then thirteen measured at
// the pen). Every draw takes exactly one random number, used or not, so a
// stroke replayed from the same seeds gives the same stickers.
namespace stickerspray {

constexpr int kParams = 10;
constexpr int kTests = 16;

enum EParam : int {
    kRow = 0, kColumn = 1, kScale = 2, kAngle = 3, kHue = 4, kLightness = 5, kSaturation = 6, kOpacity = 7,
    kScatter = 8, kIndexOffset = 9
};
enum ETest : int {
    kFixed = 0, kRandom = 1, kSequence = 2, kTestHue = 3, kTestLightness = 4, kTestSaturation = 5, kAlpha = 6,
    kPressure = 7, kTilt = 8, kBearing = 9, kDirection = 10, kHorizontal = 11, kVertical = 12, kFromCentre = 13,
    kWheel = 14, kTwist = 15
};

using Amounts = std::array<std::array<float, kTests>, kParams>;

// The measured test values (entries 3 to 15; 0 to 2 are not read) and the
// number of stickers placed so far in the stroke.
struct TestValues {
    std::array<float, kTests> v{};
    int32_t nSequence = 0;
};

// One number in [0, 1) from the pair of seeds, which move on.
float Draw(uint32_t seeds[2]);

// An integer 0..max; with stepping the sequence walks in whole steps.
int32_t IntParam(int32_t max, const float* a, const TestValues& values, int stepping, uint32_t seeds[2]);
// A real 0..1, wrapped or limited; lift turns a negative term t into t + 1.
float RealParam(const float* a, const TestValues& values, int wrap, int lift, uint32_t seeds[2]);
// A real -1..1, each term's sum limited.
float SymmetricParam(const float* a, const TestValues& values, uint32_t seeds[2]);

} // namespace stickerspray
