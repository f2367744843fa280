#pragma once
#include "ui/CPV5PanelFactory.h"

// The reference windows, the references pane and the toolbox panel in front of another
// factory, which makes every other pane.
class CToolboxPanesFactory : public CPV5PanelFactory {
public:
    explicit CToolboxPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
