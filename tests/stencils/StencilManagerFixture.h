#pragma once
// A stencil manager over a 300 × 200 painting, its stencils laid out in a
// 400 × 300 container as the canvas view holds them.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "stencils/CPV3FrisketManager.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

class StencilManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CProjectInfo project;
        project.m_nWidth = 300;
        project.m_nHeight = 200;
        ASSERT_EQ(m_Canvas.CreateProject(&project), 0);
        m_Container.SetSize(400, 300, 0);
        m_Manager.SetupRoot(&m_Container);
        m_Manager.SetCanvas(&m_Canvas);
    }

    CCanvas m_Canvas;
    CWidget m_Container;
    CPV3FrisketManager m_Manager;
};
