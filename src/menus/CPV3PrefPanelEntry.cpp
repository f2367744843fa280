/*
 * Binds the reset button and, on its click, resets the panel states through the interface's state
 * manager before it shows the notice. Clicks from other controls are answered with kErrNone, so
 * the base class can still fold the section on a header click.
 */
#include "menus/CPV3PrefPanelEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/ZER3AVAzoride.h"

int CPV3PrefPanelEntry::LocalSetup(int)
{
    AddPushButton(uint32_t(kResetButton));
    return kErrNone;
}

int CPV3PrefPanelEntry::HandleLocalButton(CPV2Control* control, int64_t)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!control || control->ControlID() != kResetButton || !ui)
        return kErrNone;
    if (CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ui))
        states->ResetAllPanelStates();
    CPV3YesNoDialogSetup notice(kNoticeID, gCPoint{-1, -1}, AppString(uint32_t(kStrNoticeText)), gCString(), kStrOK,
                                -1, -1, 1);
    ui->ExecuteCommand(kCmdYesNoDialog, int64_t(intptr_t(&notice)), this, ECommandOrigin::kUser);
    return kErrNone;
}
