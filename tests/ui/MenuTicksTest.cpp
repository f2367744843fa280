// The menus the program fills (layer blend modes, languages) and the items
// that show a tick: which item is ticked in which state, which items can
// show one at all, and what choosing a blend mode or a language does.
#include "UiAppTest.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "canvas/CLayerBase.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CMacWindow.h"
#include "text/CTextList.h"
#include "tools/CToolBase.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/cidPV3Commands.h"
#include <filesystem>
#include <functional>

namespace {

using Manager = CPV3MenuManager;
constexpr int32_t kLayerMenu = 10057, kLockMenu = 10056, kToolsMenu = 100004, kWindowMenu = 100002;
constexpr int32_t kBlendMenu = 100014, kBumpMenu = 100016;
constexpr uint32_t kNormal = 3000000169u, kMultiply = 3000000176u, kScreen = 3000000177u, kPassThrough = 3000000196u,
                   kBumpMax = 3000000197u, kBumpAdd = 3000000199u;
constexpr uint32_t kAutoLanguage = 3001000256u, kLighting = 3001000414u;

class MenuTicksTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
    }
    void TearDown() override
    {
        ZER3AVAzoride::SetPanelFactory(nullptr);
        Manager::ResetPopupState();
        UiAppTest::TearDown();
    }
    CPV5PanelFactory m_Factory;
    platform::HeadlessWindow& Window()
    {
        return *static_cast<platform::HeadlessWindow*>(
            static_cast<CMacWindow*>(CAppBase::m_pMainWnd)->PlatformWindow());
    }
    // The items of the bar's submenu with that id (empty when there is none).
    std::vector<platform::MenuBarItem> Submenu(uint32_t menuID)
    {
        std::function<const platform::MenuBarItem*(const std::vector<platform::MenuBarItem>&)> find =
            [&](const std::vector<platform::MenuBarItem>& items) -> const platform::MenuBarItem* {
            for (const platform::MenuBarItem& item : items) {
                if (item.submenuID == menuID)
                    return &item;
                if (const platform::MenuBarItem* inner = find(item.submenu))
                    return inner;
            }
            return nullptr;
        };
        for (const platform::MenuBarMenu& menu : Window().MenuBar()) {
            if (menu.menuID == menuID)
                return menu.items;
            if (const platform::MenuBarItem* item = find(menu.items))
                return item->submenu;
        }
        return {};
    }
    static std::vector<uint32_t> Ids(const std::vector<platform::MenuBarItem>& items)
    {
        std::vector<uint32_t> ids;
        for (const platform::MenuBarItem& item : items)
            ids.push_back(item.separator ? 0 : item.command);
        return ids;
    }
    static int32_t LayerValue(uint32_t id, int32_t layer)
    {
        SLayerProp prop(layer, 0);
        EXPECT_EQ(gCCmdTarget::GetBackboneData(int(id), &prop, sizeof prop), kErrNone);
        return prop.m_nValue;
    }
    // The ticked items of the menu among the ids.
    static std::vector<uint32_t> Ticked(int32_t menuID, const std::vector<uint32_t>& ids)
    {
        std::vector<uint32_t> ticked;
        for (uint32_t id : ids)
            if (id && Manager::IsItemTicked(menuID, id))
                ticked.push_back(id);
        return ticked;
    }
    void AddLayer() { ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0), kErrNone); }
};

// The blend menus lay out their modes in groups, once: a list that holds
// more than its placeholder is left as it stands.
TEST_F(MenuTicksTest, BlendMenusLayOutTheirModesOnce)
{
    struct SCase {
        int32_t nMenu;
        std::vector<uint32_t> aFirst; // the first items, 0 for a separator
        int32_t nCount;
    };
    const SCase cases[] = {
        {100014, {169, 0, 194, 192, 193, 0, 195, 0, 178, 0, 170, 176, 185, 186, 0, 171}, 35},
        {100015, {178, 0, 170, 176, 185, 186, 0, 171}, 27},
        {100016, {197, 198, 199}, 3},
        {100017, {196, 0, 195, 0, 169, 0, 178, 0, 170}, 33},
        {100018, {195, 0, 169, 0, 178, 0, 170}, 31},
    };
    for (const SCase& c : cases) {
        CTextList list;
        list.Add(TextOf(u"Placeholder"), 1);
        Manager::PopulateBlendList(c.nMenu, list);
        ASSERT_EQ(list.GetCount(), c.nCount) << c.nMenu;
        for (size_t i = 0; i < c.aFirst.size(); ++i) {
            const uint32_t id = c.aFirst[i] ? 3000000000u + c.aFirst[i] : Manager::kSeparatorItem;
            EXPECT_EQ(uint32_t(list.ID(int32_t(i))), id) << c.nMenu << " item " << i;
        }
        // The last group: hue, saturation, colour, luminosity (or the bump modes).
        EXPECT_EQ(uint32_t(list.ID(c.nCount - 1)), c.nMenu == kBumpMenu ? kBumpAdd : 3000000175u) << c.nMenu;
        Manager::PopulateBlendList(c.nMenu, list);
        EXPECT_EQ(list.GetCount(), c.nCount) << c.nMenu;
    }
    CTextList list;
    list.Add(TextOf(u"Placeholder"), 1);
    Manager::PopulateBlendList(kBlendMenu, list);
    EXPECT_EQ(list.GetTextByID(int32_t(kMultiply)), AppString(kMultiply));
    EXPECT_EQ(list.GetTextByID(int32_t(kMultiply)).Utf8(), "Multiply");
}

// Layer ▸ Blend Mode: the active layer's mode is the one ticked; a choice
// sets it, and Undo takes it back. The bump modes likewise.
TEST_F(MenuTicksTest, ChoosingABlendModeSetsTheActiveLayersModeUndoably)
{
    AddLayer();
    ASSERT_EQ(Manager::SetupMenuBar(), kErrNone);
    const std::vector<uint32_t> modes = Ids(Submenu(uint32_t(kBlendMenu)));
    ASSERT_EQ(modes.size(), 35u);
    EXPECT_EQ(Ticked(kBlendMenu, modes), std::vector<uint32_t>{kNormal});

    ASSERT_TRUE(Window().ChooseMenuItem(kMultiply));
    EXPECT_EQ(LayerValue(kLayerMsgBlendMode, 1), int32_t(kMultiply));
    EXPECT_EQ(LayerValue(kLayerMsgBlendMode, 0), int32_t(kNormal));
    EXPECT_EQ(Ticked(kBlendMenu, modes), std::vector<uint32_t>{kMultiply});

    ASSERT_TRUE(Window().ChooseMenuItem(kBumpAdd));
    EXPECT_EQ(LayerValue(kLayerMsgBumpBlendMode, 1), int32_t(kBumpAdd));
    EXPECT_EQ(Ticked(kBumpMenu, {kBumpMax, 3000000198u, kBumpAdd}), std::vector<uint32_t>{kBumpAdd});

    UI().ExecuteCommand(cidPV3Commands::kCmdUndo);
    UI().ExecuteCommand(cidPV3Commands::kCmdUndo);
    EXPECT_EQ(LayerValue(kLayerMsgBlendMode, 1), int32_t(kNormal));
    EXPECT_EQ(LayerValue(kLayerMsgBumpBlendMode, 1), int32_t(kBumpMax));
}

// A layer pane's popup of the blend modes is about its own layer, not the active one.
TEST_F(MenuTicksTest, APopupBlendMenuSetsTheModeOfItsLayer)
{
    AddLayer();
    CTextList* list = CTextList::CreateSharedFromRes(kBlendMenu);
    ASSERT_NE(list, nullptr);
    Manager::HandleSpecialCaseConstruction(kBlendMenu, *list);
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kBlendMenu);
    info.m_aCustomData = {{Manager::kKeyMenuLayer, 0}};
    Desktop().QueuePopupChoice(kScreen);
    EXPECT_EQ(Manager::DoPopupMenu(&info, nullptr), kErrNone);
    EXPECT_EQ(LayerValue(kLayerMsgBlendMode, 0), int32_t(kScreen));
    EXPECT_EQ(LayerValue(kLayerMsgBlendMode, 1), int32_t(kNormal));
}

// Window ▸ Language: the system's language, then one item per installed
// language, none with id 0; the chosen one is ticked and stored for the
// next start.
TEST_F(MenuTicksTest, ChoosingALanguageTicksItAndStoresIt)
{
    ASSERT_EQ(Manager::SetupMenuBar(), kErrNone);
    const std::vector<uint32_t> items = Ids(Submenu(uint32_t(Manager::kLanguagesMenu)));
    const uint32_t english = Manager::kFirstLanguageItem;
    ASSERT_EQ(items, (std::vector<uint32_t>{kAutoLanguage, 0, english}));
    for (const platform::MenuBarItem& item : Submenu(uint32_t(Manager::kLanguagesMenu)))
        EXPECT_TRUE(item.separator || item.checkable) << item.label;
    EXPECT_EQ(Ticked(Manager::kLanguagesMenu, items), std::vector<uint32_t>{kAutoLanguage});

    ASSERT_TRUE(Window().ChooseMenuItem(english));
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->ChosenLanguage(), 0);
    EXPECT_EQ(Ticked(Manager::kLanguagesMenu, items), std::vector<uint32_t>{english});
    ASSERT_FALSE(Desktop().Alerts().empty());
    EXPECT_EQ(Desktop().Alerts().back().title, "Message");
}

// A choice that cannot be kept is told, and nothing changes.
TEST_F(MenuTicksTest, ALanguageThatCannotBeStoredIsReported)
{
    std::filesystem::create_directories(m_Folders.Data() + "/Language.txt/blocked");
    ASSERT_EQ(Manager::SetupMenuBar(), kErrNone);
    EXPECT_EQ(Manager::HandleMenuMessage(Manager::kLanguagesMenu, Manager::kFirstLanguageItem, nullptr),
              CHFMApp::kErrLanguageWrite);
    ASSERT_FALSE(Desktop().Alerts().empty());
    EXPECT_NE(Desktop().Alerts().back().message.find("could not be kept"), std::string::npos);
    EXPECT_EQ(Manager::IsItemTicked(Manager::kLanguagesMenu, kAutoLanguage), 1);
}

// Which items may show a tick, and so are check items in the bar.
TEST_F(MenuTicksTest, OnlyItemsARuleMayTickAreCheckItems)
{
    struct SCase {
        int32_t nMenu;
        uint32_t nItem;
        bool fCheckable;
    };
    const SCase cases[] = {
        {100001, cidPV3Commands::kCmdUndo, false},
        {kLayerMenu, 3001000041u, true},
        {kLayerMenu, 3001000022u, false},
        {kLockMenu, 3001000045u, true},
        {kToolsMenu, 3001000077u, true},
        {100005, 3001000053u, false},
        {100005, 3001000054u, true},
        {kBlendMenu, kPassThrough, true},
        {kBumpMenu, kMultiply, false},
        {kWindowMenu, 3001000131u, true},
        {kWindowMenu, 3001000358u, false},
        // The lighting toggle is ticked in menus without rules of their own.
        {4242, kLighting, true},
        {kLayerMenu, kLighting, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Manager::HasTickRule(c.nMenu, c.nItem), c.fCheckable) << c.nMenu << " " << c.nItem;

    ASSERT_EQ(Manager::SetupMenuBar(), kErrNone);
    for (const platform::MenuBarItem& item : Submenu(100001))
        EXPECT_FALSE(item.checkable) << item.label;
    for (const platform::MenuBarItem& item : Submenu(uint32_t(kLockMenu)))
        EXPECT_TRUE(item.checkable) << item.label;
}

// Each rule's item, unticked in a new painting and ticked once the state
// it follows is set.
TEST_F(MenuTicksTest, ItemsAreTickedAsTheStateTheyFollow)
{
    auto setLayer = [](uint32_t id, float value) {
        return [id, value](ZER3AVAzoride&) {
            SLayerProp prop(0, 0);
            prop.m_rValue = value;
            ASSERT_EQ(gCCmdTarget::SetBackboneData(int(id), &prop, sizeof prop), kErrNone);
        };
    };
    auto run = [](uint32_t command) { return [command](ZER3AVAzoride& ui) { ui.ExecuteCommand(command); }; };
    struct SCase {
        int32_t nMenu;
        uint32_t nItem;
        int nBefore;
        std::function<void(ZER3AVAzoride&)> set;
    };
    const SCase cases[] = {
        {kLayerMenu, 3001000041u, 1, setLayer(kLayerMsgVisible, 0)},
        {kLockMenu, 3001000042u, 0, setLayer(kLayerMsgPreserveTransparency, 1)},
        {kLockMenu, 3001000043u, 0, setLayer(kLayerMsgPreservePixels, 1)},
        {kLockMenu, 3001000044u, 0, setLayer(kLayerMsgPreservePosition, 1)},
        {kLockMenu, 3001000045u, 0, setLayer(kLayerMsgLockAll, 1)},
        {kLayerMenu, 3001000047u, 0, run(3001000047u)},
        {kToolsMenu, 3001000065u, 0, run(3001000065u)},
        {100005, 3001000054u, 0, run(3001000054u)},
        {kWindowMenu, 3001000142u, 0, run(3001000142u)},
        {100103, 3001000152u, 0, [](ZER3AVAzoride& ui) { ui.SetUIMode(ZER3AVAzoride::kModeTray, 0); }},
        {100103, 3001000153u, 0, [](ZER3AVAzoride& ui) { ui.SetLightingMode(1, 0); }},
        {100153, 3001000168u, 0, run(3001000168u)},
        {100009, 3001000158u, 0, run(3001000158u)},
        {100110, 3001000367u, 0, run(3001000367u)},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Manager::IsItemTicked(c.nMenu, c.nItem), c.nBefore) << c.nMenu << " " << c.nItem;
        c.set(UI());
        EXPECT_EQ(Manager::IsItemTicked(c.nMenu, c.nItem), 1 - c.nBefore) << c.nMenu << " " << c.nItem;
    }
    // The same item in a menu that names it in no rule is never ticked.
    EXPECT_EQ(Manager::IsItemTicked(100001, 3001000045u), 0);
    EXPECT_EQ(Manager::IsItemTicked(kLayerMenu, 3001000065u), 0);
}

// The menus of the current tool's input effects: an item is (kind + 1) << 16
// plus its entry + 1, ticked while that entry's amount is not 0; an entry
// past the end stands for the last one.
TEST_F(MenuTicksTest, InputEffectItemsFollowTheCurrentToolsAmounts)
{
    CBackboneTool* current = nullptr;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(0xFF001113), &current, sizeof current), kErrNone);
    auto* tool = dynamic_cast<CToolBase*>(current);
    ASSERT_NE(tool, nullptr);
    for (auto& effects : tool->m_aInputEffects)
        effects.RemoveAll();
    auto& pressure = tool->m_aInputEffects[CToolBase::kInputPressure];
    for (float amount : {0.5f, 0.0f, -0.25f})
        ASSERT_EQ(pressure.Add({CToolBase::kPropSize, amount}), kErrNone);

    constexpr int32_t kPressureMenu = int32_t(3000000163u), kWheelMenu = int32_t(3000000164u);
    auto item = [](uint32_t list, uint32_t entry) { return (list << 16) + entry; };
    struct SCase {
        int32_t nMenu;
        uint32_t nItem;
        int nTicked;
    };
    const SCase cases[] = {
        {kPressureMenu, item(1, 1), 1}, {kPressureMenu, item(1, 2), 0}, {kPressureMenu, item(1, 3), 1},
        {kPressureMenu, item(1, 40), 1}, {kWheelMenu, item(2, 1), 0},   {int32_t(3000000167u), item(6, 1), 0},
        {kPressureMenu, item(0, 1), 0}, {100001, item(1, 1), 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Manager::IsItemTicked(c.nMenu, c.nItem), c.nTicked) << c.nMenu << " " << std::hex << c.nItem;
    EXPECT_TRUE(Manager::HasTickRule(kWheelMenu, item(2, 3)));

    pressure[2].rAmount = 0;
    EXPECT_EQ(Manager::IsItemTicked(kPressureMenu, item(1, 40)), 0);
}

// The disable rules that follow a layer's kind and place, the drawing aids
// and the interface's layout, as a table of (menu, item) → greyed.
TEST_F(MenuTicksTest, LayerAndAidItemsAreGreyedAsTheirStateSays)
{
    AddLayer();
    ASSERT_EQ(UI().SetUIMode(ZER3AVAzoride::kModeTray, 0), kErrNone);
    struct SCase {
        int32_t nMenu;
        uint32_t nItem;
        int nDisabled;
    };
    const SCase cases[] = {
        // Above a paint layer: Merge Down may go; no group to close.
        {kLayerMenu, 3001000030u, 0},
        {kLayerMenu, 3001000034u, 1},
        // No live session: no layer to transfer.
        {kLayerMenu, 3001000051u, 1},
        // No tracing image, no symmetry, no stencils, no selection.
        {100008, 3001000210u, 1},
        {100020, 3001000214u, 1},
        {100008, 3001000545u, 0},
        {100050, 3001000306u, 1},
        {100050, 3001000312u, 1},
        {100007, 3001000226u, 1},
        {100007, 3001000229u, 1},
        {100032, 3001000229u, 1},
        // The pods' own item needs the pods layout.
        {100003, 3001000557u, 1},
        // With live painting, logged out: Log In is offered, Log Out is not;
        // a shortcut is not held back.
        {100110, 3001000362u, 0},
        {100110, 3001000363u, 1},
        {Manager::kAnyMenu, 3001000363u, 0},
    };
    CHFMApp::SetPaintLinkEnabled(1);
    for (const SCase& c : cases)
        EXPECT_EQ(Manager::IsItemDisabled(c.nMenu, c.nItem), c.nDisabled) << c.nMenu << " " << c.nItem;
    // Live painting turned off greys its whole menu.
    CHFMApp::SetPaintLinkEnabled(0);
    for (uint32_t item : {3001000362u, 3001000364u, 3001000365u, 3001000367u, 160132u})
        EXPECT_EQ(Manager::IsItemDisabled(100110, item), 1) << item;
    // A layer right above a group's marker: nothing merges into the marker.
    ASSERT_EQ(UI().ExecuteCommand(3001000035u), kErrNone); // Add Layer Group
    AddLayer();
    int32_t count = 0;
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgCount), &count, sizeof count), kErrNone);
    int aboveMarker = 0;
    for (int32_t layer = 1; layer < count; ++layer) {
        CLayerGroupProperties below;
        below.m_nUnused = layer - 1;
        ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgGroupProps), &below, sizeof below), kErrNone);
        const bool marker = below.m_nLayerType >= CLayerBase::kGroupOpen && below.m_nLayerType <= CLayerBase::kGroupEnd;
        aboveMarker += marker ? 1 : 0;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgActive), nullptr, layer), kErrNone);
        EXPECT_EQ(Manager::IsItemDisabled(kLayerMenu, 3001000030u), marker ? 1 : 0) << layer;
    }
    EXPECT_GT(aboveMarker, 0);
}

} // namespace
