// Compositing layers with their effects: the pixel rules, the vector rows
// against the scalar reference, and the effects as the renderer and the
// merge draw them.
#include "EffectsFixture.h"

#include <functional>
#include <random>
#include <string>

#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "cells/CStackRows.h"
#include "raster/TargetsKit.h"
#include "richlayers/CEffectRow.h"
#include "richlayers/CEffectStack.h"

namespace {

using Manager = CLayerEffectManager;
using Values = uint16_t[CEffectStack::kKinds];

// The table a layer merge uses. The stacks built here and LayerRow take the same one, so a
// difference between their results cannot come from the gamma.
const CPixel::CGammaTable& Gamma()
{
    return CLayer::MergeGamma();
}

// Builds a stack with one fixed colour for each kind and only the listed kinds present. Kind 3
// alone is not opaque (alpha 0xC0). The white after the colours is what the emboss's lit side
// shows: WorkedCases gets 0xFFFFFFFF from it, and black, the colour of kind 4, from the shaded
// side.
CEffectStack Stack(const CEffectStack::SModes& modes, std::initializer_list<int32_t> kinds, float strokeOpacity = 1.0f)
{
    const CPixel colours[CEffectStack::kKinds] = {CPixel(0xFF000000), CPixel(0xFF202060), CPixel(0xFFFFFFEB),
                                                  CPixel(0xC0FFEE80), CPixel(0xFF000000), CPixel(0xFF800000)};
    bool present[CEffectStack::kKinds] = {};
    for (const int32_t k : kinds)
        present[k] = true;
    return CEffectStack(modes, colours, CPixel(0xFFFFFFFF), strokeOpacity, present, Gamma());
}

// Kinds 2 and 3 take mode 8, the other four mode 7. The layer's mode and the emboss's light mode
// are not set here and keep what SModes starts with; a test that needs others changes the returned
// copy.
CEffectStack::SModes DefaultModes(int32_t quality = 2)
{
    CEffectStack::SModes modes;
    const int32_t effect[CEffectStack::kKinds] = {7, 7, 8, 8, 7, 7};
    std::copy(std::begin(effect), std::end(effect), modes.m_anEffect);
    modes.m_nQuality = quality;
    return modes;
}

// Values where the rules change course, often drawn.
uint32_t Channel(std::mt19937& rng)
{
    // One draw in three picks from these, and the others can still hit them by chance. 127 and 128
    // lie on either side of the half, the rest at the ends, where a rounding that is off by one
    // shows.
    static constexpr uint32_t kEdges[] = {0, 1, 127, 128, 254, 255};
    return rng() % 3 == 0 ? kEdges[rng() % 6] : rng() % 256;
}

uint32_t Pixel(std::mt19937& rng)
{
    // C++ leaves the order of these four calls to the compiler, so one seed can give other pixels
    // elsewhere. The tests compare two results from the same pixel and so do not depend on it.
    return Channel(rng) << 24 | Channel(rng) << 16 | Channel(rng) << 8 | Channel(rng);
}

// A map value as the kind would hold it: the strength in the low byte, flags above it. The emboss
// may have 0x1000 for its shaded side, so 0x10FF is full shade. The stroke may have 0x8000, 0x4000
// or both, even over a strength of 0, as the stroke maps hold such values too.
uint16_t Value(std::mt19937& rng, int32_t kind)
{
    if (rng() % 3 == 0)
        return 0;
    const uint16_t v = uint16_t(Channel(rng));
    if (kind == CEffectStack::kEmboss)
        return uint16_t(v | (rng() % 2 ? 0x1000 : 0));
    if (kind == CEffectStack::kStroke)
        return uint16_t(v | (rng() % 2 ? 0x8000 : 0) | (rng() % 2 ? 0x4000 : 0));
    return v;
}

// Weigh takes the map value plus one, so that 255 becomes 256, a whole, and the colour comes back
// bit for bit, even one with alpha 0.
TEST(EffectPixels, AValueOf255GivesTheEffectColourAtItsOwnAlpha)
{
    for (const uint32_t colour : {0xFF000000u, 0x80FFEEDDu, 0x01020304u, 0x00FFFFFFu})
        EXPECT_EQ(CEffectStack::Weigh(CPixel(colour), 256).m_nValue, colour);
    // The alpha is rounded down: 255 * 1 / 256 gives 0, and below, a map value of 5 gives 255 * 6
    // / 256 = 5.97, so 5.
    EXPECT_EQ(CEffectStack::Weigh(CPixel(0xFF000000), 1).Alpha(), 0u) << "a value of 0 gives nothing";
    EXPECT_EQ(CEffectStack::Weigh(CPixel(0xFF000000), 6).Alpha(), 5u);
}

TEST(EffectPixels, APixelWithoutEffectValuesIsLeftToThePlainPath)
{
    const CEffectStack stacks[] = {Stack(DefaultModes(), {0}), Stack(DefaultModes(), {0, 1, 2, 3, 4, 5})};
    const Values none = {};
    for (const CEffectStack& stack : stacks)
        for (const int fIsolated : {0, 1}) {
            // False from Pixel means that it has not dealt with the pixel and the caller has to
            // draw it plainly, so the destination must still hold its old value.
            CPixel dst(0x80402010);
            EXPECT_FALSE(stack.Pixel(dst, CPixel(0xFF00FF00), none, 256, 0, fIsolated, 1));
            EXPECT_EQ(dst.m_nValue, 0x80402010u);
        }
}

// A stack with nothing but a drop shadow takes a path of its own through Pixel. This holds that
// path to the general one, bit for bit, over random pixels, opacities and effect modes.
TEST(EffectPixels, TheDropShadowPathEqualsTheGeneralOne)
{
    // The same drop shadow, once alone and once beside a glow without values.
    std::mt19937 rng(5);
    for (const int32_t quality : {0, 1, 2})
        for (const int32_t layerMode : {0, 7, 8, 9, 13, 20}) {
            CEffectStack::SModes modes = DefaultModes(quality);
            modes.m_nLayer = layerMode;
            modes.m_anEffect[0] = int32_t(rng() % 28);
            // Kind 3 being present is enough to put the second stack on the general path; its
            // values stay 0, so it must add nothing to the result.
            const CEffectStack alone = Stack(modes, {0}), general = Stack(modes, {0, 3});
            ASSERT_TRUE(alone.OnlyDropShadow());
            ASSERT_FALSE(general.OnlyDropShadow());
            for (int i = 0; i < 2000; ++i) {
                // At least 1: with all six values 0, Pixel would return false and the assertions
                // below would fail.
                const Values e = {uint16_t(1 + rng() % 255), 0, 0, 0, 0, 0};
                const CPixel src(Pixel(rng));
                // Opacity runs from 0 to 256, where 256 is full. Both calls get the same seed, so
                // a mode that draws on it has to come out alike.
                const uint32_t opacity = rng() % 257, seed = rng();
                CPixel a(Pixel(rng));
                CPixel b = a;
                ASSERT_TRUE(alone.Pixel(a, src, e, opacity, seed, 0, 0));
                ASSERT_TRUE(general.Pixel(b, src, e, opacity, seed, 0, 0));
                ASSERT_EQ(a.m_nValue, b.m_nValue) << "quality " << quality << " mode " << layerMode;
            }
        }
}

// With mode 0 for the effects and the light, the results can be worked out by hand, each starting
// from a grey destination.
TEST(EffectPixels, WorkedCases)
{
    CEffectStack::SModes normal = DefaultModes();
    std::fill(std::begin(normal.m_anEffect), std::end(normal.m_anEffect), 0);
    normal.m_nLight = 0;
    const CPixel grey(0xFF808080), clear(0);
    struct SCase {
        const char* what;
        CEffectStack stack;
        CPixel src;
        Values e;
        uint32_t opacity;
        std::function<bool(CPixel)> holds;
    };
    // The faint cases in numbers: strength 5 weighs to alpha 5, so black takes 128 to about 128 *
    // 250 / 255 = 125, and white takes it to about 128 + 127 * 5 / 255 = 130. Both lie within the
    // 8 allowed, and the strict comparison with grey catches a shade or light that is lost
    // altogether.
    const SCase cases[] = {
        {"a shadow of 255 under clear paint", Stack(normal, {0}), clear, {255, 0, 0, 0, 0, 0}, 256,
         [](CPixel p) { return p.m_nValue == 0xFF000000u; }},
        {"the emboss's shaded side", Stack(normal, {4}), grey, {0, 0, 0, 0, 0x10FF, 0}, 256,
         [](CPixel p) { return p.m_nValue == 0xFF000000u; }},
        {"the emboss's lit side", Stack(normal, {4}), grey, {0, 0, 0, 0, 0x00FF, 0}, 256,
         [](CPixel p) { return p.m_nValue == 0xFFFFFFFFu; }},
        {"a faint shade", Stack(normal, {4}), grey, {0, 0, 0, 0, 0x1005, 0}, 256,
         [&](CPixel p) { return p.Red() < grey.Red() && p.Red() > grey.Red() - 8; }},
        {"a faint light", Stack(normal, {4}), grey, {0, 0, 0, 0, 0x0005, 0}, 256,
         [&](CPixel p) { return p.Red() > grey.Red() && p.Red() < grey.Red() + 8; }},
        {"a layer at opacity 0", Stack(DefaultModes(), {0, 1, 2, 3, 4, 5}), grey, {255, 255, 255, 255, 255, 255}, 0,
         [&](CPixel p) { return p == grey; }},
    };
    for (const SCase& c : cases) {
        CPixel dst = grey;
        // Pixel returns true for the layer at opacity 0 as well: its effect values are not 0, so
        // the pixel counts as dealt with although it does not change.
        ASSERT_TRUE(c.stack.Pixel(dst, c.src, c.e, c.opacity, 0, 0, 0)) << c.what;
        EXPECT_TRUE(c.holds(dst)) << c.what << ": " << std::hex << dst.m_nValue;
    }
}

// At stroke opacity 0 the stroke's flags must not leak into the layer pixel either, so the values
// are drawn with 0x8000 and 0x4000 among them.
TEST(EffectPixels, AStrokeAtOpacity0LeavesTheLayerPixelAsWithoutIt)
{
    std::mt19937 rng(9);
    const CEffectStack faint = Stack(DefaultModes(), {0, 5}, 0.0f);
    for (int i = 0; i < 2000; ++i) {
        const CPixel src(Pixel(rng)), start(Pixel(rng));
        // The shadow value is at least 1 and is the same in both rows, which keeps both calls from
        // returning false and leaves the stroke value as their one difference.
        const Values with = {uint16_t(1 + rng() % 255), 0, 0, 0, 0, Value(rng, 5)};
        const Values without = {with[0], 0, 0, 0, 0, 0};
        CPixel a = start, b = start;
        faint.Pixel(a, src, with, 200, 0, 0, 0);
        faint.Pixel(b, src, without, 200, 0, 0, 0);
        ASSERT_EQ(a.m_nValue, b.m_nValue);
    }
}

// The last two arguments decide here: with the first of them 1 and the second 0, Pixel returns
// true, so no plain drawing follows, yet leaves the destination alone. With both 1, the same
// values do change it.
TEST(EffectPixels, OnlyTheLayerShownOnItsOwnChangesItsDestination)
{
    const CEffectStack stack = Stack(DefaultModes(), {0, 1, 2, 3, 4, 5});
    const Values e = {200, 10, 30, 40, 0x1020, 0x80FF};
    CPixel dst(0xFF123456);
    ASSERT_TRUE(stack.Pixel(dst, CPixel(0xFF00FF00), e, 256, 0, 1, 0));
    EXPECT_EQ(dst.m_nValue, 0xFF123456u);
    ASSERT_TRUE(stack.Pixel(dst, CPixel(0xFF00FF00), e, 256, 0, 1, 1));
    EXPECT_NE(dst.m_nValue, 0xFF123456u);
}

// Runs each random row twice, through EffectRow::Vector and through EffectRow::Reference, and
// wants the same pixels and the same handled flags from both. The reference is the rule; a change
// to the pixel arithmetic has to be made in both.
TEST(EffectRows, VectorEqualsScalarOnRandomRows)
{
    std::mt19937 rng(77);
    const int32_t kModes[] = {0, 7, 8, 23, 25, 26};
    const uint32_t kOpacities[] = {0, 1, 128, 255, 256};
    // An ASSERT inside this lambda returns from the lambda only, so one target's failure does not
    // by itself end the loop over the others. The generator is shared, so a later target gets
    // different rows.
    ForEachVectorTarget([&](const char* pTarget) {
        for (int round = 0; round < 12; ++round) {
            CEffectStack::SModes modes;
            modes.m_nLayer = kModes[rng() % 6];
            for (int32_t& m : modes.m_anEffect)
                m = kModes[rng() % 6];
            modes.m_nLight = kModes[rng() % 6];
            modes.m_nQuality = int32_t(rng() % 3);
            // Every kind, none but the drop shadow, or a random few.
            std::vector<int32_t> kinds;
            // Rounds 0, 4 and 8 take every kind and rounds 1, 5 and 9 only kind 0. The other six
            // decide at random for each kind, which may leave none.
            for (int32_t k = 0; k < CEffectStack::kKinds; ++k)
                if (round % 4 == 0 || (round % 4 == 1 ? k == 0 : rng() % 2 == 0))
                    kinds.push_back(k);
            bool present[CEffectStack::kKinds] = {};
            for (const int32_t k : kinds)
                present[k] = true;
            const CPixel colours[CEffectStack::kKinds] = {CPixel(Pixel(rng)), CPixel(Pixel(rng)), CPixel(Pixel(rng)),
                                                          CPixel(Pixel(rng)), CPixel(Pixel(rng)), CPixel(Pixel(rng))};
            const float strokeOpacity = float(rng() % 5) / 4.0f;
            const CEffectStack stack(modes, colours, CPixel(Pixel(rng)), strokeOpacity, present, Gamma());
            // The modes in kModes must all be ones the vectors serve; adding one that they do not
            // makes the test stop here.
            ASSERT_TRUE(EffectRow::VectorServes(stack));
            for (const int width : kRowWidths)
                for (const int offset : kRowOffsets) {
                    // The offset moves the start of the source and the value rows, so that the
                    // vectors also read from addresses that are not aligned. The destination
                    // always starts one element in.
                    const size_t n = size_t(width + offset);
                    std::vector<uint16_t> values[CEffectStack::kKinds];
                    for (int32_t k = 0; k < CEffectStack::kKinds; ++k) {
                        values[k].resize(n);
                        // An absent kind gets zeros, so neither row function meets values for a
                        // kind that the stack does not have.
                        for (uint16_t& v : values[k])
                            v = present[k] ? Value(rng, k) : 0;
                    }
                    // The destination has one guard pixel of 0xDEADBEEF at each end; only elements
                    // 1 to width are filled with random pixels.
                    std::vector<CPixel> src(n), dst(size_t(width) + 2, CPixel(0xDEADBEEF));
                    for (CPixel& p : src)
                        p = CPixel(Pixel(rng));
                    for (size_t i = 1; i <= size_t(width); ++i)
                        dst[i] = CPixel(Pixel(rng));
                    std::vector<CPixel> dstRef = dst;
                    // 7 marks flags that have not been written. The guards at both ends keep it,
                    // and so does a flag in the row that a function leaves out.
                    std::vector<uint8_t> handled(size_t(width) + 2, 7), handledRef = handled;
                    EffectRow::SRowArgs row;
                    row.m_pSource = src.data() + offset;
                    for (int32_t k = 0; k < CEffectStack::kKinds; ++k)
                        row.m_apValues[k] = values[k].data() + offset;
                    row.m_nCount = width;
                    row.m_nOpacity = kOpacities[rng() % 5];
                    row.m_pDest = dst.data() + 1;
                    row.m_pHandled = handled.data() + 1;
                    EffectRow::Vector(stack, row);
                    // Only the outputs change between the two calls. The reference starts from a
                    // copy taken before the vectors ran, so both begin with the same destination.
                    row.m_pDest = dstRef.data() + 1;
                    row.m_pHandled = handledRef.data() + 1;
                    EffectRow::Reference(stack, row);
                    // The comparison takes in the guards, so a vector that writes beyond the row
                    // shows even when the row itself is right.
                    for (size_t i = 0; i < dst.size(); ++i)
                        ASSERT_EQ(dst[i].m_nValue, dstRef[i].m_nValue)
                            << pTarget << " round " << round << " width " << width << " at " << i;
                    ASSERT_EQ(handled, handledRef) << pTarget << " round " << round;
                }
        }
    });
}

// VectorServes looks at the layer's mode and at the modes of the kinds that are present. One mode
// without a vector is enough to turn the whole stack down.
TEST(EffectRows, OnlyTheCommonModesHaveVectors)
{
    CEffectStack::SModes modes = DefaultModes();
    EXPECT_TRUE(EffectRow::VectorServes(Stack(modes, {0, 1, 2, 3, 4, 5})));
    modes.m_nLayer = CLayerBlend::kDissolve;
    EXPECT_FALSE(EffectRow::VectorServes(Stack(modes, {0})));
    // Back to a layer mode that has vectors, so that the next answer depends on kind 3's mode
    // alone.
    modes.m_nLayer = 0;
    modes.m_anEffect[3] = CLayerBlend::kOverlay;
    EXPECT_FALSE(EffectRow::VectorServes(Stack(modes, {3})));
    EXPECT_TRUE(EffectRow::VectorServes(Stack(modes, {0}))) << "an absent kind's mode does not count";
}

// A white 240 by 240 painting with an opaque square from 100 up to, but not including, 200 on
// layer 0, seen in two ways: through the renderer (Rendered) and through the layer's own row
// (LayerRow).
class EffectDrawingTest : public EffectsTest {
protected:
    void SetUp() override
    {
        Start(240, 240);
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        Canvas().SetRenderer(&m_Renderer);
        // Lighting is off so that the rendered colours can equal those of LayerRow, which
        // composites the colour of the paint.
        Canvas().m_fLighting = 0;
        Paint(Layer(), gCRect{100, 100, 200, 200}, 0xFF3366CC);
    }
    // Renders the whole painting anew and copies it out without padding, so pixel (x, y) is at y *
    // 240 + x. It uses EXPECT because an ASSERT returns without a value, which a function
    // returning a vector cannot do.
    std::vector<uint32_t> Rendered()
    {
        EXPECT_EQ(Canvas().InvalidateAndRender(gCRect{0, 0, 240, 240}, 0), kErrNone);
        CImage& image = *Canvas().CanvasImage();
        void* bits = nullptr;
        image.Lock(bits);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < 240; ++y) {
            // Rows are stepped by RowBytes, as an image row may be longer than its 240 pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(bits) + y * image.RowBytes());
            pixels.insert(pixels.end(), row, row + 240);
        }
        return pixels;
    }
    // Layer 0 with its effects over a white row, at full opacity. The white has to match the
    // renderer's paper, or the exact comparisons with Rendered fail.
    std::vector<uint32_t> LayerRow(int32_t y)
    {
        std::vector<CPixel> row(240, CPixel(0xFFFFFFFF));
        Layer().CompositeColourPaintLayer(0, 0, 240, y, row.data(), 1.0f, Gamma());
        std::vector<uint32_t> words;
        for (const CPixel p : row)
            words.push_back(p.m_nValue);
        return words;
    }
    CPV3Renderer m_Renderer;
};

TEST_F(EffectDrawingTest, PixelsWithoutEffectValuesDrawAsTheyWouldWithoutEffects)
{
    // The plain pictures have to be taken before an effect is turned on; everything below is
    // measured against them.
    const std::vector<uint32_t> plain = Rendered();
    const std::vector<uint32_t> plainRow = LayerRow(150);
    ASSERT_EQ(Effects().SetEffectVisible(Manager::kDropShadow, 1, 0), kErrNone);
    ASSERT_EQ(Effects().SetEffectVisible(Manager::kStroke, 1, 0), kErrNone);
    const std::vector<uint32_t> shadowed = Rendered();
    const std::vector<uint32_t> shadowedRow = LayerRow(150);
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 240; ++x) {
            // The maps themselves say where an effect may show. Any other pixel has to match
            // exactly, with no tolerance.
            const bool fEffect = At(Effects(), 0, x, y) || At(Effects(), 5, x, y);
            const size_t i = size_t(y) * 240 + size_t(x);
            if (!fEffect) {
                ASSERT_EQ(shadowed[i], plain[i]) << "at " << x << "," << y;
            }
        }
    // The shadow shows beside the paint, darker than the paper.
    const uint32_t beside = shadowed[150 * 240 + 206];
    // Column 206 lies past the square's edge at 200 and past the stroke's reach of 4, but within
    // the shadow's, which ends at 214. What differs there is the shadow alone.
    EXPECT_LT(beside & 0xFF, plain[150 * 240 + 206] & 0xFF);
    for (int32_t x = 0; x < 240; ++x)
        if (!At(Effects(), 0, x, 150) && !At(Effects(), 5, x, 150)) {
            ASSERT_EQ(shadowedRow[size_t(x)], plainRow[size_t(x)]) << x;
        }
    EXPECT_NE(shadowedRow[206], plainRow[206]);
}

// The renderer draws a layer with effects as the layer's own row does, its
// paint and its effects together, on plain cells as much as at their edges.
TEST_F(EffectDrawingTest, TheRendererDrawsTheEffectsAsTheLayersOwnRowDoes)
{
    for (const int32_t kind : {Manager::kInnerShadow, Manager::kInnerGlow, Manager::kStroke})
        ASSERT_EQ(Effects().SetEffectVisible(kind, 1, 0), kErrNone);
    const std::vector<uint32_t> rendered = Rendered();
    // Row 103 runs along the square's upper edge, where the inner effects are at work, and row 150
    // through its middle.
    for (const int32_t y : {103, 150})
        ASSERT_EQ(std::vector<uint32_t>(rendered.begin() + y * 240, rendered.begin() + (y + 1) * 240), LayerRow(y))
            << "row " << y;
}

TEST_F(EffectDrawingTest, MergingBakesTheEffectsOfTheMergedLayersIn)
{
    ASSERT_EQ(Effects().SetEffectVisible(Manager::kDropShadow, 1, 0), kErrNone);
    CLayerManager& layers = Canvas().LayerManager();
    // An empty layer on top gives the flattening two layers to join without changing the picture.
    ASSERT_EQ(layers.AddPaintLayerAboveActive(), kErrNone);
    const std::vector<uint32_t> before = Rendered();
    layers.FlattenDocument(0);
    ASSERT_EQ(layers.LayerCount(), 1);
    // The square ends at column 200, so paint found at 206 can only have come from the shadow.
    const CPaintCell* pCell = StackRows::CellAt(Layer().m_Cells, 206, 150);
    ASSERT_NE(pCell, nullptr);
    EXPECT_GT(pCell->Alpha(), 0u) << "the shadow is paint now";
    // If the flattened layer still had effects, the shadow would be drawn a second time over the
    // one now in its paint.
    EXPECT_EQ(Layer().EffectRows(), nullptr) << "the flattened layer has no effects of its own";
    const std::vector<uint32_t> after = Rendered();
    int32_t nDiffering = 0;
    // Counts the colour channels that are off by more than 3; the shifts 0, 8 and 16 leave out the
    // alpha. Some slack is needed because the baked result is rounded to 8 bits in the cells
    // before it is drawn again.
    for (size_t i = 0; i < after.size(); ++i)
        for (int nShift = 0; nShift <= 16; nShift += 8)
            nDiffering += std::abs(int32_t((after[i] >> nShift) & 0xFF) - int32_t((before[i] >> nShift) & 0xFF)) > 3;
    EXPECT_EQ(nDiffering, 0) << "the flattened painting looks as it did";
}

} // namespace
