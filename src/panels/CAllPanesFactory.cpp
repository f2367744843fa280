#include "panels/CAllPanesFactory.h"
#include "panels/CPV3NewFile.h"
#include <new>

CPV5Pane* CAllPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3NewFile::kPanelID:
        return new (std::nothrow) CPV3NewFile;
    default:
        return CPV5PanelFactory::NewPane(panelID);
    }
}
