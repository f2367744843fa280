/*
 * Loads the wheel setting into a toggle when the section is shown and writes it back on
 * confirmation. LocalSetup drops the unused groups, stacks label and toggle in the remaining group
 * and fits the content to it. A layout without that group gives a section with no toggle and no
 * error.
 */
#include "menus/CPV3PrefTabletEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "widgets/CCoWidget.h"

namespace {

constexpr int kLabelGap = 4, kGroupPadding = 11;
constexpr CPixel kDarkGroup{0xFF303030u};

} // namespace

int CPV3PrefTabletEntry::LocalSetup(int light)
{
    for (uint32_t id : kUnusedGroups)
        m_pContent->RemoveChildByID(id, 0);
    CWidget* group = m_pContent->FindByID(kGroup);
    if (!group)
        return kErrNone;
    if (auto* coloured = dynamic_cast<CCoWidget*>(group); coloured && !light)
        coloured->SetClientColour(kDarkGroup, 0);
    MoveWidget(kGroup, 0);
    int y = 0;
    if (auto* label = dynamic_cast<CTxWidget*>(group->FindByID(kLabel))) {
        CPV5Label::UpdateForLightingMode(label, light ? 0 : 1, 0);
        // A label ending at 22 puts the toggle at 26; if that is 18 high, it ends at 44 and the
        // group becomes 55 high.
        y = int(label->Positioner().m_rY) + UIUnits::Height(label) + kLabelGap;
    }
    y = MoveWidget(kWheelToggle, y);
    AddToggle(kWheelToggle, AppString(kWheelToggle, 1));
    group->Positioner().m_rHeight = float(y + kGroupPadding);
    group->RecalcSizePosition(0);
    // The group stands at 0, so its height is also the content's.
    m_pContent->Positioner().m_rHeight = float(UIUnits::Height(group));
    m_pContent->RecalcSizePosition(0);
    return kErrNone;
}

int CPV3PrefTabletEntry::PrepareForShow()
{
    int32_t withControl = 0;
    (void)GetBackboneData(kDataWheelZoomWithControl, &withControl, sizeof withControl);
    SetControlValue(int32_t(kWheelToggle), withControl ? 1.0f : 0.0f);
    UpdateButtonStates(0);
    return kErrNone;
}

int CPV3PrefTabletEntry::ApplyChanges()
{
    // Only exactly 1.0 counts as on; the -1 that stands for a missing control counts as off.
    int32_t withControl = ControlValue(int32_t(kWheelToggle)) == 1.0f ? 1 : 0;
    (void)SetBackboneData(kDataWheelZoomWithControl, &withControl, sizeof withControl);
    return kErrNone;
}

int CPV3PrefTabletEntry::ProcessLocalData(int id, const void*, int64_t, int)
{
    if (id == CPV2Control::kDataValueChanged)
        UpdateButtonStates(1);
    return kErrNone;
}

void CPV3PrefTabletEntry::UpdateButtonStates(int redraw)
{
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
}
