// A stencil held in the toolbox: a click on its entry shows or hides the
// stencil as the stencil's own menu does, so that it stops masking paint
// while hidden.
#include "stencils/StencilManagerFixture.h"
#include "toolbox/CPV4ToolboxLayer.h"

#include <gtest/gtest.h>

using ToolboxStencil = StencilManagerTest;

TEST_F(ToolboxStencil, ActivatingTheEntryHidesTheStencilAndItsMaskThenShowsThemAgain)
{
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(StencilByte(150, 100), 255);
    CPV4ToolboxStencil entry(ruler->UniqueID());
    ASSERT_EQ(entry.ActivateUserObject(), 0);
    EXPECT_EQ(ruler->Shown(), 0);
    EXPECT_EQ(StencilByte(150, 100), 0);
    ASSERT_EQ(entry.ActivateUserObject(), 0);
    EXPECT_EQ(ruler->Shown(), 1);
    EXPECT_EQ(StencilByte(150, 100), 255);
}
