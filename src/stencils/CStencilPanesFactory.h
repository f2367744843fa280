#pragma once
#include "ui/CPV5PanelFactory.h"

// The stencil library pane in front of another factory, which makes every
// other pane.
class CStencilPanesFactory : public CPV5PanelFactory {
public:
    explicit CStencilPanesFactory(CPV5PanelFactory& others) : m_rOthers(others) {}
    CPV5Pane* NewPane(int32_t panelID) override;

private:
    CPV5PanelFactory& m_rOthers;
};
