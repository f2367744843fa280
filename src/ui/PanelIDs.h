/*
 * Gives the panes fixed numbers under which they are made and looked up, and tells which of them
 * belong to live painting. The numbers are distinct and rise down the list, so a clash shows at
 * once when an id is added in its place. IsCollaboration names its members one by one and does not
 * learn of new ids by itself.
 */
#pragma once
#include <cstdint>

// The panel ids of every pane the panel factory knows (86 of them), named
// after the panes. A pane whose subsystem has not built it yet keeps its id
// here; the factory makes no pane for it until then.
namespace PanelID {

constexpr int32_t kSavePrompt = 1000;
constexpr int32_t kNewFile = 2000;
constexpr int32_t kStringPrompt = 101000;
constexpr int32_t kResize = 102000;
constexpr int32_t kCustomColour = 104000;
// DoPostConstructionSetup makes this pane and the progress pane at start-up, before anything asks
// to show them.
constexpr int32_t kBusy = 106000;
constexpr int32_t kProgress = 106500;
constexpr int32_t kPodToolPicker = 109200;
constexpr int32_t kPreciseColour = 112181;
constexpr int32_t kLayers = 113001;
constexpr int32_t kTracing = 118601;
constexpr int32_t kSwatches = 119001;
// Unlike most panes, several of these may be live under the one id, one for each sheet shown; a
// lookup by id alone finds just the first.
constexpr int32_t kFloatingStickerSheet = 119200;
constexpr int32_t kSprayVariant = 122000;
constexpr int32_t kBlur = 122120;
constexpr int32_t kContrast = 122121;
constexpr int32_t kNoise = 122122;
// The step from 122122 to 122124 is deliberate: 122123 is the manager's kPanelNoPane, an
// adjustment id without a pane, so do not give it to a new one.
constexpr int32_t kUnmatte = 122124;
constexpr int32_t kFloatingColourPicker = 122200;
constexpr int32_t kPodColourPicker = 122300;
constexpr int32_t kStencils = 124000;
constexpr int32_t kStickers = 124100;
constexpr int32_t kReferences = 124200;
constexpr int32_t kCustomPickers = 124300;
constexpr int32_t kCanvas = 124400;
constexpr int32_t kGrain = 124500;
constexpr int32_t kKeyboardShortcuts = 124700;
constexpr int32_t kYesNoDialog = 124800;
constexpr int32_t kAssignShortcut = 124820;
constexpr int32_t kShadowEdit = 124850;
constexpr int32_t kPreferences = 124900;
constexpr int32_t kAbout = 127500;
constexpr int32_t kCanvasMover = 128000;
constexpr int32_t kNews = 128100;
constexpr int32_t kAddPreset = 128200;
constexpr int32_t kCustomPresetIcon = 128300;
constexpr int32_t kDropDialog = 128500;
constexpr int32_t kStickerCreator = 128600;
// PSBrushImport.cpp has the same number in a constant of its own, kImportPane; the two must change
// together.
constexpr int32_t kPSBrushImport = 128800;
constexpr int32_t kPackageInstaller = 129000;
constexpr int32_t kPackageCreator = 129100;
constexpr int32_t kInstalledPackages = 129300;
constexpr int32_t kMLStringPrompt = 129500;
constexpr int32_t kScriptRecordControls = 129700;
constexpr int32_t kScriptRecorder = 129750;
constexpr int32_t kScriptPlayer = 129800;
constexpr int32_t kPlaybackControls = 129850;
constexpr int32_t kScriptSaver = 129900;
constexpr int32_t kFloatingPreciseColour = 140250;
constexpr int32_t kScriptInput = 140300;
constexpr int32_t kToolSettings = 150200;
constexpr int32_t kGradient = 150250;
constexpr int32_t kToolbox = 150550;
constexpr int32_t kPointInput = 150800;
constexpr int32_t kCanvasControls = 150850;
constexpr int32_t kAddToCategory = 150900;
constexpr int32_t kPatterns = 150950;
constexpr int32_t kPSGradientImport = 151000;
constexpr int32_t kGradientCollection = 151010;
constexpr int32_t kStylusProperties = 151100;
constexpr int32_t kStylusControl = 151150;
constexpr int32_t kLayerCanvasControls = 151200;
constexpr int32_t kSymmetryPuck = 151250;
constexpr int32_t kSampleCollection = 151350;
constexpr int32_t kFontPicker = 151600;
constexpr int32_t kAgreement = 151800;
constexpr int32_t kGuides = 155100;
constexpr int32_t kPerspective = 155200;
constexpr int32_t kGuideSetManager = 155300;
constexpr int32_t kBitmapBrushDesigner = 155500;
constexpr int32_t kDocuments = 155600;
constexpr int32_t kFloatingToolPicker = 155700;
constexpr int32_t kBrushBitmaps = 155750;
constexpr int32_t kPresets = 155800;
constexpr int32_t kLayerEffects = 155900;
constexpr int32_t kWarpTool = 156000;
constexpr int32_t kTransform = 156100;
constexpr int32_t kLogin = 160000;
constexpr int32_t kFriends = 160100;
constexpr int32_t kAccountInfo = 160300;
// This id and the two after it lie between live painting ids by number, but IsCollaboration
// answers false for them.
constexpr int32_t kActions = 160400;
constexpr int32_t kActionRecorder = 160450;
constexpr int32_t kActionRecordControls = 160550;
constexpr int32_t kNotifications = 160575;
constexpr int32_t kPaintSession = 160600;
// The chat window's id, 160250, is not in this list; the manager keeps it as kPanelChatWindow.
constexpr int32_t kCollab = 160900;

// The panes of live painting, made only while the feature is switched on.
constexpr bool IsCollaboration(int32_t id)
{
    // A range test would not do here: from 160000 to 160900 it would also take in kActions
    // (160400), kActionRecorder (160450) and kActionRecordControls (160550). A new live painting
    // pane has to be added to this test, or it counts as an ordinary one.
    return id == kLogin || id == kFriends || id == kAccountInfo || id == kNotifications || id == kPaintSession ||
           id == kCollab;
}

} // namespace PanelID
