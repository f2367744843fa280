/*
 * Checks the numeric and low-level helpers: the sine table, triangle and circle geometry,
 * rounding, matrix inversion, sorting, pixel blending, UUIDs and day counts. Expected values come
 * from hand calculation, the standard library or a property such as a matrix times its inverse
 * giving the identity. The sort tests use the comparator's integer context to pass either an
 * element size or a pointer to a counter. Generated numbers come from fixed seeds, so a failure in
 * them can be repeated.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/CMatrix.h"
#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "base/gCString.h"
#include "base/gDate.h"
#include "base/gMaths.h"
#include "base/gQuickSort.h"
#include "base/gUUID.h"
#include "platform/PlatformBackend.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- QuickSort helpers ---

// Elements are compared as raw bytes; the context carries the element size.
int CompareBytes(const void* a, const void* b, unsigned long long nSize)
{
    return std::memcmp(a, b, nSize);
}

// Cuts the buffer into one string per element; its length must be a multiple of nSize. Strings
// compare as unsigned bytes, just as memcmp does, so std::sort on them gives the order QuickSort
// should reach.
std::vector<std::string> Split(const std::vector<unsigned char>& bytes, int nSize)
{
    std::vector<std::string> elements;
    for (size_t i = 0; i < bytes.size(); i += nSize)
        elements.emplace_back(reinterpret_cast<const char*>(&bytes[i]), nSize);
    return elements;
}

// Carries the input and the comparison count through the thread's void pointer and again through
// the sort's integer context.
struct SEqualSortJob {
    std::vector<int> values;
    long long nCompares = 0;
};

// Calls every pair equal, the input on which a plain two-way partition can degrade badly. The
// plain counter is enough because just one thread sorts and the caller reads it after the join.
int CountingEqual(const void*, const void*, unsigned long long context)
{
    ++reinterpret_cast<SEqualSortJob*>(context)->nCompares;
    return 0;
}

void* SortAllEqual(void* pJob)
{
    auto* job = static_cast<SEqualSortJob*>(pJob);
    QuickSort(job->values.data(), int(job->values.size()), int(sizeof(int)), CountingEqual,
              reinterpret_cast<unsigned long long>(job));
    return nullptr;
}

// Runs fn(arg) on a thread with a small stack, as the worker threads have.
void RunOnSmallStack(void* (*fn)(void*), void* arg)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // With 256 KiB, recursion that grew with the number of elements would overflow the stack
    // instead of passing unnoticed.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, fn, arg), 0);
    // The argument lives on the caller's stack, so the thread must end before this function
    // returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace

TEST(SinCosLut, HoldsSineAndCosineOfTheSteps)
{
    InitSinCosLut();
    InitSinCosLut(); // a second call changes nothing
    EXPECT_EQ(g_SinCosLut[0][0], 0.0f);
    EXPECT_EQ(g_SinCosLut[0][1], 1.0f);
    // The divisor is 7999, so entry 7999 is a full turn and entry 8000 lies one step past it.
    const float rAngle = 2000 * 6.2831855f / 7999;
    EXPECT_FLOAT_EQ(g_SinCosLut[2000][0], std::sin(rAngle));
    EXPECT_FLOAT_EQ(g_SinCosLut[2000][1], std::cos(rAngle));
    EXPECT_NEAR(g_SinCosLut[8000][0], std::sin(8000 * 6.2831855f / 7999), 1e-6f);

    float s, c;
    LookUpSinCos(kPi / 6, s, c);
    // The angle falls at entry 666.58. The nearest entry would be off by about 0.0003, so this
    // tolerance passes only if the lookup interpolates.
    EXPECT_NEAR(s, 0.5f, 1e-5f);
    LookUpSinCos(-kPi / 3, s, c);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    EXPECT_NEAR(s, -std::sqrt(3.0f) / 2, 1e-5f);
    LookUpSinCos(-1e-9f, s, c); // wraps to just under 2pi: the last step of the table
    EXPECT_NEAR(c, 1.0f, 1e-5f);
}

TEST(Maths, TrianglesAndCircles)
{
    const gCRPoint a{0, 0}, b{10, 0}, c{0, 10};
    struct Case {
        gCRPoint p;
        bool fInside;
    } cases[] = {{{2, 2}, true}, {{4.9f, 4.9f}, true}, {{6, 6}, false}, {{-1, 2}, false}, {{2, -1}, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(PointInTriangle(k.p, a, b, c), k.fInside) << k.p.x << "," << k.p.y;
        // Swapping two corners reverses the winding, which must not change the answer.
        EXPECT_EQ(PointInTriangle(k.p, a, c, b), k.fInside) << k.p.x << "," << k.p.y;
    }
    EXPECT_TRUE(PointInTriangle({5, 5}, a, b, c)); // on an edge, from its non-negative side

    // Only opposite signs are required, not which order is positive.
    EXPECT_LT(TriangleWinding(a, b, c) * TriangleWinding(a, c, b), 0);
    EXPECT_EQ(TriangleWinding(a, b, gCRPoint{20, 0}), 0);

    // These start values show what a failed call does: for the collinear points below, the radius
    // becomes 0 and the centre stays as it was.
    gCRPoint centre{7, 7};
    float r = -1;
    CircleFromThreePoints({0, 1}, {1, 0}, {-1, 0}, centre, r);
    EXPECT_NEAR(centre.x, 0, 1e-6f);
    EXPECT_NEAR(centre.y, 0, 1e-6f);
    EXPECT_NEAR(r, 1, 1e-6f);
    centre = {7, 7};
    CircleFromThreePoints({0, 0}, {1, 1}, {2, 2}, centre, r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(centre.x, 7);

    EXPECT_NEAR(AngleBetweenVectors({1, 0}, {0, 0}, {0, 1}), kPi / 2, 1e-6f);
    // The middle argument is the common origin: from (1, 1) the two vectors are (2, 2) and (-2,
    // -2), which point opposite ways.
    EXPECT_NEAR(AngleBetweenVectors({3, 3}, {1, 1}, {-1, -1}), kPi, 1e-6f);
    // Rounding can push the cosine of parallel vectors just past 1, where an arc cosine has no
    // value.
    EXPECT_EQ(AngleBetweenVectors({0.1f, 0.3f}, {0, 0}, {0.2f, 0.6f}), 0); // parallel: no NaN
}

TEST(Maths, OvershootPassesItsMarks)
{
    for (float amount : {0.0f, 1.0f, 2.5f}) {
        EXPECT_EQ(Overshoot(0, amount), 0);
        // The curve rises above 1, dips below it and settles at 1. With amount 2.5 the marks are
        // 1.25 at 0.8 and 0.875 at 0.92; with amount 0 both are 1.
        EXPECT_FLOAT_EQ(Overshoot(0.8f, amount), 1 + 0.1f * amount);
        EXPECT_FLOAT_EQ(Overshoot(0.92f, amount), 1 - 0.05f * amount);
        EXPECT_FLOAT_EQ(Overshoot(1, amount), 1);
    }
    EXPECT_GT(Overshoot(0.86f, 1), 1 - 0.05f);
    EXPECT_LT(Overshoot(0.86f, 1), 1 + 0.1f);
}

// The inline rounding gives what the library's lround gives: at and beside
// every half, at the edges of the exact range, for infinities, NaN and values
// beyond a long, and for floats and doubles of random bits.
TEST(Maths, LRoundIsTheLibrarysRounding)
{
    std::vector<float> floats{0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -2.5f, 0x1p23f, -0x1p23f, 0x1p63f, -0x1p63f, 0x1p62f,
                              INFINITY, -INFINITY, NAN, -NAN, 1e30f, -1e30f, std::numeric_limits<float>::denorm_min()};
    // The neighbours catch rounding done by adding one half: the float just below 0.5 plus 0.5
    // rounds to 1, while lround gives 0.
    for (float f = -40.0f; f <= 40.0f; f += 0.5f)
        for (const float g : {f, std::nextafter(f, -100.0f), std::nextafter(f, 100.0f)})
            floats.push_back(g);
    // Floats are 0.5 apart from 2^22 and 1 apart from 2^23, so this is where fractions run out.
    for (const float big : {0x1p22f, 0x1p23f, 0x1p24f})
        for (const float g : {big, std::nextafter(big, 0.0f), big + 0.5f, big - 0.5f, -big - 0.5f})
            floats.push_back(g);
    std::mt19937 random(7);
    for (int i = 0; i < 1000000; ++i) {
        const uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        floats.push_back(f);
        // Random bits seldom give moderate values with a fraction, so this adds values in steps of
        // 1/64, up to about 1562 either side of zero.
        floats.push_back(float(int32_t(bits) % 100000) / 64.0f);
    }
    for (const float f : floats) {
        ASSERT_EQ(LRound(f), std::lround(f)) << f;
        // The factor fills bits that a float can't hold, so the double version gets inputs of its
        // own.
        const double d = double(f) * 1.0000001;
        ASSERT_EQ(LRound(d), std::lround(d)) << d;
    }
    // Doubles lose their fraction at 2^52; the value one half below it must round away from zero,
    // up to 2^52.
    for (const double d : {0x1p52, -0x1p52, 0x1p52 - 0.5, 0x1p63, -0x1p63, double(NAN), 4503599627370495.5})
        EXPECT_EQ(LRound(d), std::lround(d)) << d;
}

TEST(CMatrix, InvertRefusesOnlyAnExactZero)
{
    CMatrix2x2 m{2, 0, 0, 4};
    ASSERT_EQ(m.Invert(), 0);
    EXPECT_EQ(m.m00, 0.5f);
    EXPECT_EQ(m.m01, 0);
    EXPECT_EQ(m.m10, 0);
    EXPECT_EQ(m.m11, 0.25f);

    CMatrix2x2 singular{1, 2, 2, 4};
    // The determinant is 1 * 4 - 2 * 2 = 0. A refused matrix keeps its old values, as the next
    // checks show.
    EXPECT_EQ(singular.Invert(), kErrBadParam);
    EXPECT_EQ(singular.m01, 2);
    EXPECT_EQ(singular.m11, 4);

    CMatrix2x2 tiny{1e-20f, 0, 0, 1}; // no tolerance: still invertible
    ASSERT_EQ(tiny.Invert(), 0);
    EXPECT_FLOAT_EQ(tiny.m00, 1e20f);
}

TEST(CMatrix, Invert3x3PivotsByRowSwap)
{
    // The first pivot is 0, so elimination can't begin without exchanging rows.
    CMatrix3x3 m{{{0, 2, 1}, {1, 1, 0}, {3, 0, 1}}};
    // Invert works in place, so the copy is needed to multiply the result back to the identity.
    const CMatrix3x3 original = m;
    ASSERT_EQ(m.Invert(), 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += original.m[r][k] * m.m[k][c];
            EXPECT_NEAR(sum, r == c ? 1 : 0, 1e-5f) << r << "," << c;
        }

    CMatrix3x3 swap{{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}};
    ASSERT_EQ(swap.Invert(), 0);
    EXPECT_EQ(swap.m[0][1], 1);
    EXPECT_EQ(swap.m[1][0], 1);
    EXPECT_EQ(swap.m[2][2], 0.5f);

    CMatrix3x3 singular{{{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}};
    EXPECT_EQ(singular.Invert(), kErrBadParam);
    // Row 1 is twice row 0, so elimination would have cleared it. The 6 shows that a failure
    // leaves no half-reduced matrix behind.
    EXPECT_EQ(singular.m[1][2], 6);
    EXPECT_EQ(singular.m[2][0], 1);
}

TEST(QuickSort, SortsEveryElementSizeAsAPermutation)
{
    std::mt19937 rng(7);
    for (int nSize : {1, 3, 4, 8, 12}) {
        for (int nCount : {0, 1, 2, 3, 17, 1000}) {
            std::vector<unsigned char> bytes(size_t(nCount) * nSize);
            for (unsigned char& b : bytes)
                b = static_cast<unsigned char>(rng() % 4); // many equal keys
            auto want = Split(bytes, nSize);
            std::sort(want.begin(), want.end());
            // The size goes in twice: once for the sort to step and swap by, once as the context
            // for CompareBytes. Comparing whole contents afterwards also catches lost or doubled
            // elements.
            QuickSort(bytes.data(), nCount, nSize, CompareBytes, nSize);
            EXPECT_EQ(Split(bytes, nSize), want) << "size " << nSize << " count " << nCount;
        }
    }
}

TEST(QuickSort, PointerFormComparesTheSlots)
{
    int values[] = {5, -3, 9, 0, 5, 2};
    std::vector<int*> ptrs;
    for (int& v : values)
        ptrs.push_back(&v);
    auto byValue = [](const void* a, const void* b, unsigned long long) {
        // The comparator receives the addresses of the pointer slots, not the stored pointers,
        // hence the double dereference.
        int x = **static_cast<int* const*>(a), y = **static_cast<int* const*>(b);
        return (x > y) - (x < y);
    };
    QuickSort(ptrs.data(), int(ptrs.size()), byValue, 0);
    std::vector<int> got;
    for (int* p : ptrs)
        got.push_back(*p);
    EXPECT_EQ(got, (std::vector<int>{-3, 0, 2, 5, 5, 9}));
}

TEST(QuickSort, AllEqualKeysStayShallowOnASmallStack)
{
    SEqualSortJob job;
    job.values.resize(1000000);
    for (size_t i = 0; i < job.values.size(); ++i)
        job.values[i] = int(i);
    RunOnSmallStack(SortAllEqual, &job);
    // One pass gathers every equal key: linear work, not quadratic.
    EXPECT_EQ(job.nCompares, 999999);
    std::vector<int> sorted = job.values;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(sorted[i], int(i));
}

TEST(Blerp, EqualPixelsAndRounding)
{
    for (unsigned int px : {0u, 0x80FF4001u, 0xFFFFFFFFu})
        for (unsigned int f : {0u, 1u, 128u, 255u})
            EXPECT_EQ(Blerp(px, px, px, px, f, 255 - f), px);
    // Half of 255 is 127.5: going up from 0 gives 127 (0x7F), and going down from 255 in the next
    // check gives 128 (0x80). Both rows are equal, so the weight 77 has no effect.
    EXPECT_EQ(Blerp(0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 128, 77), 0x7F7F7F7Fu);
    EXPECT_EQ(Blerp(0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 128, 77), 0x80808080u);
    EXPECT_EQ(Blerp(0x00000000, 0x00000000, 0xFF102030, 0xFF102030, 0, 255), 0xFE102030u); // 255 * 255 / 256 truncates
}

TEST(Blerp, SafeBlerpWeightsByAlpha)
{
    EXPECT_EQ(SafeBlerp(0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 100, 100), 0u);
    EXPECT_EQ(SafeBlerp(0xFF112233, 0xFF445566, 0x00000000, 0x00000000, 0, 0), 0xFF112233u);
    EXPECT_EQ(SafeBlerp(0x80404040, 0x80404040, 0x80404040, 0x80404040, 9, 200), 0x80404040u);
    // A transparent green neighbour does not tint opaque red.
    EXPECT_EQ(SafeBlerp(0xFFFF0000, 0x0000FF00, 0xFFFF0000, 0x0000FF00, 128, 0), 0x7FFF0000u);
    // Blended alpha below one half gives nothing.
    EXPECT_EQ(SafeBlerp(0xFFFF0000, 0x0000FF00, 0xFFFF0000, 0x0000FF00, 255, 0), 0u);
}

TEST(Blerp, SafeBlerp64BorrowsColourForTransparentPixels)
{
    // Each channel has 16 bits, with alpha at the top: red is opaque, and clearGreen has a colour
    // but zero alpha.
    const unsigned long long red = 0xFFFFFFFF00000000ull, clearGreen = 0x00000000FFFF0000ull;
    EXPECT_EQ(SafeBlerp64(clearGreen, 0, 0, clearGreen, 0x8000, 0x8000), 0u);
    EXPECT_EQ(SafeBlerp64(red, red, red, red, 0x1234, 0xFFFF), red);
    // Transparent pixels take red's colour: only the alpha fades.
    EXPECT_EQ(SafeBlerp64(red, clearGreen, 0, 0, 0x8000, 0x8000), 0x3FFFFFFF00000000ull);
    // The alpha is cut twice: half of 0xFFFF gives 0x7FFF, and the weight 0xFFFF / 0x10000 then
    // takes it to 0x7FFE.
    EXPECT_EQ(SafeBlerp64(0, 0, clearGreen, red, 0x8000, 0xFFFF), 0x7FFEFFFF00000000ull);
    // Opaque blends round down per channel.
    EXPECT_EQ(SafeBlerp64(0xFFFF000000000000ull, 0xFFFF000000000001ull, 0xFFFF000000000000ull,
                          0xFFFF000000000001ull, 0xFFFF, 0),
              0xFFFF000000000000ull);
}

TEST(GenerateUUID, IsRandomVersion4)
{
    unsigned char a[16], b[16];
    GenerateUUID(a);
    GenerateUUID(b);
    for (const unsigned char* u : {a, b}) {
        // The high four bits of byte 6 hold the version, and the top two bits of byte 8 hold the
        // variant, binary 10.
        EXPECT_EQ(u[6] >> 4, 4);
        EXPECT_EQ(u[8] >> 6, 2);
    }
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    GenerateUUID(nullptr); // ignored
}

TEST(DaysSince, CountsWholeDaysFromLocalNoon)
{
    std::tm now{};
    now.tm_year = 2024 - 1900;
    now.tm_mon = 0;
    now.tm_mday = 10;
    now.tm_hour = 18; // a quarter day past noon rounds away
    now.tm_isdst = 0;
    platform::ManualClock clock;
    // mktime gives seconds in local time, while the clock advances in microseconds.
    clock.Advance(int64_t(std::mktime(&now)) * 1000000);
    // The backend is shared and now points at a local object, so it must be reset before this test
    // ends. The loop uses EXPECT, which doesn't return early and skip that reset.
    platform::PlatformBackend::Get().UseClock(&clock);
    struct Case {
        const char16_t* date;
        int nDays;
    } cases[] = {
        {u"Jan 01 2024", 9}, {u"Jan  1 2024", 9}, {u"Dec 31 2023", 10}, {u"Jan 20 2024", -10},
        {u"Jan 01 2024 and more", 9}, {u"Jan 1 2024", 0}, {u"jan 01 2024", 0}, {u"Foo 01 2024", 0},
    };
    for (const Case& c : cases) {
        gCString date;
        date = c.date;
        EXPECT_EQ(DaysSince(date), c.nDays) << date.Utf8();
    }
    platform::PlatformBackend::Get().UseClock(nullptr);
}
