#pragma once
#include "ui/CPV5PanelFactory.h"

// The drawing aids' panes (the symmetry puck) in front of another factory,
// which makes every other pane.
class CGuidePanesFactory : public CPV5PanelFactory {
public:
    explicit CGuidePanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
