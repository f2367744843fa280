// The resource pane in the interface's lighting mode: light group buttons,
// tiles and filler in mode 0, dark ones in any other mode.
#include "collections/CPV3ResourcePane.h"

#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <typeinfo>

namespace {

void SetClientColour(CWidget* widget, uint32_t colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(CPixel(colour), 0);
}

} // namespace

// The title, the background and its shading of every group button; the
// shading of a dark background is darkShade.
void CPV3ResourcePane::ApplyGroupLighting(int mode, int32_t darkShade)
{
    const bool light = mode == 0;
    for (const auto* buttons : {&m_aGroupButtons, &m_aFixedGroupButtons})
        for (const auto& button : *buttons) {
            CWidget* widget = button->Widget();
            CWidget* resource = widget ? widget->Parent() : nullptr;
            if (!resource)
                continue;
            (void)CPV5Label::UpdateForLightingMode(dynamic_cast<CTxWidget*>(resource->FindByID(kGroupTitle)), mode, 0);
            SetClientColour(resource, light ? kLightBack : kDarkBack);
            if (CWidgetEffectBase* shade = resource->EffectBetween(0))
                (void)shade->SetOpacity(light ? kShadeLight : darkShade, 0);
            if (widget->ChildCount() > 0)
                SetClientColour(widget->Child(0), light ? kDarkBack : kLightBack);
        }
}

void CPV3ResourcePane::UpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (!tile)
        return;
    // Plain coloured tiles only; image tiles keep their colours.
    if (typeid(*tile) == typeid(CCoWidget))
        SetClientColour(tile, mode == 0 ? kLightBack : kFillerDark);
    LocalUpdateTileForLightingModeChange(tile, mode);
}

int CPV3ResourcePane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pGroupPopup)
        (void)m_pGroupPopup->UpdateControlForLightingStyle(mode, 0);
    ApplyGroupLighting(mode, kShadeDarkChanged);
    for (const auto& button : m_aTileButtons)
        if (button->LightingStyle() != mode) {
            (void)button->UpdateControlForLightingStyle(mode, 0);
            UpdateTileForLightingModeChange(button->Widget(), mode);
        }
    if (CWidget* filler = m_pPageContent ? m_pPageContent->FindByID(kFiller) : nullptr)
        SetClientColour(filler, mode == 0 ? kLightBack : kFillerDark);
    return kErrNone;
}
