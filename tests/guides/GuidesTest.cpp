// The guides: which guide a point snaps to, and their lines over a view.
#include "base/ErrorCodes.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDrawingAidSet.h"
#include "guides/CGuideManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <gtest/gtest.h>

TEST(Guides, TheNearestGuideWithinTheToleranceWinsTiesGoUp)
{
    const std::vector<int32_t> guides{100, 104};
    const struct {
        float value, tolerance;
        bool snapped;
        int32_t at;
    } kCases[] = {
        {102, 6, true, 104},   {101.4f, 6, true, 100}, {103, 6, true, 104}, {90, 6, false, 0},
        {95, 6, true, 100},    {110, 6, false, 0},     {109, 6, true, 104}, {102, 2, false, 0},
        {101, 2, true, 100},   {98, 3, true, 100},
    };
    for (const auto& c : kCases) {
        int32_t at = 0;
        EXPECT_EQ(CGuideManager::Nearest(guides, c.value, c.tolerance, at), c.snapped) << c.value;
        if (c.snapped)
            EXPECT_EQ(at, c.at) << c.value;
    }
    int32_t at = 0;
    EXPECT_FALSE(CGuideManager::Nearest({}, 10, 6, at));
}

TEST(Guides, SnapNeedsThemShownAndSnapping)
{
    CDrawingAidSet set(CDrawingAidSet::kGuides);
    set.AddLine(0, 50);
    set.AddLine(1, 30);
    SAxisSnap s = CGuideManager(set).Snap({52, 27}, 6);
    EXPECT_EQ(s.pt.x, 50);
    EXPECT_EQ(s.pt.y, 30);
    EXPECT_EQ(s.fX + s.fY, 2);
    set.SetSnap(0);
    EXPECT_EQ(CGuideManager(set).Snap({52, 27}, 6).fX, 0);
    set.SetSnap(1);
    set.SetVisible(0);
    EXPECT_EQ(CGuideManager(set).Snap({52, 27}, 6).fY, 0);
}

TEST(Guides, LinesAreOnePixelWideOverTheView)
{
    CDrawingAidSet set(CDrawingAidSet::kGuides);
    set.AddLine(0, 10);
    set.AddLine(1, 5);
    CImage image;
    ASSERT_EQ(image.Create(30, 12), kErrNone);
    const gCRect rc{100, 200, 130, 212};
    const gCRect whole{0, 0, 30, 12};
    CImNav nav(&image, &whole);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 30; ++x)
            reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x] = 0xFFFFFFFF;
    // The canvas starts at (100, 200) in the widget, at zoom 2.
    CGuideManager(set).RenderOverlay({100, 200}, 2.0, rc, nav);
    const auto at = [&](int32_t x, int32_t y) { return reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x]; };
    EXPECT_NE(at(20, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(19, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(21, 3), 0xFFFFFFFFu);
    EXPECT_NE(at(3, 10), 0xFFFFFFFFu);
    EXPECT_EQ(at(3, 9), 0xFFFFFFFFu);
    EXPECT_EQ(at(3, 11), 0xFFFFFFFFu);
}

// On a view turned a quarter, a guide down the canvas runs across the view
// and one across the canvas runs down it, each one pixel wide and drawn on
// past the canvas's edges.
TEST(Guides, LinesTurnWithTheView)
{
    CDrawingAidSet set(CDrawingAidSet::kGuides);
    set.AddLine(0, 10);
    set.AddLine(1, 2);
    CImage image;
    ASSERT_EQ(image.Create(30, 12), kErrNone);
    const gCRect whole{0, 0, 30, 12};
    CImNav nav(&image, &whole);
    const auto at = [&](int32_t x, int32_t y) -> uint32_t& { return reinterpret_cast<uint32_t*>(nav.RowAddress(y))[x]; };
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 30; ++x)
            at(x, y) = 0xFFFFFFFF;
    // A 20 × 10 canvas at the widget's corner, turned about its centre (10, 5).
    SCanvasView view;
    view.m_rcCanvas = {0, 0, 20, 10};
    view.m_rRotation = 0.25f;
    CGuideManager(set).RenderTurned(view, {20, 10}, whole, nav);
    // x = 10 goes through the centre: the row there, from edge to edge.
    for (int32_t x : {0, 15, 29}) {
        int32_t marked = 0, row = -1;
        for (int32_t y = 0; y < 12; ++y)
            if (at(x, y) != 0xFFFFFFFFu)
                ++marked, row = y;
        EXPECT_EQ(marked, 1) << "column " << x;
        EXPECT_NEAR(row, 5, 1) << "column " << x;
    }
    // y = 2, 3 above the centre, turns to the column 3 right of it.
    int32_t marked = 0, column = -1;
    for (int32_t x = 0; x < 30; ++x)
        if (at(x, 10) != 0xFFFFFFFFu)
            ++marked, column = x;
    EXPECT_EQ(marked, 1);
    EXPECT_NEAR(column, 13, 1);
}
