/*
 * Checks CVoronoi's passes, which turn a 16-bit field into distances to the contour where it
 * crosses a threshold, in sixteenths of a pixel. FillField puts the field into the high half of
 * the 32-bit cells, RunPasses runs the four passes in place, and afterwards both halves hold
 * distances, of which the smaller counts. SContour finds the same contour by brute force as the
 * reference, and the banded passes must equal the single-threaded ones bit for bit. The last tests
 * cover the signed distance that ContourDistE makes from a 16-bit image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CVoronoi.h"

namespace {

using Field = std::function<uint32_t(int32_t x, int32_t y)>;

uint32_t Word(const CImNav& nav, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(nav.RowAddress(y))[x];
}

// A 32-bit image whose high halves hold the field and low halves 0.
void FillField(CImage& image, const Field& field)
{
    // Field values must fit in 16 bits, as the shift drops whatever lies above.
    CImNav nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x] = field(x, y) << 16;
}

std::vector<uint32_t> Words(CImage& image)
{
    CImNav nav(&image);
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            words.push_back(Word(nav, x, y));
    return words;
}

void RunPasses(CImage& image, uint32_t c)
{
    // V finds crossings between rows and H those between columns; the Euclidean pass after either
    // spreads its distances along the other axis. The high half that held the field ends as
    // distances, so the passes can't be repeated on the same image. The Euclidean passes return 0
    // for oversized images too, so the code doesn't tell whether anything was done.
    CImNav nav(&image);
    CVoronoi::ExtrudeContourV(nav, c);
    EXPECT_EQ(CVoronoi::EuclideanExtrudeH(nav), 0);
    CVoronoi::ExtrudeContourH(nav, c);
    EXPECT_EQ(CVoronoi::EuclideanExtrudeV(nav), 0);
}

void RunPassesMT(CImage& image, uint32_t c, CThreadPool* pPool)
{
    CImNav nav(&image);
    CVoronoi::ExtrudeContourV_MT(nav, c, pPool);
    EXPECT_EQ(CVoronoi::EuclideanExtrudeH_MT(nav, pPool), 0);
    CVoronoi::ExtrudeContourH_MT(nav, c, pPool);
    EXPECT_EQ(CVoronoi::EuclideanExtrudeV_MT(nav, pPool), 0);
}

// The contour points of a field by the crossing rule (positions quantised to
// 1/16 pixel as the passes do), and the brute-force distance to them.
struct SContour {
    std::vector<std::pair<double, double>> m_aPoints;

    SContour(const Field& f, int32_t w, int32_t h, int64_t c)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (f(x, y) == c)
                    m_aPoints.push_back({x, y});
                if (x + 1 < w)
                    AddCrossing(f(x, y), f(x + 1, y), c, x, y, 1, 0);
                if (y + 1 < h)
                    AddCrossing(f(x, y), f(x, y + 1), c, x, y, 0, 1);
            }
    }

    void AddCrossing(int64_t a, int64_t b, int64_t c, int32_t x, int32_t y, int dx, int dy)
    {
        // A pixel at the threshold was added by the constructor, and b equal to c counts as not
        // below. Going from 0 to 100 at c = 100 therefore still crosses, at t = 1, and merely adds
        // b's own point a second time. Past this test a and b differ, so the division is defined.
        if (a == c || (a - c < 0) == (b - c < 0))
            return;
        // Cut to whole sixteenths: from 0 to 200 at c = 100 this is 1600 / 200 = 8, half a pixel.
        const double t = double(((c - a) * 16) / (b - a)) / 16.0;
        m_aPoints.push_back({x + dx * t, y + dy * t});
    }

    double Distance16(int32_t x, int32_t y) const
    {
        // Without contour points this start value is what remains, so callers need a field that
        // crosses the threshold.
        double best = 1e30;
        for (const auto& p : m_aPoints)
            best = std::min(best, std::hypot(x - p.first, y - p.second));
        return 16.0 * best;
    }
};

// The smaller half agrees with the brute-force distance to a sixteenth.
void ExpectBruteForce(const Field& f, int32_t w, int32_t h, uint32_t c)
{
    CImage image(w, h);
    FillField(image, f);
    RunPasses(image, c);
    const SContour contour(f, w, h, c);
    CImNav nav(&image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t word = Word(nav, x, y);
            // Either half knows crossings along one axis only and may be too large, so the smaller
            // one is the distance. A half that found no crossing is 0xFFFF and loses.
            const double got = std::min(word >> 16, word & 0xFFFF);
            ASSERT_NEAR(got, contour.Distance16(x, y), 1.0) << "at " << x << "," << y;
        }
}

// A blob field with curved contours, a flat plateau at the threshold and a
// few isolated spikes.
uint32_t Blob(int32_t x, int32_t y)
{
    const double r = std::hypot(x - 20.3, y - 13.7);
    // Clamped before the cast, since converting a negative double to unsigned is undefined. The
    // slope puts 2000 at a radius of 6.67 and 1000 at 10.
    uint32_t v = uint32_t(std::clamp(4000.0 - 300.0 * r, 0.0, 60000.0));
    if ((x * 7 + y * 13) % 29 == 0)
        v = 3000;
    if (x >= 40 && x < 44 && y >= 30 && y < 33)
        v = 1000;
    return v;
}

TEST(VoronoiTest, SingleSeedGivesEuclideanDistance)
{
    // A seed at the threshold is itself the contour; a seed of 200 over 0 at
    // threshold 100 puts the contour half a pixel around it.
    struct SCase {
        uint32_t m_nSeed;
        uint32_t m_nThreshold;
    };
    // For 0xFFFF over 0 at threshold 1 the crossing is almost a pixel out: seen from the seed,
    // 65534 * 16 / 65535 = 15 sixteenths; seen from its left neighbour, 16 / 65535 = 0, which is
    // on that neighbour itself.
    for (const SCase& k : {SCase{100, 100}, SCase{200, 100}, SCase{0xFFFF, 1}}) {
        SCOPED_TRACE(k.m_nSeed);
        const Field seed = [&](int32_t x, int32_t y) { return x == 6 && y == 4 ? k.m_nSeed : 0u; };
        ExpectBruteForce(seed, 13, 9, k.m_nThreshold);
    }
    // At the threshold the distance is exactly the rounded Euclidean one.
    CImage image(13, 9);
    FillField(image, [](int32_t x, int32_t y) { return x == 6 && y == 4 ? 100u : 0u; });
    RunPasses(image, 100);
    CImNav nav(&image);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 13; ++x) {
            const uint32_t word = Word(nav, x, y);
            // Rounded to nearest: a diagonal neighbour has 16 * 1.4142 + 0.5 = 23.1, so 23.
            const uint32_t expect = uint32_t(16.0 * std::hypot(x - 6, y - 4) + 0.5);
            EXPECT_EQ(std::min(word >> 16, word & 0xFFFF), expect) << x << "," << y;
        }
    EXPECT_EQ(Word(nav, 6, 4), 0u);
}

TEST(VoronoiTest, BlobAgreesWithBruteForce)
{
    ExpectBruteForce(Blob, 48, 36, 2000);
    ExpectBruteForce(Blob, 48, 36, 1000);  // the plateau lies on the contour
    // In a single column the spike at (0, 0) supplies the contour: from 3000 down to 0, the value
    // 2000 is crossed 16000 / 3000 = 5 sixteenths below row 0.
    ExpectBruteForce(Blob, 1, 7, 2000);    // lines of one pixel
}

TEST(VoronoiTest, StepEdgeCrossesHalfWay)
{
    CImage image(20, 6);
    FillField(image, [](int32_t x, int32_t) { return x >= 10 ? 200u : 0u; });
    RunPasses(image, 100);
    CImNav nav(&image);
    for (int32_t y = 0; y < 6; ++y) {
        // The crossing lies at x = 9.5, so columns 9 and 10 are 8 sixteenths away.
        EXPECT_EQ(Word(nav, 9, y) >> 16, 8u);
        EXPECT_EQ(Word(nav, 10, y) >> 16, 8u);
        EXPECT_EQ(Word(nav, 8, y) >> 16, 24u);
        EXPECT_EQ(Word(nav, 0, y) >> 16, 9u * 16 + 8);
        EXPECT_EQ(Word(nav, 3, y) & 0xFFFF, 0xFFFFu);  // no crossing between rows
    }
}

TEST(VoronoiTest, NoCrossingGivesFullDistance)
{
    for (uint32_t v : {0u, 500u}) {
        CImage image(17, 18);
        FillField(image, [&](int32_t, int32_t) { return v; });
        RunPasses(image, 100);
        for (uint32_t w : Words(image))
            ASSERT_EQ(w, 0xFFFFFFFFu);
    }
}

TEST(VoronoiTest, OversizedImageIsUntouched)
{
    // One side of 2049 is enough to be refused. The chequered field has a crossing between any two
    // adjacent pixels, so a pass that did run would alter the cells.
    for (auto [w, h] : {std::pair{2049, 2}, std::pair{2, 2049}}) {
        CImage image(w, h);
        FillField(image, [](int32_t x, int32_t y) { return (x + y) % 2 ? 200u : 0u; });
        const std::vector<uint32_t> before = Words(image);
        RunPasses(image, 100);
        RunPassesMT(image, 100, nullptr);
        EXPECT_EQ(Words(image), before);
    }
}

// Restores the application's threading statics after a test changed them.
struct SThreadingScope {
    // Saved at construction, so the object must be declared before a test changes the statics. The
    // destructor puts them back even when a fatal assertion leaves the test early.
    int32_t m_nProcessors = CAppBase::m_nProcessorCount;
    int32_t m_fEnabled = CAppBase::m_fMultiThreadEnabled;
    ~SThreadingScope()
    {
        CAppBase::m_nProcessorCount = m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fEnabled;
    }
};

TEST(VoronoiTest, BandedPassesEqualOnePass)
{
    SThreadingScope scope;
    // Declared after scope and so destroyed before it: the pool is gone by the time the threading
    // statics change back.
    CThreadPool pool(6);
    struct SCase {
        const char* m_pName;
        int32_t m_nProcessors;
        int32_t m_fEnabled;
        CThreadPool* m_pPool;
        Field m_Field;
    };
    const Field flat = [](int32_t, int32_t) { return 0u; };
    // Without a pool of its own the group falls back on the application's,
    // which tests do not have: every band must then run on the caller.
    const SCase cases[] = {
        {"pool", 4, 1, &pool, Blob},
        {"many processors", 64, 1, &pool, Blob},
        {"no pool", 4, 1, nullptr, Blob},
        {"threads off", 4, 0, &pool, Blob},
        {"no crossing", 4, 1, &pool, flat},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.m_pName);
        CAppBase::m_nProcessorCount = k.m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = k.m_fEnabled;
        // With 64 processors some images have fewer lines than processors, such as the 9 rows of
        // 130 x 9, and the split into bands must cope with that.
        for (auto [w, h] : {std::pair{48, 36}, std::pair{17, 130}, std::pair{130, 9}}) {
            CImage one(w, h), banded(w, h);
            FillField(one, k.m_Field);
            FillField(banded, k.m_Field);
            RunPasses(one, 2000);
            RunPassesMT(banded, 2000, k.m_pPool);
            EXPECT_EQ(Words(banded), Words(one)) << w << "x" << h;
        }
    }
}

// A 16-bit image of the field.
void Fill16(CImage16& image, const Field& f)
{
    CImNav16 nav(&image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = uint16_t(f(x, y));
}

TEST(VoronoiTest, ContourDistSignsTheDistance)
{
    CImage16 src(20, 6);
    Fill16(src, [](int32_t x, int32_t) { return x >= 10 ? 200u : 0u; });
    CImage dst(20, 6);
    // Below the threshold the result is 0x7FFF - d, above it 0x8000 + d. Column 9 is half a pixel
    // from the edge, so d = 8. Without a crossing d is 0xFFFF, giving 0x7FFF - 0xFFFF = -32768 and
    // 0x8000 + 0xFFFF = 0x17FFF, so readers must not cut the result to 16 bits.
    ASSERT_EQ(CVoronoi::ContourDistE(&dst, &src, 100), 0);
    CImNav nav(&dst);
    EXPECT_EQ(Word(nav, 9, 2), 0x7FFFu - 8);
    EXPECT_EQ(Word(nav, 8, 2), 0x7FFFu - 24);
    EXPECT_EQ(Word(nav, 10, 2), 0x8000u + 8);

    // No crossing: -32768 inside, 0x17FFF outside.
    for (auto [v, expect] : {std::pair{0u, 0xFFFF8000u}, std::pair{500u, 0x17FFFu}}) {
        Fill16(src, [&](int32_t, int32_t) { return v; });
        ASSERT_EQ(CVoronoi::ContourDistE(&dst, &src, 100), 0);
        for (uint32_t w : Words(dst))
            ASSERT_EQ(w, expect);
    }

    // Too large for the passes: only the side of the threshold remains.
    CImage16 big16(2049, 2);
    Fill16(big16, [](int32_t x, int32_t) { return x % 3 ? 200u : 0u; });
    CImage big(2049, 2);
    // Still returns 0. The distance counts as 0 here, which leaves 0x7FFF or 0x8000.
    ASSERT_EQ(CVoronoi::ContourDistE(&big, &big16, 100), 0);
    CImNav bigNav(&big);
    EXPECT_EQ(Word(bigNav, 0, 1), 0x7FFFu);
    EXPECT_EQ(Word(bigNav, 1, 1), 0x8000u);
}

TEST(VoronoiTest, ContourDistRefusesBadImages)
{
    CImage16 src(8, 8), wrongSize(8, 9), empty16;
    CImage dst(8, 8), empty;
    EXPECT_EQ(CVoronoi::ContourDistE(nullptr, &src, 1), kErrBadParam);
    EXPECT_EQ(CVoronoi::ContourDistE(&dst, nullptr, 1), kErrBadParam);
    EXPECT_EQ(CVoronoi::ContourDistE(&empty, &src, 1), kErrBadParam);
    EXPECT_EQ(CVoronoi::ContourDistE(&dst, &empty16, 1), kErrBadParam);
    EXPECT_EQ(CVoronoi::ContourDistE(&dst, &wrongSize, 1), kErrBadParam);
}

} // namespace
