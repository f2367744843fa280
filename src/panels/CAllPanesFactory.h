#pragma once
#include "ui/CPV5PanelFactory.h"

// Every pane of the program by panel id: the panes of this folder and of
// the menus' folder, then those of the pane framework's own folder.
class CAllPanesFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override;
};
