#pragma once
#include "canvas/CUICommandHost.h"

// Runs the commands that layers below the user interface know only by id
// (a popup menu's command items, a documents panel row's close button, a
// pasted layer's transform) as the user interface's manager runs them.
class CPV5CommandHost : public CUICommandHost {
public:
    // The manager runs the command with the record's address as its value:
    // kErrNone, also without a manager.
    int ExecuteCommand(uint32_t command, void* record, void* object) override;

    // Puts the active painting's layer (-1: its active layer) into the
    // transform overlay: kErrNone without a painting, else the layer
    // manager's result.
    static int TransformLayer(int32_t layer);
};
