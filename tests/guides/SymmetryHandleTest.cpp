// The paint symmetry's handles on the canvas: which one lies under a point.
#include "base/ErrorCodes.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "guides/CSymmetryHandleDrag.h"

#include <gtest/gtest.h>

TEST(SymmetryHandle, TheCentreAndTheAxesAreFoundOnlyWhileEditable)
{
    CDocument document(nullptr);
    ASSERT_EQ(document.Initialize(), kErrNone);
    document.Info().m_nWidth = 1000;
    document.Info().m_nHeight = 800;
    ASSERT_EQ(document.CreateProject(), kErrNone);
    CPaintSymmetryManager& symmetry = document.Symmetry();
    symmetry.SetSymmetryType(CPaintSymmetryManager::kRotate);
    symmetry.SetSegmentCount(4);
    symmetry.SetUseSymmetry(1);
    // The canvas at (20, 30) in its widget, at half size: the centre shows at (270, 230).
    SCanvasView view;
    view.m_rScale = 0.5;
    view.m_rcCanvas = {20, 30, 520, 430};
    using H = CSymmetryHandleDrag;
    EXPECT_EQ(H::HandleAt(document, view, {270, 230}), H::kNone) << "not editable";
    symmetry.SetEditable(1);
    const struct {
        gCPoint at;
        int32_t handle;
    } kCases[] = {
        {{270, 230}, H::kCentre}, {{281, 219}, H::kCentre}, {{282, 230}, H::kAxis},  // on the axis to the right
        {{272, 400}, H::kAxis},   {{276, 400}, H::kNone},   {{400, 330}, H::kNone},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(H::HandleAt(document, view, c.at), c.handle) << c.at.x << "," << c.at.y;
}
