// Which menu items are greyed out, by menu and item, read from the
// program's state each time it is asked.
#include "ui/CPV3MenuManager.h"
#include "app/AppDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "ui/MenuRuleState.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/ZER3AVAzoride.h"
#include <vector>

namespace {

using menurules::BackboneInt;
using menurules::In;
using menurules::kLayerMenus;
using menurules::LayerFlag;
using menurules::LayerProp;
using menurules::MenuLayer;

constexpr int kDataCanUndo = int(0xFF001086), kDataCanRedo = int(0xFF001087), kDataCanPaste = int(0xFF001024),
              kDataHasSelection = int(0xFF001134), kDataRecentCount = int(0xFF0010D2);
constexpr uint32_t kFriendsPlaceholder = 3000000973u;
// The menus of the menu bar that a modal pane turns off.
constexpr int32_t kFirstBarMenu = 100000, kLastBarMenu = 100004;
constexpr int32_t kFileMenu = 100000, kEditMenu = 100001, kLockMenu = 10056, kRecentMenu = 100011;
const std::vector<int32_t> kFileMenus{kFileMenu, int32_t(3001000299u)};

bool ModalPaneOpen()
{
    CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ZER3AVAzoride::Current());
    return states && states->ModalPaneCount() > 0;
}

// A rule: the items it holds back in its menus (and, unless it is for its
// menus only, for any menu), and when.
struct SRule {
    std::vector<int32_t> menus;
    std::vector<uint32_t> items;
    bool namedOnly;
    bool (*disabled)(int32_t layer);
};

int32_t LayerCount()
{
    return BackboneInt(int(kLayerMsgCount));
}

const SRule kDisableRules[] = {
    {{kEditMenu}, {3001000110u}, false, [](int32_t) { return BackboneInt(kDataCanUndo) == 0; }},
    {{kEditMenu}, {3001000111u}, false, [](int32_t) { return BackboneInt(kDataCanRedo) == 0; }},
    {{kEditMenu}, {3001000114u}, false, [](int32_t) { return BackboneInt(kDataCanPaste) == 0; }},
    {{kEditMenu}, {3001000115u, 3001000116u, 3001000248u, 3001000250u, 3001000575u}, false,
     [](int32_t) { return BackboneInt(kDataHasSelection) == 0; }},
    {{kEditMenu}, {3001000251u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgIsEmpty), layer, 0).m_nValue > 0; }},
    {kLayerMenus, {3001000022u}, false,
     [](int32_t layer) { return LayerCount() < 2 || LayerProp(int(kLayerMsgCanDelete), layer, 0).m_nValue == 0; }},
    {kLayerMenus, {3001000023u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgCanActOn), layer, 0).m_nValue == 0; }},
    {kLayerMenus, {3001000027u}, false,
     [](int32_t layer) {
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePosition), layer);
     }},
    {kLayerMenus, {3001000029u}, false,
     [](int32_t layer) { return LayerProp(int(kLayerMsgIsEmpty), layer, 0).m_nValue == 1; }},
    {kLayerMenus, {3001000030u}, false, [](int32_t layer) { return layer <= 0; }},
    {kLayerMenus, {3001000031u}, false, [](int32_t) { return LayerCount() < 2; }},
    {kLayerMenus, {3001000032u, 3001000037u, 3001000546u, 3001000548u}, false,
     [](int32_t layer) {
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePixels), layer);
     }},
    {kLayerMenus, {3001000048u}, false,
     [](int32_t layer) { return LayerCount() < 2 || !LayerFlag(int(kLayerMsgVisible), layer); }},
    {{kLockMenu}, {3001000042u}, true,
     [](int32_t layer) {
         return LayerFlag(int(kLayerMsgLockAll), layer) || LayerFlag(int(kLayerMsgPreservePixels), layer);
     }},
    {{kLockMenu}, {3001000043u, 3001000044u}, true,
     [](int32_t layer) { return LayerFlag(int(kLayerMsgLockAll), layer); }},
    {kFileMenus, {3001000012u}, false, [](int32_t) { return BackboneInt(int(kDataDocumentCount)) < 2; }},
};

} // namespace

int CPV3MenuManager::IsItemDisabled(int32_t menuID, uint32_t itemID)
{
    if (menuID >= kFirstBarMenu && menuID <= kLastBarMenu && ModalPaneOpen())
        return 1;
    if (PopupListed(s_aPopupDisabled, itemID) || itemID == kFriendsPlaceholder)
        return 1;
    if (menuID == kRecentMenu && BackboneInt(kDataRecentCount) == 0)
        return 1;
    for (const SRule& rule : kDisableRules) {
        const bool applies = In(rule.menus, menuID) || (menuID == kAnyMenu && !rule.namedOnly);
        const bool names = In(rule.items, itemID);
        if (applies && names && rule.disabled(MenuLayer(menuID)))
            return 1;
    }
    return 0;
}
