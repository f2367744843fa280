// The stencil pane's group of the painting's own stencils: a tile for
// each, whose shown button hides and shows its stencil, and which follows
// the stencils made and removed unless told to wait.
#include "base/ErrorCodes.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CPV3FrisketPane.h"
#include "stencils/StencilManagerFixture.h"
#include "ui/UiAppTest.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "ui/CPV3PushButton.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

using Pane = CPV3FrisketPane;

class FrisketPaneTiles : public StencilManagerOver<UiAppTest> {
protected:
    void SetUp() override
    {
        StencilManagerOver<UiAppTest>::SetUp();
        ASSERT_EQ(CPV3FrisketManager::Current(), &m_Manager);
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // The stencils' tiles on the page, in their order.
    int Tiles() const
    {
        CWidget* page = m_Pane.PageContent();
        int n = 0;
        for (int i = 0; page && i < page->ChildCount(); ++i)
            n += page->Child(i)->ResourceID() == Pane::kStencilTile ? 1 : 0;
        return n;
    }

    // Whether the first tile's shown button pictures a hidden stencil.
    bool FirstPicturedHidden() const
    {
        CWidget* page = m_Pane.PageContent();
        CWidget* button = nullptr;
        for (int i = 0; page && i < page->ChildCount(); ++i)
            if (page->Child(i)->ResourceID() == Pane::kStencilTile && page->Child(i)->GetUserData(0) == 0)
                button = page->Child(i)->FindByID(Pane::kShownButton);
        auto* icon = button ? dynamic_cast<CMaskWidget*>(button->FindByID(CPV3PushButton::kIconID)) : nullptr;
        CImage8* shown = icon ? icon->Image() : nullptr;
        CImage8* hidden = icon ? CImage8::CreateSharedFromRes(Pane::kImageHidden, nullptr, nullptr, icon->UIScale())
                               : nullptr;
        if (!shown || !hidden || shown->Width() != hidden->Width() || shown->Height() != hidden->Height())
            return false;
        CImNav8 a(shown), b(hidden);
        for (int32_t y = 0; y < shown->Height(); ++y)
            if (!std::equal(a.Row(y), a.Row(y) + shown->Width(), b.Row(y)))
                return false;
        return true;
    }

    Pane m_Pane;
};

} // namespace

TEST_F(FrisketPaneTiles, EachStencilHasATileWhoseButtonHidesAndShowsIt)
{
    CFrisketWidget* first = Ruler();
    CFrisketWidget* second = Ruler();
    ASSERT_EQ(m_Pane.SelectGroup(Pane::kGroupStencils, 0), kErrNone);
    EXPECT_EQ(Tiles(), 2);

    EXPECT_FALSE(FirstPicturedHidden());
    ASSERT_EQ(m_Pane.ToggleFrisketActive(0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataShownChanged, nullptr, int64_t(intptr_t(first)), 1), kErrNone);
    EXPECT_TRUE(FirstPicturedHidden());
    EXPECT_FALSE(first->Shown());
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(second->Shown());
    EXPECT_EQ(StencilByte(150, 100), 255) << "the shown ruler stopped masking";
    ASSERT_EQ(m_Pane.ToggleFrisketActive(1), kErrNone);
    EXPECT_EQ(StencilByte(150, 100), 0) << "a hidden ruler still masks";
    ASSERT_EQ(m_Pane.ToggleFrisketActive(0), kErrNone);
    EXPECT_TRUE(first->Shown());
    EXPECT_EQ(StencilByte(150, 100), 255);
    for (int outside : {-1, 2})
        EXPECT_EQ(m_Pane.ToggleFrisketActive(outside), kErrBadParam) << outside;
}

TEST_F(FrisketPaneTiles, TheTilesFollowTheStencilsUnlessToldToWait)
{
    CFrisketWidget* first = Ruler();
    ASSERT_EQ(m_Pane.SelectGroup(Pane::kGroupStencils, 0), kErrNone);
    ASSERT_EQ(Tiles(), 1);
    (void)Ruler();
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataStencilAdded, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Tiles(), 2);

    // While all of a painting's stencils change at once the tiles wait.
    constexpr int kFollowChanges = int(0xFF0010A3);
    ASSERT_EQ(m_Pane.ProcessData(kFollowChanges, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(first->DeleteMe(0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataRemoved, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Tiles(), 2);
    ASSERT_EQ(m_Pane.ProcessData(kFollowChanges, nullptr, 1, 1), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataRemoved, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Tiles(), 1);
    // The library's groups are the stencil folders' images, not the painting's stencils.
    ASSERT_EQ(m_Pane.SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
    EXPECT_EQ(Tiles(), 0);
}
