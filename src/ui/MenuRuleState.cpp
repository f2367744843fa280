/*
 * Answers the menu rules' questions about the program by asking the two data buses, and turns a
 * missing answer into a default. MenuLayer picks the layer, which LayerProp and LayerFlag then
 * take as an argument.
 */
#include "ui/MenuRuleState.h"
#include "base/ErrorCodes.h"
#include "canvas/LayerMessageIDs.h"
#include "ui/CPV3MenuManager.h"
#include "ui/ZER3AVAzoride.h"

namespace menurules {

int32_t BackboneInt(int id)
{
    int32_t value = 0;
    (void)gCCmdTarget::GetBackboneData(id, &value, sizeof value);
    return value;
}

int32_t UIInt(int id)
{
    int32_t value = 0;
    (void)gCCmdTarget::GetUIData(id, &value, sizeof value);
    return value;
}

int32_t MenuLayer(int32_t menuID)
{
    // A shortcut passes kAnyMenu, so no menu's leftover layer is looked up for it; a stored -1
    // also falls through to the active layer.
    const CPV3MenuCustomData* data = menuID == CPV3MenuManager::kAnyMenu
                                         ? nullptr
                                         : CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer);
    if (data && data->m_nValue != -1)
        return int32_t(data->m_nValue);
    return BackboneInt(int(kLayerMsgActive));
}

SLayerProp LayerProp(int id, int32_t layer, int32_t fallback)
{
    SLayerProp prop(layer, fallback);
    if (gCCmdTarget::GetBackboneData(id, &prop, sizeof prop) != kErrNone)
        prop.m_nValue = fallback;
    return prop;
}

bool LayerFlag(int id, int32_t layer)
{
    return LayerProp(id, layer, 0).m_rValue != 0.0f;
}

} // namespace menurules
