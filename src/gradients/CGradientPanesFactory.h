#pragma once
#include "ui/CPV5PanelFactory.h"

// The gradient panes in front of another factory, which makes every other pane.
class CGradientPanesFactory : public CPV5PanelFactory {
public:
    explicit CGradientPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
