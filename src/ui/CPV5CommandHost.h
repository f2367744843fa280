#pragma once
#include "canvas/CUICommandHost.h"

// Runs the commands that layers below the user interface know only by id
// (a popup menu's command items, a documents panel row's close button) as
// the user interface's manager runs them.
class CPV5CommandHost : public CUICommandHost {
public:
    // The manager's result; kErrNone without a manager.
    int ExecuteCommand(uint32_t command, void* record, void* object) override;
};
