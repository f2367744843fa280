#include "panels/CAllPanesFactory.h"
#include "collections/CPV3CustomPickerPane.h"
#include "menus/CPV3PreferencesPane.h"
#include "panels/CPV3NewFile.h"
#include <new>

CPV5Pane* CAllPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3NewFile::kPanelID:
        return new (std::nothrow) CPV3NewFile;
    case CPV3PreferencesPane::kPanelID:
        return new (std::nothrow) CPV3PreferencesPane;
    case CPV3CustomPickerPane::kPanelID:
        return new (std::nothrow) CPV3CustomPickerPane;
    default:
        return CPV5PanelFactory::NewPane(panelID);
    }
}
