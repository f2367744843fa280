// The outline's ring rows in vector code give the reference's bits on every
// target the processor has, on random rows of odd widths.
#include "menus/COutlineRing.h"
#include "raster/TargetsKit.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace OutlineRing;

// The guard pixels around a row must stay as they are.
constexpr int kGuard = 8;
constexpr uint32_t kGuardValue = 0x5A5A5A5Au;

template <class Ring>
using RowProc = void (*)(const Ring&, int32_t, int32_t, int32_t, uint32_t*);

template <class Ring>
void ExpectSameRows(const Ring& ring, RowProc<Ring> vector, RowProc<Ring> reference, std::mt19937& random,
                    const char* target)
{
    std::uniform_int_distribution<uint32_t> pixel;
    for (const int width : kRowWidths)
        for (const int offset : kRowOffsets) {
            const int32_t x0 = int32_t(ring.cx) - width / 2 + offset - 2;
            for (int32_t y = int32_t(ring.cy - ring.w) - 60; y < int32_t(ring.cy) + 60; y += 7) {
                std::vector<uint32_t> a(size_t(width + 2 * kGuard), kGuardValue);
                for (int i = 0; i < width; ++i)
                    a[size_t(kGuard + i)] = pixel(random);
                std::vector<uint32_t> b = a;
                vector(ring, y, x0, width, a.data() + kGuard);
                reference(ring, y, x0, width, b.data() + kGuard);
                ASSERT_EQ(a, b) << target << " width " << width << " offset " << offset << " row " << y;
            }
        }
}

template <class Ring> void Turn(Ring& ring, float turn)
{
    ring.ux = std::cos(turn), ring.uy = -std::sin(turn), ring.vx = std::sin(turn), ring.vy = std::cos(turn);
}

TEST(OutlineRingRowTest, EveryTargetGivesTheReferencesBits)
{
    std::mt19937 random(0x7E57);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    ForEachVectorTarget([&](const char* target) {
        for (int round = 0; round < 6; ++round) {
            SOval oval;
            oval.cx = 40.0f + unit(random), oval.cy = 50.0f + unit(random);
            oval.w = round % 2 ? 2.7f : 1.7f;
            oval.a = 10.0f + 40.0f * unit(random);
            oval.b = oval.a * (0.15f + unit(random));
            Turn(oval, 6.3f * unit(random));
            ExpectSameRows<SOval>(oval, OvalRow, OvalRowReference, random, target);
            STilted tilted;
            static_cast<SRing&>(tilted) = oval;
            tilted.r = oval.a;
            tilted.t = unit(random);
            ExpectSameRows<STilted>(tilted, TiltedRow, TiltedRowReference, random, target);
            SDashes dashes;
            static_cast<SOval&>(dashes) = oval;
            dashes.b = oval.a * 0.05f;
            dashes.turn = 6.28f * unit(random);
            ExpectSameRows<SDashes>(dashes, DashRow, DashRowReference, random, target);
        }
    });
}

TEST(OutlineRingRowTest, AShadedPixelTakesTheToneOfItsDistanceAndKeepsItsAlpha)
{
    struct SCase {
        float e;
        uint32_t expected;
    } cases[] = {
        {-1.0f, 0x40474747u}, // inside: the dark tone at coverage 179 of 255
        {-0.5f, 0x402F2F2Fu}, // the dark tone at full coverage
        {0.0f, 0x40808080u},  // on the line: half way, the background's grey
        {0.5f, 0x40D1D1D1u},  // the light tone at full coverage
        {3.0f, 0x40808080u},  // beyond the half-width: untouched
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ShadePixel(0x40808080u, c.e, 1.7f), c.expected) << c.e;
}

} // namespace
