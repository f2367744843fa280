// The canvas settings panel: what the controls, the pickers, the colour
// swatch and the preset menu change.
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3ResourcePane.h"
#include "collections/CPV4PatternPicker.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "panels/PaperPanelParts.h"
#include "panels/CPV4CanvasControls.h"
#include "platform/PlatformBackend.h"
#include "raster/CImage8.h"
#include "ui/CPV5SampleControl.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV4Slider.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <cmath>
#include <memory>

namespace {

enum : uint32_t {
    kCmdShowGrains = 3001000415u,
    kCmdShowCanvasPresets = 3001000422u,
    kCmdShowPatterns = 3001000466u,
    kCmdSetCanvasColour = 3001000413u,
    kCmdAddToCategory = 3001000434u,
    kCmdPrecisePicker = 3001000426u,
    kCmdFloatingPicker = 3001000443u,
};
// These ids exceed the largest int when written as unsigned hex, so they are converted here. That
// gives them the type of ProcessLocalData's id, which arrives as a signed number.
enum : int {
    kDataPatternScale = int(0xFF0011A7),
    kDataPatternAmount = int(0xFF0011A9),
    kDataPatternImage = int(0xFF0011A6),
    kDataPreciseColour = int(0xFF001170),
    kDataFloatingColour = int(0xFF001126),
    kDataNewPainting = int(0xFF000002),
    kDataDocumentSwitched = int(0xFF000004),
    kDataLayersLoaded = int(0xFF001215),
    kDataLightingChanged = int(0xFF0010CD),
};
constexpr uint32_t kStrLoadFailed = 3000000239u, kStrRestoreFailed = 3000000237u, kStrPresetSuffix = 213u;
constexpr int32_t kDefaultGrainResource = 80;
constexpr uint32_t kPatternLocation = 0xFF00411Cu;
// A press on the swatch held this long starts the floating colour.
constexpr int64_t kHoldMicros = CPV5SampleControl::kHoldMicros;

using PaperPanelParts::Run;

bool AltHeld()
{
    // Reads the modifier keys at the moment of the call, so Alt pressed or let go in the middle of
    // a drag counts from the next slider step.
    return (platform::PlatformBackend::Get().Input().Modifiers() & platform::kInputAlt) != 0;
}

// The sender's panel id when it is a pane, else -1.
int32_t PanelOf(const void* sender)
{
    // The sender must point at a gCCmdTarget. A null sender passes through the dynamic_cast as
    // null and gives -1 as well.
    const auto* pane = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(sender));
    return pane ? pane->PanelID() : -1;
}

} // namespace

// The panel's inbox: changes of the document or painting refresh the controls, and answers from
// pickers, colour panels and the save dialog go to their handlers. Where a handler's result is
// dropped, a fixed answer is returned in its place.
int CPV4CanvasControls::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // For several messages the size argument carries a pointer. The conversion is made once here,
    // but the result may be used just in the cases whose message does carry one; elsewhere it is a
    // plain number.
    auto* value = reinterpret_cast<void*>(intptr_t(size));
    switch (id) {
    case kDataNewPainting:
    case kDataDocumentSwitched:
    case int(kLayerMsgCanvasInfo):
    case kDataLayersLoaded:
        // A hidden panel skips the work. LocalSetup fills the controls when the panel is built.
        if (set && Visible())
            (void)UpdateControls(0, 1);
        return kErrNone;
    case kDataLightingChanged:
        // Changed lighting means the settings no longer match the named preset, so the preset
        // title is cleared first. Then just the lighting control and the preview are brought up to
        // date.
        if (set && Visible()) {
            (void)ClearCurrentPreset(1, 0);
            (void)UpdateControls(kLighting, 1);
        }
        return kErrNone;
    case kDataPatternImage:
        (void)UpdateLocalPreview(nullptr, 0);
        return UpdatePatternSample(nullptr, 1), kErrNone;
    case CPV4PatternPicker::kDataClicked:
    case CPV4PatternPicker::kDataLoad:
    case CPV4PatternPicker::kDataChoose:
    case CPV4PatternPicker::kDataClear:
        return HandlePickerNotice(id, data);
    case CPV3ResourcePane::kDataItemPicked:
        return HandleItemPicked(data, static_cast<gCFRef*>(value));
    case CPV3CanvasPresetManager::kDataPresetChosen:
        return HandleCanvasPickerSelection(static_cast<gCFRef*>(value)), kErrHandled;
    case kDataPreciseColour:
    case kDataFloatingColour:
        // A floating colour is taken just when this panel is named as the sender. The precise
        // picker's colour has no such test, and a null value is ignored for both.
        if (!value || (id == kDataFloatingColour && data != this))
            return kErrNone;
        return ColourChosen(CPixel(static_cast<CColourHi::CColourPoint*>(value)->Pixel())), kErrHandled;
    case CPV4AddToCategorySetup::kDataAnswer:
        return HandleSavePresetAnswer(data, static_cast<const gCFRef*>(value));
    default:
        return kErrNone;
    }
}

int CPV4CanvasControls::HandlePickerNotice(int id, const void* sender)
{
    const auto* picker = static_cast<const CPV4PatternPicker*>(static_cast<const gCCmdTarget*>(sender));
    // A null sender gives id 0, which matches none of the three pickers, so the notice falls
    // through to the handled answer.
    const uint32_t which = picker ? uint32_t(picker->ControlID()) : 0;
    const bool pattern = which == kPatternPicker;
    // The preset picker answers to a click, the two image pickers to load, choose and clear. The
    // menu opened here reports back through LocalPopupMenuItemSelected under kPresetMenu.
    if (which == kPresetPicker && id == CPV4PatternPicker::kDataClicked) {
        CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
        if (manager)
            (void)manager->DoCanvasPresetPopupMenu(kPresetMenu, this, picker->Widget());
    } else if ((which == kGrainPicker || pattern) && id == CPV4PatternPicker::kDataLoad) {
        (void)(pattern ? LoadCanvasPattern(nullptr, 1) : LoadCanvasGrain(nullptr, 1));
    } else if ((which == kGrainPicker || pattern) && id == CPV4PatternPicker::kDataChoose) {
        (void)(pattern ? Run(kCmdShowPatterns, 0, this) : Run(kCmdShowGrains, -1, this));
    } else if ((which == kGrainPicker || pattern) && id == CPV4PatternPicker::kDataClear) {
        (void)ClearImage(pattern);
    }
    return kErrHandled;
}

// The pattern, or in panel mode the painting's grain, taken away.
int CPV4CanvasControls::ClearImage(bool pattern)
{
    // Picker mode changes the private copy, while panel mode asks the preset manager to change the
    // painting. Without a manager, panel mode removes nothing and simply shows the settings again.
    if (PickerMode()) {
        // A new painting always starts with a grain: the copy keeps its own.
        if (!pattern)
            return kErrNone;
        m_pPreset->RemovePatternImage();
    } else if (CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current()) {
        (void)(pattern ? manager->ClearCanvasPattern() : manager->ClearCanvasGrain());
    }
    return UpdateControls(0, 1);
}

int CPV4CanvasControls::HandleItemPicked(const void* sender, gCFRef* file)
{
    // A null file is answered as handled before the sender is looked at.
    if (!file)
        return kErrHandled;
    // The same message comes from several resource panes, so the sender's panel id decides what
    // the file is. A pane not listed here gets kErrNone, which leaves the message to others.
    switch (PanelOf(sender)) {
    case PanelID::kGrain:
        (void)LoadCanvasGrain(file, 1);
        break;
    case PanelID::kPatterns:
        (void)LoadCanvasPattern(file, 1);
        break;
    case PanelID::kCanvas:
        (void)HandleCanvasPickerSelection(file);
        break;
    default:
        return kErrNone;
    }
    return kErrHandled;
}

int CPV4CanvasControls::LoadCanvasGrain(gCFRef* file, int redraw)
{
    return LoadImage(CPV3CanvasPresetManager::kGrainLocation, file, redraw);
}

int CPV4CanvasControls::LoadCanvasPattern(gCFRef* file, int redraw)
{
    return LoadImage(kPatternLocation, file, redraw);
}

// The image is read whole before anything changes: a file that cannot be
// read is reported and the painting or the copy keeps its old image.
int CPV4CanvasControls::LoadImage(uint32_t location, gCFRef* file, int redraw)
{
    // Declared at method level because file may be pointed at it, and it must then live until the
    // image has been loaded.
    gCFRef chosen;
    if (!file) {
        const int rc = PaperPanelParts::ChooseFile(location, chosen);
        // kErrHandled from the chooser means there is nothing more to do, so it ends the load
        // quietly as 0. Other failures of the dialog go back to the caller.
        if (rc)
            return rc == kErrHandled ? int(kErrNone) : rc;
        file = &chosen;
    }
    const bool grain = location == CPV3CanvasPresetManager::kGrainLocation;
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // Starts as a failure, so that panel mode without a manager ends in the error report below and
    // does not pass for a load that worked.
    int rc = kErrCreateObject;
    if (PickerMode()) {
        // The file is read into a scratch preset, and its image is set on the panel's copy just
        // when that worked. Reading straight into m_pPreset could leave the copy without its old
        // image after a failed read.
        CPV3CanvasPreset read;
        rc = grain ? read.SetGrainImage(file) : read.SetPatternImage(file);
        if (!rc)
            rc = grain ? m_pPreset->SetGrainImage(read.GrainImage()) : m_pPreset->SetPatternImage(read.PatternImage());
    } else if (manager) {
        rc = grain ? manager->LoadCanvasGrain(file) : manager->LoadCanvasPattern(file);
    }
    // The user has been told by the report, so 0 is returned. Callers therefore cannot tell a
    // failed load from a successful one by the result.
    if (rc) {
        ReportError(kErrFileReadWrite, AppString(kStrLoadFailed));
        return kErrNone;
    }
    return UpdateControls(0, redraw);
}

int CPV4CanvasControls::HandleCanvasPickerSelection(gCFRef* file)
{
    if (!file)
        return kErrNone;
    // In panel mode the manager applies the preset to the painting. In picker mode the file
    // replaces the private copy and the painting is not touched.
    if (!PickerMode()) {
        CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
        return manager ? manager->ActivatePreset(file, -1) : int(kErrNone);
    }
    auto read = std::make_unique<CPV3CanvasPreset>();
    if (read->InitialiseFromPresetFile(file) != kErrNone) {
        ReportError(kErrBadParam, AppString(kStrRestoreFailed));
        return kErrNone;
    }
    // Replaces the whole copy and frees the old one, so pointers taken earlier from LocalPreset()
    // or ReadSettings are dead after this line. A file that fails to read has already returned
    // above.
    m_pPreset = std::move(read);
    return UpdateControls(0, 1);
}

int CPV4CanvasControls::DoCanvasPicker()
{
    return Run(kCmdShowCanvasPresets, 0, this);
}

int CPV4CanvasControls::ColourChosen(CPixel colour)
{
    CSettings settings;
    if (!ReadSettings(settings))
        return kErrNone;
    // The paper is kept opaque by forcing the top byte: 0x00336699 becomes 0xFF336699. In picker
    // mode m_pInfo points into the private copy, so this assignment is the whole edit; panel mode
    // has to write the record back as well.
    settings.m_pInfo->m_pxPaperColour = CPixel(colour.m_nValue | 0xFF000000u);
    if (!PickerMode())
        (void)WriteSettings(*settings.m_pInfo);
    return UpdateControls(0, 1);
}

// Serves the sliders, the dial, the lighting toggle and the tabs. A change goes into the settings
// first, is written to the painting if it is to be applied, and then shows in the preview in
// either case.
int CPV4CanvasControls::LocalSliderAdjusted(CPV3Control* control, float value, int final)
{
    const uint32_t id = control ? uint32_t(control->ControlID()) : 0;
    // The tabs are dealt with before ReadSettings, because turning a page needs no canvas settings
    // and should work without them.
    if (id == kTabs)
        return SelectContentPage(value != 0 ? kPatternPage : kGrainPage, 1), kErrHandled;
    CSettings settings;
    if (!id || !ReadSettings(settings))
        return kErrNone;
    // Decides between writing and just previewing. During a drag without Alt the painting keeps
    // its old value until the final call, while the preview follows each step.
    const bool apply = final || AltHeld();
    // The pattern's two values go to the painting through messages of their own and not through
    // WriteSettings, so they leave for a separate method.
    if (id == kPatternAmount || id == kPatternScale)
        return ApplyPattern(id, value, apply, settings);
    if (!ApplySetting(id, value, *settings.m_pInfo))
        return kErrNone;
    if (apply) {
        (void)ClearCurrentPreset(1, 0);
        (void)WriteSettings(*settings.m_pInfo);
    }
    // The preview needs the paper record beside the canvas info. In panel mode both are part of
    // the local settings, so this pointer must not be used after the method returns.
    settings.m_pInfo->m_pColouredPaper = settings.m_pPaper;
    (void)UpdateLocalPreview(settings.m_pInfo, 1);
    return kErrHandled;
}

// Converts a control's value to the unit its field uses. It changes just the record it is given;
// writing that record to the painting is left to the caller.
bool CPV4CanvasControls::ApplySetting(uint32_t id, float value, CCanvasInfo& info)
{
    switch (id) {
    case kLighting:
        info.m_fLighting = value != 0 ? 1 : 0;
        return true;
    case kOpacity:
        // Scales 0 to 1 onto 0 to 255 and rounds: 0.5 gives 127.5 and becomes 128. The clamp comes
        // first, so 1.2 still gives 255.
        info.m_nPaperOpacity = int32_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        return true;
    case kReflect:
        info.m_rReflect = value;
        return true;
    case kLightAmount:
        info.m_rLightParameter = value;
        return true;
    case kLightAngle:
        info.m_rLightAngle = value;
        return true;
    case kGrainScale:
        info.m_rGrainScale = PaperPanelParts::ScaleAt(value);
        return true;
    case kGrainDepth:
        // Spreads the slider's 0 to 1 over -1 to 1: 0 gives -1, the middle 0.5 gives 0, and 0.75
        // gives 0.5.
        info.m_rGrainDepth = 2.0f * value - 1.0f;
        return true;
    default:
        return false;
    }
}

int CPV4CanvasControls::ApplyPattern(uint32_t id, float value, bool apply, CSettings& settings)
{
    // Holds the value in the pattern's own unit. For the scale it is the result of ScaleAt and not
    // the slider's position, and this converted number is what the backbone receives below.
    float changed = value;
    if (id == kPatternScale) {
        changed = PaperPanelParts::ScaleAt(value);
        settings.m_pPaper->m_rScale = changed;
    } else {
        settings.m_pPaper->m_rStrength = changed;
    }
    if (apply) {
        // In picker mode m_pPaper belongs to the private copy, which the lines above have already
        // changed, so there is nothing to send.
        if (!PickerMode())
            (void)gCCmdTarget::SetBackboneData(id == kPatternScale ? kDataPatternScale : kDataPatternAmount, &changed,
                                               sizeof changed);
        (void)ClearCurrentPreset(1, 0);
    }
    settings.m_pInfo->m_pColouredPaper = settings.m_pPaper;
    (void)UpdateLocalPreview(settings.m_pInfo, 1);
    return kErrHandled;
}

// A press on the swatch held for half a second starts the floating colour;
// released sooner, the click that follows opens the precise picker.
int CPV4CanvasControls::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kSwatch))
        return kErrNone;
    return SwatchHeld();
}

int CPV4CanvasControls::SwatchHeld()
{
    CPV3Control* swatch = GetControl(int32_t(kSwatch));
    CWidget* widget = swatch ? swatch->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    // When the swatch is already the topmost modal widget, the press ends here and no second wait
    // is started.
    if (CBackdrop::TopModal() == widget)
        return kErrCompleted;
    // The swatch may be destroyed while HeldDown waits. The weak token shows this afterwards, and
    // it has to be tested before a member of the panel is used again.
    const std::weak_ptr<int> life = swatch->LifeToken();
    const bool held = CPV5SampleControl::HeldDown(widget, life, kHoldMicros);
    // Letting go early returns kErrNone, which leaves the press open to become the click that
    // LocalButtonClicked answers. A completed hold returns kErrCompleted instead.
    if (!held || life.expired())
        return kErrNone;
    CSettings settings;
    if (!ReadSettings(settings))
        return kErrCompleted;
    // A local, passed to the command by address, so it is valid just until Run returns. The colour
    // the user picks comes back later, as kDataFloatingColour in ProcessLocalData.
    CColourHi::CColourPoint colour;
    colour.SetPixel(settings.m_pInfo->m_pxPaperColour.m_nValue | 0xFF000000u);
    (void)Run(kCmdFloatingPicker, int64_t(intptr_t(&colour)), this);
    return kErrCompleted;
}

int CPV4CanvasControls::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CSettings settings;
    // The settings are read last, so a click on another button costs no request to the painting.
    if (!control || control->ControlID() != int32_t(kSwatch) || !ReadSettings(settings))
        return kErrNone;
    CColourHi::CColourPoint colour;
    colour.SetPixel(settings.m_pInfo->m_pxPaperColour.m_nValue | 0xFF000000u);
    (void)Run(kCmdPrecisePicker, int64_t(intptr_t(&colour)), this);
    return kErrHandled;
}

int CPV4CanvasControls::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kPresetMenu)
        return kErrNone;
    // The item ids are above the largest int, so kItemPresetColour, 3000000391, arrives as
    // -1294966905. Casting back to unsigned restores the number the cases use.
    switch (uint32_t(itemID)) {
    case kItemPresetColour:
        (void)UsePresetColour();
        break;
    case kItemMakeDefault:
        (void)MakeDefaultCanvas();
        break;
    case kItemClearDefault:
        // A null canvas takes the stored default away. This is the same in both modes, as the
        // default does not belong to the edited settings.
        if (CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current())
            (void)manager->SetDefaultCanvas(nullptr);
        break;
    case kItemPresets:
        (void)DoCanvasPicker();
        break;
    case kItemSavePreset:
        (void)AskToSavePreset();
        break;
    case kItemRestoreDefault:
        (void)RestoreDefaultCanvas();
        break;
    // An unknown item changes nothing but still counts as handled, because the menu is this
    // panel's own.
    default:
        break;
    }
    return kErrHandled;
}

int CPV4CanvasControls::UsePresetColour()
{
    uint32_t colour = 0;
    // Without a preset colour to read, neither the painting nor the copy is changed.
    if (gCCmdTarget::GetBackboneData(int(kLayerMsgPresetColour), &colour, sizeof colour) != kErrNone)
        return kErrNone;
    if (!PickerMode())
        return Run(kCmdSetCanvasColour, int64_t(colour), nullptr);
    // The colour comes as a bare number, so its top byte is forced to opaque here, as in
    // ColourChosen. Panel mode hands the number to the colour command as it came.
    m_pPreset->CanvasInfo()->m_pxPaperColour = CPixel(colour | 0xFF000000u);
    return UpdateControls(0, 1);
}

int CPV4CanvasControls::MakeDefaultCanvas()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    if (!manager)
        return kErrNone;
    // Picker mode passes its copy directly. Panel mode first has to gather the painting's present
    // settings into a preset, and if that fails the old default stays in place.
    if (PickerMode())
        return manager->SetDefaultCanvas(m_pPreset.get());
    CSettings settings;
    CPV3CanvasPreset preset;
    if (!ReadSettings(settings) || preset.InitialiseFromCanvasInfo(settings.m_pInfo, settings.m_pPaper) != kErrNone)
        return kErrNone;
    return manager->SetDefaultCanvas(&preset);
}

// The default canvas, else the program's own canvas with its built-in grain.
int CPV4CanvasControls::RestoreDefaultCanvas()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // Declared outside the block below because from may point at it until the end of the method.
    CPV3CanvasPreset restored;
    CPV3CanvasPreset* from = manager ? manager->CurrentPreset() : nullptr;
    if (!from) {
        // A copy of the shared default record, so that setting the texture below does not alter
        // the original for others.
        CCanvasInfo info = CLayerManager::m_ciDefaultCanvasInfo;
        // The grain is freed at the end of this block while restored is used after it, so this
        // counts on InitialiseFromCanvasInfo having taken its own copy of the texture.
        std::unique_ptr<CImage8> grain(CImage8::CreateFromRes(kDefaultGrainResource));
        info.m_pPaperTexture = grain.get();
        if (restored.InitialiseFromCanvasInfo(&info, &CLayerManager::m_cpDefaultColouredPaper) != kErrNone)
            return kErrNone;
        from = &restored;
    }
    if (PickerMode()) {
        // The controls are refreshed just when the copy took the new settings.
        if (m_pPreset->InitialiseFromPreset(from) == kErrNone)
            (void)UpdateControls(0, 1);
        return kErrNone;
    }
    // The painting is changed by a message and no refresh follows here, because ProcessLocalData
    // updates the controls when it receives the canvas info message.
    if (gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), from->CanvasInfo(), -1) != kErrNone)
        ReportError(kErrBadParam, AppString(kStrRestoreFailed));
    return kErrNone;
}

int CPV4CanvasControls::AskToSavePreset()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    if (!manager)
        return kErrNone;
    CPV4AddToCategorySetup request;
    request.m_nLocationID = CPV3CanvasPresetManager::kPresetLocation;
    // This number marks the request as the panel's own, and HandleSavePresetAnswer ignores answers
    // with another one. The same number also serves as the id of the prompt's text.
    request.m_nRequestID = kItemSavePreset;
    request.m_csPrompt = AppString(kItemSavePreset);
    request.m_csExtension = AppString(kStrPresetSuffix);
    request.m_pCategories = &manager->Collection();
    return Run(kCmdAddToCategory, int64_t(intptr_t(&request)), this);
}

// The category is the one whose folder the file is to go into.
int CPV4CanvasControls::HandleSavePresetAnswer(const void* request, const gCFRef* file)
{
    const auto* setup = static_cast<const CPV4AddToCategorySetup*>(request);
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // Answers to other requests arrive under the same message, so the request id is checked before
    // the file is used.
    if (!setup || setup->m_nRequestID != kItemSavePreset || !file || !manager)
        return kErrNone;
    gCFolderRef folder;
    // The name of the file's parent folder is looked up among the categories. If the parent cannot
    // be found, -1 is passed as the category.
    const int32_t category = file->GetParentDirectory(folder) == kErrNone
                                 ? manager->Collection().CategoryUIDByName(folder.Name())
                                 : -1;
    // AddPreset takes a changeable file reference while this one is const, so it gets a copy and
    // the sender's stays as it was.
    gCFRef target(*file);
    // Picker mode passes the records of its private copy, since the painting does not hold those
    // settings. Panel mode passes none and leaves their source to the manager.
    if (PickerMode())
        (void)manager->AddPreset(category, m_pPreset->CanvasInfo(), m_pPreset->ColouredPaperInfo(), &target);
    else
        (void)manager->AddPreset(category, nullptr, nullptr, &target);
    return kErrHandled;
}
