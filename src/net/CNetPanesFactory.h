#pragma once
#include "ui/CPV5PanelFactory.h"

// The panes of the networking (the news pane) in front of another factory,
// which makes every other pane.
class CNetPanesFactory : public CPV5PanelFactory {
public:
    explicit CNetPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
