/*
 * Builds and runs a small control strip for recording a script. A state broadcast enters
 * ProcessLocalData and goes to UpdateRecordStateIndicators, which turns it into button, caption,
 * picture and light settings through LookForState. Clicks enter LocalButtonClicked, which reads
 * the script's state once and passes it on to the editor, highlight and save steps. The active
 * script manager and the canvas highlight are looked up afresh for each use and may be missing.
 * The action record kept in m_pRecordActionData decides whether notes are offered and which way a
 * save goes.
 */
#include "script/CPV3ScriptRecordControls.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "script/CPV3BubbleAnnotationEditor.h"
#include "script/CPV3ScriptSaver.h"
#include "script/CPV3SpotlightAnnotationEditor.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "script/CScriptUI.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "script/ScriptStripPlacing.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"

namespace {

// The strip's layout, in interface units.
constexpr float kWidth = 300, kHeight = 56, kButtonSide = 36, kMargin = 10, kCaptionSize = 14, kSaveWidth = 80,
                kTextLeft = 64, kTextWidth = 130;
// The note and highlight buttons stand in a row right of the save button.
constexpr float kNoteButtonWidth = 84, kNoteButtonGap = 4, kNoteCaptionSize = 12;
// Left to right order in the row. BuildContent and LocalSetup both walk this list, but
// UpdateRecordStateIndicators names the first three itself and UpdateCloseHighlight drives the
// last, so a button added here alone would stay inactive.
constexpr uint32_t kAnnotationButtons[] = {CPV3ScriptRecordControls::kWaitingNoteButton,
                                           CPV3ScriptRecordControls::kNoteButton,
                                           CPV3ScriptRecordControls::kHighlightButton,
                                           CPV3ScriptRecordControls::kDismissHighlightButton};
// How far above the window's bottom edge the strip stands, in pixels.
constexpr int kBottomGap = 60;

// Broadcast ids, converted to int because ProcessLocalData receives its id as one and compares
// them in a switch.
constexpr int kDataActiveDocument = int(0xFF001215), kDataAllPanesDeleted = int(0xFF0010FD);

// A paused recording still counts as one: it can be saved, annotated and resumed.
bool Recording(int32_t state)
{
    return state == CScriptManager::eScriptRecording || state == CScriptManager::eScriptRecordPaused;
}

// Gives -1 when there is no active manager, which LookForState answers with its default case.
int32_t ActiveState()
{
    const CScriptManager* manager = CScriptManager::Active();
    return manager ? int32_t(manager->State()) : -1;
}

// The canvas pointer starts null and stays so if the query fills in nothing. The result points
// into the canvas, so it is fetched again for each use and not stored.
CCanvasHighlightOverlayManager* ActiveHighlight()
{
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    return canvas ? &canvas->Highlight() : nullptr;
}

bool HighlightShown()
{
    const CCanvasHighlightOverlayManager* highlight = ActiveHighlight();
    return highlight && highlight->Showing();
}

} // namespace

// A plain mapping without side effects. Playback states turn off recording, saving and the
// annotation buttons, since one manager state covers both playing and recording.
CPV3ScriptRecordControls::SStateLook CPV3ScriptRecordControls::LookForState(int32_t state)
{
    switch (state) {
    case CScriptManager::eScriptIdle:
    case CScriptManager::eScriptStopped:
    case CScriptManager::kScriptFinished: return {1, 0, 0, kStrIdle, kIconRecord, 0};
    case CScriptManager::eScriptRecording: return {1, 1, 1, kStrRecording, kIconPause, 0};
    // The annotation entry is -1 here: after a running recording is paused the note buttons stay
    // active, while a strip first shown during a pause keeps them inactive as LocalSetup left
    // them.
    case CScriptManager::eScriptRecordPaused: return {1, 1, -1, kStrPaused, kIconRecordPaused, 1};
    case CScriptManager::eScriptPlaying:
    case CScriptManager::eScriptPlayPaused:
    case CScriptManager::eScriptWaitInput:
    case CScriptManager::eScriptWaitResumeClick: return {0, 0, 0, kStrPlaying, kIconRecord, 0};
    // Reached with -1 when no script is active: the buttons and the light keep their state, and
    // only the caption and picture fall back to idle.
    default: return {-1, -1, -1, kStrIdle, kIconRecord, -1};
    }
}

CPV3ScriptRecordControls::CPV3ScriptRecordControls()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_nPersistencyID = int32_t(0xFF003E9C);
    m_fCanDock = 0;
    m_fDestroyOnHide = 1;
}

CPV3ScriptRecordControls::~CPV3ScriptRecordControls() = default;

// Null when there is no content yet or it has been deleted, so a caller has to allow for a missing
// widget.
CWidget* CPV3ScriptRecordControls::Find(uint32_t id) const
{
    return Content() ? Content()->FindByID(id) : nullptr;
}

int CPV3ScriptRecordControls::BuildContent()
{
    CWidget* content = Content();
    if (const int rc = PlaceStripHead(content, kRecordButton, kPauseIndicator))
        return rc;
    // Centres the buttons in the strip: (56 - 36) / 2 = 10. The save and annotation buttons are 8
    // lower in height and so start 4 further down, at 14.
    const float top = (kHeight - kButtonSide) / 2;
    PlaceTextLabel(content, kStateCaption, gCString(), kTextLeft, top, kTextWidth, kButtonSide, kCaptionSize);
    PlaceButton(content, kSaveButton, kWidth - kMargin - kSaveWidth, top + 4, kSaveWidth, kButtonSide - 8, 8,
                CPixel(0xFFE8E8E8));
    // The row begins at the basic width of 300 and each button advances x by 84 + 4, so four
    // buttons end at 652.
    float x = kWidth;
    for (uint32_t id : kAnnotationButtons) {
        PlaceButton(content, id, x, top + 4, kNoteButtonWidth, kButtonSide - 8, 8, CPixel(0xFFE8E8E8));
        x += kNoteButtonWidth + kNoteButtonGap;
    }
    // The gap after the last button is taken back and a margin added: 652 - 4 + 10 = 658. The
    // width follows the number of buttons in the list.
    content->Positioner().m_rWidth = x - kNoteButtonGap + kMargin;
    return kErrNone;
}

// Content must be built first, as the controls attach to its widgets. Only the record button is
// required; a save or annotation button that cannot be set up is left out and setup goes on.
int CPV3ScriptRecordControls::LocalSetup(int64_t)
{
    if (const int rc = BuildContent())
        return rc;
    auto record = std::make_unique<CPV3PushButton>();
    CWidget* recordWidget = Find(kRecordButton);
    if (!recordWidget || record->SetupRoot(recordWidget, this, kIconList, int32_t(kRecordButton)) != kErrNone ||
        !Adopt(std::move(record)))
        return kErrCreateObject;
    if (CWidget* saveWidget = Find(kSaveButton)) {
        auto save = std::make_unique<CPV3PushButton>();
        if (save->SetupRoot(saveWidget, this, int64_t(kStrSave), int32_t(kSaveButton)) == kErrNone)
            Adopt(std::move(save));
    }
    for (uint32_t id : kAnnotationButtons) {
        CWidget* widget = Find(id);
        auto button = std::make_unique<CPV3PushButton>();
        if (!widget || button->SetupRoot(widget, this, int64_t(id), int32_t(id)) != kErrNone)
            continue;
        CPV3PushButton* kept = Adopt(std::move(button));
        if (!kept)
            continue;
        // Until the recording runs: a strip shown while paused offers no notes yet.
        kept->SetActive(0, 1, 0);
        if (auto* caption = dynamic_cast<CTxWidget*>(widget->FindByID(CPV3PushButton::kCaptionID)))
            CPV5Label::FitTextToWidget(caption, kNoteCaptionSize, CPV5Label::kMinimumSize, 0);
    }
    // The light begins fully transparent, and its heartbeat is enabled here so that it can be
    // pulsed later.
    if (CWidget* light = Find(kPauseIndicator)) {
        light->EnableEvent(CWidget::kEventHeartbeat, 1);
        light->SetOpacity(0, 0);
    }
    if (auto* caption = dynamic_cast<CTxWidget*>(Find(kStateCaption)))
        m_aStyledWidgets.Add(caption);
    return kErrNone;
}

int CPV3ScriptRecordControls::PrepareForShow(int, int, int64_t)
{
    m_nShownState = -1;
    return UpdateRecordStateIndicators(-1, 0);
}

// A negative value means leave as it is, matching the -1 entries of SStateLook. A button that was
// never adopted is skipped.
void CPV3ScriptRecordControls::SetButtonActive(uint32_t id, int32_t active)
{
    if (CPV3Control* button = GetControl(int32_t(id)); button && active >= 0)
        button->SetActive(active, 1, 0);
}

// The record picture is always red; the others are white or black depending on the lighting mode,
// so the colour has to be set again with each change of picture.
void CPV3ScriptRecordControls::ShowIcon(int32_t icon)
{
    auto* record = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kRecordButton)));
    if (!record)
        return;
    record->SetIcon(icon, 0);
    if (CMaskWidget* picture = record->Icon())
        picture->SetClientColour(CPixel(icon == kIconRecord ? kRecordRed : m_nLightingMode ? 0xFFFFFFFFu : 0xFF000000u),
                                 0);
}

// Applies one SStateLook to the whole strip. State -1 is replaced by the active script's state
// first, and may still be -1 afterwards when there is none.
int CPV3ScriptRecordControls::UpdateRecordStateIndicators(int32_t state, int redraw)
{
    if (state == -1)
        state = ActiveState();
    const SStateLook look = LookForState(state);
    SetButtonActive(kRecordButton, look.nRecord);
    SetButtonActive(kSaveButton, look.nSave);
    // An action holds no notes nor highlights.
    const int32_t annotate = m_pRecordActionData && look.nAnnotate > 0 ? 0 : look.nAnnotate;
    for (uint32_t id : {kWaitingNoteButton, kNoteButton, kHighlightButton})
        SetButtonActive(id, annotate);
    // A negative pulse value matches neither branch, so the light goes on as it was.
    if (look.nPulse > 0)
        m_PauseLight.Start(Find(kPauseIndicator));
    else if (look.nPulse == 0)
        m_PauseLight.Stop(Find(kPauseIndicator));
    ShowIcon(look.nIcon);
    // Called without a redraw because the whole strip is invalidated once at the end, if at all.
    UpdateCloseHighlight(state, 0);
    if (auto* caption = dynamic_cast<CTxWidget*>(Find(kStateCaption))) {
        caption->SetText(AppString(look.nCaption), 0, 0);
        CPV5Label::FitTextToWidget(caption, kCaptionSize, CPV5Label::kMinimumSize, 0);
    }
    m_nShownState = state;
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// Works apart from LookForState because the button depends on the canvas as well as the script: a
// highlight must be showing and a recording running or paused.
void CPV3ScriptRecordControls::UpdateCloseHighlight(int32_t state, int redraw)
{
    if (state == -1)
        state = ActiveState();
    SetButtonActive(kDismissHighlightButton, Recording(state) && HighlightShown() ? 1 : 0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
}

// The recording is paused before the editor opens, so the time spent there is not recorded. On
// success it is left paused here; the setup carries the state from before the pause.
int CPV3ScriptRecordControls::OpenNoteEditor(int32_t state, int wait)
{
    CScriptManager* manager = CScriptManager::Active();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!manager || !ui || !Recording(state))
        return kErrHandled;
    if (state == CScriptManager::eScriptRecording)
        manager->Pause(1);
    // A local object passed by address, so the pointer is good only until this method returns.
    CPV3BubbleEditorSetup setup;
    setup.m_fWait = wait;
    setup.m_nState = state;
    if (ui->ShowAdditionalPanel(CPV3BubbleAnnotationEditor::kPanelID, int64_t(intptr_t(&setup))) != kErrNone) {
        ShowAppError(kErrCreateObject, CPV5Pane::kStrPaneFailed);
        // Resumes only what this method paused: a recording that was already paused stays so.
        if (state == CScriptManager::eScriptRecording)
            manager->Pause(0);
    }
    return kErrHandled;
}

// Pauses as OpenNoteEditor does, then opens the editor on a record. With a highlight showing, its
// centre, radius and colour are copied and m_fNew is 0, so it is edited; otherwise the record goes
// in as a new one.
int CPV3ScriptRecordControls::OpenHighlightEditor(int32_t state)
{
    CScriptManager* manager = CScriptManager::Active();
    if (!manager || !Recording(state))
        return kErrHandled;
    if (state == CScriptManager::eScriptRecording)
        manager->Pause(1);
    CPV3SpotlightData record;
    record.m_nReserved = 1;
    record.m_nState = state;
    record.m_fNew = 1;
    if (const CCanvasHighlightOverlayManager* shown = HighlightShown() ? ActiveHighlight() : nullptr) {
        record.m_rX = shown->Centre().x;
        record.m_rY = shown->Centre().y;
        record.m_rRadius = shown->Radius();
        record.m_Colour = shown->Colour();
        record.m_fNew = 0;
    }
    if (CPV3SpotlightAnnotationEditor::Open(record) != kErrNone && state == CScriptManager::eScriptRecording)
        manager->Pause(0);
    return kErrHandled;
}

// Records the dismissal before removing the highlight from the canvas, then closes its editor. The
// button is refreshed last, when the highlight is gone, with -1 so that the state is read again.
int CPV3ScriptRecordControls::DismissHighlight(CScriptManager& manager, int32_t state)
{
    CCanvasHighlightOverlayManager* highlight = ActiveHighlight();
    if (!Recording(state) || !highlight || !HighlightShown())
        return kErrHandled;
    // The dismissal belongs to the recording even while it is paused.
    const bool paused = state == CScriptManager::eScriptRecordPaused;
    // Resumed just long enough to record the one step, then paused again below, so the user finds
    // the recording as it was.
    if (paused)
        manager.Pause(0);
    (void)manager.ScriptDismissHighlight();
    if (paused)
        manager.Pause(1);
    highlight->DismissCanvasHighlight();
    CPV3SpotlightAnnotationEditor::Remove();
    UpdateCloseHighlight(-1, 1);
    return kErrHandled;
}

// Keeps its own copy, so the caller's record may go away afterwards. Null drops an earlier record
// and makes this a script recording again.
void CPV3ScriptRecordControls::SetupForRecordType(const CPV6RecordActionData* record)
{
    m_pRecordActionData = record ? std::make_unique<CPV6RecordActionData>(*record) : nullptr;
    (void)UpdateRecordStateIndicators(-1, 1);
}

// Needs m_pRecordActionData to be set, which DoScriptSave checks. The category, folder and path
// are settled before anything changes, so a refusal leaves the recording as it was.
int CPV3ScriptRecordControls::SaveAction(CScriptManager& manager)
{
    const CPV6RecordActionData& record = *m_pRecordActionData;
    const gCString name = record.m_sName.IsEmpty() ? AppString(kStrUntitled) : record.m_sName;
    CPV3ResourceCollection* actions = manager.Actions();
    CPV3ResourceCategory* category = actions ? actions->CategoryByName(record.m_sGroup) : nullptr;
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    // The name becomes a file of the category's folder, and nothing else.
    std::string path;
    if (!folder || !folder->Exists() ||
        !CScriptPaths::ResolveInFolder(folder->Reference().Utf8(), ScriptUnits(name + AppString(kStrScriptSuffix)), path))
        return kErrBadParam;
    manager.Header().sScriptName = name;
    CScriptUI::Current().DismissNoteBox(-1);
    // The recording ends once it is stored: a failed save leaves it paused,
    // to be saved again.
    if (manager.State() == CScriptManager::eScriptRecording)
        manager.Pause(1);
    gCString file;
    file.CopyStringUtf8(path);
    if (const int rc = manager.SaveScript(&file))
        return rc;
    (void)manager.StopRecording(0);
    (void)category->InitialiseCategoryContents(1);
    // The category's contents were set up again just above, so the new action can be shown: in the
    // actions pane if it is already visible, else by opening that pane with the category and name.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current()) {
        CUIPanel* pane = ui->GetPanel(kActionsPanelID, nullptr, 0, nullptr);
        if (auto* shown = dynamic_cast<CPV3ResourcePane*>(pane); shown && shown->Visible()) {
            (void)shown->DisplayItem(name, record.m_sGroup, 1, 1);
        } else {
            CResourcePaneOpenParams params;
            params.m_sCategoryName = record.m_sGroup;
            params.m_sItemName = name;
            (void)ui->ShowPanel(kActionsPanelID, int64_t(intptr_t(&params)), nullptr, 0, 1, nullptr);
        }
    }
    return Hide(1, 1, 0);
}

// Refuses with kErrBadParam unless a recording is running or paused. The highlight editor is
// removed first on both ways. An action saved with reason 0 is stored directly; with
// kClosedWhileRecording it goes to the save pane, like a script.
int CPV3ScriptRecordControls::DoScriptSave(int64_t reason)
{
    CScriptManager* manager = CScriptManager::Active();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!manager || !ui || !Recording(manager->State()))
        return kErrBadParam;
    CPV3SpotlightAnnotationEditor::Remove();
    // Closed while recording, an action too goes to the save pane.
    if (m_pRecordActionData && reason != kClosedWhileRecording)
        return SaveAction(*manager);
    if (manager->State() == CScriptManager::eScriptRecording)
        manager->Pause(1);
    return ui->ShowPanel(CPV3ScriptSaver::kPanelID, reason, nullptr, 0, 1, nullptr);
}

int CPV3ScriptRecordControls::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // For a state broadcast, data is the manager it concerns and size carries the new state. Null
    // data is accepted as meant for this strip.
    switch (id) {
    case CScriptManager::kDataScriptState:
        // Only the active painting's script: a script read for the player is not recording.
        if (data && data != CScriptManager::Active())
            return kErrNone;
        return UpdateRecordStateIndicators(int32_t(size), 1);
    case kDataActiveDocument: return UpdateRecordStateIndicators(-1, 1);
    case kDataAllPanesDeleted:
        CPV3SpotlightAnnotationEditor::Remove();
        static_cast<CUIPanel&>(*this).DeleteContents();
        return kErrNone;
    default: return kErrNone;
    }
}

// State is -1 without a manager, so Recording(state) being true also means the manager pointer can
// be used. A null control becomes id 0 and falls to the default.
int CPV3ScriptRecordControls::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CScriptManager* manager = CScriptManager::Active();
    const int32_t state = manager ? int32_t(manager->State()) : -1;
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kRecordButton:
        if (state == CScriptManager::eScriptIdle || state == CScriptManager::eScriptStopped) {
            if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
                (void)ui->ExecuteCommand(kCmdRecordScript, 0, ui, ECommandOrigin::kUser);
        } else if (Recording(state)) {
            manager->Pause(state == CScriptManager::eScriptRecording ? 1 : 0);
        }
        return kErrHandled;
    case kSaveButton:
        if (Recording(state))
            (void)DoScriptSave();
        return kErrHandled;
    case kWaitingNoteButton: return OpenNoteEditor(state, 1);
    case kNoteButton: return OpenNoteEditor(state, 0);
    case kHighlightButton: return OpenHighlightEditor(state);
    case kDismissHighlightButton: return manager ? DismissHighlight(*manager, state) : kErrHandled;
    // With no recording, kErrNone is returned, as for a control not handled here; during one, the
    // click is marked handled and the save pane takes over.
    case uint32_t(kCloseButtonID):
        // Closed while recording: the user says in the save pane what becomes of the recording.
        if (!Recording(state))
            return kErrNone;
        (void)DoScriptSave(kClosedWhileRecording);
        return kErrHandled;
    default: return kErrNone;
    }
}

int CPV3ScriptRecordControls::LocalUpdatePanelStyle(CPixel tint)
{
    if (auto* light = dynamic_cast<CCoWidget*>(Find(kPauseIndicator)))
        light->SetClientColour(CPauseLight::ColourFor(tint), 0);
    return kErrNone;
}

// Without a positioner or a main window the strip is placed at the pointer instead.
int CPV3ScriptRecordControls::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    // A recording is started from the menus, where the pointer then rests:
    // the strip stands at the bottom middle of the painting's window, where
    // it hides no menu and no pod.
    CWindowBase* main = CWindowBase::AppWindow();
    if (!positioner || !main)
        return PlaceStripAtPointer(positioner);
    const gCRect area = main->ClientArea();
    positioner->m_fCentre = 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaWindow;
    // Coordinates count from the client area's own corner. For an area 1000 wide and 800 high the
    // point is (500, 740), and the alignment puts the middle of the strip's bottom edge there.
    positioner->m_nX = (area.right - area.left) / 2;
    positioner->m_nY = area.bottom - area.top - kBottomGap;
    positioner->m_nAlign = CPV5PanePositioner::kAlignBottom | CPV5PanePositioner::kAlignHCentre;
    return kErrHandled;
}
