/*
 * Lays out one toggle below its label and ties it to a flag kept in the backbone data. The flag is
 * read when the section is shown and written back when changes are applied.
 */
#include "menus/CPV3PrefAutoUpdateEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/UIUnits.h"

namespace {

constexpr int kToggleGap = 5, kBottomPadding = 10;

int32_t AutoUpdate()
{
    // Stays 0, meaning off, if the call fills nothing in.
    int32_t on = 0;
    (void)gCCmdTarget::GetBackboneData(CPV3PrefAutoUpdateEntry::kDataAutoUpdate, &on, sizeof on);
    return on;
}

} // namespace

int CPV3PrefAutoUpdateEntry::LocalSetup(int)
{
    CWidget* label = m_pContent->FindByID(kLabel);
    if (!label || !m_pContent->FindByID(kToggle))
        return kErrCreateObject;
    // With the label at 20 and 30 high, the toggle goes to 20 + 30 + 5 = 55.
    const int bottom = MoveWidget(kToggle, int(label->Positioner().m_rY) + UIUnits::Height(label) + kToggleGap);
    AddToggle(kToggle, AppString(kToggle));
    m_pContent->Positioner().m_rHeight = float(bottom + kBottomPadding);
    m_pContent->RecalcSizePosition(0);
    return kErrNone;
}

int CPV3PrefAutoUpdateEntry::PrepareForShow()
{
    SetControlValue(int32_t(kToggle), AutoUpdate() ? 1.0f : 0.0f);
    return kErrNone;
}

int CPV3PrefAutoUpdateEntry::ApplyChanges()
{
    int32_t on = ControlValue(int32_t(kToggle)) != 0.0f ? 1 : 0;
    // Both sides are reduced to 0 or 1, so a stored 2 counts as on and causes no write.
    if (on != (AutoUpdate() ? 1 : 0))
        (void)SetBackboneData(kDataAutoUpdate, &on, sizeof on);
    return kErrNone;
}
