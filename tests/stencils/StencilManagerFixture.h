#pragma once
// A stencil manager over a 300 × 200 painting, its stencils laid out in a
// 400 × 300 container as the canvas view holds them.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

// Over a plain test, or over a fixture that starts more (the application).
template <class Base = ::testing::Test>
class StencilManagerOver : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        CProjectInfo project;
        project.m_nWidth = 300;
        project.m_nHeight = 200;
        ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
        m_Container.SetSize(400, 300, 0);
        m_Manager.SetupRoot(&m_Container);
        m_Manager.SetCanvas(&m_Canvas);
    }

    // A ruler 100 pixels long across the painting's centre.
    CFrisketWidget* Ruler()
    {
        auto* ruler = new CFrisketWidget;
        ruler->SetCanvas(&m_Canvas);
        EXPECT_EQ(ruler->SetType(CFrisketWidget::kKindRuler), 0);
        EXPECT_EQ(ruler->SetRulerLength(100, 0), 0);
        EXPECT_EQ(m_Manager.AddFrisketToUI(ruler, 1, 0, gCRPoint{0, 0}), 0);
        return ruler;
    }

    uint8_t StencilByte(int32_t x, int32_t y)
    {
        CImNav16 nav(m_Canvas.MaskImage());
        return uint8_t(nav.Row(y)[x] & 0xFF);
    }

    CCanvas m_Canvas;
    CWidget m_Container;
    CPV3FrisketManager m_Manager;
};

using StencilManagerTest = StencilManagerOver<>;
