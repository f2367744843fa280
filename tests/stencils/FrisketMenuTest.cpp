// A stencil's menu: which items show ticked and greyed out, what each
// choice does to the stencil and the paint mask, the rotation typed in
// the prompt, and the menu itself opened over the program with a ruler's
// unit submenus, a stencil's image kept in the library and the stencil
// sent to a friend.
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "formats/gCImageIO.h"
#include "framework/gCCmdTarget.h"
#include "support/TestStrings.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/StencilManagerFixture.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuTree.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/UiAppTest.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using M = CPV3FrisketManager;
using W = CFrisketWidget;

// A menu below zero stands for the stencil's own menu, so a test passes an id just to speak for a
// submenu or for a menu that is not the stencil's. The tests read kErrHandled as an item the
// stencil took and kErrNone as one it ignored.
int Choose(W& stencil, uint32_t item, int32_t menu = -1)
{
    return stencil.HandlePopupSelection(menu < 0 ? stencil.MenuID() : menu, item);
}

class FrisketMenu : public StencilManagerTest {
protected:
    // A masking square stencil 40 pixels wide over the painting's centre.
    W* Square()
    {
        // The mask is 255 throughout, so neither flip moves its edge, and the point the tests
        // probe stays covered whichever way the square is mirrored.
        auto mask = std::make_unique<CImage8>(40, 40);
        CImNav8(mask.get()).Fill(255);
        auto* made = new W;
        made->SetCanvas(&m_Canvas);
        EXPECT_EQ(made->SetImage(std::move(mask)), 0);
        // The place {0, 0} is counted from the painting's centre, which is at (150, 100). A square
        // 40 wide therefore spans about 130 to 170 across and 80 to 120 down, and StencilByte(150,
        // 100) reads its middle. The pointer goes to the manager and the tests do not delete it.
        EXPECT_EQ(m_Manager.AddFrisketToUI(made, 1, 0, gCRPoint{0, 0}), 0);
        return made;
    }
    static std::vector<int32_t> Ticked(const W& stencil)
    {
        // The greyed items are dropped here; a test that needs them calls MenuStates itself.
        std::vector<int32_t> ticked, disabled;
        stencil.MenuStates(ticked, disabled);
        return ticked;
    }
};

} // namespace

TEST_F(FrisketMenu, TicksShowTheModeTheHiddenStateAndARulersUnits)
{
    W* square = Square();
    W* ruler = Ruler();
    ASSERT_TRUE(square && ruler);
    EXPECT_EQ(square->MenuID(), W::kMenuStencil);
    EXPECT_EQ(ruler->MenuID(), W::kMenuRuler);
    // A new stencil is shown and in mask mode, so the mode's tick stands alone.
    EXPECT_EQ(Ticked(*square), (std::vector<int32_t>{int32_t(W::kItemMask)}));

    ASSERT_EQ(Choose(*square, W::kItemGuide), kErrHandled);
    ASSERT_EQ(Choose(*square, W::kItemHide), kErrHandled);
    // The lists are compared element by element, so the order counts as well: the hidden state
    // comes before the mode, and the mask tick has gone because the modes exclude one another.
    EXPECT_EQ(Ticked(*square), (std::vector<int32_t>{int32_t(W::kItemHide), int32_t(W::kItemGuide)}));

    // Units 2 and 3 tick 757 on the first edge and 760 on the second. The item numbers do not step
    // with the units, since 759 is unit 1 of the second edge, so take an item from W::UnitItem
    // rather than adding to a base.
    ruler->SetUnits(2, 3);
    std::vector<int32_t> ticked, disabled;
    ruler->MenuStates(ticked, disabled);
    // These item numbers lie above the largest int32_t, so the casts wrap them: 3000000757 becomes
    // -1294966539. Both sides need the same cast to compare equal.
    EXPECT_EQ(ticked, (std::vector<int32_t>{int32_t(W::kItemMask), int32_t(3000000757u), int32_t(3000000760u)}));
    // A ruler has no image to save and does not take inversion, so those two items are greyed.
    EXPECT_EQ(disabled, (std::vector<int32_t>{int32_t(W::kItemInvert), int32_t(W::kItemAddToLibrary)}));
}

TEST_F(FrisketMenu, ChoicesChangeTheStencilAndItsMaskAndOthersDoNothing)
{
    W* square = Square();
    ASSERT_TRUE(square);
    // The point has to be covered at the start, or the zero read after the change to guide mode
    // would prove nothing.
    ASSERT_EQ(StencilByte(150, 100), 255);

    // The mode: a guide leaves the paint alone, choosing the mode it has changes nothing.
    EXPECT_EQ(Choose(*square, W::kItemGuide), kErrHandled);
    EXPECT_EQ(square->Mode(), W::kModeGuide);
    EXPECT_EQ(StencilByte(150, 100), 0);
    EXPECT_EQ(Choose(*square, W::kItemGuide), kErrHandled);
    EXPECT_EQ(Choose(*square, W::kItemMaskAndGuide), kErrHandled);
    EXPECT_EQ(square->Mode(), W::kModeMaskAndGuide);
    EXPECT_EQ(StencilByte(150, 100), 255);

    // Toggles, each undone by a second choice.
    struct SCase {
        uint32_t item;
        // A pointer to the getter lets one loop check four settings. Hide is read through Shown,
        // which moves the opposite way to the item's name, so the loop compares with the value
        // before and not with a fixed 1.
        int32_t (W::*get)() const;
    };
    for (const SCase c : {SCase{W::kItemFlipX, &W::FlipX}, SCase{W::kItemFlipY, &W::FlipY},
                          SCase{W::kItemInvert, &W::Invert}, SCase{W::kItemHide, &W::Shown}}) {
        const int32_t before = (square->*c.get)();
        EXPECT_EQ(Choose(*square, c.item), kErrHandled) << c.item;
        EXPECT_NE((square->*c.get)(), before) << c.item;
        EXPECT_EQ(Choose(*square, c.item), kErrHandled) << c.item;
        EXPECT_EQ((square->*c.get)(), before) << c.item;
    }
    // A hidden stencil stops masking.
    ASSERT_EQ(Choose(*square, W::kItemHide), kErrHandled);
    EXPECT_FALSE(square->Visible());
    EXPECT_EQ(StencilByte(150, 100), 0);
    ASSERT_EQ(Choose(*square, W::kItemHide), kErrHandled);
    EXPECT_EQ(StencilByte(150, 100), 255);

    // Scale, aspect and pin are first moved off their defaults, so that the 1, 1 and {0, 0} below
    // can come from nothing but the two menu choices. Resetting the scale also has to bring the
    // aspect back from 3 to 1.
    ASSERT_EQ(square->SetScale(2, 0, 0), 0);
    ASSERT_EQ(square->SetAspect(3, 0), 0);
    ASSERT_EQ(square->SetPin(gCRPoint{7, -4}, 0), 0);
    EXPECT_EQ(Choose(*square, W::kItemResetScale), kErrHandled);
    EXPECT_EQ(Choose(*square, W::kItemCentrePin), kErrHandled);
    EXPECT_EQ(square->Scale(), 1.0f);
    EXPECT_EQ(square->Aspect(), 1.0f);
    EXPECT_EQ(square->Pin().x, 0.0f);
    EXPECT_EQ(square->Pin().y, 0.0f);

    // Items of no menu of the stencil's, and unit items of an image stencil.
    EXPECT_EQ(Choose(*square, 3000000357u), kErrNone);
    // The item is a real one but the menu id is not the stencil's, so the flip must not happen;
    // the FlipX check below confirms it. Both the menu and the item decide whether a choice is
    // taken.
    EXPECT_EQ(Choose(*square, W::kItemFlipX, 100905), kErrNone);
    EXPECT_EQ(Choose(*square, 3000000757u, W::kMenuUnitsA), kErrNone);
    EXPECT_EQ(square->FlipX(), 0);

    // From here the test asks the manager and the mask and leaves the square's pointer alone, as
    // the stencil has been removed.
    EXPECT_EQ(Choose(*square, W::kItemRemove), kErrHandled);
    EXPECT_TRUE(m_Manager.Friskets().empty());
    EXPECT_EQ(StencilByte(150, 100), 0);
}

TEST_F(FrisketMenu, ARulerTakesItsEdgeUnitsButCannotBeInverted)
{
    W* ruler = Ruler();
    ASSERT_TRUE(ruler);
    // Item 757 in the first submenu gives unit 2, and 759 in the second gives unit 1. The two
    // edges are set apart from each other, so the second choice must leave the first edge at 2.
    EXPECT_EQ(Choose(*ruler, 3000000757u, W::kMenuUnitsA), kErrHandled);
    EXPECT_EQ(Choose(*ruler, 3000000759u, W::kMenuUnitsB), kErrHandled);
    EXPECT_EQ(ruler->UnitA(), 2);
    EXPECT_EQ(ruler->UnitB(), 1);
    // The first edge's items mean nothing in the second edge's submenu.
    EXPECT_EQ(Choose(*ruler, 3000000758u, W::kMenuUnitsB), kErrNone);
    EXPECT_EQ(ruler->UnitB(), 1);
    // The choice is reported as handled although the setting stays at 0: kErrHandled says that the
    // item belongs to the menu, not that something changed.
    EXPECT_EQ(Choose(*ruler, W::kItemInvert), kErrHandled);
    EXPECT_EQ(ruler->Invert(), 0);
}

TEST_F(FrisketMenu, TheTypedRotationIsWholeDegreesWithinOneTurnAndOnlyWhenAsked)
{
    W* ruler = Ruler();
    ASSERT_TRUE(ruler);
    gCString ninety, tooMuch, negative;
    ninety.CopyStringUtf8("90");
    tooMuch.CopyStringUtf8("500");
    negative.CopyStringUtf8("-20");
    // An answer nobody asked for changes nothing.
    EXPECT_EQ(m_Manager.ProcessData(M::kDataPromptText, nullptr, int64_t(reinterpret_cast<intptr_t>(&ninety)), 1), 0);
    EXPECT_EQ(ruler->Rotation(), 0.0f);
    struct SCase {
        const gCString* text;
        float turns;
    };
    // Rotation is kept in turns: 90 degrees is 90 / 360 = 0.25. Values outside one turn are not
    // wrapped round, as 500 would then give 140 degrees and -20 would give 340; both end at 0.
    for (const SCase c : {SCase{&ninety, 0.25f}, SCase{&tooMuch, 0.0f}, SCase{&negative, 0.0f}}) {
        // Each round starts at half a turn, so a result of 0 must have come from the answer and
        // cannot be left over from the round before.
        ASSERT_EQ(ruler->SetRotation(0.5f, 0, 0), 0);
        // Without the program's prompt the question stays open for the answer.
        EXPECT_EQ(Choose(*ruler, W::kItemRotation), kErrInvalidObject);
        EXPECT_EQ(m_Manager.ProcessData(M::kDataPromptText, nullptr, int64_t(reinterpret_cast<intptr_t>(c.text)), 1),
                  0);
        EXPECT_FLOAT_EQ(ruler->Rotation(), c.turns) << c.text->Utf8();
    }
    // A cancelled prompt leaves the next answer unasked.
    EXPECT_EQ(Choose(*ruler, W::kItemRotation), kErrInvalidObject);
    EXPECT_EQ(m_Manager.ProcessData(M::kDataPromptCancelled, nullptr, 0, 1), 0);
    EXPECT_EQ(m_Manager.ProcessData(M::kDataPromptText, nullptr, int64_t(reinterpret_cast<intptr_t>(&ninety)), 1), 0);
    // The last round left the ruler at 0; had the late answer been taken, this would read 0.25.
    EXPECT_FLOAT_EQ(ruler->Rotation(), 0.0f);
}

using FrisketMenuResources = UiAppTest;

TEST_F(FrisketMenuResources, TheRulersMenuHoldsTheStencilsItemsAndAUnitSubmenuPerEdge)
{
    CPV3MenuInfo stencil, ruler;
    CPV3MenuTree stencilTree, rulerTree;
    // The trees are built straight from the menu resources, without a stencil, so the friends'
    // submenu that BuildMenu adds is not among them and the stencil's menu has no submenus here.
    ASSERT_TRUE(stencilTree.Build(CTextList::CreateSharedFromRes(W::kMenuStencil), stencil));
    ASSERT_TRUE(rulerTree.Build(CTextList::CreateSharedFromRes(W::kMenuRuler), ruler));
    for (const uint32_t item : {W::kItemRemove, W::kItemMaskAndGuide, W::kItemMask, W::kItemGuide, W::kItemFlipX,
                                W::kItemFlipY, W::kItemInvert, W::kItemHide, W::kItemResetScale, W::kItemCentrePin,
                                W::kItemRotation}) {
        // Index gives a negative number for an item the list lacks, so zero or more means present.
        EXPECT_GE(stencil.m_pTextList->Index(int32_t(item)), 0) << item;
        EXPECT_GE(ruler.m_pTextList->Index(int32_t(item)), 0) << item;
    }
    EXPECT_TRUE(stencil.m_aSubmenus.empty());
    ASSERT_EQ(ruler.m_aSubmenus.size(), 2u);
    for (int32_t edge = 0; edge < 2; ++edge) {
        const CPV3MenuInfo& units = ruler.m_aSubmenus[size_t(edge)];
        // The submenus stand in edge order, the first edge's at 0 and the second's at 1, with
        // units 0 to 3 in both.
        EXPECT_EQ(units.m_nMenuID, uint32_t(edge ? W::kMenuUnitsB : W::kMenuUnitsA));
        ASSERT_EQ(units.m_pTextList->GetCount(), 4);
        for (int32_t unit = 0; unit < 4; ++unit)
            EXPECT_GE(units.m_pTextList->Index(int32_t(W::UnitItem(edge, unit))), 0) << edge << " " << unit;
    }
}

namespace {

class FrisketLibrary : public StencilManagerOver<UiAppTest> {
protected:
    // A stencil whose left half covers and whose right half lets paint through.
    W* HalfSquare()
    {
        // Width and height differ, and the covered half ends between columns 19 and 20, so a mask
        // that comes back turned, mirrored or inverted cannot pass for the right one.
        auto mask = std::make_unique<CImage8>(40, 30);
        CImNav8 nav(mask.get());
        nav.Fill(0);
        for (int32_t y = 0; y < 30; ++y)
            std::fill_n(nav.Row(y), 20, uint8_t(255));
        auto* made = new W;
        made->SetCanvas(&m_Canvas);
        made->SetName(Text("Half"));
        EXPECT_EQ(made->SetImage(std::move(mask)), 0);
        EXPECT_EQ(m_Manager.AddFrisketToUI(made, 1, 0, gCRPoint{0, 0}), 0);
        return made;
    }
    // The dialog's answer: the file chosen (null: none) for the request id.
    int Answer(uint32_t requestID, const gCFRef* file)
    {
        // The manager gets the request's id through the data argument and the chosen file's
        // address through the size argument; both objects need to last just for this call.
        CPV4AddToCategorySetup request;
        request.m_nRequestID = requestID;
        return m_Manager.ProcessData(CPV4AddToCategorySetup::kDataAnswer, &request, int64_t(intptr_t(file)), 1);
    }
};

} // namespace

TEST_F(FrisketLibrary, AddToLibraryWritesTheMaskIntoTheChosenCategoryWhichThenListsIt)
{
    W* half = HalfSquare();
    CPV3ResourceCollection* library = m_Manager.Collection();
    ASSERT_TRUE(half && library);
    ASSERT_EQ(library->AddCategory(Text("Mine"), 0), kErrNone);
    CPV3ResourceCategory* mine = library->CategoryByUID(library->CategoryUIDByName(Text("Mine")));
    ASSERT_NE(mine, nullptr);
    const int before = mine->ObjectCount();
    const std::filesystem::path folder(library->UserFolder()->Reference().Utf8() + "/Mine");
    std::filesystem::create_directories(folder);
    const gCFRef file(Text((folder / "Half.png").string()));

    // An answer to another request, or before the dialog was asked for, writes nothing.
    EXPECT_EQ(Answer(M::kRequestAddToLibrary + 1, &file), 0);
    EXPECT_EQ(Answer(M::kRequestAddToLibrary, &file), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Half.png"));

    // The item asks the dialog; a cancel (no file) forgets the stencil.
    ASSERT_EQ(Choose(*half, W::kItemAddToLibrary), kErrHandled);
    // After the cancel, the same file sent as a late answer must write nothing, which shows that
    // the pending stencil was dropped and not merely skipped once.
    EXPECT_EQ(Answer(M::kRequestAddToLibrary, nullptr), 0);
    EXPECT_EQ(Answer(M::kRequestAddToLibrary, &file), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "Half.png"));

    ASSERT_EQ(Choose(*half, W::kItemAddToLibrary), kErrHandled);
    ASSERT_EQ(Answer(M::kRequestAddToLibrary, &file), 0);
    EXPECT_EQ(mine->ObjectCount(), before + 1) << "the category does not list the new image";
    gCFile written;
    gCFRef reading(file);
    ASSERT_EQ(written.Open(&reading, kOpenReadOnly), kErrNone);
    CImage8 back;
    ASSERT_EQ(gCImageIO::ReadImage(written, back, nullptr), kErrNone);
    ASSERT_EQ(back.Width(), 40);
    ASSERT_EQ(back.Height(), 30);
    CImNav8 nav(&back);
    // The samples sit on both sides of the edge: column 19 is the last covered one and column 20
    // the first open one. Row 29 and column 39 are the mask's last, so a short or shifted image
    // would show.
    EXPECT_EQ(nav.Row(7)[3], 255);
    EXPECT_EQ(nav.Row(29)[19], 255);
    EXPECT_EQ(nav.Row(7)[20], 0);
    EXPECT_EQ(nav.Row(0)[39], 0);
}

TEST_F(FrisketLibrary, ARulerHasNoImageForTheLibrary)
{
    W* ruler = Ruler();
    ASSERT_NE(ruler, nullptr);
    // The result is 0, not kErrHandled, so no request for a file is left open. Saving directly is
    // refused as well, and without leaving an empty file behind.
    EXPECT_EQ(Choose(*ruler, W::kItemAddToLibrary), 0);
    const gCFRef file(Text(m_Folders.Path() + "/ruler.png"));
    EXPECT_EQ(M::SaveFrisketMaskToFile(*ruler, file), kErrCreateObject);
    EXPECT_FALSE(std::filesystem::exists(m_Folders.Path() + "/ruler.png"));
}

namespace {

// A stencil asset on its way to a friend, caught; everything else goes on.
class SentStencil : public gCCmdTarget {
public:
    explicit SentStencil(gCCmdTarget* next) : m_pNext(next) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The cast below is valid for this message alone, so any other id, a query (set of 0) or a
        // null pointer goes on to the next target, or ends with kErrNone when there is none.
        if (id != int(0xFF001287) || !set || !data)
            return m_pNext ? m_pNext->ProcessData(id, data, size, set) : int(kErrNone);
        const auto* asset = static_cast<const CCollabAsset*>(data);
        m_nKind = asset->m_nType;
        m_nContact = asset->m_nContactID;
        m_sName = asset->m_sName.Utf8();
        const CImage* preview = asset->Preview();
        m_ptPreview = preview ? gCPoint{preview->Width(), preview->Height()} : gCPoint{0, 0};
        // The bytes are copied during the call because the asset belongs to the sender, while the
        // test reads them after the choice has returned.
        m_nCopied = m_Bytes.Copy(asset->m_cData);
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    // Not owned: it is the target that was installed before, and the test puts it back from here.
    gCCmdTarget* m_pNext;
    uint32_t m_nKind = 0;
    int32_t m_nContact = 0;
    std::string m_sName;
    gCPoint m_ptPreview{0, 0};
    // It starts at -1, so finding kErrNone here proves that an asset was caught as well as copied.
    int m_nCopied = -1;
    gCMemFile m_Bytes;
};

} // namespace

TEST_F(FrisketLibrary, SendToListsTheOnlineFriendsAndTheFriendChosenGetsTheSameStencil)
{
    constexpr auto kFriends = CPV3MenuManager::kOnlineFriendsMenu;
    W* half = HalfSquare();
    // The flip gives the stencil a setting other than its default, which the copy made at the end
    // has to share.
    ASSERT_EQ(Choose(*half, W::kItemFlipX), kErrHandled);
    CPV3MenuTree tree;
    CPV3MenuInfo menu;
    ASSERT_TRUE(half->BuildMenu(tree, menu));
    ASSERT_FALSE(menu.m_aSubmenus.empty());
    EXPECT_EQ(menu.m_aSubmenus.back().m_nMenuID, uint32_t(kFriends));
    EXPECT_LT(menu.m_pTextList->Index(kFriends), 0) << "Send to is left a plain item too";

    SentStencil sent(gCCmdTarget::BackboneModule());
    // The catcher is a local object, so it must be out of the backbone before the test can leave.
    // That is why the results are kept in variables and checked after the old module is back: a
    // failing ASSERT in between would return with a dead object installed.
    gCCmdTarget::SetBackboneModule(&sent);
    // The line saying that nobody is online sends nothing.
    const int nobody = Choose(*half, ZER3AVAzoride::kStrNoFriendsOnline, kFriends);
    const int32_t sentToNobody = sent.m_nContact;
    // In the friends' submenu the item is the friend's contact id, so choosing 7 addresses the
    // asset to contact 7.
    const int chosen = Choose(*half, 7, kFriends);
    gCCmdTarget::SetBackboneModule(sent.m_pNext);
    EXPECT_EQ(nobody, kErrHandled);
    EXPECT_EQ(sentToNobody, 0);
    EXPECT_EQ(chosen, kErrHandled);
    ASSERT_EQ(sent.m_nCopied, kErrNone);
    EXPECT_EQ(sent.m_nKind, CCollabAsset::kStencil);
    EXPECT_EQ(sent.m_nContact, 7);
    // The asset carries this name and not the stencil's own, which is "Half".
    EXPECT_EQ(sent.m_sName, "Stencil");
    EXPECT_GT(sent.m_ptPreview.x, 0);
    EXPECT_GT(sent.m_ptPreview.y, 0);
    EXPECT_LE(std::max(sent.m_ptPreview.x, sent.m_ptPreview.y), 120);

    // Taken by the friend, the bytes make the same stencil with the same mask.
    ASSERT_EQ(sent.m_Bytes.Rewind(), kErrNone);
    ASSERT_EQ(m_Manager.ProcessData(M::kDataFromStream, &sent.m_Bytes, sent.m_Bytes.Length(), 1), kErrHandled);
    ASSERT_EQ(m_Manager.Friskets().size(), 2u);
    const W* back = m_Manager.Friskets().back();
    ASSERT_NE(back, half);
    EXPECT_EQ(back->Type(), W::kKindImage);
    EXPECT_EQ(back->FlipX(), 1);
    EXPECT_FLOAT_EQ(back->Position().x, half->Position().x);
    EXPECT_FLOAT_EQ(back->Position().y, half->Position().y);
    ASSERT_EQ(back->LevelCount(), half->LevelCount());
    CImNav8 a(half->Levels()[0].get()), b(back->Levels()[0].get());
    // The sizes are settled before the rows are compared, because the loop reads 40 bytes from
    // each of 30 rows in both masks.
    ASSERT_EQ(b.m_nWidth, 40);
    ASSERT_EQ(b.m_nHeight, 30);
    for (int32_t y = 0; y < 30; ++y)
        ASSERT_TRUE(std::equal(a.Row(y), a.Row(y) + 40, b.Row(y))) << "row " << y;
}
