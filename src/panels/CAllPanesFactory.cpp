#include "panels/CAllPanesFactory.h"
#include "collections/CPV3CustomPickerPane.h"
#include "panels/CPV2ResizePane.h"
#include "panels/CPV3About.h"
#include "panels/CPV3CanvasMoverPane.h"
#include "panels/CPV3NewFile.h"
#include <new>

CPV5Pane* CAllPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3NewFile::kPanelID:
        return new (std::nothrow) CPV3NewFile;
    case CPV3CustomPickerPane::kPanelID:
        return new (std::nothrow) CPV3CustomPickerPane;
    case CPV2ResizePane::kPanelID:
        return new (std::nothrow) CPV2ResizePane;
    case CPV3About::kPanelID:
        return new (std::nothrow) CPV3About;
    case CPV3CanvasMoverPane::kPanelID:
        return new (std::nothrow) CPV3CanvasMoverPane;
    default:
        return CPV5PanelFactory::NewPane(panelID);
    }
}
