#pragma once
#include "ui/CPV5PanelFactory.h"

// The panes of live painting (the paint session and collaboration panes) in front of another
// factory, which makes every other pane.
class CCollabPanesFactory : public CPV5PanelFactory {
public:
    explicit CCollabPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
