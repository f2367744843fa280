#pragma once
#include "ui/CPV5PanelFactory.h"

// The adjustment panes in front of another factory, which makes every
// other pane.
class CFilterPanesFactory : public CPV5PanelFactory {
public:
    explicit CFilterPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
