// The stencil pane's group of the painting's own stencils: a tile for
// each, whose shown button hides and shows its stencil, whose buttons fade
// in under the pointer, whose picture follows its stencil's turns, and
// which follows the stencils made and removed unless told to wait; the
// library's rulers' category, which begins with the entry that makes a ruler.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "formats/gCImageIO.h"
#include "support/TestStrings.h"
#include "text/CText.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CPV3FrisketPane.h"
#include "stencils/StencilManagerFixture.h"
#include "ui/UiAppTest.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "platform/PlatformClock.h"
#include "ui/CPV3PushButton.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using Pane = CPV3FrisketPane;

class FrisketPaneTiles : public StencilManagerOver<UiAppTest> {
protected:
    void SetUp() override
    {
        StencilManagerOver<UiAppTest>::SetUp();
        // Nothing here hands the manager to the pane, so the fixture first makes sure that the
        // current manager is the one the tests change.
        ASSERT_EQ(CPV3FrisketManager::Current(), &m_Manager);
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // The stencils' tiles on the page, in their order.
    int Tiles() const
    {
        // Without a page the count is 0. Children with other ids are passed over, so the result is
        // the number of stencil tiles and not of widgets.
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
        // User data 0 of a tile holds its stencil's index, so the first tile is found by that
        // number and not by its place among the page's children.
        for (int i = 0; page && i < page->ChildCount(); ++i)
            if (page->Child(i)->ResourceID() == Pane::kStencilTile && page->Child(i)->GetUserData(0) == 0)
                button = page->Child(i)->FindByID(Pane::kShownButton);
        auto* icon = button ? dynamic_cast<CMaskWidget*>(button->FindByID(CPV3PushButton::kIconID)) : nullptr;
        CImage8* shown = icon ? icon->Image() : nullptr;
        // The hidden picture is loaded at the icon's own UI scale, because the two are compared
        // pixel by pixel and another scale would give another size. A missing tile, button or
        // picture also gives false, so the true answer is the one that proves the lookup.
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
    // The test delivers the manager's message to the pane itself, with the stencil's address in
    // the size argument. The button's picture is checked after this message, not straight after
    // the toggle.
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataShownChanged, nullptr, int64_t(intptr_t(first)), 1), kErrNone);
    EXPECT_TRUE(FirstPicturedHidden());
    EXPECT_FALSE(first->Shown());
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(second->Shown());
    // Both rulers cover the centre, so hiding one leaves the byte at 255; it falls to 0 once the
    // second is hidden too, and showing either one brings it back.
    EXPECT_EQ(StencilByte(150, 100), 255) << "the shown ruler stopped masking";
    ASSERT_EQ(m_Pane.ToggleFrisketActive(1), kErrNone);
    EXPECT_EQ(StencilByte(150, 100), 0) << "a hidden ruler still masks";
    ASSERT_EQ(m_Pane.ToggleFrisketActive(0), kErrNone);
    EXPECT_TRUE(first->Shown());
    EXPECT_EQ(StencilByte(150, 100), 255);
    // With two stencils the valid indexes are 0 and 1, so these are the nearest ones outside on
    // either side.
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
    // A size of 0 makes the tiles wait and a size of 1 lets them follow again.
    ASSERT_EQ(m_Pane.ProcessData(kFollowChanges, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(first->DeleteMe(0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataRemoved, nullptr, 0, 1), kErrNone);
    // One stencil is left but two tiles still stand: the removal message came while the tiles were
    // waiting. The count is checked again after following is switched on and another removal
    // message has arrived.
    EXPECT_EQ(Tiles(), 2);
    ASSERT_EQ(m_Pane.ProcessData(kFollowChanges, nullptr, 1, 1), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataRemoved, nullptr, 0, 1), kErrNone);
    EXPECT_EQ(Tiles(), 1);
    // The library's groups are the stencil folders' images, not the painting's stencils.
    ASSERT_EQ(m_Pane.SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
    EXPECT_EQ(Tiles(), 0);
}

namespace {

// The page's tile of the index-th stencil.
CWidget* TileOf(const Pane& pane, int index)
{
    CWidget* page = pane.PageContent();
    // The index is widened to the type user data is kept in before comparing. A stencil without a
    // tile gives null, which callers check.
    for (int i = 0; page && i < page->ChildCount(); ++i)
        if (page->Child(i)->ResourceID() == Pane::kStencilTile && page->Child(i)->GetUserData(0) == uint64_t(index))
            return page->Child(i);
    return nullptr;
}

uint32_t OpacityIn(CWidget* tile, uint32_t button)
{
    CWidget* widget = tile ? tile->FindByID(button) : nullptr;
    // Full opacity is 255, so 999 for a missing widget cannot be taken for faded out, halfway or
    // fully shown.
    return widget ? widget->Opacity() : 999;
}

} // namespace

TEST_F(FrisketPaneTiles, TheTilesButtonsFadeInUnderThePointerAndAHiddenStencilsButtonStays)
{
    platform::ManualClock clock;
    // The desktop is given the address of a local clock, so the test hands it back with a null
    // clock at the end, before the clock is destroyed. Time moves just when the test advances it,
    // which makes the fade's steps exact.
    Desktop().UseClock(&clock);
    CFrisketWidget* first = Ruler();
    (void)Ruler();
    ASSERT_EQ(m_Pane.SelectGroup(Pane::kGroupStencils, 0), kErrNone);
    // These pointers are used to the end of the test, across the shown-changed messages, so it
    // relies on the pane updating its tiles in place for them.
    CWidget* tiles[] = {TileOf(m_Pane, 0), TileOf(m_Pane, 1)};
    ASSERT_TRUE(tiles[0] && tiles[1]);
    const auto beat = [&] {
        // The holder's heartbeat is called directly for both tiles, so the fade does not depend on
        // the program's own beat.
        for (CWidget* tile : tiles)
            ASSERT_EQ(Pane::ActiveFrisketControlHolderHeart(&m_Pane, tile->FindByID(Pane::kButtonHolder)), kErrNone);
    };
    // One beat runs before the clock moves, to take in the pointer's new place, and one after, to
    // apply the time passed. The clock counts microseconds: 100 ms is an advance of 100000.
    const auto beatAfter = [&](int ms) {
        beat();
        clock.Advance(int64_t(ms) * 1000);
        beat();
    };
    for (CWidget* tile : tiles)
        for (uint32_t button : {Pane::kShownButton, Pane::kOptionsButton})
            EXPECT_EQ(OpacityIn(tile, button), 0u) << "a button shows before the pointer came";

    // The pointer on the first tile's picture, away from its buttons.
    gCPoint at{tiles[0]->Width() / 2, tiles[0]->Height() * 3 / 4};
    tiles[0]->LocalToDesktop(at);
    Desktop().Input().SetPointer(at.x, at.y);
    beatAfter(100);
    const uint32_t halfway = OpacityIn(tiles[0], Pane::kOptionsButton);
    EXPECT_GT(halfway, 0u);
    EXPECT_LT(halfway, 255u) << "no fade: the buttons came at once";
    // Together with the first 100 ms this makes 500 ms, by which time the fade has to be complete.
    beatAfter(400);
    for (uint32_t button : {Pane::kShownButton, Pane::kOptionsButton}) {
        EXPECT_EQ(OpacityIn(tiles[0], button), 255u) << button;
        EXPECT_EQ(OpacityIn(tiles[1], button), 0u) << "the other tile's button came too";
    }

    // Hidden, the first stencil's shown button stays once the pointer has gone.
    ASSERT_EQ(m_Pane.ToggleFrisketActive(0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataShownChanged, nullptr, int64_t(intptr_t(first)), 1), kErrNone);
    Desktop().Input().SetPointer(-500, -500);
    // The pointer is now outside both tiles, and the two buttons must part: the options button
    // fades to 0 while the shown button holds at 255, as it is the sign that the stencil is
    // hidden.
    beatAfter(400);
    EXPECT_EQ(OpacityIn(tiles[0], Pane::kShownButton), 255u);
    EXPECT_EQ(OpacityIn(tiles[0], Pane::kOptionsButton), 0u);
    // Shown again, it fades out with the other.
    ASSERT_EQ(m_Pane.ToggleFrisketActive(0), kErrNone);
    ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataShownChanged, nullptr, int64_t(intptr_t(first)), 1), kErrNone);
    beatAfter(400);
    EXPECT_EQ(OpacityIn(tiles[0], Pane::kShownButton), 0u);
    Desktop().UseClock(nullptr);
}

TEST_F(FrisketPaneTiles, TurningAStencilPicturesItAnewInItsOwnTileOnly)
{
    (void)Ruler();
    CFrisketWidget* second = Ruler();
    ASSERT_EQ(m_Pane.SelectGroup(Pane::kGroupStencils, 0), kErrNone);
    const auto picture = [&](int index) {
        CWidget* tile = TileOf(m_Pane, index);
        auto* preview = tile ? dynamic_cast<CMaskWidget*>(tile->FindByID(Pane::kStencilPicture)) : nullptr;
        return preview ? preview->Image() : nullptr;
    };
    // The picture's address is kept so that the end of the test can tell an untouched tile from
    // one redrawn with equal pixels.
    CImage8* const untouched = picture(0);
    ASSERT_TRUE(untouched && picture(1));
    const int32_t longest = std::max(picture(1)->Width(), picture(1)->Height());
    // The ruler's picture must begin wider than it is tall, or a quarter turn could not be seen in
    // its proportions.
    ASSERT_GT(picture(1)->Width(), picture(1)->Height());
    // Turned a quarter and back: the tile follows each time, keeping its room.
    for (const float turns : {0.25f, 0.0f}) {
        // The manager turns the stencil first and the pane is told afterwards, so the tile is
        // redrawn from the new rotation.
        CPV3FrisketManager::SRealSetting turn{second, turns};
        ASSERT_EQ(m_Manager.ProcessData(CPV3FrisketManager::kDataRotation, &turn, sizeof turn, 1), kErrNone);
        ASSERT_EQ(m_Pane.ProcessData(CPV3FrisketManager::kDataStencilChanged, second, 0, 1), kErrNone);
        // The picture is fetched anew on each round because the redraw may have replaced the
        // image.
        CImage8* after = picture(1);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->Width() > after->Height(), turns == 0.0f) << turns;
        // After the quarter turn and back, the width must equal the first one. If the room were
        // taken from the last picture drawn, it would get smaller with the turns.
        if (turns == 0.0f)
            EXPECT_EQ(after->Width(), longest) << "the picture shrank in its room";
    }
    EXPECT_EQ(picture(0), untouched) << "the other stencil's tile was drawn again";
}

// The library's rulers' category begins with the entry that makes a
// ruler: it has no file, shows the ruler's picture and name and cannot be
// edited; the category's images follow it, and other categories have no
// such entry.
TEST_F(FrisketPaneTiles, TheRulersCategoryBeginsWithTheRulerEntryOnly)
{
    CPV3ResourceCollection* library = m_Manager.Collection();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->AddCategory(Text("Mine"), 0), kErrNone);
    const std::filesystem::path mineFolder =
        std::filesystem::path(library->UserFolder()->Reference().Utf8()) / "Mine";
    std::filesystem::create_directories(mineFolder);
    CImage8 disc(40, 30);
    CImNav8(&disc).Fill(255);
    gCFile file;
    ASSERT_EQ(file.Open(Text((mineFolder / "Disc.png").string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &disc, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    // The file is closed before the lists are updated, so that the library finds a finished image
    // when it looks through the folder.
    ASSERT_EQ(file.Close(), kErrNone);
    ASSERT_EQ(library->UpdateCategoryLists(), kErrNone);
    const int32_t rulers = library->CategoryUIDByName(AppString(Pane::kStrRulersCategory));
    const int32_t mine = library->CategoryUIDByName(Text("Mine"));
    // A category's id serves as its group number in the pane, and these begin at
    // kFirstCategoryGroup, so a smaller number means that the name was not found.
    ASSERT_GE(rulers, Pane::kFirstCategoryGroup) << "the library has no rulers' category";

    ASSERT_EQ(m_Pane.SelectGroup(rulers, 0), kErrNone);
    const auto& items = m_Pane.Items();
    // The three are the ruler entry and two images, the first of them named without its extension.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(Pane::IsRulerEntry(*items[0]));
    EXPECT_EQ(items[1]->FileName().Utf8(), "Ellipse");
    EXPECT_FALSE(Pane::IsRulerEntry(*items[1]));
    EXPECT_EQ(m_Pane.ItemCanBeEdited(0), 0);
    EXPECT_EQ(m_Pane.ItemCanBeEdited(1), 1);
    // Index 3 is just past the last item and is answered with 0, like the entry that has no file.
    EXPECT_EQ(m_Pane.ItemCanBeEdited(3), 0);
    ASSERT_EQ(m_Pane.TileButtons().size(), 3u);
    // Tiles and items share their order, so the first tile belongs to the ruler entry.
    CWidget* entry = m_Pane.TileButtons()[0]->Widget();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Active()) << "the entry's tile takes presses although it has no file";
    EXPECT_NE(entry->FindByID(Pane::kRulerPicture), nullptr);
    EXPECT_EQ(entry->FindByID(Pane::kLayout.nImage), nullptr) << "the preview stayed beside the ruler's picture";
    auto* label = dynamic_cast<CTxWidget*>(entry->FindByID(Pane::kLayout.nLabel));
    ASSERT_TRUE(label && label->Text());
    EXPECT_EQ(label->Text()->m_csText.Utf8(), AppString(Pane::kStrRulerName).Utf8());
    // An ordinary image's tile keeps its preview, so the swap for the ruler's picture is confined
    // to the entry.
    EXPECT_NE(m_Pane.TileButtons()[1]->Widget()->FindByID(Pane::kLayout.nImage), nullptr);

    ASSERT_EQ(m_Pane.SelectGroup(mine, 0), kErrNone);
    ASSERT_EQ(m_Pane.Items().size(), 1u);
    EXPECT_FALSE(Pane::IsRulerEntry(*m_Pane.Items()[0]));
}
