// The blend-mode menus: the modes of a layer in an order that groups them
// by what they do, the layer's own mode ticked, a choice setting it.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CommandSupport.h"
#include "ui/MenuRuleState.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <iterator>
#include <vector>

namespace {

constexpr uint32_t kCmdSetLayerBlend = 3001000399u, kCmdSetLayerBumpBlend = 3001000400u;
// The modes' names are the strings of their ids, counted from here; 0
// stands for a separator.
constexpr uint32_t kModeBase = 3000000000u;
constexpr int32_t kBreak = 0;

// The modes from dissolve on, which the layer, group and effect menus
// share, after the menu's own first modes.
std::vector<int32_t> WithCommonModes(std::vector<int32_t> first)
{
    static const int32_t kCommon[] = {178, kBreak, 170, 176, 185, 186, kBreak, 171, 177, 184, 187,   kBreak, 179,
                                      181, 180,    188, 189, 190, 191, kBreak, 182, 183, kBreak, 172, 173,    174, 175};
    first.insert(first.end(), std::begin(kCommon), std::end(kCommon));
    return first;
}

const std::vector<int32_t>& ModesOf(int32_t menuID)
{
    static const std::vector<int32_t> kLayer = WithCommonModes({169, kBreak, 194, 192, 193, kBreak, 195, kBreak});
    static const std::vector<int32_t> kCommonOnly = WithCommonModes({});
    static const std::vector<int32_t> kBump{197, 198, 199};
    static const std::vector<int32_t> kGroup = WithCommonModes({196, kBreak, 195, kBreak, 169, kBreak});
    static const std::vector<int32_t> kEffect = WithCommonModes({195, kBreak, 169, kBreak});
    switch (menuID) {
    case 100014: return kLayer;
    case 100015: return kCommonOnly;
    case CPV3MenuManager::kBumpBlendMenu: return kBump;
    case 100017: return kGroup;
    default: return kEffect;
    }
}

} // namespace

void CPV3MenuManager::PopulateBlendList(int32_t menuID, CTextList& list)
{
    if (list.GetCount() != 1)
        return;
    list.Clear();
    for (const int32_t mode : ModesOf(menuID)) {
        if (mode == kBreak)
            list.Add(SeparatorText(), int32_t(kSeparatorItem));
        else
            list.Add(AppString(kModeBase + uint32_t(mode)), int32_t(kModeBase + uint32_t(mode)));
    }
}

int CPV3MenuManager::SetBlendMode(int32_t menuID, uint32_t itemID)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrInvalidObject;
    SLayerProp mode(menurules::MenuLayer(menuID), int32_t(itemID));
    const uint32_t command = menuID == kBumpBlendMenu ? kCmdSetLayerBumpBlend : kCmdSetLayerBlend;
    const int rc = ui->ExecuteCommand(command, commands::AddressOf(mode));
    if (CBackdrop* backdrop = ui->MainBackdrop())
        backdrop->PassRedraw();
    return rc;
}
