#pragma once
#include "canvas/CUICommandHost.h"

// Runs the commands that layers below the user interface know only by id
// (a popup menu's command items, a documents panel row's close button, a
// pasted layer's transform) as the user interface's manager runs them.
class CPV5CommandHost : public CUICommandHost {
public:
    // The manager's result; kErrNone without a manager.
    int ExecuteCommand(uint32_t command, void* record, void* object) override;

private:
    // Puts the active painting's active layer into the transform overlay:
    // kErrNone without a painting, else the layer manager's result.
    static int TransformActiveLayer();
};
