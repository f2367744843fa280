/*
 * Makes a pane object from its numeric panel id. NewPane compares the id with the kPanelID
 * constant of each pane class listed here and constructs the matching class; other ids go on to
 * the base factory. Nothing is stored between calls, so asking twice for a listed id makes two
 * separate objects. A further pane needs both its header above and a case in the switch.
 */
#include "panels/CAllPanesFactory.h"
#include "collections/CPV3AddPresetDialog.h"
#include "collections/CPV3CustomPickerPane.h"
#include "collections/CPV3GrainPane.h"
#include "collections/CPV4PatternPane.h"
#include "collections/CPV5BrushBitmapPane.h"
#include "collections/CPV3CustomPresetIconCreator.h"
#include "collections/CPV3InstalledPackages.h"
#include "collections/CPV3PackageCreator.h"
#include "collections/CPV3PackageInstaller.h"
#include "collections/CPV5PresetPane.h"
#include "menus/CPV3AssignShortcutDialog.h"
#include "menus/CPV3KeyboardShortcutsPane.h"
#include "menus/CPV3PreferencesPane.h"
#include "panels/CPV2ResizePane.h"
#include "panels/CPV3About.h"
#include "panels/CPV3CanvasMoverPane.h"
#include "panels/CPV3CanvasPane.h"
#include "panels/CPV3FloatingStickerSheet.h"
#include "panels/CPV3LayerPane.h"
#include "panels/CPV3NewFile.h"
#include "panels/CPV3PSBrushImportPane.h"
#include "panels/CPV3StickerCreatorDialog.h"
#include "panels/CPV3SprayVariantPanel.h"
#include "panels/CPV3StickerPane.h"
#include "panels/CPV3ToolSettingsPane.h"
#include "panels/CPV4CanvasControls.h"
#include "panels/CPV4LayerCanvasControls.h"
#include "panels/CPV4StylusControlPane.h"
#include "panels/CPV4StylusPropertyPane.h"
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "panels/CPV5LayerEffectsPane.h"
#include "panels/CPV5TransformPane.h"
#include "panels/CPV5WarpToolPanel.h"
#include <new>

// The ids are case labels, so they must be compile-time constants and no two listed classes may
// share one: a duplicate stops the build. The listed classes are asked before the base factory, so
// a case here takes precedence over whatever the base would make for the same id.
CPV5Pane* CAllPanesFactory::NewPane(int32_t panelID)
{
    switch (panelID) {
    case CPV3NewFile::kPanelID:
        // The nothrow form gives a null pointer when memory runs out, here and in the cases below,
        // so a caller has to test the result before using it. An exception thrown by a constructor
        // itself would still pass through.
        return new (std::nothrow) CPV3NewFile;
    case CPV3PSBrushImportPane::kPanelID:
        return new (std::nothrow) CPV3PSBrushImportPane;
    case CPV3PreferencesPane::kPanelID:
        return new (std::nothrow) CPV3PreferencesPane;
    case CPV3CustomPickerPane::kPanelID:
        return new (std::nothrow) CPV3CustomPickerPane;
    case CPV5PresetPane::kPanelID:
        return new (std::nothrow) CPV5PresetPane;
    case CPV3AddPresetDialog::kPanelID:
        return new (std::nothrow) CPV3AddPresetDialog;
    case CPV3CustomPresetIconCreator::kPanelID:
        return new (std::nothrow) CPV3CustomPresetIconCreator;
    case CPV3PackageInstaller::kPanelID:
        return new (std::nothrow) CPV3PackageInstaller;
    case CPV3InstalledPackages::kPanelID:
        return new (std::nothrow) CPV3InstalledPackages;
    case CPV3PackageCreator::kPanelID:
        return new (std::nothrow) CPV3PackageCreator;
    case CPV2ResizePane::kPanelID:
        // The pane comes back constructed but without content: its constructor notes kPanelID and
        // its flags, and its widgets are made later in LocalSetup.
        return new (std::nothrow) CPV2ResizePane;
    case CPV3About::kPanelID:
        return new (std::nothrow) CPV3About;
    case CPV3CanvasMoverPane::kPanelID:
        return new (std::nothrow) CPV3CanvasMoverPane;
    case CPV3KeyboardShortcutsPane::kPanelID:
        return new (std::nothrow) CPV3KeyboardShortcutsPane;
    case CPV3AssignShortcutDialog::kPanelID:
        return new (std::nothrow) CPV3AssignShortcutDialog;
    case CPV3SprayVariantPanel::kPanelID:
        return new (std::nothrow) CPV3SprayVariantPanel;
    case CPV3StickerPane::kPanelID:
        return new (std::nothrow) CPV3StickerPane;
    case CPV3StickerCreatorDialog::kPanelID:
        return new (std::nothrow) CPV3StickerCreatorDialog;
    case CPV3CanvasPane::kPanelID:
        return new (std::nothrow) CPV3CanvasPane;
    case CPV3GrainPane::kPanelID:
        return new (std::nothrow) CPV3GrainPane;
    case CPV4PatternPane::kPanelID:
        return new (std::nothrow) CPV4PatternPane;
    case CPV5BrushBitmapPane::kPanelID:
        return new (std::nothrow) CPV5BrushBitmapPane;
    case CPV3FloatingStickerSheet::kPanelID:
        return new (std::nothrow) CPV3FloatingStickerSheet;
    case CPV4CanvasControls::kPanelID:
        return new (std::nothrow) CPV4CanvasControls;
    case CPV4LayerCanvasControls::kPanelID:
        return new (std::nothrow) CPV4LayerCanvasControls;
    case CPV3ToolSettingsPane::kPanelID:
        return new (std::nothrow) CPV3ToolSettingsPane;
    case CPV4StylusPropertyPane::kPanelID:
        return new (std::nothrow) CPV4StylusPropertyPane;
    case CPV4StylusControlPane::kPanelID:
        return new (std::nothrow) CPV4StylusControlPane;
    case CPV3LayerPane::kPanelID:
        return new (std::nothrow) CPV3LayerPane;
    case CPV5BitmapBrushDesignerPane::kPanelID:
        return new (std::nothrow) CPV5BitmapBrushDesignerPane;
    case CPV5LayerEffectsPane::kPanelID:
        return new (std::nothrow) CPV5LayerEffectsPane;
    case CPV5TransformPane::kPanelID:
        return new (std::nothrow) CPV5TransformPane;
    case CPV5WarpToolPanel::kPanelID:
        return new (std::nothrow) CPV5WarpToolPanel;
    default:
        // The qualified name calls the base version directly. A plain NewPane(panelID) would call
        // this override again and never come to an end for an id not listed. Whatever the base
        // answers is passed on unchanged.
        return CPV5PanelFactory::NewPane(panelID);
    }
}
