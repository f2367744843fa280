// Which menu items show a tick, by menu and item, read from the program's
// state each time it is asked. An item that a rule of its menu may tick
// shows as a check item; every other item is a plain one.
#include "app/CCollabLogin.h"
#include "app/CHFMApp.h"
#include "app/CUIPanel.h"
#include "canvas/LayerMessageIDs.h"
#include "tools/CToolBase.h"
#include "ui/CCursorSettings.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3PodManager.h"
#include "ui/MenuRuleState.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "ui/CommandSupport.h"
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace {

using namespace menurules;
using Pairs = std::vector<std::pair<uint32_t, int32_t>>;

constexpr int kDataTraceVisible = int(0xFF00002E), kDataAutoTrace = int(0xFF00002F),
              kDataTraceScaleMode = int(0xFF000032), kDataToolType = int(0xFF00003B),
              kDataLightingState = int(0xFF0010CD), kDataRealBlending = int(0xFF00114B),
              kDataSymmetryOn = int(0xFF001187), kDataSymmetryMode = int(0xFF001188),
              kDataSymmetryAxisDrag = int(0xFF00118C), kDataSymmetryHandles = int(0xFF00118D),
              kDataSymmetryMask = int(0xFF00118F), kDataGridVisible = int(0xFF0011CD), kDataGridSnap = int(0xFF0011D1),
              kDataPerspectiveOn = int(0xFF0011DA), kDataPerspectiveSnap = int(0xFF0011DF),
              kDataGuidesOn = int(0xFF0011E9), kDataGuidesSnap = int(0xFF0011EC), kDataScaleGesture = int(0xFF001261),
              kDataRotateGesture = int(0xFF001262), kDataMoveGesture = int(0xFF001263),
              kDataCurrentToolObject = int(0xFF001113);
constexpr uint32_t kCmdLighting = 3001000414u, kCmdAutoDetectLanguage = 3001000256u;
// The bar's Tools menu, and the tool pod's menu.
constexpr int32_t kToolsMenu = 100004, kToolPodMenu = 100005;
constexpr int32_t kCursorMenu = int32_t(3001000259u), kCoopMenu = 100110;
// The three cursor styles take consecutive ids from this one, 3001000260 to 3001000262.
// IsCursorStyle subtracts it to get the style's number, so the ids must keep the order of the
// styles.
constexpr uint32_t kCmdFirstCursorStyle = 3001000260u, kCmdFadeToolCursor = 3001000263u,
                   kCmdMagnifyPreciseCursor = 3001000264u, kCmdAutoConnect = 3001000367u;
// The menus of the current tool's stylus input effects, one per kind of input.
constexpr uint32_t kFirstInputEffectMenu = 3000000163u;

// A rule: the items it may tick in its menus (any item when it names
// none, any menu but those of the other rules when it names none), and
// when the item is ticked, given the item and the menu's layer.
struct STickRule {
    std::vector<int32_t> menus;
    std::vector<uint32_t> items;
    // Called only after TickRuleFor has matched menu and item, so a predicate may take its item to
    // be one that its rule covers.
    bool (*ticked)(uint32_t item, int32_t layer);
};

ZER3AVAzoride* UI()
{
    // May be null, so predicates that call through it test it first and then leave the item
    // unticked.
    return ZER3AVAzoride::Current();
}

// Lets a rule list its items from the same table that its predicate reads through ValueOf, so the
// two cannot drift apart and ValueOf's fallback of 0 is not reached for them.
std::vector<uint32_t> Keys(const Pairs& pairs)
{
    std::vector<uint32_t> keys;
    for (const auto& pair : pairs)
        keys.push_back(pair.first);
    return keys;
}

// The value paired with the item (0 when none is).
int32_t ValueOf(const Pairs& pairs, uint32_t item)
{
    for (const auto& [key, value] : pairs)
        if (key == item)
            return value;
    return 0;
}

bool PaneShown(int32_t panelID)
{
    // A pane that GetPanel does not hand back counts as not shown.
    CUIPanel* pane = UI() ? UI()->GetPanel(panelID, nullptr, 0, nullptr) : nullptr;
    return pane && pane->Visible();
}

bool PodPanelShown(int32_t panelID)
{
    const CPV3PodManager* pods = CPV3PodManager::Of(UI());
    return pods && pods->IsPanelVisible(panelID);
}

const Pairs kPanelToggles{
    {3001000127u, 122000}, {3001000128u, 150850}, {3001000129u, 124300}, {3001000131u, 113001},
    {3001000132u, 119001}, {3001000133u, 118601}, {3001000134u, 150200}, {3001000135u, 155800},
    {3001000136u, 124200}, {3001000137u, 124100}, {3001000138u, 124000}, {3001000141u, 140250},
    {3001000142u, 155700}, {3001000302u, 129700}, {3001000317u, 150550},
    // The Window menu's item of the collaboration pane is the pane's id.
    {160900u, 160900}};
// The second value is the message LayerFlag sends to ask whether that lock is on, so a new lock
// needs only a pair here to be listed and ticked.
const Pairs kLayerLocks{{3001000042u, int32_t(kLayerMsgPreserveTransparency)},
                        {3001000043u, int32_t(kLayerMsgPreservePixels)},
                        {3001000044u, int32_t(kLayerMsgPreservePosition)},
                        {3001000045u, int32_t(kLayerMsgLockAll)}};
// The second value is the scale mode the item stands for. The modes do not follow the order of the
// ids, so the number cannot be worked out from the item.
const Pairs kTraceScales{{3001000215u, 3}, {3001000216u, 0}, {3001000217u, 4}, {3001000218u, 1}, {3001000219u, 2}};
// These pods are ticked by the opposite test to the panels: an item has its tick while its pod is
// not hidden.
const Pairs kPodToggles{{3001000285u, 109021}, {3001000286u, 109020}, {3001000287u, 109022}, {3001000288u, 109023},
                        {3001000289u, 109036}, {3001000290u, 109035}, {3001000291u, 109032}, {3001000292u, 109030}};
const Pairs kPodPanels{{3001000147u, 109200}, {3001000148u, 122300}};
// Ties an item to the program value that IsOwnDataOn reads. A pair here ticks nothing until a rule
// in TickRules lists the item too, and an item listed with IsOwnDataOn but absent here would ask
// for value 0.
const Pairs kDataToggles{{3001000209u, kDataAutoTrace},       {3001000210u, kDataTraceVisible},
                         {3001000164u, kDataRealBlending},    {3001000305u, kDataSymmetryOn},
                         {3001000313u, kDataSymmetryHandles}, {3001000314u, kDataSymmetryAxisDrag},
                         {3001000315u, kDataSymmetryMask},    {3001000333u, kDataGridVisible},
                         {3001000334u, kDataGridSnap},        {3001000339u, kDataGuidesOn},
                         {3001000340u, kDataGuidesSnap},      {3001000346u, kDataPerspectiveOn},
                         {3001000347u, kDataPerspectiveSnap}, {3001000106u, kDataMoveGesture},
                         {3001000107u, kDataScaleGesture},    {3001000108u, kDataRotateGesture}};

// Both ends are included, so Run(5, 7) gives 5, 6 and 7, and a first above last gives an empty
// list. In a rule an empty list means any item, so the ends must not be swapped.
std::vector<uint32_t> Run(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> ids;
    for (uint32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<uint32_t> PodToolCommands()
{
    // Joins two runs, 18 ids and 3 ids. 3001000072 and 3001000073 lie between them and stay out,
    // so in the tool pod's menu they are plain items.
    std::vector<uint32_t> ids = Run(3001000054u, 3001000071u);
    for (uint32_t id : Run(3001000074u, 3001000076u))
        ids.push_back(id);
    return ids;
}

bool IsCurrentTool(uint32_t item, int32_t)
{
    // Goes from the current tool to its command, not from the item to a tool, so items whose
    // command is not the current tool's need no table to stay unticked.
    return cidPV3Commands::GetToolCommandFromToolID(BackboneInt(kDataToolType)) == item;
}

bool IsOwnDataOn(uint32_t item, int32_t)
{
    return BackboneInt(ValueOf(kDataToggles, item)) != 0;
}

bool IsPaneOfItemShown(uint32_t item, int32_t)
{
    return PaneShown(ValueOf(kPanelToggles, item));
}

bool IsBlendMode(uint32_t item, int32_t layer)
{
    // The layer's mode is held as the item's own id. Ids above 2147483647 turn negative as
    // int32_t, 3000000169 becoming -1294967127, and the cast puts both sides in that same form.
    return LayerProp(int(kLayerMsgBlendMode), layer, 0).m_nValue == int32_t(item);
}

bool IsBumpBlendMode(uint32_t item, int32_t layer)
{
    return LayerProp(int(kLayerMsgBumpBlendMode), layer, 0).m_nValue == int32_t(item);
}

bool IsChosenLanguage(uint32_t item, int32_t)
{
    const auto* app = dynamic_cast<const CHFMApp*>(CAppBase::m_pApp);
    // -1 stands in when there is no app object, so no language item of the list is ticked.
    const int32_t chosen = app ? app->ChosenLanguage() : -1;
    if (item == kCmdAutoDetectLanguage)
        return chosen == CHFMApp::kSystemLanguage;
    // The menu's language items are numbered from kFirstLanguageItem by folder index, so index 2
    // ticks kFirstLanguageItem + 2. A negative choice is ruled out first, since as uint32_t it
    // would wrap to an id below the first item.
    return chosen >= 0 && item == CPV3MenuManager::kFirstLanguageItem + uint32_t(chosen);
}

const CCursorSettings* Cursors()
{
    return CCursorSettings::Of(UI());
}

bool IsCursorStyle(uint32_t item, int32_t)
{
    // Item 3001000261 stands for style 1, as 3001000261 - 3001000260 = 1.
    return Cursors() && Cursors()->CursorStyle() == int32_t(item - kCmdFirstCursorStyle);
}

bool IsCursorToggleOn(uint32_t item, int32_t)
{
    const CCursorSettings* cursors = Cursors();
    if (!cursors)
        return false;
    // The cast tests the setting's raw 32 bits, so a single set bit counts as on. The rule lists
    // two items, hence anything but the fade item means the magnify setting.
    return item == kCmdFadeToolCursor ? std::bit_cast<uint32_t>(cursors->FadeToolCursor()) != 0
                                      : cursors->MagnifyPreciseCursor() != 0;
}

bool IsAutoConnectOn(uint32_t, int32_t)
{
    CCollabLoginCredentials login;
    // The flag counts only if the record was read; a failed read leaves the item unticked.
    return commands::GetRecord(CCollabLogin::kDataLogin, login) == kErrNone && login.m_fAutoConnect != 0;
}

// An input effect's item: (kind + 1) << 16 plus its entry + 1, an entry past
// the list's end standing for its last.
bool IsInputEffectOn(uint32_t item, int32_t)
{
    // The answer is the tool's pointer, hence the size of a pointer. It stays null if the question
    // fails, and the dynamic_cast then gives null too, as it does for a tool that is no CToolBase.
    CBackboneTool* current = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCurrentToolObject, &current, sizeof current);
    const auto* tool = dynamic_cast<const CToolBase*>(current);
    // Item 0x00020003 gives kind 1 and entry 2. A high half of 0 wraps to a huge unsigned kind,
    // which the range check below rejects; a low half of 0 becomes -1 as int32_t and is clamped to
    // the first entry.
    const uint32_t kind = (item >> 16) - 1, entry = (item & 0xFFFFu) - 1;
    if (!tool || kind >= uint32_t(CToolBase::kInputKinds))
        return false;
    const auto& effects = tool->m_aInputEffects[kind];
    // Must come before the clamp: with an empty list last would be -1, below the lower bound of 0,
    // which std::clamp does not allow.
    if (effects.GetSize() == 0)
        return false;
    const int32_t last = int32_t(effects.GetSize()) - 1;
    // With four entries last is 3, so an entry of 9 reads index 3. An effect is on when its amount
    // is anything but zero.
    return effects[std::clamp(int32_t(entry), 0, last)].rAmount != 0.0f;
}

std::vector<int32_t> InputEffectMenus()
{
    // The menu's id serves only to find the rule; IsInputEffectOn takes the kind from the item's
    // id.
    std::vector<int32_t> menus;
    for (uint32_t kind = 0; kind < uint32_t(CToolBase::kInputKinds); ++kind)
        menus.push_back(int32_t(kFirstInputEffectMenu + kind));
    return menus;
}

const std::vector<int32_t> kPaneMenus{100002, 100003, 100104, int32_t(3001000117u)};
const std::vector<int32_t> kColourMenus{100009, 100022, 100024, 100031, 100039, 100052, 100151};

// Built on the first call and unchanged afterwards, so the pointers TickRuleFor returns into it
// stay valid. Within a menu the first rule that covers the item wins, so a rule without items
// hides any later rule for the same menu.
const std::vector<STickRule>& TickRules()
{
    static const std::vector<STickRule> kRules{
        {{10056}, Keys(kLayerLocks),
         [](uint32_t item, int32_t layer) { return LayerFlag(ValueOf(kLayerLocks, item), layer); }},
        {kLayerMenus, {3001000041u},
         [](uint32_t, int32_t layer) { return LayerFlag(int(kLayerMsgVisible), layer); }},
        {kLayerMenus, {3001000047u}, [](uint32_t, int32_t) { return UI() && UI()->LargeLayerThumbs() != 0; }},
        {kPaneMenus, Keys(kPanelToggles), IsPaneOfItemShown},
        {kPaneMenus, {3001000149u}, [](uint32_t, int32_t) { return PodPanelShown(109100); }},
        {{kToolPodMenu}, PodToolCommands(), IsCurrentTool},
        // The bar's Tools menu lists tools only: whichever is current is ticked.
        {{kToolsMenu}, {}, IsCurrentTool},
        {{100007}, {3001000138u}, IsPaneOfItemShown},
        {{100008, 100020}, {3001000209u, 3001000210u}, IsOwnDataOn},
        {{100008, 100020}, Keys(kTraceScales),
         [](uint32_t item, int32_t) { return BackboneInt(kDataTraceScaleMode) == ValueOf(kTraceScales, item); }},
        {kColourMenus, {3001000132u}, IsPaneOfItemShown},
        {kColourMenus, Run(3001000155u, 3001000161u),
         [](uint32_t item, int32_t) {
             // The item is turned into a picker mode and compared with the one in use, so at most
             // the items of that mode are ticked.
             return UI() && cidPV3Commands::GetColourPickerForCommand(item) == UI()->ColourPickerMode();
         }},
        {kColourMenus, {3001000164u}, IsOwnDataOn},
        {kColourMenus, {3001000183u},
         [](uint32_t, int32_t) { return UIInt(ZER3AVAzoride::kDataSwatchDisplay) != 0; }},
        // Pass-through (196) too: it is a group's mode in the group menu.
        {{100014, 100015, 100017, 100018}, Run(3000000169u, 3000000196u), IsBlendMode},
        {{CPV3MenuManager::kBumpBlendMenu}, Run(3000000197u, 3000000199u), IsBumpBlendMode},
        {{CPV3MenuManager::kLanguagesMenu}, {}, IsChosenLanguage},
        {{100032}, {3001000144u}, [](uint32_t, int32_t) { return PaneShown(128000); }},
        {{100042}, Keys(kPodPanels), [](uint32_t item, int32_t) { return PodPanelShown(ValueOf(kPodPanels, item)); }},
        {{100042}, Keys(kPodToggles),
         [](uint32_t item, int32_t) {
             const CPV3PodManager* pods = CPV3PodManager::Of(UI());
             return pods && !pods->IsPodHidden(ValueOf(kPodToggles, item));
         }},
        {{100050}, {3001000305u, 3001000313u, 3001000314u, 3001000315u}, IsOwnDataOn},
        {{100050}, {3001000306u, 3001000307u},
         [](uint32_t item, int32_t) { return BackboneInt(kDataSymmetryMode) == (item == 3001000306u ? 4 : 3); }},
        {{100053}, {3001000130u},
         [](uint32_t, int32_t) {
             const CPV3PanelStateManager* states = CPV3PanelStateManager::Of(UI());
             return states && states->UseClearCanvas() != 0;
         }},
        {{100100}, {3001000333u, 3001000334u}, IsOwnDataOn},
        {{100101}, {3001000339u, 3001000340u}, IsOwnDataOn},
        {{100102}, {3001000346u, 3001000347u}, IsOwnDataOn},
        {{100002, 100003, 100104, int32_t(3001000117u), 100101, 100102}, {3001000348u},
         [](uint32_t, int32_t) { return PaneShown(155100); }},
        {{100103, 100002}, {3001000151u, 3001000152u},
         [](uint32_t item, int32_t) {
             // The rule lists only two items, so the one that is not 3001000151 stands for the
             // tray mode.
             return UI() && UI()->UIMode() == (item == 3001000151u ? ZER3AVAzoride::kModePods
                                                                   : ZER3AVAzoride::kModeTray);
         }},
        {{100103}, {3001000153u}, [](uint32_t, int32_t) { return UI() && UI()->LightingMode() == 1; }},
        {{100106}, {3001000106u, 3001000107u, 3001000108u}, IsOwnDataOn},
        {{kCursorMenu}, Run(kCmdFirstCursorStyle, kCmdFirstCursorStyle + 2), IsCursorStyle},
        {{kCursorMenu}, {kCmdFadeToolCursor, kCmdMagnifyPreciseCursor}, IsCursorToggleOn},
        {InputEffectMenus(), {}, IsInputEffectOn},
        {{kCoopMenu}, {kCmdAutoConnect}, IsAutoConnectOn},
        {{kCoopMenu}, {3001000369u, 3001000370u},
         [](uint32_t item, int32_t) { return PaneShown(item == 3001000369u ? 160575 : 160600); }},
        {{100152}, {3001000372u}, [](uint32_t, int32_t) { return PodPanelShown(160400); }},
        {{100153}, Run(3001000166u, 3001000171u),
         [](uint32_t item, int32_t) {
             // Works the other way round from the colour pickers: the current mode is turned into
             // its command and compared with the item.
             return UI() && cidPV3Commands::CommandIDForComplementaryColourMode(UI()->ComplementaryMode()) == item;
         }},
        {{}, {kCmdLighting}, [](uint32_t, int32_t) { return BackboneInt(kDataLightingState) != 0; }},
    };
    return kRules;
}

bool NamesMenu(const STickRule& rule, int32_t menuID)
{
    return In(rule.menus, menuID);
}

// The rule of the menu that names the item; with none, a rule for any other
// menu when no rule names the menu at all.
const STickRule* TickRuleFor(int32_t menuID, uint32_t itemID)
{
    // Remembers whether a rule names the menu at all, even if none covers the item; that decides
    // whether the rules without menus get a turn.
    bool menuHasRules = false;
    for (const STickRule& rule : TickRules()) {
        if (!NamesMenu(rule, menuID))
            continue;
        menuHasRules = true;
        if (rule.items.empty() || In(rule.items, itemID))
            return &rule;
    }
    // A menu with rules of its own gets no fallback. kCmdLighting therefore has a rule in menu
    // 100001, which no tick rule names, but none in menu 100050, which has its own.
    if (menuHasRules)
        return nullptr;
    for (const STickRule& rule : TickRules())
        if (rule.menus.empty() && In(rule.items, itemID))
            return &rule;
    return nullptr;
}

} // namespace

int CPV3MenuManager::IsItemTicked(int32_t menuID, uint32_t itemID)
{
    // The popup's own list comes first and ticks an item whatever the rules say.
    if (PopupListed(s_aPopupTicked, itemID))
        return 1;
    const STickRule* rule = TickRuleFor(menuID, itemID);
    // An item without a rule is unticked, and its layer is not looked up.
    return rule && rule->ticked(itemID, menurules::MenuLayer(menuID)) ? 1 : 0;
}

bool CPV3MenuManager::HasTickRule(int32_t menuID, uint32_t itemID)
{
    // Answers whether the item can have a tick, not whether it has one now, and does not look at
    // the popup's list. In a menu whose rule names no items, such as the languages, it is true for
    // any item.
    return TickRuleFor(menuID, itemID) != nullptr;
}
