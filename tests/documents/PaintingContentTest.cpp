// The painting content the program ships: a new painting's paper has a
// grain that repeats without a seam, that dry media catch on and that the
// lit paper shows; metallic paint reflects the environment map.
#include "PaintingAppTest.h"
#include "brushes/CCrayonNew.h"
#include "canvas/CLayer.h"
#include "canvas/CPressNavs.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SSpread {
    double mean = 0;
    double deviation = 0;
};

SSpread SpreadOf(const std::vector<double>& values)
{
    SSpread s;
    for (double v : values)
        s.mean += v;
    s.mean /= double(std::max<size_t>(values.size(), 1));
    for (double v : values)
        s.deviation += (v - s.mean) * (v - s.mean);
    s.deviation = std::sqrt(s.deviation / double(std::max<size_t>(values.size(), 1)));
    return s;
}

// The grey level of the canvas image's pixels in the rectangle.
std::vector<double> Shown(CCanvas& canvas, const gCRect& r)
{
    EXPECT_EQ(canvas.PrelightLayer(-1, 0, 0), kErrNone);
    CImNav nav(canvas.CanvasImage());
    std::vector<double> levels;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const CPixel p = nav.Row(y)[x];
            levels.push_back((double(p.Red()) + p.Green() + p.Blue()) / 3);
        }
    return levels;
}

class PaintingContentTest : public PaintingAppTest {
protected:
    CLayer& Layer() { return *dynamic_cast<CLayer*>(Canvas().LayerManager().ActiveLayer()); }

    // A crayon stroke left to right along the row on a cleared layer, on
    // the painting's paper or with no grain at all; the alpha of the cells
    // along the stroke's middle.
    std::vector<double> CrayonAlphas(int32_t row, bool grain)
    {
        EXPECT_EQ(Layer().Clear(), kErrNone);
        CPressNavs press;
        EXPECT_EQ(press.Build(Canvas(), Layer()), kErrNone);
        CLayerNavs& navs = *press.Navs();
        if (!grain)
            navs.m_nPaperDepth = 0;
        CCrayonNew crayon;
        crayon.m_rSize = 0.15f;
        EXPECT_EQ(Canvas().StartProtect(0), kErrNone);
        CTabletPoint pt;
        pt.x = 6, pt.y = float(row), pt.pressure = 0.5f;
        EXPECT_EQ(crayon.ToolDown(&Canvas(), &navs, pt), kErrNone);
        for (int x = 10; x <= 114; x += 4) {
            pt.x = float(x);
            EXPECT_EQ(crayon.ToolMove(&Canvas(), &navs, pt, 0), kErrNone);
        }
        EXPECT_EQ(crayon.ToolUp(&Canvas(), &navs, pt), kErrNone);
        EXPECT_EQ(Canvas().EndProtect(), kErrNone);
        std::vector<double> alphas;
        CPaintCellNav cells(&Layer().m_Cells, nullptr);
        for (int32_t x = 20; x < 100; ++x)
            for (int32_t y = row - 2; y <= row + 2; ++y) {
                const CPaintCell* cell = cells.PeekCell(x, y);
                alphas.push_back(cell ? cell->Alpha() : 0);
            }
        return alphas;
    }
};

TEST_F(PaintingContentTest, TheDefaultPaperGrainIsEvenGreyAndRepeatsWithoutASeam)
{
    CImage8* grain = Canvas().LayerManager().m_pPaperTexture.get();
    ASSERT_NE(grain, nullptr);
    ASSERT_EQ(grain->Width(), 512);
    ASSERT_EQ(grain->Height(), 512);
    CImNav8 nav(grain);
    const int32_t n = nav.m_nWidth;
    std::vector<double> values;
    // Neighbours across the seam differ as much as neighbours inside do.
    double inside = 0, seam = 0;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            values.push_back(nav.Row(y)[x]);
            const double right = std::abs(double(nav.Row(y)[x]) - nav.Row(y)[(x + 1) % n]);
            const double below = std::abs(double(nav.Row(y)[x]) - nav.Row((y + 1) % n)[x]);
            (x == n - 1 ? seam : inside) += right;
            (y == n - 1 ? seam : inside) += below;
        }
    inside /= double(2 * n * (n - 1));
    seam /= double(2 * n);
    EXPECT_LT(seam, inside * 1.3);
    EXPECT_GT(seam, inside * 0.7);
    const SSpread spread = SpreadOf(values);
    EXPECT_NEAR(spread.mean, 128, 6);
    EXPECT_GT(spread.deviation, 25);
}

TEST_F(PaintingContentTest, ACrayonCatchesOnThePaperGrainAndThePaperShowsItsRelief)
{
    const SSpread flat = SpreadOf(CrayonAlphas(45, false));
    const SSpread grained = SpreadOf(CrayonAlphas(45, true));
    EXPECT_GT(grained.mean, 20);
    EXPECT_GT(grained.deviation, 2 * flat.deviation + 10);

    // Where nothing is painted the lit paper is no longer one flat colour.
    ASSERT_EQ(Layer().Clear(), kErrNone);
    const SSpread paper = SpreadOf(Shown(Canvas(), gCRect{5, 5, 115, 85}));
    EXPECT_GT(paper.deviation, 1.5);
    EXPECT_GT(paper.mean, 200);
}

TEST_F(PaintingContentTest, ThickMetallicPaintReflectsTheEnvironment)
{
    CPV3Renderer* renderer = Canvas().Renderer();
    ASSERT_NE(renderer, nullptr);
    // The renderer's map is the shared image of the resource.
    CImage8* environment = CImage8::CreateSharedFromRes(10);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->Width(), 256);
    EXPECT_EQ(environment->Height(), 256);
    // Ridges of thick grey metal across the middle of the painting.
    CPaintCellNav cells(&Layer().m_Cells, nullptr);
    for (int32_t y = 15; y < 75; ++y)
        for (int32_t x = 10; x < 110; ++x) {
            const double ridge = std::sin(double(x) / 9) * std::sin(double(y) / 11);
            CPaintCell cell{0xFFA0A0A0u, uint16_t(12000 + 2500 * ridge), 0, 255};
            cells.SetRandomCell(x, y, &cell);
        }
    cells.Unlock();
    const gCRect ridges{15, 20, 105, 70};
    const SSpread lit = SpreadOf(Shown(Canvas(), ridges));
    EXPECT_GT(lit.deviation, 15);
    EXPECT_GT(lit.mean, 60);
    // Without the map the metal shows only its highlights.
    renderer->AttachEnvironment(nullptr, 0);
    const SSpread dark = SpreadOf(Shown(Canvas(), ridges));
    renderer->AttachEnvironment(environment, 0);
    EXPECT_LT(dark.mean, lit.mean / 2);
}

} // namespace
