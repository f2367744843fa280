// Compositing the layer list: content spans, groups and pass-through groups,
// jobs on several threads, and the lit renderer reading the real layers.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <thread>
#include <vector>

#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerStackCanvas.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "cells/CRenderJob.h"
#include "framework/CThreadPool.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// The canvas is square, so this one number serves as width, height and row length in the tests.
constexpr int32_t kSide = 40;

// Tests build a layer list with Build, paint entries with Fill and read composited rows with Row.
// Layer properties are changed between those calls, and RebuildLayerGroupInfo has to follow a
// change to a group's opacity or visibility, or to pass-through mode.
class LayerComposite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Manager.Create(kSide, kSide), kErrNone);
        // With a gamma of 1 the expected colours can be worked out by plain arithmetic on the
        // channel values.
        m_Gamma.SetGamma(1.0);
    }

    // Entries of these types, bottom up; the group starts are normal groups.
    void Build(const std::vector<int32_t>& types)
    {
        for (size_t i = 0; i < types.size(); ++i)
            ASSERT_EQ(m_Manager.AddLayerNoUndo(int32_t(i), types[i]), kErrNone);
        // Group starts get an explicit normal mode here, so a test that wants a pass-through group
        // has to set it and rebuild the group information.
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] == CLayerBase::kGroupOpen)
                m_Manager.Layer(int32_t(i))->m_nBlendMode = CLayerBlend::kNormal;
        // Runs after the whole list and its modes are in place, because a group is made of several
        // entries.
        m_Manager.RebuildLayerGroupInfo();
    }

    // Paints columns x0 to x1, both included, in all rows. The cell is zeroed apart from its
    // colour, so the paint has no height. nIndex must name a paint layer: the cast is unchecked,
    // and a group marker has no cells to fill.
    void Fill(int32_t nIndex, uint32_t nColour, int32_t x0 = 0, int32_t x1 = kSide - 1)
    {
        CPaintCell cell{};
        cell.m_nColour = nColour;
        CPaintCellNav nav(static_cast<CLayer*>(m_Manager.Layer(nIndex))->CellMap(), nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                nav.SetRandomCell(x, y, &cell);
    }

    // Composites one row over a buffer preset to nBase, which is transparent by default. nPipe is
    // 0 for calls from the test's own thread; the threaded test uses other numbers.
    std::vector<CPixel> Row(int32_t y, int32_t nQuality, uint32_t nBase = 0, int32_t nPipe = 0)
    {
        std::vector<CPixel> row(kSide, CPixel(nBase));
        m_Manager.CompositeRow(nPipe, 0, kSide, y, row.data(), m_Gamma, nQuality);
        return row;
    }

    CLayerManager m_Manager;
    CPixel::CGammaTable m_Gamma;
};

TEST_F(LayerComposite, HalfOpacityGivesAlpha127)
{
    Build({0});
    Fill(0, 0xFF204060);
    m_Manager.Layer(0)->m_rOpacity = 0.5f;
    // Half of 255 is 127.5, cut down to 127 or 0x7F. The colour bytes stay as painted because they
    // are not multiplied by alpha.
    EXPECT_EQ(Row(3, 0)[5].m_nValue, 0x7F204060u);
    // 1/600 is about 0.00167 and 1/512 about 0.00195, so this opacity falls just under the limit.
    m_Manager.Layer(0)->m_rOpacity = 1.0f / 600;
    EXPECT_EQ(Row(3, 0)[5].m_nValue, 0u) << "below 1/512 nothing is composited";
}

TEST_F(LayerComposite, ContentLayerInPassThroughModeCompositesLikeNormal)
{
    Build({0, 0});
    Fill(0, 0xFF808080);
    Fill(1, 0x80FF0000);
    // The reference is taken in the mode the layer was created with; the same row must come out
    // after the switch to pass-through.
    const std::vector<CPixel> normal = Row(0, 2);
    m_Manager.Layer(1)->m_nBlendMode = CLayerBlend::kPassThrough;
    EXPECT_EQ(Row(0, 2), normal);
}

TEST_F(LayerComposite, PassThroughGroupScalesItsMembersAndRestoresTheMultiplier)
{
    // paint (above the group), end, member, start; bottom up: end, member,
    // start, paint.
    Build({3, 0, 1, 0});
    m_Manager.Layer(2)->m_nBlendMode = CLayerBlend::kPassThrough;
    m_Manager.Layer(2)->m_rOpacity = 0.5f;
    m_Manager.RebuildLayerGroupInfo();
    // Columns 0 to 9 belong to the group's member and 20 to 29 to the layer above the group, so
    // each pixel checked below comes from a single layer.
    Fill(1, 0xFF204060, 0, 9);
    Fill(3, 0xFF102030, 20, 29);
    const std::vector<CPixel> row = Row(0, 0);
    // The member's alpha 255 times the group's 0.5 gives 127, just as if the member itself had
    // half opacity.
    EXPECT_EQ(row[5].m_nValue, 0x7F204060u);
    EXPECT_EQ(row[25].m_nValue, 0xFF102030u) << "the multiplier is 1 again above the group";
}

TEST_F(LayerComposite, GroupsThatAddNothingLeaveTheRowsBelow)
{
    Build({0, 3, 0, 1});
    Fill(0, 0xFF336699);
    // Taken while the group's member is still empty, so this is the bottom layer alone.
    const std::vector<CPixel> below = Row(1, 2);
    EXPECT_EQ(below[0].m_nValue, 0xFF336699u);
    Fill(2, 0xFFFF0000);
    m_Manager.Layer(3)->m_rOpacity = 0;
    m_Manager.RebuildLayerGroupInfo();
    EXPECT_EQ(Row(1, 2), below) << "a group of opacity 0";
    // Opacity goes back to 1 so that the second check depends on visibility alone.
    m_Manager.Layer(3)->m_rOpacity = 1;
    m_Manager.Layer(3)->m_fVisible = 0;
    m_Manager.RebuildLayerGroupInfo();
    EXPECT_EQ(Row(1, 2), below) << "a hidden group";
}

TEST_F(LayerComposite, NormalGroupBlendsItsBufferWithItsMode)
{
    Build({0, 3, 0, 1});
    Fill(0, 0xFF808080);
    Fill(2, 0xFF808080);
    m_Manager.Layer(3)->m_nBlendMode = CLayerBlend::kMultiply;
    // 128 x 128 / 255 is about 64, which is 0x40.
    EXPECT_EQ(Row(0, 2)[0].m_nValue, 0xFF404040u) << "multiply 128 x 128";
    // The member alone would multiply nothing: it lies over the empty buffer.
    m_Manager.Layer(3)->m_nBlendMode = CLayerBlend::kNormal;
    m_Manager.Layer(2)->m_nBlendMode = CLayerBlend::kMultiply;
    EXPECT_EQ(Row(0, 2)[0].m_nValue, 0xFF808080u);
}

TEST_F(LayerComposite, JobsOnSeveralThreadsGiveWhatOneJobGives)
{
    // Bottom up: paint 0, a group from end marker 1 to start 4 with members 2 and 3, a second
    // group from 5 to 7 with member 6, and paint 8 on top.
    Build({0, 3, 0, 0, 1, 3, 0, 1, 0});
    m_Manager.Layer(4)->m_nBlendMode = CLayerBlend::kScreen;
    m_Manager.Layer(7)->m_nBlendMode = CLayerBlend::kPassThrough;
    m_Manager.Layer(7)->m_rOpacity = 0.7f;
    // Dissolve is the sharpest case here: if its choice of pixels depended on the order in which
    // rows are composited, the threaded result would differ.
    m_Manager.Layer(3)->m_nBlendMode = CLayerBlend::kDissolve;
    m_Manager.Layer(3)->m_rOpacity = 0.6f;
    m_Manager.Layer(8)->m_nBlendMode = CLayerBlend::kOverlay;
    m_Manager.RebuildLayerGroupInfo();
    // Indexed like the list above. The zeros at 1, 4, 5 and 7 are the group markers, which the
    // loop must skip because Fill needs a paint layer.
    const uint32_t aColours[] = {0xFF808080, 0, 0xC0FF2000, 0xFF0040FF, 0, 0, 0x9020FF20, 0, 0x80C0C0C0};
    // The span shrinks by one column on both sides for each index, down to columns 8 to 31 for
    // layer 8, so the layers start and end at different places.
    for (int32_t i = 0; i < 9; ++i)
        if (aColours[i])
            Fill(i, aColours[i], i, kSide - 1 - i);
    std::vector<std::vector<CPixel>> single;
    for (int32_t y = 0; y < kSide; ++y)
        single.push_back(Row(y, 2));
    // Sized in advance, so the threads write to different elements and need no lock.
    std::vector<std::vector<CPixel>> threaded(kSide);
    std::vector<std::thread> workers;
    for (int32_t nJob = 0; nJob < 4; ++nJob)
        workers.emplace_back([&, nJob] {
            // Job 0 takes rows 0, 4, 8 and so on, job 1 rows 1, 5, 9. Neighbouring rows are thus
            // likely to be in work at the same time.
            for (int32_t y = nJob; y < kSide; y += 4) {
                std::vector<CPixel> row(kSide, CPixel(0));
                // Each job has its own pipe number, 1 to 4; jobs running together must not share
                // one.
                m_Manager.CompositeRow(nJob + 1, 0, kSide, y, row.data(), m_Gamma, 2);
                threaded[size_t(y)] = row;
            }
        });
    // The rows may be compared only after all workers have ended.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(threaded, single);
}

// The canvas half the lit renderer needs besides the layer stack.
class CStackCanvas : public CLayerStackCanvas {
public:
    // Keeps a reference to the gamma table, so the table must outlive the canvas.
    CStackCanvas(CLayerManager& layers, const CPixel::CGammaTable& gt) : CLayerStackCanvas(layers), m_Gamma(gt) {}
    int32_t Width() const override { return kSide; }
    int32_t Height() const override { return kSide; }
    const CPixel::CGammaTable& Gamma() const override { return m_Gamma; }
    STransitPaint TransitPaint() const override { return {}; }
    SRenderPaper Paper() const override { return {}; }
    int32_t LightingOn() const override { return 0; }
    void SetLightingOn(int32_t) override {}
    float ReliefDepth() const override { return 0; }
    float LightAngle() const override { return 0; }
    CImage16* Mask() override { return nullptr; }
    CImage* SparkleMap() override { return nullptr; }
    CImage* FilteredSparkleMap() override { return nullptr; }
    // A last row of -1 with a first row of 0 is an empty range; the column limits and RowSpan
    // below say the same.
    int32_t FirstRow() const override { return 0; }
    int32_t LastRow() const override { return -1; }
    int32_t MinColumn() const override { return 0; }
    int32_t MaxColumn() const override { return -1; }
    void RowSpan(int32_t, int32_t& x0, int32_t& x1) const override { x0 = 0, x1 = -1; }
    // This and the setters below do nothing, so the range stays empty whatever the renderer
    // reports.
    void ResetRange() override {}
    void SetStartEndColumn(int32_t, int32_t, int32_t) override {}
    void AddMinMaxX(int32_t, int32_t) override {}
    void SetStartEndRow(int32_t, int32_t) override {}

private:
    const CPixel::CGammaTable& m_Gamma;
};

TEST_F(LayerComposite, TheLitRendererCompositesTheRealLayers)
{
    Build({0, 3, 0, 1, 0});
    Fill(0, 0xFF808080);
    // The group covers columns 0 to 19 and the top layer 30 to 39, so the row holds multiplied,
    // plain and screened stretches.
    Fill(2, 0xFF808080, 0, 19);
    m_Manager.Layer(3)->m_nBlendMode = CLayerBlend::kMultiply;
    Fill(4, 0xFFFFFFFF, 30, 39);
    m_Manager.Layer(4)->m_nBlendMode = CLayerBlend::kScreen;
    m_Manager.Layer(4)->m_rOpacity = 0.5f;
    CStackCanvas canvas(m_Manager, m_Gamma);
    CRenderJob job;
    std::vector<CPaintCell> cells(kSide);
    // The last column is given inclusively here, as kSide - 1, and the -1 is an empty second
    // range.
    ASSERT_EQ(CPV3Renderer::CompositeRow(canvas, 2, cells.data(), 0, kSide - 1, 0, -1, job), kErrNone);
    const std::vector<CPixel> expected = Row(2, 2);
    for (int32_t x = 0; x < kSide; ++x)
        EXPECT_EQ(cells[size_t(x)].m_nColour, expected[size_t(x)].m_nValue) << x;
    // A fixed value as well, since two paths that went wrong in the same way would still agree
    // with each other.
    EXPECT_EQ(cells[5].m_nColour, 0xFF404040u);
}

// A lit canvas over the stack: a paper with grain, lighting, relief and
// sparkle maps; with fPixels its modes have no row forms, so the renderer
// composites pixel after pixel through their procedures.
class CLitStackCanvas : public CStackCanvas {
public:
    CLitStackCanvas(CLayerManager& layers, const CPixel::CGammaTable& gt, bool fPixels)
        : CStackCanvas(layers, gt), m_fPixels(fPixels), m_Sparkle((kSide + 1) / 2, (kSide + 1) / 2),
          m_Filtered((kSide + 1) / 2, (kSide + 1) / 2)
    {
        // A repeatable uneven pattern; the cast keeps the low byte. Entry 12 is 444 + 1 = 445,
        // stored as 189.
        for (size_t i = 0; i < m_aGrain.size(); ++i)
            m_aGrain[i] = uint8_t(i * 37 + i / 11);
    }
    SRenderPaper Paper() const override
    {
        SRenderPaper paper;
        paper.m_pxColour = CPixel(0xFFF0E8D0);
        paper.m_rOpacity = 0.9f;
        // Points into this canvas, so the paper must not be used after the canvas is gone.
        paper.m_pGrain = m_aGrain.data();
        // The grain is 13 x 13 without row padding. 13 does not divide the canvas side of 40, so
        // the repeats do not line up with its edges.
        paper.m_nGrainWidth = paper.m_nGrainHeight = paper.m_nGrainRowBytes = 13;
        paper.m_rGrainScale = 0.6f;
        paper.m_rGrainStrength = 0.7f;
        return paper;
    }
    int32_t LightingOn() const override { return 1; }
    float ReliefDepth() const override { return 0.6f; }
    CImage* SparkleMap() override { return &m_Sparkle; }
    CImage* FilteredSparkleMap() override { return &m_Filtered; }
    BlendRowProc LayerBlendRow(int32_t nMode) const override
    {
        return m_fPixels ? nullptr : CStackCanvas::LayerBlendRow(nMode);
    }
    BumpRowProc LayerBumpRow(int32_t nMode) const override
    {
        return m_fPixels ? nullptr : CStackCanvas::LayerBumpRow(nMode);
    }

private:
    bool m_fPixels;
    std::array<uint8_t, 13 * 13> m_aGrain{};
    CImage m_Sparkle, m_Filtered;
};

// The row forms of the blend and bump modes render the real stack as the
// pixel procedures do, bit for bit: normal, multiply, dissolve and
// pass-through layers in and out of a group, every bump mode, translucent
// and metallic paint, glitter, the paper's grain and the lighting.
TEST_F(LayerComposite, RowFormsRenderAsThePixelProcedures)
{
    Build({0, 3, 0, 0, 1, 0, 0});
    // A fixed seed gives the same cells on every run, and the cells are made once, before either
    // render.
    std::mt19937 rng(99);
    // These are the paint layers; 1 and 4 are the group's markers.
    for (const int32_t nIndex : {0, 2, 3, 5, 6}) {
        CPaintCellNav nav(static_cast<CLayer*>(m_Manager.Layer(nIndex))->CellMap(), nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const uint32_t r = rng();
                // About a third of the cells are opaque, a third have a random alpha and a third
                // have none.
                const uint32_t nAlpha = r % 3 == 0 ? 0xFF : r % 3 == 1 ? (r >> 8) & 0xFF : 0;
                // A braced list is evaluated from left to right, so the order of the random draws
                // is fixed. The last two bytes are often forced to 0xFF, and the last also to 0,
                // to reach the ends of their ranges.
                const CPaintCell cell{nAlpha << 24 | (uint32_t(rng()) & 0xFFFFFF), uint16_t(rng() % 900),
                                      uint8_t(r % 7 == 0 ? 0xFF : rng()), uint8_t(r % 5 == 0 ? 0xFF : r % 5 == 1 ? 0 : rng())};
                nav.SetRandomCell(x, y, &cell);
            }
    }
    // One mode per list entry, bottom up; the zeros at 1 and 4 belong to the group markers.
    const int32_t aBlend[] = {CLayerBlend::kNormal, 0, CLayerBlend::kMultiply, CLayerBlend::kDissolve, 0,
                              CLayerBlend::kPassThrough, CLayerBlend::kNormal};
    for (int32_t i = 0; i < m_Manager.LayerCount(); ++i) {
        CLayerBase* layer = m_Manager.Layer(i);
        layer->m_nBlendMode = aBlend[i];
        // Gives 0, 1, 2, 0, 1, 2, 0 over the seven entries.
        layer->m_nBumpBlendMode = i % 3;
        layer->m_rOpacity = i == 3 ? 0.6f : i == 6 ? 0.8f : 1.0f;
    }
    m_Manager.RebuildLayerGroupInfo();
    CThreadPool pool(3);
    std::vector<CPixel> images[2];
    // The flag is also the index: images[0] gets the row forms and images[1] the pixel procedures.
    for (const bool fPixels : {false, true}) {
        CLitStackCanvas canvas(m_Manager, m_Gamma, fPixels);
        CPV3Renderer renderer(&pool);
        renderer.SetupRenderer();
        CImage image;
        CPV3Renderer::SRenderArgs args;
        ASSERT_EQ(renderer.Render(&image, canvas, args), kErrNone);
        CImNav nav(&image);
        // Copies kSide pixels from the start of each row, so the comparison does not depend on how
        // the image spaces its rows.
        for (int32_t y = 0; y < kSide; ++y)
            images[fPixels].insert(images[fPixels].end(), nav.Row(y), nav.Row(y) + kSide);
    }
    EXPECT_EQ(images[0], images[1]);
}

}  // namespace
