/*
 * Checks how a backdrop paints its background, with a gradient laid over a plain colour or a tiled
 * image, and how a resource record sets it up. The painting tests call RenderArea through Paint
 * and look at a separate image, not at the back buffer. Expected gradient pixels come from the
 * gradient's own table, so those tests fix which entry is chosen and not what colour it has. The
 * row routines in GradientRow are compared with their Scalar counterparts, and the last tests go
 * through the chunk parser and CreateFromRes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "base/gCMemFile.h"
#include "raster/CGradient.h"
#include "widgets/CBackdrop.h"
#include "widgets/CGradientRow.h"

namespace {

class BackgroundTest : public WidgetFixture {
protected:
    // The backdrop's background of the whole backdrop, in a new image.
    static std::unique_ptr<CImage> Paint(CBackdrop& b)
    {
        auto image = std::make_unique<CImage>(b.Width(), b.Height());
        EXPECT_EQ(b.RenderArea(gCRect{0, 0, b.Width(), b.Height()}, image.get(), 255), 0);
        return image;
    }
    static uint32_t At(CImage& image, int x, int y)
    {
        CImNav nav(&image);
        return nav.Row(y)[x].m_nValue;
    }
    // A gradient from opaque black to opaque white, its table entries told apart.
    static CGradient* Ramp() { return new CGradient(CPixel(0xFF000000), CPixel(0xFFFFFFFF)); }
};

std::vector<uint32_t> RandomWords(std::mt19937& rng, size_t n)
{
    std::vector<uint32_t> v(n);
    for (uint32_t& w : v)
        w = rng();
    return v;
}

} // namespace

TEST_F(BackgroundTest, ColourIsOpaqueUnlessTheWindowIsTransparent)
{
    auto b = OpenBackdrop(8, 4);
    b->SetBackgroundColour(CPixel(0x00123456));
    EXPECT_EQ(At(*Paint(*b), 3, 2), 0xFF123456u);
    b->SetTransparentWindow(1);
    // The colour arrives unchanged, alpha 0 included. Premultiplying is not part of RenderArea, or
    // this pixel would be 0.
    EXPECT_EQ(At(*Paint(*b), 3, 2), 0x00123456u);
}

TEST_F(BackgroundTest, ImageIsTiledFromTheOrigin)
{
    auto b = OpenBackdrop(10, 8);
    auto* tile = new CImage(3, 2);
    {
        CImNav nav(tile);
        // The top hex digit numbers the six tile pixels from 1 to 6 and the low part holds 10 * x
        // + y, so a wrong column, row or alpha shows up in the value.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                nav.Row(y)[x] = CPixel(0x10000000u * uint32_t(1 + x + 3 * y) + uint32_t(10 * x + y));
    }
    b->SetBackgroundImage(tile);
    auto image = Paint(*b);
    EXPECT_EQ(At(*image, 7, 5), 0x50000000u + 11) << "area (7, 5) shows tile pixel (1, 1), alpha included";
    EXPECT_EQ(At(*image, 9, 7), 0x40000000u + 1);
    // Drawn in a part of the backdrop, the tile still counts from the backdrop's origin.
    CImage part(10, 8);
    // The area starts at (5, 3), which is no multiple of the 3 x 2 tile. If tiling counted from
    // the area's corner, (7, 5) would show tile pixel (2, 0) instead of (1, 1).
    ASSERT_EQ(b->RenderArea(gCRect{5, 3, 9, 6}, &part, 255), 0);
    EXPECT_EQ(At(part, 7, 5), 0x50000000u + 11);
}

TEST_F(BackgroundTest, RadialIndexesRunFromTheCentreToTheFarthestCorner)
{
    struct Case {
        int w, h;
        float cx, cy;
        int x, y;
        int index;
    };
    // 101 x 101 rounds its centre to (51, 51) but measures the reach from
    // 50.5: the corner's index (about 4136) is held to the last entry.
    const Case cases[] = {{100, 100, 0.5f, 0.5f, 50, 50, 0},   {100, 100, 0.5f, 0.5f, 0, 0, 4095},
                          {101, 101, 0.5f, 0.5f, 0, 0, 4095},   {101, 101, 0.5f, 0.5f, 51, 51, 0},
                          {100, 50, 0.0f, 0.0f, 0, 0, 0},       {100, 50, 0.0f, 0.0f, 99, 49, 4046},
                          {100, 100, 0.5f, 0.5f, 50, 0, 2896}};
    // The index is the distance from the centre divided by the reach, scaled to the table. For
    // (50, 0) in 100 x 100 that is 50 / 70.71 = 0.707, which lands on entry 2896.
    for (const Case& c : cases) {
        auto b = OpenBackdrop(c.w, c.h);
        CGradient* gradient = Ramp();
        // The pointer is used again after painting to look up the expected entry, so the gradient
        // has to stay alive once the backdrop has it.
        b->SetGradient(gradient);
        // At full opacity an opaque table entry replaces the pixel beneath, so the painted value
        // can be compared with the entry directly.
        b->SetGradientOpacity(255);
        b->SetRadialGradient(1);
        b->SetGradientCentre(c.cx, c.cy);
        EXPECT_EQ(At(*Paint(*b), c.x, c.y), gradient->Table()[c.index].m_nValue | 0xFF000000u)
            << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

TEST_F(BackgroundTest, AngledGradientPutsTheMiddleOfTheTableAtTheCentre)
{
    struct Case {
        float angle;
        int x, y;
        int index;
    };
    // A quarter turn runs along (-1, 0): from the right edge to the left.
    const Case cases[] = {{0.25f, 50, 20, 2047}, {0.25f, 0, 20, 4095}, {0.25f, 99, 20, 40},
                          {0.5f, 30, 0, 4095},   {0.5f, 30, 39, 102}};
    // At x 99 of 100 a quarter turn has covered 1/100 of the way: 4096 / 100 gives entry 40. A
    // half turn runs from bottom to top, so y 39 of 40 gives 4096 / 40, entry 102.
    for (const Case& c : cases) {
        auto b = OpenBackdrop(100, 40);
        CGradient* gradient = Ramp();
        b->SetGradient(gradient);
        b->SetGradientOpacity(255);
        b->SetGradientAngle(c.angle);
        EXPECT_EQ(At(*Paint(*b), c.x, c.y), gradient->Table()[c.index].m_nValue | 0xFF000000u)
            << c.angle << " at " << c.x << "," << c.y;
    }
}

TEST_F(BackgroundTest, GradientOpacityScalesTheBlendAndZeroDrawsNone)
{
    auto b = OpenBackdrop(4, 4);
    b->SetBackgroundColour(CPixel(0xFF000000));
    b->SetGradient(new CGradient(CPixel(0xFFFFFFFF), CPixel(0xFFFFFFFF)));
    b->SetGradientOpacity(0);
    EXPECT_EQ(At(*Paint(*b), 1, 1), 0xFF000000u);
    b->SetGradientOpacity(128);
    // e = 128, w = 129: (255 * 129 + 127) >> 8 is 128.
    EXPECT_EQ(At(*Paint(*b), 1, 1), 0xFF808080u);
    b->SetGradientOpacity(255);
    EXPECT_EQ(At(*Paint(*b), 1, 1), 0xFFFFFFFFu);
}

TEST_F(BackgroundTest, BlendKeepsTheBaseAlphaAndFollowsTheRule)
{
    struct Case {
        uint32_t b, g, opacity, result;
    };
    // In the last row 128 * 200 / 255 gives e 100. Red is then (255 * (256 - 100) + 127) >> 8 =
    // 155, or 0x9B, and green (128 * 156 + 127) >> 8 = 78, or 0x4E. The base alpha 0x40 stays; in
    // this table it gives way only where e is 255.
    const Case cases[] = {
        {0x80102030, 0x00FFFFFF, 255, 0x80102030}, // e 0
        {0x80102030, 0xFF405060, 255, 0xFF405060}, // e 255: the gradient, opaque
        {0x80102030, 0x80102030, 255, 0x80102030}, // same colour
        {0x40000000, 0x80FF8000, 255, 0x40804000}, // e 128, w 129
        {0x40FF8000, 0x80000000, 200, 0x409B4E00}, // e 100, w 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientRow::BlendOverPixel(c.b, c.g, c.opacity), c.result) << std::hex << c.b << " " << c.g;
}

TEST_F(BackgroundTest, VectorRowsEqualTheReferenceOnOddWidths)
{
    // The fixed seed repeats the same inputs on every run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    const std::vector<uint32_t> table = RandomWords(rng, 4096);
    // Odd widths leave pixels over after any whole vectors, and 1 and 3 are too short for even one
    // vector of four.
    for (int n : {1, 3, 7, 17, 31, 257}) {
        for (int round = 0; round < 20; ++round) {
            // Both rows carry one extra word after the n pixels. A vector routine that writes past
            // its end changes that word and fails the comparison.
            std::vector<uint32_t> a(size_t(n) + 1, 0xDEADBEEF), s = a;
            // The start can be any 32-bit value, negative ones included, and the step lies between
            // -1000000 and 1000000, so gradients running either way are covered.
            const int32_t acc = int32_t(rng()), step = int32_t(rng() % 2000001) - 1000000;
            GradientRow::Angled(a.data(), table.data(), acc, step, n);
            GradientRow::ScalarAngled(s.data(), table.data(), acc, step, n);
            ASSERT_EQ(a, s) << "angled n " << n;
            // Both offsets stay within 2000 of zero, which keeps dy * dy at 4000000 or less, well
            // inside 32 bits.
            const int32_t x0 = int32_t(rng() % 4000) - 2000, dy = int32_t(rng() % 4000) - 2000;
            // With k up to 9.999 and distances in the thousands, many products pass 4095, so
            // holding the index to the last entry is tested as well.
            const float k = float(rng() % 10000) / 1000.0f;
            GradientRow::Radial(a.data(), table.data(), x0, dy * dy, k, n);
            GradientRow::ScalarRadial(s.data(), table.data(), x0, dy * dy, k, n);
            ASSERT_EQ(a, s) << "radial n " << n;
            const std::vector<uint32_t> base = RandomWords(rng, size_t(n)), grad = RandomWords(rng, size_t(n));
            // BlendOver writes its result over the base row, so each routine needs its own copy.
            std::vector<uint32_t> va = base, vs = base;
            const uint32_t opacity = rng() % 256;
            GradientRow::BlendOver(va.data(), grad.data(), opacity, n);
            GradientRow::ScalarBlendOver(vs.data(), grad.data(), opacity, n);
            ASSERT_EQ(va, vs) << "blend n " << n;
        }
    }
}

// --- The record ---

namespace {

// A chunk's string payload as stored: the text, one extra final unit, a 0 unit.
void WriteRecordString(gCMemFile& f, const std::u16string& text)
{
    for (char16_t u : text + u"x")
        f.WriteInt16(short(u));
    f.WriteInt16(0);
    // Goes back to the start, because the parser reads from the file's current position.
    f.Rewind();
}

} // namespace

TEST_F(BackgroundTest, CursorChunkSplitsNameAndTruncatedHotSpot)
{
    struct Case {
        std::u16string text;
        int result;
        std::string hotSpot;
    };
    // Truncation is toward zero: -2.7 gives -2, where rounding down would give -3. Values beyond
    // the int range are held to its limits. Nothing after the bar gives 1, while a missing bar or
    // a missing second number gives 2.
    const Case cases[] = {{u"n|3.9,-2.7", 0, "3,-2"}, {u"arrow|0,15", 0, "0,15"}, {u"n|3.9", 2, ""},
                          {u"n|", 1, ""},             {u"n", 2, ""},              {u"n|1e30,-1e30", 0, "2147483647,-2147483648"}};
    for (const Case& c : cases) {
        CBackdrop b;
        CBackdrop::CBWidgetDataHolder holder;
        gCMemFile f;
        WriteRecordString(f, c.text);
        EXPECT_EQ(b.ParseResData(int(gFourCC("curs")), &f, &holder), c.result);
        if (c.result == 0) {
            ASSERT_EQ(holder.m_aCursorHotSpots.GetSize(), 1);
            EXPECT_EQ(PointText(holder.m_aCursorHotSpots[0]), c.hotSpot);
            // The name ends just before the bar, so its length equals the bar's position: 5 for
            // "arrow".
            EXPECT_EQ(holder.m_aCursorNames[0].Length(), int(c.text.find(u'|')));
        } else {
            EXPECT_EQ(Reports().back(), "Backdrop curs.");
        }
    }
}

TEST_F(BackgroundTest, RecordSetsTheBackgroundAndFullScreenLayout)
{
    CompiledResources res(R"(record bkdp 1 "B"
  colr int 0x00112233
  grop int 77
  gran real 0.125
  grac int 1
  grcx real 0.25
  grcy real 0.75
  whsb int 0
  fscr int 1
end
record bkdp 2 "C"
  fscr int 2
  xsiz real 30
end
)");
    ASSERT_TRUE(res.Ok());
    std::unique_ptr<CBackdrop> b(CBackdrop::CreateFromRes(1, res.File(), nullptr, 1.0f));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BackgroundColour().m_nValue, 0x00112233u);
    EXPECT_EQ(b->GradientOpacity(), 77);
    // 0.125, 0.25 and 0.75 are exact in binary, which makes exact comparison of these floats
    // valid.
    EXPECT_EQ(b->GradientAngle(), 0.125f);
    EXPECT_EQ(b->RadialGradient(), 1);
    EXPECT_EQ(b->GradientCentre().x, 0.25f);
    EXPECT_EQ(b->GradientCentre().y, 0.75f);
    EXPECT_EQ(b->WindowHasBorder(), 0);
    // The record gives no size; 'fscr' 1 alone sets both extents to 10000.
    EXPECT_EQ(b->Positioner().m_rWidth, 10000.0f);
    EXPECT_EQ(b->Positioner().m_rHeight, 10000.0f);
    std::unique_ptr<CBackdrop> c(CBackdrop::CreateFromRes(2, res.File(), nullptr, 1.0f));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Positioner().m_rWidth, 30.0f) << "'fscr' 2 leaves the layout";
}

TEST_F(BackgroundTest, BadCursorRecordFailsAndIsReported)
{
    // Record 1 has a hot spot without its second number, and record 2 names an image that the
    // resources do not hold.
    CompiledResources res("record bkdp 1 \"B\"\n curs text \"n|3.9\"\nend\nrecord bkdp 2 \"C\"\n imag text \"none\"\nend\n");
    ASSERT_TRUE(res.Ok());
    EXPECT_EQ(CBackdrop::CreateFromRes(1, res.File(), nullptr, 1.0f), nullptr);
    // Two reports in this order: the chunk parser names the bad chunk first, then the loader
    // reports that the record failed.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Backdrop curs.", "Error parsing backdrop data chunk type."}));
    EXPECT_EQ(CBackdrop::CreateFromRes(2, res.File(), nullptr, 1.0f), nullptr);
    EXPECT_EQ(Reports().back(), "Backdrop image load failed!");
}
