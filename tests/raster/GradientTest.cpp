/*
 * Checks a colour ramp kept as a list of positioned points and drawn from a table of 4096 entries
 * built out of them. Changing a point or a setting leaves the table stale until the next read
 * rebuilds it, so the tests edit first and look entries up afterwards. The points also travel in
 * two binary layouts, a stream record and a resource record, which helpers write by hand so that
 * damaged ones can be made. The resource tests run against an application whose resource file is
 * written to disk before it is opened.
 */
#include "framework/TestApp.h"
#include "framework/TrfTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "framework/CResourceCompiler.h"
#include "raster/CGradient.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

namespace fs = std::filesystem;

constexpr CPixel kBlack(0xFF000000);
constexpr CPixel kWhite(0xFFFFFFFF);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Asks for the table anew on each call, so an edit made between two calls shows in the second.
uint32_t Entry(CGradient& g, int i) { return g.Table()[i].m_nValue; }

struct SPoint {
    float rPosition;
    uint32_t nColour;
};

// A stream record: type, version, grey flag, interpolation, count, then the
// points (position, colour); kOwnCount writes the number of points.
constexpr int kOwnCount = std::numeric_limits<int>::min();
// A count that disagrees with the points makes a damaged record. The default marker is the lowest
// int, which leaves -1 free to be written as a bad count. The stream comes back rewound, ready to
// be passed straight to Read.
gCMemFile& StreamRecord(gCMemFile& s, std::vector<SPoint> points, int nCount = kOwnCount, uint32_t nType = CGradient::kType,
                        uint32_t nVersion = 1)
{
    s.WriteUint32(nType);
    s.WriteUint32(nVersion);
    s.WriteFlag(0);
    s.WriteInt32(0);
    s.WriteInt32(nCount == kOwnCount ? int(points.size()) : nCount);
    for (const SPoint& p : points) {
        s.WriteReal(p.rPosition);
        s.WriteUint32(p.nColour);
    }
    s.Rewind();
    return s;
}

// --- The table -------------------------------------------------------------

TEST(Gradient, BlackToWhiteTableAndLookups)
{
    CGradient g(kBlack, kWhite);
    EXPECT_EQ(Entry(g, 0), 0xFF000000u);
    EXPECT_EQ(Entry(g, 4095), 0xFFFFFFFFu);
    // This entry lies one past the ramp. It has to stay zero, and no lookup may blend it in, or
    // the end of the ramp would turn darker and translucent.
    EXPECT_EQ(Entry(g, 4096), 0u);
    // Entry 2048: f = 128, weight 129, 255 * 129 >> 8 = 128.
    EXPECT_EQ(Entry(g, 2048), 0xFF808080u);
    // Entry 2047: f = 127, weight 127, 255 * 127 >> 8 = 126.
    EXPECT_EQ(Entry(g, 2047), 0xFF7E7E7Eu);
    // With few steps the lookup takes one entry as it stands: step 1 of 2 is entry 2048. The two
    // entries around the middle differ by two levels, 0x7E and 0x80, so the 0x7F expected below
    // can only come from interpolating.
    EXPECT_EQ(g.GetColourAtPoint(1, 2).m_nValue, 0xFF808080u);
    // Halfway: 2047 + 128/256 between 0x7E and 0x80 gives 0x7F.
    EXPECT_EQ(g.GetColourAtPoint(0.5f).m_nValue, 0xFF7F7F7Fu);
    // Above 2047 steps the lookup interpolates: step 2048 of 4096 is halfway too.
    EXPECT_EQ(g.GetColourAtPoint(2048, 4096).m_nValue, 0xFF7F7F7Fu);
    EXPECT_EQ(g.GetColourAtPoint(1.0f).m_nValue, 0xFFFFFFFFu);
}

TEST(Gradient, InterpolationsBetweenPoints)
{
    // Entry 1024 of black to white (j = 1024, n = 4095, f = 64).
    struct Case {
        int nInterpolation;
        uint32_t nEntry;
    };
    // The smooth weight agrees with 3t² - 2t³ at t = 0.25, which is 0.15625, or 40 of 256. For the
    // spline, repeating the end colours as outer neighbours gives (63.75 + 47.81 - 7.97) / 2 =
    // 51.8, rounded to 52 (0x34).
    for (const Case& c : {Case{CGradient::kLinear, 0xFF3F3F3F},  // weight 64: 255 * 64 >> 8 = 63
                          Case{CGradient::kSmooth, 0xFF272727},  // ease 40, weight 40: 39
                          Case{CGradient::kSpline, 0xFF343434}}) // Catmull-Rom at t = 0.25006: 51.8
    {
        CGradient g(kBlack, kWhite);
        g.SetInterpolation(c.nInterpolation);
        EXPECT_EQ(Entry(g, 1024), c.nEntry) << c.nInterpolation;
        EXPECT_EQ(Entry(g, 4095), 0xFFFFFFFFu) << c.nInterpolation;
    }
}

TEST(Gradient, GreyTableHoldsSixteenBitGrey)
{
    CGradient g(CPixel(0xFF306090), kWhite);
    // A grey entry keeps alpha in the top byte and a 16-bit grey in the low half, with the byte
    // between them zero. Multiplying by 257 repeats the grey byte in both halves, so 0xFF becomes
    // 0xFFFF and white stays full.
    g.SetGrey(1);
    // (0x30 + 0x60 + 0x90) / 3 = 0x60, times 257.
    EXPECT_EQ(Entry(g, 0), 0xFF006060u);
    EXPECT_EQ(Entry(g, 4095), 0xFF00FFFFu);

    CGradient bw(kBlack, kWhite);
    bw.SetGrey(1);
    // u = 2048 * 65536 / 4095 = 32776; grey 32776 * 65535 / 65536 = 32775 (0x8007).
    EXPECT_EQ(Entry(bw, 2048), 0xFF008007u);
    // Between entries: grey G_a + (G_b - G_a) * f / 256.
    const uint32_t a = Entry(bw, 2048) & 0xFFFF, b = Entry(bw, 2049) & 0xFFFF;
    // The argument counts 1/256ths of an entry, so this is halfway between entries 2048 and 2049.
    // They hold 32775 and 32791, which gives 32775 + 16 * 128 / 256 = 32783. The ramp rises, so
    // the unsigned b - a does not wrap.
    EXPECT_EQ(bw.GetInterpColour(2048 * 256 + 128).m_nValue, 0xFF000000u | (a + (b - a) * 128 / 256));
}

TEST(Gradient, TailAfterLastPointFadesToWhiteAndFillsTheLastEntry)
{
    CGradient g(kBlack, kWhite);
    ASSERT_EQ(g.AddPoint(CPixel(0xFFFF0000), 0.5f), 1);
    // The red point went in at index 1 and pushed white to 2. Removing white leaves red at 0.5 as
    // the last point, with half the table behind it.
    g.RemovePoint(2);
    EXPECT_EQ(Entry(g, 2048), 0xFFFF0000u);
    // Entry 3072 is about midway between red at 2048 and white at 4095: alpha and red stay full
    // while blue has climbed to roughly half.
    EXPECT_EQ(Entry(g, 3072) & 0xFFFF0000u, 0xFFFF0000u);
    EXPECT_GT(Entry(g, 3072) & 0xFF, 0x70u);
    EXPECT_EQ(Entry(g, 4095), 0xFFFFFFFFu);
    EXPECT_EQ(g.GetColourAtPoint(1.0f).m_nValue, 0xFFFFFFFFu);
    // Blending with the zero entry behind the ramp would pull this alpha below 0xFF.
    EXPECT_EQ(g.GetColourAtPoint(4095, 4096).m_nValue >> 24, 0xFFu);
}

TEST(Gradient, PositionsOutsideTheRampStayInsideTheTable)
{
    // Points before 0, at NaN, inside and past 1: entries 0, 0, 2048, 4095.
    gCMemFile s;
    CGradient g(kBlack, kWhite);
    ASSERT_EQ(g.Read(&StreamRecord(s, {{-3.0f, 0xFF00FF00}, {kNaN, 0xFFFF0000}, {0.5f, 0xFF0000FF},
                                       {1.5f, 0xFF123456}})),
              0);
    // Green at -3 and red at NaN both fall on entry 0, and the later point in the list wins.
    EXPECT_EQ(Entry(g, 0), 0xFFFF0000u);
    EXPECT_EQ(Entry(g, 2048), 0xFF0000FFu);
    EXPECT_EQ(Entry(g, 4095), 0xFF123456u);
    EXPECT_EQ(Entry(g, 4096), 0u);
    EXPECT_EQ(g.GetPointCount(), 4); // the rebuild stayed inside the table
    EXPECT_EQ(g.GetPoint(3).m_rPosition, 1.5f);
    // NaN is neither below 0 nor above 1, so a plain range check would let it through; it has to
    // give the first colour, as negative positions do.
    for (float r : {-1.0f, -kInf, kNaN})
        EXPECT_EQ(g.GetColourAtPoint(r).m_nValue, 0xFFFF0000u) << r;
    for (float r : {7.0f, kInf})
        EXPECT_EQ(g.GetColourAtPoint(r).m_nValue, 0xFF123456u) << r;
    EXPECT_EQ(g.GetColourAtPoint(-5, 10).m_nValue, 0xFFFF0000u);
    EXPECT_EQ(g.GetColourAtPoint(50, 10).m_nValue, 0xFF123456u);
    // This step multiplied by the table size does not fit 32 bits, yet the answer must still be
    // the last colour.
    EXPECT_EQ(g.GetColourAtPoint(1 << 30, 5000).m_nValue, 0xFF123456u);
    // Zero steps must not lead to a division; the first colour is the answer.
    EXPECT_EQ(g.GetColourAtPoint(3, 0).m_nValue, 0xFFFF0000u);
    // Read as 1/256ths, this is entry 16777215, far past the table, and it is limited to the last
    // entry.
    EXPECT_EQ(g.GetInterpColour(0xFFFFFFFFu).m_nValue, 0xFF123456u);

    // A last point added at 1.5 keeps its position and covers the last entry.
    CGradient h(kBlack, kWhite);
    // A position beyond the last point moves and recolours that point rather than appending one,
    // hence index 1, the former white end.
    EXPECT_EQ(h.AddPoint(CPixel(0xFF445566), 1.5f), 1);
    EXPECT_EQ(h.GetPoint(1).m_rPosition, 1.5f);
    EXPECT_EQ(Entry(h, 4095), 0xFF445566u);
}

// --- Points ----------------------------------------------------------------

TEST(Gradient, AddPointPlacesReplacesOrRefuses)
{
    CGradient g(kBlack, kWhite);
    struct Case {
        float rPosition;
        int nIndex;
        int nCount;
    };
    // The cases build on each other, so their order matters. 0.5 is inserted, then replaced; 1.5
    // moves the end point from 1; -0.25 goes in ahead of the black point at 0. Refused positions
    // return -1 and leave the count alone.
    for (const Case& c : {Case{0.5f, 1, 3}, Case{0.5f, 1, 3}, Case{1.5f, 2, 3}, Case{-0.25f, 0, 4},
                          Case{0.0f, 0, 4}, Case{2.5f, -1, 4}, Case{kNaN, -1, 4}}) {
        EXPECT_EQ(g.AddPoint(CPixel(0xFF112233), c.rPosition), c.nIndex) << c.rPosition;
        EXPECT_EQ(g.GetPointCount(), c.nCount) << c.rPosition;
    }
    // Position 0 moved the point inserted at -0.25 to 0.
    EXPECT_EQ(g.GetPoint(0).m_rPosition, 0.0f);
    EXPECT_EQ(g.GetPoint(3).m_rPosition, 1.5f);
    // Two points now sit at 0, the moved one and the original black, so 0.5 has index 2.
    EXPECT_EQ(g.IsPointAtPos(0.5f), 2);
    EXPECT_EQ(g.IsPointAtPos(1, 2), 2);
    EXPECT_EQ(g.IsPointAtPos(0.75f), -1);
    EXPECT_EQ(g.GetLastIndex(), 3);
}

TEST(Gradient, PresentColourPoints)
{
    CGradient g(kBlack, kWhite);
    // The new point takes the ramp's interpolated colour, 0x7F, not the 0x80 of entry 2048. The
    // next two calls hit the same position, so each changes this point and the index stays 1.
    EXPECT_EQ(g.AddNullPoint(1, 2), 1);
    EXPECT_EQ(g.GetPoint(1).m_pxColour.m_nValue, 0xFF7F7F7Fu);
    EXPECT_EQ(g.AddAlphaPoint(0x180, 0.5f), 1); // only the low byte is the alpha
    EXPECT_EQ(g.GetPoint(1).m_pxColour.m_nValue, 0x807F7F7Fu);
    // Only the colour channels are taken: the 0x11 is dropped and the alpha of 0x80 set before
    // stays.
    EXPECT_EQ(g.AddColourPoint(CPixel(0x11223344), 0.5f), 1);
    EXPECT_EQ(g.GetPoint(1).m_pxColour.m_nValue, 0x80223344u);
}

TEST(Gradient, EditingPointsInsideTheList)
{
    CGradient g(kBlack, kWhite);
    for (float r : {0.2f, 0.4f, 0.6f})
        g.AddPoint(kBlack, r);
    ASSERT_EQ(g.GetPointCount(), 5);
    EXPECT_EQ(g.ClearPointsBetweenIndices(0, 10), kErrBadParam);
    EXPECT_EQ(g.ClearPointsBetweenIndices(-1, 2), kErrBadParam);
    EXPECT_EQ(g.ClearPointsBetweenIndices(4, 6), kErrBadParam);
    // Both limits are kept and only the points between them go: of 0, 0.2, 0.4, 0.6 and 1, those
    // at 0.2 and 0.4 are removed. The count of 3 also shows that the refused calls above removed
    // nothing.
    EXPECT_EQ(g.ClearPointsBetweenIndices(0, 3), 0);
    ASSERT_EQ(g.GetPointCount(), 3);
    EXPECT_EQ(g.GetPoint(1).m_rPosition, 0.6f);

    EXPECT_EQ(g.SetColourAtIndex(99, CPixel(0xFF010203)), 0); // limited to the last point
    EXPECT_EQ(g.GetPoint(2).m_pxColour.m_nValue, 0xFF010203u);
    // Later points move down after each removal, so index 0 three times empties the list. The
    // fourth call, on the empty list, must do no harm.
    for (int i = 0; i < 3; ++i)
        g.RemovePoint(0);
    g.RemovePoint(0);
    EXPECT_EQ(g.SetColourAtIndex(0, kWhite), kErrBadParam);
    EXPECT_EQ(g.AddPoint(kWhite, 0.0f), -1);
    EXPECT_EQ(g.AddPoint(kWhite, 1.0f), -1);
    EXPECT_EQ(Entry(g, 0), 0xFF000000u); // no points: black fading to white
    EXPECT_EQ(Entry(g, 4095), 0xFFFFFFFFu);

    CGradientPoint p;
    p.SetPoint(CPixel(0x80F00010), 0.5f);
    // Channels stop at their limits instead of wrapping: 0xF0 + 100 becomes 0xFF and 0x10 - 100
    // becomes 0. A carry would spill into a neighbouring channel.
    p.AdjustR(100);
    p.AdjustB(-100);
    p.AdjustA(-1);
    EXPECT_EQ(p.m_pxColour.m_nValue, 0x7FFF0000u);
}

TEST(Gradient, AssignmentCopiesPointsAndSettings)
{
    CGradient a(kBlack, kWhite);
    a.AddPoint(CPixel(0xFF0000FF), 0.25f);
    a.SetGrey(1);
    a.SetInterpolation(CGradient::kSpline);
    CGradient b(kWhite, kBlack);
    // Building b's table first makes the dirty check mean something: without the flag, b would go
    // on serving its old white-to-black entries after the assignment.
    b.Table();
    b = a;
    EXPECT_TRUE(b.IsDirty());
    ASSERT_EQ(b.GetPointCount(), 3);
    EXPECT_EQ(b.GetPoint(1).m_pxColour.m_nValue, 0xFF0000FFu);
    EXPECT_EQ(b.IsGrey(), 1);
    EXPECT_EQ(b.Interpolation(), CGradient::kSpline);
    EXPECT_EQ(Entry(b, 2000), Entry(a, 2000));
}

// --- Streams ---------------------------------------------------------------

TEST(Gradient, StreamRoundTrip)
{
    CGradient a(CPixel(0x80102030), CPixel(0xFFA0B0C0));
    a.AddPoint(CPixel(0x40506070), 0.3f);
    a.SetGrey(1);
    a.SetInterpolation(CGradient::kSmooth);
    gCMemFile s;
    ASSERT_EQ(a.Write(&s), 0);
    // Five header fields of four bytes, then a position and a colour of four bytes each per point.
    // The table is not stored, so the reader has to rebuild it, which the entry comparison below
    // confirms.
    EXPECT_EQ(s.Length(), 20 + 3 * 8);
    const unsigned char* p = s.Data();
    // Put together from the lowest byte up, which fixes the record as little-endian whatever the
    // machine.
    EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24, 0x67726164u);
    s.Rewind();

    CGradient b(kBlack, kWhite);
    ASSERT_EQ(b.Read(&s), 0);
    EXPECT_EQ(b.IsGrey(), 1);
    EXPECT_EQ(b.Interpolation(), CGradient::kSmooth);
    ASSERT_EQ(b.GetPointCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.GetPoint(i).m_pxColour, a.GetPoint(i).m_pxColour);
        EXPECT_EQ(b.GetPoint(i).m_rPosition, a.GetPoint(i).m_rPosition);
    }
    for (int i : {0, 1000, 2000, 4095})
        EXPECT_EQ(Entry(b, i), Entry(a, i)) << i;
    EXPECT_EQ(a.Write(nullptr), kErrBadParam);
    EXPECT_EQ(b.Read(nullptr), kErrBadParam);
}

TEST(Gradient, MalformedStreamsAreRefused)
{
    const std::vector<SPoint> two = {{0.0f, 0xFF0000FF}, {1.0f, 0xFFFF0000}};
    struct Case {
        const char* pWhat;
        int nExpected;
        std::function<void(gCMemFile&)> build;
    };
    const std::vector<Case> cases = {
        {"another type", kErrBadParam, [&](gCMemFile& s) { StreamRecord(s, two, kOwnCount, 0x67726165); }},
        {"another version", kErrBadParam, [&](gCMemFile& s) { StreamRecord(s, two, kOwnCount, CGradient::kType, 2); }},
        {"count past the data", kErrBadParam, [&](gCMemFile& s) { StreamRecord(s, two, 1000); }},
        {"huge count", kErrBadParam, [&](gCMemFile& s) { StreamRecord(s, two, 0x7FFFFFFF); }},
        {"negative count", kErrBadParam, [&](gCMemFile& s) { StreamRecord(s, two, -1); }},
        {"truncated point", kErrBadParam,
         [&](gCMemFile& s) {
             StreamRecord(s, two);
             // Of 36 bytes 33 remain: the header, one whole point and 5 of the 8 bytes of the
             // second.
             s.SetLength(uint64_t(s.Length() - 3));
             s.Rewind();
         }},
        {"no count", kErrFileReadWrite,
         [&](gCMemFile& s) {
             StreamRecord(s, {});
             // Sixteen bytes end just before the count, so reading it fails. That is reported as a
             // read error, unlike a count that is read but makes no sense.
             s.SetLength(16);
             s.Rewind();
         }},
    };
    for (const Case& c : cases) {
        gCMemFile s;
        c.build(s);
        CGradient g(kBlack, kWhite);
        EXPECT_EQ(g.Read(&s), c.nExpected) << c.pWhat;
        // A refused read must leave the gradient as it was, with both points and a table that
        // still ends in white.
        ASSERT_EQ(g.GetPointCount(), 2) << c.pWhat;
        EXPECT_EQ(g.GetPoint(0).m_pxColour, kBlack) << c.pWhat;
        EXPECT_EQ(Entry(g, 4095), 0xFFFFFFFFu) << c.pWhat;
    }
}

// --- Drawing ---------------------------------------------------------------

TEST(Gradient, FillsImagesAcrossAndDown)
{
    CGradient g(kBlack, kWhite);
    CImage image(4, 2);
    ASSERT_EQ(g.FillGradientImage(&image, 0, 0), 0);
    {
        CImNav nav(&image);
        // Across four columns, column x takes entry x * 4096 / 4, the same in both rows.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(nav.Row(y)[x], g.Table()[x * 1024]) << x << "," << y;
        ASSERT_EQ(g.FillGradientImage(nav, 1, 0), 0);
        EXPECT_EQ(nav.Row(0)[3].m_nValue, 0xFF000000u);
        // Down the image there are two steps, so the second row takes entry 2048.
        EXPECT_EQ(nav.Row(1)[0].m_nValue, 0xFF808080u);
    }
    CGradient grey(CPixel(0xFF306090), kWhite);
    grey.SetGrey(1);
    ASSERT_EQ(grey.FillGradientImage(&image, 1, 0), 0);
    // Entry 0 holds grey 0x6060: drawn as opaque 0x60.
    EXPECT_EQ(CImNav(&image).Row(0)[2].m_nValue, 0xFF606060u);
    // The cast selects the overload that takes an image.
    EXPECT_EQ(g.FillGradientImage(static_cast<CImage*>(nullptr), 0, 0), kErrOutOfMemory);
}

TEST(Gradient, CheckerShowsThroughTransparentColours)
{
    CGradient clear(CPixel(0x00FF0000), CPixel(0x00FF0000));
    CImage image(8, 8);
    ASSERT_EQ(clear.FillGradientImage(&image, 0, 1), 0);
    CImNav nav(&image);
    // Squares are four pixels wide, and bit 2 of x ^ y tells them apart: (4, 0) gives 4, a grey
    // square, while (5, 6) gives 3, a white one. The red of the fully transparent colour must
    // leave no trace.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(nav.Row(y)[x].m_nValue, ((x ^ y) & 4) ? 0xFFCCCCCCu : 0xFFFFFFFFu) << x << "," << y;

    CGradient half(CPixel(0x80000000), CPixel(0x80000000));
    ASSERT_EQ(half.FillGradientImage(nav, 1, 1), 0);
    // Pixel (4, 0) lies on a grey square, so the expected value is the half-transparent black
    // blended over that grey, and the result must be opaque.
    CPixel expected(0xFFCCCCCC);
    expected.AlphaBlend255(0x80, CPixel(0x80000000));
    EXPECT_EQ(nav.Row(0)[4], expected);
    EXPECT_EQ(nav.Row(0)[4].Alpha(), 0xFFu);
}

// --- Resources -------------------------------------------------------------

// A 'grad' record's data: the count, then (colour, position) pairs.
std::vector<unsigned char> ResData(int32_t nCount, std::vector<SPoint> points)
{
    gCMemFile data;
    data.WriteInt32(nCount);
    // The colour comes before the position here, the reverse of the stream record, so the two
    // writers cannot stand in for each other.
    for (const SPoint& p : points) {
        data.WriteUint32(p.nColour);
        data.WriteReal(p.rPosition);
    }
    return std::vector<unsigned char>(data.Data(), data.Data() + data.Length());
}

gCString Name(const char* p)
{
    gCString s;
    s.CopyString(p);
    return s;
}

// An application whose system resource file holds gradient 300 "dusk", and
// damaged gradients 301 (count past the file) and 302 (a point past the end).
class GradientResourceTest : public ::testing::Test {
protected:
    GradientResourceTest()
    {
        m_app.SetRootsFromFolder(m_root.Path());
        fs::create_directory(m_root / "Resources");
        gCMemFile trf;
        AddRecord(trf, 300, "dusk", ResData(2, {{0.0f, 0xFF0000FF}, {0.5f, 0xFFFF8000}}));
        AddRecord(trf, 302, "past the end", ResData(1, {{2.5f, 0xFF00FF00}}));
        // Written last, so no other record follows its single point and the announced 1000 run
        // past the end of the file.
        AddRecord(trf, 301, "too many", ResData(1000, {{0.5f, 0xFF00FF00}}));
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before InitResFile opens it.
        std::ofstream(m_root / "Resources/system.trf", std::ios::binary)
            .write(reinterpret_cast<const char*>(trf.Data()), trf.Length());
        // A fatal assertion returns from its function, which a constructor does not allow, so this
        // one only records the failure.
        EXPECT_EQ(m_app.InitResFile(), 0);
    }
    static void AddRecord(gCMemFile& trf, int32_t nID, const char* pName, const std::vector<unsigned char>& data)
    {
        ASSERT_EQ(CResourceCompiler::WriteRecord(trf, CGradient::kType, nID, Name(pName), data.data(),
                                                 (long long)data.size()),
                  0);
    }
    std::string LastAlert() const { return m_backend.Alerts().empty() ? "" : m_backend.Alerts().back().message; }

    // Members are built in this order and destroyed in reverse: the backend is in place before the
    // application starts, and the application goes while the folder object still exists.
    platform::HeadlessBackend& m_backend = UseHeadlessBackend();
    ScratchFolder m_root;
    CApp m_app;
};

void ExpectDusk(CGradient* g)
{
    ASSERT_NE(g, nullptr);
    // The record holds two points, yet three are expected: the white end is not in the file and
    // stays behind the point at 0.5.
    ASSERT_EQ(g->GetPointCount(), 3);
    EXPECT_EQ(g->GetPoint(0).m_pxColour.m_nValue, 0xFF0000FFu);
    EXPECT_EQ(g->GetPoint(1).m_pxColour.m_nValue, 0xFFFF8000u);
    EXPECT_EQ(g->GetPoint(1).m_rPosition, 0.5f);
    EXPECT_EQ(g->GetPoint(2).m_pxColour, kWhite);
    EXPECT_EQ(g->ResourceID(), 300u);
}

TEST_F(GradientResourceTest, LoadsByIdAndByName)
{
    std::unique_ptr<CGradient> byID(CGradient::CreateFromRes(300));
    ExpectDusk(byID.get());
    std::unique_ptr<CGradient> byName(CGradient::CreateFromRes(Name("dusk")));
    ExpectDusk(byName.get());
    EXPECT_EQ(byName->ResourceName(), Name("dusk"));
    // The point at 0.5 falls exactly on entry 2048, so the lookup returns its colour unblended.
    EXPECT_EQ(byName->GetColourAtPoint(1, 2).m_nValue, 0xFFFF8000u);

    // The same file opened by the caller, without an index.
    gCFile file;
    ASSERT_EQ(file.Open(Name((m_root / "Resources/system.trf").c_str()), kOpenReadOnly), 0);
    std::unique_ptr<CGradient> fromFile(CGradient::CreateFromRes(Name("dusk"), &file, nullptr));
    ExpectDusk(fromFile.get());
}

TEST_F(GradientResourceTest, MissingAndDamagedRecords)
{
    CGradient g(kBlack, kWhite);
    EXPECT_EQ(g.GetFromRes(999), kErrResourceNotFound);
    EXPECT_EQ(g.GetFromRes(Name("nothing")), kErrResourceNotFound);
    EXPECT_EQ(CGradient::CreateFromRes(999), nullptr);
    // Failed searches leave the points as they were.
    EXPECT_EQ(g.GetPointCount(), 2);

    EXPECT_EQ(g.GetFromRes(301), kErrResourceRead);
    EXPECT_NE(LastAlert().find("Error reading number of gradient items."), std::string::npos);
    // The count of this record is sound; loading fails later, when the point at 2.5 is refused,
    // hence the different message.
    EXPECT_EQ(g.GetFromRes(302), kErrResourceRead);
    EXPECT_NE(LastAlert().find("Error adding gradient point."), std::string::npos);
    EXPECT_EQ(CGradient::CreateFromRes(302), nullptr);

    // Gradient 300 exists in the system file, but a file passed in and never opened is an error,
    // not a reason to look there.
    gCFile closed;
    EXPECT_EQ(g.GetFromRes(300, &closed, nullptr), kErrInvalidFile);
}

} // namespace
