// The stencil manager: stencils added to and taken from the list, their
// coverage in the canvas mask's stencil byte, and the stencils of another
// painting hidden and kept out of the mask.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int NewPainting(CCanvas& canvas, int32_t width, int32_t height)
{
    CProjectInfo project;
    project.m_nWidth = width;
    project.m_nHeight = height;
    return canvas.CreateProject(&project);
}

uint16_t MaskAt(CCanvas& canvas, int32_t x, int32_t y)
{
    CImNav16 nav(canvas.MaskImage());
    return nav.Row(y)[x];
}

class FrisketManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(NewPainting(m_First, 300, 200), 0);
        ASSERT_EQ(NewPainting(m_Second, 300, 200), 0);
        m_Container.SetSize(400, 300, 0);
        m_Manager.SetupRoot(&m_Container);
        m_Manager.SetCanvas(&m_First);
    }

    // A masking ruler over the centre of the active painting.
    CFrisketWidget* Ruler()
    {
        auto* ruler = new CFrisketWidget;
        ruler->SetCanvas(m_Manager.Canvas());
        EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), 0);
        EXPECT_EQ(ruler->SetRulerLength(100, 0), 0);
        EXPECT_EQ(m_Manager.AddFrisketToUI(ruler, 1, 0, gCRPoint{0, 0}), 0);
        return ruler;
    }

    CCanvas m_First;
    CCanvas m_Second;
    CWidget m_Container;
    CPV3FrisketManager m_Manager;
};

} // namespace

TEST_F(FrisketManagerTest, AMaskingStencilFillsTheStencilByteAndLeavingClearsIt)
{
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(m_Manager.Friskets().size(), 1u);
    EXPECT_EQ(m_Manager.ActiveCount(), 1);
    EXPECT_EQ(m_First.m_fStencilMask, 1);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 255);
    EXPECT_EQ(MaskAt(m_First, 20, 20) & 0xFF, 0);

    // A guide-only stencil leaves the stencil byte alone.
    ASSERT_EQ(ruler->SetMode(CFrisketWidget::kModeGuide, 0), 0);
    ASSERT_EQ(m_Manager.RemaskFrisket(ruler), 0);
    const gCRect area = ruler->ClientAreaInCanvas();
    ASSERT_EQ(m_Manager.MaskArea(area, area), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 0);
    EXPECT_EQ(m_First.m_fStencilMask, 0);

    ASSERT_EQ(ruler->SetMode(CFrisketWidget::kModeMask, 0), 0);
    ASSERT_EQ(m_Manager.MaskArea(area, area), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 255);
    ASSERT_EQ(ruler->DeleteMe(0), 0);
    EXPECT_TRUE(m_Manager.Friskets().empty());
    EXPECT_EQ(MaskAt(m_First, 150, 100) & 0xFF, 0);
    EXPECT_EQ(m_First.m_fStencilMask, 0);
}

TEST_F(FrisketManagerTest, OverlappingStencilsKeepTheLargerCoverageAndTheSelectionByte)
{
    {
        CImNav16 nav(m_First.MaskImage());
        nav.Fill(0x3300);
    }
    CFrisketWidget* a = Ruler();
    CFrisketWidget* b = Ruler();
    ASSERT_EQ(b->SetRotation(0.25f, 0, 0), 0);
    ASSERT_EQ(m_Manager.RemaskFrisket(b), 0);
    EXPECT_EQ(MaskAt(m_First, 150, 100), 0x33FF);
    EXPECT_EQ(MaskAt(m_First, 150, 60), 0x33FF);  // under b only
    EXPECT_EQ(MaskAt(m_First, 110, 100), 0x33FF); // under a only
    EXPECT_EQ(MaskAt(m_First, 20, 20), 0x3300);
    (void)a;
}

TEST_F(FrisketManagerTest, SwitchingPaintingsHidesTheOtherPaintingsStencils)
{
    CFrisketWidget* first = Ruler();
    ASSERT_EQ(m_Manager.ChangeMDIState(&m_Second), 0);
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(m_Manager.ActiveCount(), 0);
    EXPECT_EQ(MaskAt(m_Second, 150, 100) & 0xFF, 0);
    CFrisketWidget* second = Ruler();
    EXPECT_EQ(second->Canvas(), &m_Second);
    EXPECT_EQ(MaskAt(m_Second, 150, 100) & 0xFF, 255);

    ASSERT_EQ(m_Manager.ChangeMDIState(&m_First), 0);
    EXPECT_TRUE(first->Visible());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(m_Manager.ActiveCount(), 1);
    m_Manager.DocumentClosed(&m_Second);
    EXPECT_EQ(m_Manager.Friskets().size(), 1u);
}
