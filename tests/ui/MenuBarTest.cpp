// The main window's menu bar: built from the menu lists, each item ticked
// or greyed as the program's state says (also for a shortcut, menu -1),
// and where a choice goes.
#include "UiAppTest.h"
#include "app/AppStrings.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CMacWindow.h"
#include "framework/gCStringTable.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5Pane.h"
#include "ui/cidPV3Commands.h"

namespace {

using Cmd = cidPV3Commands;
constexpr int32_t kFileMenu = 100000, kEditMenu = 100001, kLayerMenu = 10057, kLockMenu = 10056;
constexpr uint32_t kDeleteLayer = 3001000022u, kMergeDown = 3001000030u, kMergeAll = 3001000031u,
                   kMergeVisible = 3001000048u, kPaintLock = 3001000043u, kLayerVisible = 3001000041u;

class MenuBarTest : public UiAppTest {
protected:
    void TearDown() override
    {
        CPV3MenuManager::ResetPopupState();
        UiAppTest::TearDown();
    }
    platform::HeadlessWindow& Window()
    {
        return *static_cast<platform::HeadlessWindow*>(
            static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->PlatformWindow());
    }
    // A list in the shared pool under that name, as a resource would be.
    CTextList* PoolList(const char16_t* name, int32_t id, std::vector<std::pair<const char16_t*, int32_t>> items)
    {
        auto* list = new CTextList;
        for (const auto& [text, item] : items)
            list->Add(TextOf(text), item);
        list->SetResourceName(TextOf(name));
        list->SetResourceID(uint32_t(id));
        EXPECT_EQ(CAppBase::m_pApp->ResourcePool(kResourcePoolTextLists).Add(list), kErrNone);
        return list;
    }
    static std::vector<uint32_t> Ids(const std::vector<platform::MenuBarItem>& items)
    {
        std::vector<uint32_t> ids;
        for (const platform::MenuBarItem& item : items)
            ids.push_back(item.separator ? 0 : item.command);
        return ids;
    }
};

TEST_F(MenuBarTest, TheBarHoldsTheMenusOfTheMainList)
{
    ASSERT_EQ(CPV3MenuManager::SetupMenuBar(), kErrNone);
    const auto& menus = Window().MenuBar();
    std::vector<std::pair<std::string, uint32_t>> titles;
    for (const platform::MenuBarMenu& menu : menus)
        titles.emplace_back(menu.title, menu.menuID);
    EXPECT_EQ(titles, (std::vector<std::pair<std::string, uint32_t>>{
                          {"File", 100000}, {"Edit", 100001}, {"Layer", 10057}, {"Window", 100002}, {"Tools", 100004},
                          {"View", 100032}, {"Collaboration", 100110}, {"Help", 100003}}));
    // The window tests reach File ▸ New… as File's first item, Quit is its last.
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus[0].items.front().command, Cmd::kCmdFileNew);
    EXPECT_EQ(menus[0].items.back().command, Cmd::kCmdQuit);
    // Edit ends with the painting's size, which the window tests reach by wrapping up from the top.
    EXPECT_EQ(Ids(menus[1].items), (std::vector<uint32_t>{Cmd::kCmdUndo, Cmd::kCmdRedo, 0, Cmd::kCmdCut, Cmd::kCmdCopy,
                                                          Cmd::kCmdPaste, 0, Cmd::kCmdSelectAll, 0, 3001000140u, 3001000143u, 0,
                                                          3001000119u}));
    // Layer ends with the filters, which the window tests reach by wrapping up from the top.
    ASSERT_FALSE(menus[2].items.empty());
    EXPECT_EQ(menus[2].items.back().label, "Filters");
    EXPECT_EQ(menus[2].items.back().submenuID, 100012u);
    // Above the filters' separator the layer's paper settings; Window ends
    // with the canvas settings panel, the tool settings panel, the layer
    // panel and the collaboration pane: the window tests reach them from the end.
    ASSERT_GE(menus[2].items.size(), 3u);
    EXPECT_EQ(menus[2].items[menus[2].items.size() - 3].command, 3001000032u);
    ASSERT_GE(menus[3].items.size(), 6u);
    EXPECT_EQ(menus[3].items[menus[3].items.size() - 4].command, 3001000128u);
    EXPECT_EQ(menus[3].items[menus[3].items.size() - 3].command, 3001000134u);
    EXPECT_EQ(menus[3].items[menus[3].items.size() - 2].command, 3001000131u);
    EXPECT_EQ(menus[3].items.back().command, 160900u);
    // Above them the two stylus panes.
    EXPECT_EQ(menus[3].items[menus[3].items.size() - 6].command, 3001000329u);
    EXPECT_EQ(menus[3].items[menus[3].items.size() - 5].command, 3001000330u);
    // Tools: the oil brush, the custom brush, the text and move tools, the sticker spray,
    // the colour sampler, then making a preset, editing the gradient and the gradient library,
    // then warping the layer and designing the custom brush.
    EXPECT_EQ(Ids(menus[4].items), (std::vector<uint32_t>{3001000054u, 3001000077u, 3001000065u, 3001000071u,
                                                          3001000066u, 3001000075u, 0, 3001000234u, 3001000432u,
                                                          3001000465u, 0, 3001000125u, 3001000087u}));
    // View: the canvas navigator and the canvas size, then the drawing aids' switches,
    // then the canvas presets, saving one, the paper grains, patterns and brush heads,
    // then the perspective guides: shown, snapped to and edited; then the guides pane;
    // then the stencils: a ruler, one from the layer, one from the selection, one from an
    // image file, the library;
    // then the tracing image and its pane; then the toolbox: adding the
    // tracing image, the current preset and the active layer, saving,
    // loading and clearing it, and its panel.
    EXPECT_EQ(Ids(menus[5].items), (std::vector<uint32_t>{3001000144u, 3001000120u, 0, 3001000305u, 3001000333u,
                                                          3001000339u, 3001000314u, 3001000334u, 0, 3001000422u,
                                                          3001000099u, 3001000415u, 3001000466u, 3001000468u, 0,
                                                          3001000346u, 3001000347u, 3001000355u, 0, 3001000348u, 0, 3001000227u,
                                                          3001000029u, 3001000229u, 3001000221u, 3001000138u, 3001000211u,
                                                          3001000133u, 0, 3001000321u, 3001000322u, 3001000323u,
                                                          3001000318u, 3001000319u, 3001000320u, 3001000317u}));
    // Collaboration: log in, log out, auto connect, clearing the account,
    // adding a friend, then the friends to paint with and the friends to
    // remove, then the account's profile, the notifications, the friends list
    // and the paint session pane.
    EXPECT_EQ(Ids(menus[6].items), (std::vector<uint32_t>{3001000362u, 3001000363u, 3001000367u, 3001000368u,
                                                          3001000365u, 0, 0, 3001000366u, 3001000369u, 3001000364u,
                                                          3001000370u}));
    ASSERT_EQ(menus[6].items.size(), 11u);
    EXPECT_EQ(menus[6].items[5].label, "Paint With");
    EXPECT_EQ(menus[6].items[5].submenuID, 160132u);
    EXPECT_EQ(menus[6].items[6].label, "Remove Friend");
    EXPECT_EQ(menus[6].items[6].submenuID, 160133u);
    // Help, last: the news and the about box.
    EXPECT_EQ(Ids(menus[7].items), (std::vector<uint32_t>{3001000150u, 3001000121u}));
}

TEST_F(MenuBarTest, SeparatorsNeverBeginEndOrDoubleAndSubmenusNameTheirLists)
{
    PoolList(u"Inner list", 4711, {{u"-", 3001000509}, {u"A", 7}, {u"-", 3001000509}, {u"-", 3001000509}, {u"B", 8},
                                   {u"Deeper>Deep list", 0}, {u"-", 3001000509}});
    PoolList(u"Deep list", 4712, {{u"C", 9}});
    CTextList* bar = PoolList(u"Test bar", 4710, {{u"Menu>Inner list", 4711}});
    std::vector<platform::MenuBarMenu> menus;
    ASSERT_EQ(CPV3MenuManager::BuildMenuBar(*bar, menus), kErrNone);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].title, "Menu");
    EXPECT_EQ(menus[0].menuID, 4711u);
    ASSERT_EQ(Ids(menus[0].items), (std::vector<uint32_t>{7, 0, 8, 0}));
    const platform::MenuBarItem& deeper = menus[0].items.back();
    EXPECT_EQ(deeper.label, "Deeper");
    EXPECT_EQ(deeper.submenuID, 4712u);
    EXPECT_EQ(Ids(deeper.submenu), (std::vector<uint32_t>{9}));

    CTextList* broken = PoolList(u"Broken bar", 4713, {{u"Menu>No such list", 0}});
    menus.clear();
    EXPECT_EQ(CPV3MenuManager::BuildMenuBar(*broken, menus), kErrResourceNotFound);
}

// The separator's text is the command names' entry for its id: lists made
// in code take it, and any item with that text, or that id, shows as a
// separator, in the bar and in a popup.
TEST_F(MenuBarTest, TheSeparatorTextIsTheCommandNamesEntry)
{
    gCStringTable* names = UI().CommandStringTable();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetString(CPV3MenuManager::kSeparatorItem, 0).Utf8(), "-");
    EXPECT_EQ(CPV3MenuManager::SeparatorText().Utf8(), "-");

    // A language's own names may give the separator another text.
    ASSERT_EQ(names->ChangeEntry(CPV3MenuManager::kSeparatorItem, TextOf(u"~~")), kErrNone);
    CTextList list;
    list.Add(TextOf(u"A"), 7);
    list.Add(CPV3MenuManager::SeparatorText(), 3000000026);
    list.Add(TextOf(u"B"), 8);
    list.Add(TextOf(u"no text of its own"), int32_t(CPV3MenuManager::kSeparatorItem));
    list.Add(TextOf(u"-"), 9);
    list.Add(TextOf(u"C"), 10);
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = 4720;
    std::vector<bool> separators;
    for (const platform::PopupMenuItem& item : CPV3MenuManager::Items(info))
        separators.push_back(item.separator);
    EXPECT_EQ(separators, (std::vector<bool>{false, true, false, true, true, false}));

    CTextList blend;
    blend.Add(TextOf(u"Placeholder"), 1);
    CPV3MenuManager::PopulateBlendList(100014, blend);
    EXPECT_EQ(blend.GetTextByID(int32_t(CPV3MenuManager::kSeparatorItem)).Utf8(), "~~");
    (void)names->ChangeEntry(CPV3MenuManager::kSeparatorItem, TextOf(u"-"));
}

TEST_F(MenuBarTest, AChoiceRunsItsCommandUnlessTheItemIsGreyed)
{
    ASSERT_EQ(CPV3MenuManager::SetupMenuBar(), kErrNone);
    EXPECT_TRUE(Window().ChooseMenuItem(Cmd::kCmdFileNew));
    // Nothing to undo yet: Undo is greyed and cannot be chosen.
    EXPECT_FALSE(Window().ChooseMenuItem(Cmd::kCmdUndo));
    EXPECT_FALSE(Window().ChooseMenuItem(12345));
    EXPECT_EQ(m_Commands.m_aCommands, (std::vector<uint32_t>{Cmd::kCmdFileNew}));
}

// One layer: the layer menu's commands that need two are greyed, in the
// menu and for their shortcuts; with a second layer they are not.
TEST_F(MenuBarTest, LayerRulesFollowTheLayerCount)
{
    struct SCase {
        int32_t nMenu;
        uint32_t nItem;
        int nOneLayer, nTwoLayers;
    };
    const SCase cases[] = {
        {kLayerMenu, kDeleteLayer, 1, 0}, {kLayerMenu, kMergeAll, 1, 0},     {kLayerMenu, kMergeVisible, 1, 0},
        {CPV3MenuManager::kAnyMenu, kDeleteLayer, 1, 0}, {CPV3MenuManager::kAnyMenu, kMergeAll, 1, 0},
        {kFileMenu, kDeleteLayer, 0, 0},  {kEditMenu, Cmd::kCmdRedo, 1, 1},  {kFileMenu, Cmd::kCmdFileClose, 1, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CPV3MenuManager::IsItemDisabled(c.nMenu, c.nItem), c.nOneLayer) << c.nMenu << " " << c.nItem;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0), kErrNone);
    for (const SCase& c : cases)
        EXPECT_EQ(CPV3MenuManager::IsItemDisabled(c.nMenu, c.nItem), c.nTwoLayers) << c.nMenu << " " << c.nItem;
    EXPECT_EQ(CPV3MenuManager::IsItemTicked(kLayerMenu, kLayerVisible), 1);
}

TEST_F(MenuBarTest, FileCloseNeedsASecondPainting)
{
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kFileMenu, Cmd::kCmdFileClose), 1);
    OpenDocuments({"one", "two"});
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kFileMenu, Cmd::kCmdFileClose), 0);
}

// A choice's handler sees the popup's data; a shortcut never does, and
// once the menu has closed no one does.
class LayerDataTarget : public CPopupMenuTarget {
public:
    int PopupMenuItemSelected(uint32_t, uint32_t) override
    {
        m_nMenuState = CPV3MenuManager::IsItemDisabled(kLayerMenu, kMergeDown);
        m_nShortcutState = CPV3MenuManager::IsItemDisabled(CPV3MenuManager::kAnyMenu, kMergeDown);
        return kErrHandled;
    }
    int m_nMenuState = -1, m_nShortcutState = -1;
};

TEST_F(MenuBarTest, PopupDataJudgeOnlyTheirOwnMenuWhileItIsUp)
{
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0), kErrNone);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgActive), nullptr, 0), kErrNone);
    CTextList list;
    list.Add(TextOf(u"Merge Down"), int32_t(kMergeDown));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(kLayerMenu);
    info.m_aCustomData = {{CPV3MenuManager::kKeyMenuLayer, 1}};
    LayerDataTarget target;
    Desktop().QueuePopupChoice(kMergeDown);
    EXPECT_EQ(CPV3MenuManager::DoPopupMenu(&info, &target), kErrNone);
    // The menu is about layer 1, above the bottom one; the active layer is the bottom one.
    EXPECT_EQ(target.m_nMenuState, 0);
    EXPECT_EQ(target.m_nShortcutState, 1);
    EXPECT_EQ(CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer), nullptr);
    // Dismissed, the menu's data are gone as well.
    Desktop().QueuePopupChoice(0);
    EXPECT_EQ(CPV3MenuManager::DoPopupMenu(&info, &target), kErrNone);
    EXPECT_EQ(CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer), nullptr);
}

TEST_F(MenuBarTest, ThePopupsListsRuleEveryMenuUntilTheNextPopup)
{
    CTextList list;
    list.Add(TextOf(u"Item"), 7);
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = 4242;
    info.m_aDisabled = {int32_t(Cmd::kCmdSelectAll)};
    info.m_aTicked = {int32_t(Cmd::kCmdCut)};
    Desktop().QueuePopupChoice(0);
    ASSERT_EQ(CPV3MenuManager::DoPopupMenu(&info, nullptr), kErrNone);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kEditMenu, Cmd::kCmdSelectAll), 1);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(CPV3MenuManager::kAnyMenu, Cmd::kCmdSelectAll), 1);
    EXPECT_EQ(CPV3MenuManager::IsItemTicked(kEditMenu, Cmd::kCmdCut), 1);
    info.m_aDisabled.clear();
    info.m_aTicked.clear();
    Desktop().QueuePopupChoice(0);
    ASSERT_EQ(CPV3MenuManager::DoPopupMenu(&info, nullptr), kErrNone);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kEditMenu, Cmd::kCmdSelectAll), 0);
    EXPECT_EQ(CPV3MenuManager::IsItemTicked(kEditMenu, Cmd::kCmdCut), 0);
}

TEST_F(MenuBarTest, OnlyTheLockMenuHoldsBackTheLockTogglesOfALockedLayer)
{
    SLayerProp locked(0, 0);
    locked.m_rValue = 1.0f;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgLockAll), &locked, sizeof locked), kErrNone);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kLockMenu, kPaintLock), 1);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(CPV3MenuManager::kAnyMenu, kPaintLock), 0);
}

class ModalPane : public CPV5Pane {
public:
    ModalPane() { m_fModal = 1; }
};

// Under a modal pane the menus of the bar's commands are off; others are not.
TEST_F(MenuBarTest, AModalPaneGreysTheBarsFirstMenus)
{
    CPV3PanelStateManager* states = CPV3PanelStateManager::Of(&UI());
    ASSERT_NE(states, nullptr);
    ModalPane pane;
    ASSERT_EQ(states->AddModalPane(&pane), kErrNone);
    for (int32_t menu = 100000; menu <= 100004; ++menu)
        EXPECT_EQ(CPV3MenuManager::IsItemDisabled(menu, Cmd::kCmdFileNew), 1) << menu;
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(100005, Cmd::kCmdFileNew), 0);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kLayerMenu, ZER3AVAzoride::kCmdSetLayerName), 0);
    ASSERT_EQ(states->RemoveModalPane(&pane), kErrNone);
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kFileMenu, Cmd::kCmdFileNew), 0);
}

TEST(MenuRulesTest, OnlyThePenServicesAndTheUnusedCommandAreForeignHere)
{
    EXPECT_EQ(CPV3MenuManager::IsItemValidForThisOS(3001000459u), 0);
    EXPECT_EQ(CPV3MenuManager::IsItemValidForThisOS(3001000510u), 0);
    EXPECT_EQ(CPV3MenuManager::IsItemValidForThisOS(cidPV3Commands::kCmdQuit), 1);
}

} // namespace
