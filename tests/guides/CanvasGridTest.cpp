// The canvas grid: where its lines lie, how close a point must be to snap
// to one, how thin the drawn lines are kept, and its lines over a view.
#include "base/ErrorCodes.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "guides/CCanvasGridManager.h"
#include "guides/CDrawingAids.h"
#include "guides/GridRow.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<CDrawingAidSet> VisibleGrid(int32_t size, int32_t sizeType = 0, int32_t centred = 0)
{
    auto grid = std::make_unique<CDrawingAidSet>(CDrawingAidSet::kGrid);
    grid->SetVisible(1);
    grid->SetSnap(1);
    grid->SetRecordValue<int32_t>(CDrawingAidSet::kGridSize, size);
    grid->SetRecordValue<int32_t>(CDrawingAidSet::kGridSizeType, sizeType);
    grid->SetRecordValue<int32_t>(CDrawingAidSet::kGridCentred, centred);
    return grid;
}

} // namespace

TEST(CanvasGrid, PointsSnapWithinTheToleranceOnEachAxis)
{
    const auto set = VisibleGrid(20);
    const CCanvasGridManager grid(*set, {1000, 1000}, {4, 4});
    const struct {
        gCRPoint in;
        float tolerance;
        gCRPoint out;
        int32_t fX, fY;
    } kCases[] = {
        {{26.0f, 46.01f}, 6, {20, 46.01f}, 1, 0},   // 6.0 away snaps, 6.01 does not
        {{26.0f, 46.01f}, 3, {26, 46.01f}, 0, 0},   // zoom 2 halves the reach
        {{-4.0f, 995.0f}, 6, {0, 1000}, 1, 1},
    };
    for (const auto& c : kCases) {
        const SAxisSnap s = grid.GridSnap(c.in, c.tolerance);
        EXPECT_EQ(s.pt.x, c.out.x) << c.in.x;
        EXPECT_EQ(s.pt.y, c.out.y) << c.in.y;
        EXPECT_EQ(s.fX, c.fX);
        EXPECT_EQ(s.fY, c.fY);
    }
    const auto hidden = VisibleGrid(10);
    hidden->SetVisible(0);
    EXPECT_EQ(CCanvasGridManager(*hidden, {1000, 1000}, {4, 4}).GridSnap({21, 21}, 6).fX, 0)
        << "a hidden grid snaps nothing";
}

TEST(CanvasGrid, DividedAndCentredGridsPlaceTheirLines)
{
    // Six cells across 1000 pixels: lines at 0, 167, 333, 500, 667, 833, 1000.
    const auto divided = VisibleGrid(10, 1);
    const CCanvasGridManager six(*divided, {1000, 1000}, {6, 6});
    for (float line : {0.0f, 167.0f, 333.0f, 500.0f, 667.0f, 833.0f, 1000.0f})
        EXPECT_EQ(six.GridSnap({line + 2.4f, 0}, 6).pt.x, line);
    // Centred on a 101-pixel canvas: lines at 50 + k × 10.
    const auto centred = VisibleGrid(10, 0, 1);
    const CCanvasGridManager middle(*centred, {101, 101}, {4, 4});
    EXPECT_EQ(middle.Origin().x, 50);
    EXPECT_EQ(middle.GridSnap({38, 0}, 6).pt.x, 40.0f);
    EXPECT_EQ(middle.GridSnap({62, 0}, 6).pt.x, 60.0f);
}

TEST(CanvasGrid, DrawnLinesStayAtLeastFivePixelsApart)
{
    const struct {
        double spacing, step;
    } kCases[] = {{10, 10}, {5, 5}, {2, 10}, {0.4, 8}, {0.1, 5.0 * 0.1 * 16}};
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(CCanvasGridManager::DrawingStep(c.spacing), c.step) << c.spacing;
}

TEST(CanvasGrid, DefaultDivisionsFollowTheCanvasSize)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    document.Info().m_nWidth = 100;
    document.Info().m_nHeight = 60;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    CDrawingAidSet& grid = document.Live(CDrawingAidSet::kGrid);
    EXPECT_EQ(document.GridDivisions(grid).x, 5);
    EXPECT_EQ(document.GridDivisions(grid).y, 4);
    // The bus keeps set sizes and divisions in range, and opacity up to 1.
    const struct {
        int id;
        int32_t given, kept;
    } kInts[] = {{int(0xFF0011CE), 2, 4}, {int(0xFF0011CE), 500, 200}, {int(0xFF0011D3), 7, 2}, {int(0xFF0011D3), -1, 0}};
    for (const auto& c : kInts) {
        int32_t value = c.given, read = 0;
        ASSERT_EQ(document.ProcessData(c.id, &value, sizeof value, 1), kErrNone);
        ASSERT_EQ(document.ProcessData(c.id, &read, sizeof read, 0), kErrNone);
        EXPECT_EQ(read, c.kept) << std::hex << c.id << std::dec << " " << c.given;
    }
    gCPoint divisions{1, 900};
    ASSERT_EQ(document.ProcessData(int(0xFF0011D4), &divisions, sizeof divisions, 1), kErrNone);
    EXPECT_EQ(document.GridDivisions(grid).x, 4);
    EXPECT_EQ(document.GridDivisions(grid).y, 200);
    float opacity = 1.5f;
    ASSERT_EQ(document.ProcessData(int(0xFF0011CF), &opacity, sizeof opacity, 1), kErrNone);
    EXPECT_EQ(grid.Opacity(), 1.0f);
}

// Over a 40 × 20 band of an unturned view at zoom 1: the lines at 0, 10, 20
// and 30 change their columns, the paper between them stays; the line at the
// origin is a major one and darker than the others.
TEST(CanvasGrid, LinesAreDrawnOverTheView)
{
    const auto set = VisibleGrid(10);
    const CCanvasGridManager grid(*set, {400, 400}, {4, 4});
    CImage image;
    ASSERT_EQ(image.Create(40, 20), kErrNone);
    const gCRect rc{0, 0, 40, 20};
    CImNav nav(&image, &rc);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x)
            reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x] = 0xFFFFFFFF;
    SCanvasView view;
    view.m_rScale = 1;
    ASSERT_EQ(grid.RenderGridOverlay(view, rc, nav), kErrNone);
    const auto at = [&](int32_t x, int32_t y) { return reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x]; };
    EXPECT_EQ(at(5, 5), 0xFFFFFFFFu);
    EXPECT_NE(at(10, 5), 0xFFFFFFFFu);
    EXPECT_NE(at(30, 5), 0xFFFFFFFFu);
    EXPECT_NE(at(5, 10), 0xFFFFFFFFu);
    EXPECT_LT(at(0, 5) & 0xFF00, at(10, 5) & 0xFF00) << "the major line is no darker";
    view.m_rScale = 0.00001;
    EXPECT_EQ(grid.RenderGridOverlay(view, rc, nav), kErrInvalidObject);
}

// The rows that carry a line are those whose remainder by the step
// truncates to 0, on either side of the origin, for steps that are and are
// not whole.
TEST(CanvasGrid, LineRowsAreThoseWhoseRemainderTruncatesToZero)
{
    const struct {
        double first;
        int32_t count;
        double step;
    } kCases[] = {{0, 100, 10}, {-57, 200, 12.5}, {3, 50, 5}, {-1000, 1600, 40}, {13, 400, 7.0009765625},
                  {-3, 7, 5}, {-800, 800, 160}, {0, 0, 10}};
    for (const auto& c : kCases) {
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < c.count; ++i)
            if (std::trunc(std::fmod(c.first + i, c.step)) == 0)
                expected.push_back(i);
        EXPECT_EQ(CCanvasGridManager::LineOffsets(c.first, c.count, c.step), expected)
            << "from " << c.first << " step " << c.step;
    }
}

// Every pixel of a band is what the drawing rule gives: the rows whose
// remainder truncates to 0 blended whole, then the lines' columns, at zooms
// that thin the lines, leave them whole or spread them out, over bands that
// begin anywhere and a grid centred on the canvas.
TEST(CanvasGrid, TheOverlayFollowsTheDrawingRuleOnEveryPixel)
{
    std::mt19937 rng(2097);
    std::uniform_int_distribution<uint32_t> any;
    const auto set = VisibleGrid(10, 0, 1);
    set->SetOpacity(0.6f);
    const CCanvasGridManager grid(*set, {1001, 777}, {4, 4});
    for (const double zoom : {0.25, 0.3, 1.0, 3.7, 4.0}) {
        for (const gCRect band : {gCRect{0, 0, 257, 61}, gCRect{-37, 113, 300, 200}, gCRect{1, -90, 44, 3}}) {
            const int32_t w = band.right - band.left, h = band.bottom - band.top;
            CImage image;
            ASSERT_EQ(image.Create(w, h), kErrNone);
            const gCRect whole{0, 0, w, h};
            CImNav nav(&image, &whole);
            std::vector<uint32_t> expected(size_t(w) * size_t(h));
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x] = expected[size_t(y * w + x)] = any(rng);
            const double s = std::floor(10 * zoom * 65536.0 + 0.5) / 65536.0;
            const double step = CCanvasGridManager::DrawingStep(s);
            const double ox = std::floor(500 * zoom + 0.5), oy = std::floor(388 * zoom + 0.5);
            for (int32_t y = 0; y < h; ++y) {
                uint32_t* row = expected.data() + size_t(y * w);
                const double at = band.top + y - oy;
                if (std::trunc(std::fmod(at, step)) == 0)
                    for (int32_t x = 0; x < w; ++x)
                        row[x] = GridRow::BlendPixel(row[x], set->Colour(), grid.Coverage(at, s));
                const double r = std::fmod(band.left - ox, step);
                for (double c = std::fmod(step - (r < 0 ? r + step : r), step); c < w; c += step)
                    row[int32_t(c)] =
                        GridRow::BlendPixel(row[int32_t(c)], set->Colour(), grid.Coverage(c + band.left - ox, s));
            }
            SCanvasView view;
            view.m_rScale = zoom;
            ASSERT_EQ(grid.RenderGridOverlay(view, band, nav), kErrNone);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    ASSERT_EQ(reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x], expected[size_t(y * w + x)])
                        << "zoom " << zoom << " band from " << band.left << ", " << band.top << " at " << x << ", "
                        << y;
        }
    }
}

// A document with the drawing aids: its strokes' points snap to the grid
// once the grid shows and snaps, and to a guide nearer than the grid's line.
TEST(CanvasGrid, TheDocumentSnapsToTheGridAndTheNearerGuide)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    document.Info().m_nWidth = 400;
    document.Info().m_nHeight = 300;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    document.SetSnapAids(std::make_unique<CDrawingAids>(document));
    gCRPoint point{23, 47};
    document.GridSnap(point);
    EXPECT_EQ(point.x, 23.0f) << "a hidden grid snaps nothing";
    int32_t on = 1;
    ASSERT_EQ(document.ProcessData(int(0xFF0011CD), &on, sizeof on, 1), kErrNone);
    ASSERT_EQ(document.ProcessData(int(0xFF0011D1), &on, sizeof on, 1), kErrNone);
    document.GridSnap(point);
    EXPECT_EQ(point.x, 20.0f);
    EXPECT_EQ(point.y, 50.0f);
    document.Live(CDrawingAidSet::kGuides).AddLine(0, 25);
    gCRPoint beside{24, 47};
    document.GridSnap(beside);
    EXPECT_EQ(beside.x, 25.0f) << "the guide is nearer than the grid's line";
}

// On a view turned a quarter the grid's lines down the canvas run across the
// view: a 40 × 40 canvas with 10-pixel cells shows five rows of line, no more.
TEST(CanvasGrid, LinesTurnWithTheView)
{
    CDrawingAidSet set(CDrawingAidSet::kGrid);
    set.SetVisible(1);
    set.SetOpacity(1.0f);
    set.SetRecordValue<int32_t>(CDrawingAidSet::kGridSize, 10);
    const CCanvasGridManager grid(set, {40, 40}, {4, 4});
    CImage image;
    ASSERT_EQ(image.Create(40, 40), kErrNone);
    const gCRect whole{0, 0, 40, 40};
    CImNav nav(&image, &whole);
    const auto at = [&](int32_t x, int32_t y) -> uint32_t& { return reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x]; };
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            at(x, y) = 0xFFFFFFFF;
    SCanvasView view;
    view.m_rcCanvas = {0, 0, 40, 40};
    view.m_rRotation = 0.25f;
    ASSERT_EQ(grid.RenderTurned(view, {40, 40}, whole, nav), kErrNone);
    // Down column 5 (between the lines across) only the lines from down the
    // canvas cross: those at 10, 20 and 30 within rows 5 to 34.
    int32_t crossings = 0;
    for (int32_t y = 5; y < 35; ++y)
        crossings += at(5, y) != 0xFFFFFFFFu ? 1 : 0;
    EXPECT_EQ(crossings, 3);
    EXPECT_EQ(at(5, 5), 0xFFFFFFFFu) << "a cell's middle stays clear";
}
