/*
 * Finds the cursor settings by casting the interface's cursor sub-manager, giving null without an
 * interface or a fitting sub-manager.
 */
#include "ui/CCursorSettings.h"
#include "ui/ZER3AVAzoride.h"

const CCursorSettings* CCursorSettings::Of(ZER3AVAzoride* ui)
{
    return ui ? dynamic_cast<const CCursorSettings*>(ui->SubManager(ZER3AVAzoride::kCursorManager)) : nullptr;
}
