/*
 * Puts up a modal panel for warping the active layer with a tool selected only for that time.
 * PrepareForShow checks the layer, selects the tool and opens its edit; LocalCloseModalPane ends
 * the edit with the panel's result, and PrepareForHide selects the earlier tool again. Control
 * changes go to the backbone as setting records, and UpdateControl reads the same records back
 * into the controls. A layer that is not paint stops the show with a question, whose answer
 * reaches ProcessLocalData and asks for the panel anew. m_nPreviousTool, m_pTool and m_Edit hold
 * the state between show and hide.
 */
#include "panels/CPV5WarpToolPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/CAppBase.h"
#include "framework/CBackdropBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "panels/PresetArea.h"
#include "text/CTextList.h"
#include "tools/CToolBase.h"
#include "tools/CWarpTool.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CommandSupport.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/DocumentBus.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

constexpr float kWidth = 300, kMargin = 10, kRowHeight = 26, kRowStep = 30, kTextSize = 12;
// The panel's default place: this far in from the main window's right edge
// and down from its top, below the bar over the canvas.
constexpr int32_t kWindowInset = 20, kWindowTop = 70;
// The order matters twice: LocalSetup builds the rows top to bottom in it, and LabelOf borrows a
// missing label from the next entry. SettingOf must know each id here, or its slider would move
// without setting anything.
constexpr uint32_t kSliders[] = {CPV5WarpToolPanel::kSize,   CPV5WarpToolPanel::kWeight, CPV5WarpToolPanel::kHardness,
                                 CPV5WarpToolPanel::kMove,   CPV5WarpToolPanel::kExpand, CPV5WarpToolPanel::kSwirl};

// The settings the tool holds from -1 to 1: the slider's position p is
// sent as 2p - 1, and the tool answers with the position.
bool Centred(uint32_t control)
{
    return control == CPV5WarpToolPanel::kExpand || control == CPV5WarpToolPanel::kSwirl;
}

// A slider's label: the string of its setting (the first three) or of its
// id; an empty one takes the next slider's, as the move slider's the
// expand slider's.
gCString LabelOf(uint32_t control)
{
    // The ids below kMove (size, weight, hardness) have their text under the setting's id, the
    // others under the control's own, so this test depends on the numeric order of EControl.
    const auto own = [](uint32_t id) {
        const uint32_t setting = CPV5WarpToolPanel::SettingOf(id);
        return AppString(id < CPV5WarpToolPanel::kMove ? setting : id);
    };
    gCString label = own(control);
    // The walk goes forward only: a move slider without text tries expand, then swirl. The last
    // slider has no successor, so its label may stay empty.
    for (size_t i = 0; i + 1 < std::size(kSliders) && (label.IsEmpty() || IsMissingText(label)); ++i)
        if (kSliders[i] == control)
            label = own(control = kSliders[i + 1]);
    return label;
}

// One record serves both directions: nId picks the setting, rValue is sent or filled in. It
// travels as an address and a size, so its layout must stay as the backbone's other users of
// kDataSetting have it.
struct SSetting {
    uint32_t nId = 0;
    float rValue = 0;
};

ZER3AVAzoride* UI() { return ZER3AVAzoride::Current(); }

} // namespace

CPV5WarpToolPanel::CPV5WarpToolPanel()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    // This modality is why LocalRootMessage exists: without that method a press on the canvas
    // would count only as a press outside the panel.
    m_fSoftModal = 1;
    m_fPanelSolo = 1;
    m_fOKCancel = 1;
    m_fAltOKCancel = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
    m_fAnimate = 0;
}

// Defined here, not in the header, because m_pPresetMenu's deleter needs the complete CTextList,
// which the header only declares.
CPV5WarpToolPanel::~CPV5WarpToolPanel() = default;

// The 0 for an unknown control is what UpdateControl and LocalSliderAdjusted use to pass over
// controls that drive no setting. The restore switch is covered here although it is not among
// kSliders.
uint32_t CPV5WarpToolPanel::SettingOf(uint32_t control)
{
    switch (control) {
    case kSize: return CToolBase::kPropSize;
    case kWeight: return CToolBase::kPropWeight;
    case kHardness: return uint32_t(CWarpTool::kPropHardness);
    case kMove: return uint32_t(CWarpTool::kPropMove);
    case kExpand: return uint32_t(CWarpTool::kPropExpand);
    case kSwirl: return uint32_t(CWarpTool::kPropSwirl);
    case kRestore: return uint32_t(CWarpTool::kPropRestore);
    default: return 0;
    }
}

// --- Building -------------------------------------------------------------------

int CPV5WarpToolPanel::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    SetTitle(cidPV3Commands::WithoutEllipsis(cidPV3Commands::GetLocalisedStringForCommandID(
                 UI() ? UI()->CommandStringTable() : nullptr, kCmdShowWarpPanel)),
             1);
    m_pPresetArea = presetarea::Build(content, kWidth);
    // The preset area is optional: if it or its button cannot be made, the pointer stays null, the
    // panel is still built, and UpdatePreset and LocalButtonClicked do nothing with it.
    if (m_pPresetArea) {
        if (!AddBorderlessButton(m_pPresetArea, -1, 0, 0, int32_t(presetarea::kName)))
            m_pPresetArea = nullptr;
        else
            for (uint32_t part : {presetarea::kName, presetarea::kTint})
                if (CWidget* widget = m_pPresetArea->FindByID(part))
                    (void)m_aStyledWidgets.Add(widget);
    }
    float y = presetarea::kHeight + kMargin;
    // With y as the first row's top, size, weight and hardness stand at y, y + 30 and y + 60, and
    // the switch takes y + 90.
    if (const int rc = AddRestoreRow(y + 3 * kRowStep))
        return rc;
    for (uint32_t id : kSliders) {
        if (const int rc = AddSliderRow(id, y))
            return rc;
        // Hardness is followed by a double step to leave the switch its row, so move starts at y +
        // 120. After swirl y has grown by 210, which with the bottom margin gives the content
        // height.
        y += id == kHardness ? 2 * kRowStep : kRowStep;
    }
    return SetContentSize(int(kWidth), int(y + kMargin), 0, 0);
}

int CPV5WarpToolPanel::AddSliderRow(uint32_t id, float y)
{
    CWidget* row = PlaceWidget<CWidget>(Content(), id, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    CPV4SliderCreator creator(-1, 1, 1, 0.0f, 1.0f, 1);
    // Only the limits given to the slider differ here, -100 to 100 in place of 0 to 1. The value
    // it reports is still a position that SendSetting has to convert.
    if (Centred(id)) {
        creator = CPV4SliderCreator(-1, 0, 1, -100.0f, 100.0f, 1);
        creator.m_fCentred = 1;
    }
    creator.m_sLabel = LabelOf(id);
    if (!row || CPV4Slider::BuildWidgets(row) != kErrNone || !AddSlider(row, int32_t(id), &creator, 0))
        return kErrCreateObject;
    return kErrNone;
}

int CPV5WarpToolPanel::AddRestoreRow(float y)
{
    const gCString text = AppString(kRestore);
    CWidget* row =
        CPV4ToggleControl::PlaceRow(Content(), kRestore, text, kMargin, y, kWidth - 2 * kMargin, kRowHeight, kTextSize);
    // The toggle belongs to this function until Adopt takes it. If binding it to the row fails,
    // the row is taken out of the content again, so no switch without a control stays behind.
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(kRestore)) != kErrNone) {
        if (row)
            (void)Content()->RemoveChild(row, 0);
        return kErrCreateObject;
    }
    toggle->SetString(text, 0, -1);
    return Adopt(std::move(toggle)) ? kErrNone : int(kErrCreateObject);
}

// --- Showing and hiding ---------------------------------------------------------

int CPV5WarpToolPanel::PrepareForShow(int, int, int64_t)
{
    // Cleared before any check, so that a refused show leaves no tool from an earlier one for
    // PrepareForHide to select.
    m_nPreviousTool.reset();
    m_pTool = nullptr;
    m_Edit.reset();
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    // Without a painting the panel still shows, but with no tool and no edit; the later methods
    // therefore test m_pTool, m_Edit and m_nPreviousTool before using them.
    if (!gCCmdTarget::BackboneModule() || !canvas)
        return kErrNone;
    CLayerManager& layers = canvas->LayerManager();
    const int32_t index = commands::GetInt(kDataActiveLayer);
    // The index comes from the backbone as a plain number, so it is checked against the layer
    // count before it is used; an index outside it refuses the show.
    const CLayerBase* layer = index >= 0 && index < layers.LayerCount() ? layers.Layer(index) : nullptr;
    if (!layer)
        return kErrHandled;
    if (const int rc = CheckLayer(layer))
        return rc;
    return StartWarping();
}

// The first obstacle found decides what the user is told. A hidden text layer is reported as
// hidden and is not offered for conversion until it is visible and can be changed.
int CPV5WarpToolPanel::CheckLayer(const CLayerBase* layer)
{
    if (!layer->m_fVisible) {
        (void)SetUIData(kDataLayerHidden, nullptr, 0);
        return kErrHandled;
    }
    if (!layer->CanBeChanged()) {
        (void)SetUIData(kDataLayerLocked, nullptr, 0);
        return kErrHandled;
    }
    // The show is refused whatever becomes of the question. The answer arrives later as
    // kDataYesNoAnswer, and Rasterized then starts a new show.
    if (layer->LayerType() != CLayerBase::kPaint) {
        (void)AskToRasterize();
        return kErrHandled;
    }
    return kErrNone;
}

int CPV5WarpToolPanel::AskToRasterize()
{
    gCString message = AppString(kStrRasterizeQuestion);
    // The string marks its line breaks with @, which become real ones before the dialog gets the
    // text.
    message.Replace(TextOf(u"@"), TextOf(u"\n"));
    CPV3YesNoDialogSetup setup(kRasterizeRequest, gCPoint{-1, -1}, message, gCString(), int(kStrOK), int(kStrCancel),
                               -1, 0);
    return UI() ? UI()->ExecuteCommand(kCmdShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser)
                : int(kErrNone);
}

// The tool in use is kept to come back to; the warp tool then opens its
// edit of the layer and learns where to return.
int CPV5WarpToolPanel::StartWarping()
{
    ZER3AVAzoride* ui = UI();
    // Must be read before the tool is selected below; afterwards the backbone would name the warp
    // tool, and hiding the panel would return to that.
    const int32_t previous = commands::GetInt(kDataToolType);
    m_nPreviousTool = previous;
    if (ui) {
        ui->SetTempToolIndex(previous);
        (void)ui->ExecuteCommand(kCmdToolSelect, kWarpToolType, nullptr, ECommandOrigin::kUser);
    }
    (void)commands::SetNumber(kDataReturnTool, previous);
    CBackboneTool* tool = nullptr;
    (void)GetBackboneData(kDataCurrentTool, &tool, int64_t(sizeof tool));
    // The selection's result is not relied on: the backbone is asked which tool is current now. If
    // that is not a CWarpTool, no edit is opened and the panel goes on without one.
    m_pTool = dynamic_cast<CToolBase*>(tool);
    if (auto* warp = dynamic_cast<CWarpTool*>(m_pTool)) {
        m_Edit.emplace(*warp);
        m_Edit->Open();
    }
    (void)UpdateControl(-1, 0);
    UpdatePreset(nullptr, 0, 1);
    return kErrNone;
}

// The edit has to be told the result before it is dropped, since the result decides whether the
// warp is kept. Emptying m_Edit also means a second call closes nothing.
int CPV5WarpToolPanel::LocalCloseModalPane(int result)
{
    if (m_Edit)
        (void)m_Edit->Close(result);
    m_Edit.reset();
    return kErrNone;
}

// Without a tool recorded at the show (no painting was open) the tool in
// use stays.
int CPV5WarpToolPanel::PrepareForHide(int, int, int64_t)
{
    ZER3AVAzoride* ui = UI();
    if (!ui)
        return kErrNone;
    // Takes back the temporary index that StartWarping set, also when no earlier tool was
    // recorded.
    ui->SetTempToolIndex(-1);
    // An optional, not a reserved number, tells whether there is a tool to go back to, so any tool
    // type the backbone reports can be restored.
    if (m_nPreviousTool)
        (void)ui->ExecuteCommand(kCmdToolSelect, *m_nPreviousTool, nullptr, ECommandOrigin::kUser);
    m_nPreviousTool.reset();
    m_pTool = nullptr;
    return kErrNone;
}

// At the main window's top right, clear of the painting the user warps.
int CPV5WarpToolPanel::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    CBackdrop* backdrop = UI() ? UI()->Backdrop() : nullptr;
    if (!positioner || !backdrop)
        return kErrNone;
    positioner->m_fCentre = 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaWindow;
    positioner->m_nAlign = CPV5PanePositioner::kAlignRight;
    // The panel's right edge is what is placed, so a window 1200 units wide gives x = 1180
    // whatever the panel's width.
    positioner->m_nX = backdrop->UIWidth() - kWindowInset;
    positioner->m_nY = kWindowTop;
    return kErrHandled;
}

// The panel holds the program's keys, but the painting stays the user's:
// a press on the canvas, which the panel's modality turned into a press
// outside it, goes on to the canvas, where the warp tool works.
int CPV5WarpToolPanel::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t)
{
    CBackdrop* main = UI() ? UI()->Backdrop() : nullptr;
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    CWidget* target = canvas ? canvas->CanvasWidget() : nullptr;
    // Only presses whose data is the main window's own backdrop count; a press outside the panel
    // that landed on another window is left alone.
    if (id != kMsgPressOutsideLeft || !main || data != static_cast<void*>(main) || !target ||
        !CAppBase::m_pApp)
        return kErrNone;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    main->DesktopToLocal(at);
    CWidget* hit = main->WidgetAtPoint(at);
    // Climbs from the widget under the cursor to the canvas widget, so a press on a child of the
    // canvas counts too. Running out of parents means the press hit something else, which stays
    // blocked.
    while (hit && hit != target)
        hit = hit->Parent();
    if (!hit)
        return kErrNone;
    CWidget* taker = nullptr;
    (void)main->CWidget::PassButtonDownL(taker, at);
    // Reports the press as dealt with, in contrast to the kErrNone of the paths above.
    return kErrCompleted;
}

int CPV5WarpToolPanel::DoPostHideOperations(int64_t)
{
    if (CWindowBase* window = CWindowBase::AppWindow(); window && window->Backdrop())
        window->Backdrop()->InvalidateClient(1);
    return kErrNone;
}

// --- Values ---------------------------------------------------------------------

int CPV5WarpToolPanel::UpdateControl(int32_t id, int redraw)
{
    // Walks all the panel's controls and skips those without a setting. A setting the backbone
    // cannot deliver leaves its control as it was, and the others are still updated.
    for (const auto& control : m_aControls) {
        const auto controlID = uint32_t(control->ControlID());
        const uint32_t setting = SettingOf(controlID);
        if (!setting || (id != -1 && uint32_t(id) != controlID))
            continue;
        SSetting record{setting, 0};
        if (GetBackboneData(kDataSetting, &record, int64_t(sizeof record)) != kErrNone)
            continue;
        // The control gets the address of this local, which is valid only during the call. The
        // value needs no conversion, even for expand and swirl, because it is already a position.
        float value = record.rValue;
        (void)control->ProcessData(CPV2Control::kDataValue, this, int64_t(intptr_t(&value)), 1);
        // The three sliders are switched without a redraw, since the one after the loop covers
        // them.
        if (controlID == kRestore)
            (void)SetControlActiveStates(value == 1.0f, 0);
    }
    if (redraw && Content())
        Content()->PassRedraw();
    return kErrNone;
}

int CPV5WarpToolPanel::SetControlActiveStates(int restoreOn, int redraw)
{
    // Size, weight and hardness are not in the list and stay usable while restore is on.
    for (uint32_t id : {kMove, kExpand, kSwirl})
        if (CPV3Control* control = GetControl(int32_t(id)))
            (void)control->SetActive(restoreOn ? 0 : 1, 1, 0);
    if (redraw && Content())
        Content()->PassRedraw();
    return kErrNone;
}

int CPV5WarpToolPanel::SendSetting(uint32_t control, float value)
{
    // For expand and swirl a position of 0.5 is sent as 0, 0.75 as 0.5 and 0 as -1; the other
    // controls send their value unchanged.
    SSetting record{SettingOf(control), Centred(control) ? 2 * value - 1 : value};
    return SetBackboneData(kDataSetting, &record, int64_t(sizeof record));
}

int CPV5WarpToolPanel::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    // A setting changed by hand no longer matches the named preset, so the area shows none.
    // Look-up is off, as it would bring back the selected preset's name.
    UpdatePreset(nullptr, 0, 0);
    const auto id = control ? uint32_t(control->ControlID()) : 0u;
    if (!SettingOf(id))
        return kErrHandled;
    (void)SendSetting(id, value);
    if (id == kRestore)
        (void)SetControlActiveStates(value == 1.0f, 1);
    return kErrHandled;
}

int CPV5WarpToolPanel::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case kDataSetting:
        // Size is the one setting followed from outside the panel. The length is tested before the
        // data is read as a record, so a shorter message is ignored.
        if (data && size >= int64_t(sizeof(SSetting)) && static_cast<const SSetting*>(data)->nId == CToolBase::kPropSize)
            (void)UpdateControl(int32_t(kSize), 1);
        return kErrNone;
    case kDataToolReset:
        if (Visible()) {
            UpdatePreset(nullptr, 0, 0);
            (void)UpdateControl(-1, 1);
        }
        return kErrNone;
    case kDataPresetApplied:
        // For this message, as for the question's answer, the size argument carries a value, not a
        // byte count.
        if (Visible())
            PresetApplied(static_cast<gCCmdTarget*>(const_cast<void*>(data)), size);
        return kErrNone;
    case kDataYesNoAnswer: return Rasterized(data, size);
    default: return kErrNone;
    }
}

// A preset sends the tool as the value; a tool sends itself.
void CPV5WarpToolPanel::PresetApplied(gCCmdTarget* sender, int64_t value)
{
    auto* preset = dynamic_cast<CPV3ToolPreset*>(sender);
    // The value is read as a tool's address only when the sender is a preset; for any other sender
    // it is not looked at.
    auto* tool = preset ? reinterpret_cast<CBackboneTool*>(intptr_t(value)) : dynamic_cast<CBackboneTool*>(sender);
    if (!m_pTool || dynamic_cast<CToolBase*>(tool) != m_pTool)
        return;
    // A tool that sent itself leaves preset null, which clears the name but leaves the controls
    // alone; a preset has changed the settings, so they are read again.
    UpdatePreset(preset, 0, 0);
    if (preset)
        (void)UpdateControl(-1, 1);
}

// Yes to the question: the layer becomes paint and the panel is asked for
// again.
int CPV5WarpToolPanel::Rasterized(const void* dialog, int64_t answer)
{
    const auto* question = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(dialog));
    // Other yes/no dialogs may announce their answers the same way, so the dialog's id must match
    // as well as the answer.
    if (answer != 1 || !question || question->DialogID() != kRasterizeRequest)
        return kErrNone;
    // The layer must be converted before the panel is asked for, because the new show runs
    // CheckLayer again and would only repeat the question. A failed conversion ends it here.
    if (const int rc = commands::SetNumber(kDataConvertLayer, commands::GetInt(kDataActiveLayer)))
        return rc;
    return UI() ? UI()->ExecuteCommand(kCmdShowWarpPanel, 0, nullptr, ECommandOrigin::kUser) : int(kErrNone);
}

// --- The preset area ------------------------------------------------------------

void CPV5WarpToolPanel::UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp)
{
    if (!m_pPresetArea)
        return;
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(kWarpToolType);
    // Owns a looked-up preset until the function returns, since Show below works with the bare
    // pointer.
    std::unique_ptr<CPV3ToolPreset> looked;
    if (!preset && lookUp && m_pTool && m_pTool->CanCreatePresets()) {
        looked = presetarea::LookUp(command);
        preset = looked.get();
    }
    presetarea::Show(m_pPresetArea, preset, command, redraw);
}

int CPV5WarpToolPanel::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || !m_pPresetArea || control->Widget() != m_pPresetArea)
        return kErrNone;
    if (!CPV3PresetManager::Current())
        return kErrHandled;
    // Made at the first click, then kept and handed to PopMenu again at later ones.
    if (!m_pPresetMenu)
        m_pPresetMenu = std::make_unique<CTextList>();
    (void)presetarea::PopMenu(m_pPresetArea, cidPV3Commands::GetToolCommandFromToolID(kWarpToolType), *m_pPresetMenu,
                              this, 1);
    return kErrHandled;
}

int CPV5WarpToolPanel::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    (void)presetarea::Choose(cidPV3Commands::GetToolCommandFromToolID(kWarpToolType), kWarpToolType, menuID, itemID);
    return kErrHandled;
}
