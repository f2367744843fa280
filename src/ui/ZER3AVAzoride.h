#pragma once
#include "app/CUIModule.h"
#include "base/CPixel.h"
#include "base/gCString.h"
#include "base/gCFile.h"
#include "base/gCGeometry.h"
#include "base/gFourCC.h"
#include "ui/CCollabNotifications.h"
#include "documents/CStickerSheetBase.h"
#include "ui/CPV3PanelHideData.h"
#include "ui/cidPV3Commands.h"
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CCommandEventSink;
class CCollabCommandChannel;
struct CCollabAssetProgress;
struct CCollabContact;
struct CCollabFriendRequest;
class CTextList;
class CImage;
class CCanvasInfo;
class CColouredPaperInfo;
class gCProgress;
class CHFMBackbone;
struct SCommandEvent;
class CHFMSound;
class CPanelFactory;
class CPV3ToolTip;
class CStickerImportDlg;
class CPV3YesNoDialog;
class CPV5Pane;

class CStringPrompt;
class CPV3PersistencyManager;
class CPV3UIBaseObject;
class CUIPanel;
class CWidget;
class gCFRef;
class gCStream;
class gCResourceIndex;
class gCString;
class gCStringTable;

// The one object that owns the user interface: its start-up, the managers
// of the interface, the registry of the interface objects that hear the
// user-interface data bus, the live panes, the interface's modes and the
// commands of the menus and panes.
class ZER3AVAzoride : public CUIModule {
public:
    // --- Preferences records ---
    static constexpr uint32_t kPrefInterfaceSounds = 0xFF003013;   // flag, 1 when missing
    static constexpr uint32_t kPrefAgreementAccepted = 0xFF003EA8; // flag
    static constexpr uint32_t kPrefStylusTracking = 0xFF004503;    // flag, 1 when missing
    // Backbone data: whether each pen keeps settings of its own (an int32).
    static constexpr int kDataStylusTracking = int(0xFF0011BA);
    static constexpr uint32_t kPrefUIMode = 0xFF003F95;            // four-character code
    static constexpr uint32_t kPrefLightingMode = 0xFF003F96;
    static constexpr uint32_t kPrefOwnScale = 0xFF003F94;          // flag: 0 uses kPrefUIScale
    static constexpr uint32_t kPrefUIScale = 0xFF003F8C;           // float

    // The preferences (may be null) outlive this object, which becomes the
    // current manager.
    explicit ZER3AVAzoride(CPV3PersistencyManager* prefs);
    ~ZER3AVAzoride() override;
    ZER3AVAzoride(const ZER3AVAzoride&) = delete;
    ZER3AVAzoride& operator=(const ZER3AVAzoride&) = delete;
    // The maker the program installs in the application object.
    static std::unique_ptr<CUIModule> Make(CPV3PersistencyManager* prefs);
    // The manager that exists now (the last one made), or null.
    static ZER3AVAzoride* Current() { return s_pCurrent; }

    // --- Start-up ---
    // The backdrop is forgotten when it goes with its window.
    void SetBackdrop(CBackdrop* backdrop) override;
    void SetUseScreenScale(int useScreenScale) override { m_fUseScreenScale = useScreenScale; }
    // The main backdrop while it lives, else null.
    CBackdrop* MainBackdrop() const { return Backdrop(); }
    int UseScreenScale() const { return m_fUseScreenScale; }
    // In order: the splash line, the online friends menu list, the yes/no
    // hub, the stored switches, the pens' stored settings, the sounds, the
    // command names and interface resources, the sub-managers, the stored
    // interface and lighting modes. 0, 24 when a list or sub-manager cannot
    // be made, or the failure of the sounds or of SetupCommandIDStrings.
    int Setup() override;
    // The command-name string table of the language and the interface
    // resource file, named by application strings 207 and 208: 0, 6 for a
    // missing name, 16 for a file that is missing or does not open, 24
    // without a language folder or a readable table. Failures are reported;
    // a resource file that cannot be indexed is not (panes then find no
    // resources).
    int SetupCommandIDStrings();
    // Makes each sub-manager that is not made yet, in slot order: 0, or 24
    // at the first that cannot be made (it is not kept; later ones are not made).
    int SetupContainers();
    // Selects the start tool (a failure is returned), then makes the
    // progress and busy panes (a failure is reported and start-up goes on): 0.
    int DoPostConstructionSetup() override;
    // The panes' teardown before the program quits, once: at most
    // kMaxModalEnds modal displays ended, the panes told (0xFF0010FD) and
    // their contents deleted (the pane objects stay). 0.
    int DeletePanels() override;
    int PanelsDeleted() const { return m_fPanelsDeleted; }

    static constexpr uint32_t kStrSettingUp = 3000000208u, kStrCommandNamesFile = cidPV3Commands::kStrCommandNamesFile, kStrUIResourceFile = 208u,
                              kStrNoCommandNames = cidPV3Commands::kStrCommandNamesFailed, kStrNoUIResources = 3000000228u,
                              kStrNoProgressPane = 3000000218u;
    static constexpr int32_t kFriendsMenuList = 160132;
    static constexpr uint32_t kYesNoHub = gFourCC("YsNo");
    static constexpr int kMaxModalEnds = 100;
    static constexpr int32_t kDefaultStartTool = 4900;

    gCStringTable* CommandStringTable() const { return m_pCommandStringTable.get(); }
    gCFile& UIResFile() { return m_fUIResFile; }
    gCResourceIndex* UIResIndex() const { return m_pUIResIndex.get(); }

    // --- Sub-managers ---
    // The managers of the interface, made by SetupContainers in this order.
    // The file locations are kept by the application object, which needs
    // them before this manager exists: CPV3FileLocationManager::Current().
    enum ESubManager : int {
        kPodManager, kWorkbench, kShortcutManager, kMenuManager, kCursorManager, kStencilManager,
        kPanelStateManager, kDropManager, kReferenceManager, kToolPresetManager,
        kCustomPickerManager, kCanvasPresetManager, kSwatchManager, kPatternManager, kBrushBitmapManager, kToolbox,
        kSubManagerCount
    };
    // Makes and sets up one sub-manager: null when that fails (the maker
    // deletes what it made).
    using ManagerMaker = std::unique_ptr<gCCmdTarget> (*)(ZER3AVAzoride& manager);
    // The layer that provides a sub-manager installs its maker; null takes it back.
    static void InstallManagerMaker(ESubManager slot, ManagerMaker maker);
    // The sub-manager, or null; with create, a missing one is made first.
    gCCmdTarget* SubManager(ESubManager slot, int create = 0);
    gCCmdTarget* PodManager(int create) { return SubManager(kPodManager, create); }
    gCCmdTarget* Workbench(int create) { return SubManager(kWorkbench, create); }
    // The sub-managers hear this with the preferences being written.
    static constexpr int kDataWritePreferences = int(0xFF001118);
    // A command that a sub-manager carries out reaches it as this id with
    // the record; the manager writes its result (kErrHandled: not its own).
    static constexpr int kDataRunManagerCommand = int(0xFE000001);
    // The workbench hears this between events, when it may change windows
    // that an event under way still uses.
    static constexpr int kDataBetweenEvents = int(0xFE000006);
    struct SManagerCommand {
        uint32_t nCommand = 0;
        int64_t nArgument = 0;
        int nResult = kErrHandled;
    };
    // The workbench's manager command that clears the frame away from the
    // canvas (argument 1) or brings it back (0).
    static constexpr uint32_t kCmdTemporaryClear = 3001000431u;
    // The cursor settings' commands go to the cursor manager: their result.
    int RunManagerCommand(ESubManager slot, uint32_t command, int64_t argument);

    // --- Modes ---
    // 'pods': pods around the canvas; 'tray': docked panels in the trays.
    static constexpr uint32_t kModePods = gFourCC("pods"), kModeTray = gFourCC("tray");
    // Stores the mode (any other code as 'pods'); nothing while the
    // interface is cleared away or when the mode is the current one. With
    // redraw the backdrop redraws. 0.
    int SetUIMode(uint32_t mode, int redraw);
    // The pods shown in the pods mode and hidden in the other; with create
    // the pod manager is made (and set up) when it is missing. 0, or the
    // pods' set-up failure.
    int ShowPodsForMode(int create);
    uint32_t UIMode() const { return m_nUIMode; }
    // A new lighting style (0 light, any other dark) is stored; with notify
    // it is announced as kDataLightingChanged (no data, the mode as size),
    // whose result is returned. Otherwise 0.
    int SetLightingMode(int mode, int notify);
    int LightingMode() const { return m_nLightingMode; }
    static constexpr int kDataLightingChanged = int(0xFF00113C);
    // The interface cleared away from the canvas (1) or back (0): the pods,
    // or in the tray interface the workbench's frame, hide or show again.
    // 0, or what hiding or showing answers.
    int SetTemporaryClearMode(int clear, int animate);
    int TemporaryClear() const { return m_fTemporaryClear; }
    // The tool to come back to after a temporary tool; the move tool, the
    // perspective tool and the warp brush are never kept.
    void SetTempToolIndex(int32_t toolID);
    int32_t TempToolID() const { return m_nTempToolID; }
    int32_t StartToolID() const { return m_nStartToolID; }
    // The interface scale: the application's, or the stored one when the
    // stored switch says so; found once, then kept. -1 when neither is known.
    float GlobalUIScale();
    // The highlight colour of the interface (always opaque).
    CPixel StyleColour() const { return m_nStyleColour; }
    // A colour chosen in the interface (data: the sender; value: the address
    // of a colour value): from this manager itself it becomes the current
    // colour; then every registered object hears it.
    static constexpr int kDataColourChosen = int(0xFF001126);
    // Whether panes fade and slide in and out (tests turn it off).
    int AnimatePanes() const { return m_fAnimatePanes; }
    void SetAnimatePanes(int animate) { m_fAnimatePanes = animate ? 1 : 0; }

    // --- Tooltips ---
    // How long the pointer rests on a control before its tooltip shows (ms).
    int TooltipDelay() const { return m_nTooltipDelay; }
    // Kept within 250 to 4000 ms.
    void SetTooltipDelay(int delay) { m_nTooltipDelay = delay < 250 ? 250 : delay > 4000 ? 4000 : delay; }
    // The tooltip a control asks for: its text, or a command's name, shown
    // in the one tooltip pane (made at the first tip) beside the pointer; a
    // tip shown already takes the new text and moves to the pointer. A text
    // that starts with "%%" (a missing string) shows nothing. The tip stays
    // up until EndToolTip or until the pointer moves away, which tell the
    // hook (the controls then look for a tooltip again).
    int DoTooltip(const gCString& text);
    int DoTooltipWithID(int32_t commandID);
    int EndToolTip(int, int redraw);
    // The text asked for last, empty once the tip has gone.
    const gCString& TooltipText() const { return m_sTooltip; }
    CPV3ToolTip* ToolTipPane() const { return m_pToolTip.get(); }
    static void SetTooltipEndHook(void (*hook)()) { s_pTooltipEnded = hook; }
    // The tooltip pane has gone from the screen.
    void TooltipGone();

    // --- Panes that step aside while a stroke or a drag passes under them ---
    // Arms a pane's area (backdrop coordinates), clipped to the canvas area;
    // a record without a pane, or clipped to nothing, is not kept. 0.
    int AddPanelToDragCheck(const CPV3PanelHideData& data);
    // Disarms the first area of the pane. 0.
    int RemovePanelFromDragCheck(const CPV5Pane* pane);
    // Arms a widget, whose own rectangle is tested; null is ignored. 0.
    int AddWidgetToDragCheck(CWidget* widget);
    // Other things that step aside (the pods) join the check: they are
    // asked at every point of the drag and told when it ends.
    int AddDragCheckClient(CDragCheckClient* client);
    void RemoveDragCheckClient(CDragCheckClient* client);
    // Hides what lies under the point (backdrop coordinates, edges
    // included); each armed area hides its pane once. 0.
    int CheckPanesOnDrag(gCPoint point);
    // Shows again what the drag hid and disarms everything. 0.
    int UnhideDragCheckPanes();
    // Disarms everything without showing anything. 0.
    int ClearDragCheckHideList();
    const std::vector<CPV3PanelHideData>& DragCheckPanels() const { return m_aDragCheckPanels; }
    const std::vector<CPV5Pane*>& DragHiddenPanes() const { return m_aDragHiddenPanes; }
    const std::vector<CWidget*>& DragHiddenWidgets() const { return m_aDragHiddenWidgets; }
    // A pane that goes leaves the drag check and the tooltip.
    void ForgetPane(const CPV5Pane* pane);
    // Data of a drag: the canvas starts a stroke (the panes arm), a stroke
    // point (a CTabletPoint in the canvas widget's pixels), the stroke's end.
    static constexpr int kDataStrokeStart = int(0xFF000010), kDataStrokePoint = int(0xFF00000F),
                         kDataStrokeEnd = int(0xFF000011);
    // A guide or perspective handle's drag (value: its state; 1 moves, 2 ends; data: the point).
    static constexpr int kDataGuideDrag = int(0xFF0011F2);

    // --- The quick flip ---
    // The canvas shown mirrored (3001000100 across, any other command
    // upside down) for as long as the command's shortcut key stays down;
    // nothing without a shortcut or while a flip runs. 0.
    int DoQuickCanvasFlip(uint32_t command);
    int QuickFlipState() const { return m_nQuickFlipState; }
    static constexpr uint32_t kCmdQuickFlipH = 3001000100u, kCmdQuickFlipV = 3001000101u;
    // The shortcut manager answers with the first shortcut of a command:
    // data an SShortcutQuery, whose key (the platform's key code, 0: none)
    // and modifiers it fills in. Set, with fInMenu, it marks that shortcut
    // as shown on a menu bar item, whose own shortcut runs the command.
    static constexpr int kDataShortcutForCommand = int(0xFE000002);
    struct SShortcutQuery {
        uint32_t nCommand = 0;
        uint32_t nKey = 0;
        int32_t fShift = 0, fCtrl = 0, fAlt = 0;
        int32_t fInMenu = 0;
    };
    static constexpr int kDataViewFlipH = int(0xFF001072), kDataViewFlipV = int(0xFF001073),
                         kDataSelectionOutline = int(0xFF0010A2), kDataTransformOverlay = int(0xFF00114E);

    // --- Help and the web pages ---
    // The help file of the language (else the one under the content
    // folder) opened with the desktop's viewer: 0; a file found nowhere is
    // reported with error 9 and the path, a viewer that fails with its code.
    static constexpr uint32_t kCmdShowHelp = 3001000238u, kCmdShowSupport = 3001000239u,
                              kCmdShowForums = 3001000242u, kCmdShowMemberArea = 3001000243u;
    int ShowHelp();
    // The web page in the browser (xdg-open): 0; a failure is reported.
    int ShowSupport();
    int ShowForums();
    int ShowMemberArea();
    static constexpr uint32_t kStrHelpFile = 3000000002u, kStrSupportURL = 3000000005u,
                              kStrMemberURL = 3000000007u, kStrForumsURL = 3000000008u,
                              kStrNoHelp = 3000000265u, kStrNoSupport = 3000000266u, kStrNoForums = 3000000267u;
    // The interface colour lightened: c + (256 - c) * 204 / 256 a component.
    CPixel GlobalColourLight() const;
    // Switches between the pods and the trays.
    int ToggleUIMode();
    // The menus of the main window's menu bar on (1) or off (0), as modal panes need.
    void EnableAllMenus(int enable);

    // --- The user-interface data bus ---
    // The tool-group event of a selected tool to every registered object;
    // the main backdrop; the ids this manager answers; then the registered
    // objects, the last registered first, until one answers kErrHandled.
    // After a broadcast the answer is 0.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CUIModule::ProcessData;
    // kErrBadParam for null; an object registered already stays where it is.
    int RegisterTarget(CPV3UIBaseObject* target);
    // kErrBadParam for null. During a broadcast the object's entry becomes
    // null, removed once the outermost broadcast ends; otherwise it goes at once.
    int RemoveTarget(CPV3UIBaseObject* target);
    const std::vector<CPV3UIBaseObject*>& Targets() const { return m_aTargets; }
    // The backbone selected a tool (data: its int32 tool id).
    static constexpr int kDataToolSelected = int(0xFF000039);
    // What every registered object hears first when a tool is selected: the
    // group's command and the group's active command (-1 for none).
    static constexpr int kDataToolGroup = int(0xFF0010FC);
    struct SToolGroupEvent {
        int32_t nGroup = 0;
        int32_t nActiveCommand = -1;
    };
    static constexpr int32_t kToolGroup = int32_t(cidPV3Commands::kGroupTools);
    // The group of a backbone event: kToolGroup for kDataToolSelected, else 0.
    static int GetGroupIDForBackboneEvent(int id);
    // The tool command of the tool id (0: the current tool) for kToolGroup; -1 otherwise.
    static int GetActiveCommandIDForGroup(int group, int32_t toolID);
    // Ids this manager answers (data and size as their senders pass them).
    static constexpr int kDataResetView = int(0xFF000002), kDataPaintingOpened = int(0xFF00120E),
                         kDataUseRTS = int(0xFF00107F), kDataUseWacom = int(0xFF001080),
                         kDataSwatchDisplay = int(0xFF001125), kDataKeptOption1 = int(0xFF001139),
                         kDataKeptOption2 = int(0xFF00113A), kDataStyleColour = int(0xFF001138),
                         kDataLayerAdjustment = int(0xFF001120), kDataPanesClosing = int(0xFF0010FD);
    // The adjustment id that has no pane.
    static constexpr int32_t kPanelNoPane = 122123;

    // --- Interface sounds, the agreement, the preferences ---
    int InterfaceSounds() const { return m_fInterfaceSounds; }
    void SetInterfaceSounds(int on) { m_fInterfaceSounds = on ? 1 : 0; }
    int AgreementAccepted() const { return m_fAgreementAccepted; }
    void SetAgreementAccepted(int accepted) override { m_fAgreementAccepted = accepted ? 1 : 0; }
    CPV3PersistencyManager* Preferences() const { return m_pPreferences; }
    CHFMSound* Sounds() const { return m_pSound.get(); }
    // Adds this manager's records, then each sub-manager's, to the
    // preferences being written.
    int WriteRecords(gCMemFile& records) const override;
    // The interface's own settings as records, the full form (the
    // preferences) or the reduced one (a numbered state file): 0, or the
    // failure of a write or of asking the backbone for the current tool.
    int WritePersistency(gCStream& records, int full) const;
    // The settings written to the file, beside it and renamed over it once
    // complete: 0, kErrBadParam without a file, else the write's failure.
    // The full form is written once a run; a second call does nothing.
    int WritePersistency(const gCFRef* file, int full);
    int FullPrefsWritten() const { return m_fFullPrefsWritten; }
    // Reads the preferences (empty name) or the named state file of the
    // preferences folder and applies what it holds: 0; kErrHandled when the
    // file is missing; kErrFileReadWrite at a record whose length is
    // negative or runs past the end (what came before stays applied), or
    // when a switch that must be whole is cut short.
    int ReadPersistency(const gCString& name);
    int ReadPersistency(gCStream& data);
    // The tool stored for the current tool: a temporary tool is replaced by
    // the tool it stands in for, or by the default tool.
    int32_t GetPersistencyToolForCurrentTool(int32_t toolID) const;
    // Opens again the panels that were showing at the last quit, in the
    // order of their states; ids the factory has no pane for are skipped. 0.
    int ReadShowPanelPersistency();
    static constexpr int32_t kMoveTool = 4910, kPerspectiveTool = 4924, kWarpTool = 4926;
    // The pens' settings to a file the user chooses, and back: 0; failures
    // are shown to the user, a cancelled choice is not.
    int SaveStylusFile();
    int LoadStylusFile();
    // The pens' settings of every stylus record of the file, from its
    // position: 0 (a header cut short ends quietly); kErrFileReadWrite for a
    // length that runs backwards or past the end; else the pens' failure.
    static int ReadStylusFile(gCStream& file, CHFMBackbone& backbone);
    static constexpr uint32_t kLocationStylus = 0xFF00411Du, kStrStylusNotSaved = 3000000244u;
    // UI data: ask whether to rasterize text and sticker layers; the
    // answer goes back as backbone data (0 cancel, 1 rasterize, 2 do not).
    static constexpr int kDataAskRasterize = int(0xFF001152);
    static constexpr int kDataRasterizeAnswer = int(0xFF001153);
    // The question's texts: title, message ("@" a line break), buttons.
    static constexpr uint32_t kStrRasterizeTitle = 3000000478u, kStrRasterizeMessage = 3000000479u,
                              kStrRasterizeButton = 3000000480u, kStrNoButton = 3000000017u,
                              kStrCancelButton = 3000000015u;
    // Asks the rasterize question (the id kDataAskRasterize) in a yes/no
    // dialog; its answer comes back to HandleYesNoDialog. 0.
    int TriggerYesNoDialog(int id);

    // --- Answers to the questions this manager asks ---
    // The custom data keys of a question: what it asks (a command or
    // string id), a layer index or other id, a name or id.
    static constexpr uint32_t kKeyQuestion = 3001000521u, kKeyLayer = 3001000516u, kKeyName = 3001000531u;
    // The questions a string prompt answers.
    static constexpr uint32_t kCmdSetLayerOpacity = 3001000037u, kCmdSetLayerName = 3001000038u,
                              kCmdSymmetryAngle = 3001000308u, kCmdSymmetryAxes = 3001000309u;
    // The yes/no questions asked elsewhere whose answers land here.
    static constexpr uint32_t kDialogKeepAnswer = 3000000484u, kDialogNews = 3000000774u,
                              kDialogAccountPage = 3000000944u, kDialogAccountLink = 3000000948u,
                              kDialogRemoveFriend = 3000000951u, kDialogInvitation = 3000000954u,
                              kDialogFriendRequest = 3000000977u, kDialogSaveSetClash = 155306u;
    // The answers' data: a yes/no dialog's (the answer as size), a prompt's
    // text (its address as size).
    static constexpr int kDataYesNoAnswer = int(0xFF001145), kDataPromptText = int(0xFF001065);
    // The prompt's text carried out by its question: kErrHandled when taken, else 0.
    int HandleStringPrompt(CStringPrompt* prompt, const gCString& text);
    // The answer of a yes/no dialog carried out by the dialog's id: the
    // answer itself when nothing else is said.
    int HandleYesNoDialog(CPV3YesNoDialog* dialog, int answer);
    // What a point entry answers: the point (a size or a position), with
    // the resolution and units of a size.
    struct SPointAnswer {
        gCPoint m_ptPoint;
        float m_rResolution = 72.0f;
        int32_t m_nUnits = 0;
    };
    // A resize is clamped to 50..32000 pixels a side, in the answer too. 0.
    int HandlePointInput(CPV5Pane* pane, SPointAnswer& answer);
    // The point input pane asks for the painting's new size (its answer
    // resizes it). 0 without a painting, or the pane's failure.
    int AskPaintingSize();
    // The string prompts for a layer's name and opacity (in percent); the
    // answers come back to HandleStringPrompt. 0, or the prompt's failure.
    int AskLayerName(int32_t layer);
    int AskLayerOpacity(int32_t layer);
    static constexpr uint32_t kCmdSetSpecificLayerOpacity = 3001000394u, kCmdSetSpecificLayerName = 3001000395u;
    static constexpr uint32_t kStrLayerNamePrompt = 3000000289u, kStrLayerOpacityPrompt = 3000000290u,
                              kStrUntitledLayer = 3000000291u;

    // --- Panes (made on demand by panel id, at most one live pane per id) ---
    // The program installs the factory of the pane framework; without one no
    // pane is made.
    static void SetPanelFactory(CPanelFactory* factory) { s_pPanelFactory = factory; }
    static CPanelFactory* PanelFactory() { return s_pPanelFactory; }
    // Whether the installed factory makes panes of the id.
    static bool HasPanelClass(int32_t panelID);
    // The live pane of the id, else a new one from the factory, or null.
    CUIPanel* CreatePanel(int32_t panelID, gCCmdTarget* target, CWidget* parent);
    // The first live pane of the id; with create, CreatePanel when none.
    CUIPanel* GetPanel(int32_t panelID, gCCmdTarget* target, int create, CWidget* parent);
    // Shows the pane of the id (made on first use) with the value; with
    // toggle a visible pane hides. 0; failures are shown to the user.
    int ShowPanel(int32_t panelID, int64_t value, gCCmdTarget* target, int toggle, int redraw, CWidget* parent);
    // Makes, keeps and shows a new pane of the id set up with the value, of
    // which several may be up at once (a script's note boxes): 0 or a code.
    int ShowAdditionalPanel(int32_t panelID, int64_t value);
    // Shows the floating sticker sheet of the sheet the identifier names:
    // the pane that shows it already comes to the front, else a new pane
    // of its own. 0, 6 when no sheet has the identifier, or the failure.
    int ShowFloatingStickerSheet(const CStickerSheetBase::SheetID& id);
    // Hides the floating sticker sheet, which then goes. 0.
    int HideFloatingStickerSheet(CUIPanel* pane);
    // Opens the sticker importer, made at its first opening and kept for
    // the rest of the run: 0, or the failure to build it.
    int OpenStickerImporter(const void* data, int64_t size, int set);
    CStickerImportDlg* StickerImporter() const { return m_pStickerImportDialog.get(); }
    // The pane leaves the live list; it is deleted later, once no call of
    // its own is under way (DeleteRemovedPanels). A pane that is not live
    // is not queued.
    void RemovePanel(CUIPanel* panel);
    void DeleteRemovedPanels() override;
    // Also lets the tooltip watch the pointer while a modal pane keeps the
    // other windows' heartbeats still.
    void Heartbeat() override;
    int PanelCount() const { return int(m_aPanels.size()); }
    const std::vector<CUIPanel*>& Panels() const { return m_aPanels; }
    // Shows (with toggle: shows or hides) the pane as ShowPanel does, when
    // the factory has a pane for the id; a pane not built yet leaves the
    // command that asks for it without effect. 0.
    int ShowCommandPanel(int32_t panelID, int64_t value, gCCmdTarget* target, int toggle, CWidget* parent = nullptr);
    // Asks for a gradient file for the target: one of the program's own is
    // read and its gradient handed to the target at once (a failure is
    // shown); any other shows the import pane for it with the mode (one
    // gradient or any number, CPV4PSGradientImportSetup) and the target.
    // 0 also without a target and when the user cancels; else the failure.
    int GetGradientFromDiskFile(gCCmdTarget* target, int32_t mode);
    static constexpr uint32_t kGradientLocation = 0xFF00411Au, kStrGradientSuffix = 150154u,
                              kStrGradientNotRead = 3000000243u;

    // --- Commands (ids of the command table) ---
    // Counts the command, ends or keeps a transform in progress and runs it
    // in its tier, chosen by the id as an unsigned number: up to 3001000376
    // the commands without an argument, up to 3001000500 those with one,
    // above those from a stream. Results 0 and 2 are success; any other is
    // shown to the user under code 1 with the text of string 1010000 +
    // result for results 1 to 31, else of the string whose id is the
    // result. A script or a peer runs only the commands that edit the
    // painting (IsRemoteCommand); any other it asks for is dropped. 0.
    int ExecuteCommand(uint32_t command, int64_t value, gCCmdTarget* target, ECommandOrigin origin) override;
    // The user's command, without a target.
    int ExecuteCommand(uint32_t command, int64_t value = 0)
    {
        return ExecuteCommand(command, value, nullptr, ECommandOrigin::kUser);
    }
    // The tiers: 0 for success and for an id without a case; kErrHandled
    // for a failure already shown; else an error code or a message string
    // id. A command whose subsystem is not built yet does nothing.
    int ExecuteTier1Command(uint32_t command, gCCmdTarget* target);
    int ExecuteTier2Command(uint32_t command, int64_t value, gCCmdTarget* target);
    int ExecuteTier3Command(uint32_t command, int64_t value);
    uint32_t CommandCount() const { return m_nCommandCount; }
    // The texts of error codes 0 to 31 are strings 1010000 to 1010031.
    static constexpr uint32_t kStrErrorCodes = 1010000u;

    // Whether a script or a peer may run the command.
    static bool IsRemoteCommand(uint32_t command);
    // A command of a script or a peer as an event line or a message carries
    // it: its command string and its value as a type name and a text. The
    // text is read into the record the command takes, never taken as an
    // address. kErrBadParam, with nothing run, for a command that may not
    // come from outside, a type the command does not take or a text that is
    // not a value of its type; else 0.
    int ExecuteEventCommand(ECommandOrigin origin, const gCString& command, const gCString& type,
                            const gCString& text);
    // A stream command (3001000501 .. 507) of a script or a peer with its
    // data, read through a memory stream of those bytes only (at most
    // kMaxStreamBytes), images through the bounded image decoders.
    // kErrBadParam as above; else 0.
    int ExecuteStreamCommand(ECommandOrigin origin, const gCString& command, std::span<const uint8_t> bytes);
    static constexpr size_t kMaxStreamBytes = size_t(256) << 20;

    // Every command but a few that leave it running ends a transform in
    // progress: File New, File Open, File Import and Close Application drop
    // it, the others apply it; -1 applies it.
    void EndTransform(int64_t command);
    // The free canvas area of the main backdrop, in backdrop coordinates
    // (empty without a backdrop).
    gCRect AvailableCanvasArea() const;
    // Runs the step as a change of the view: the view change begins (0) and
    // the transform overlay hides (0) before it; after it the overlay shows
    // again (1), the active canvas hears that its geometry changed and the
    // view change ends (1). The step's result.
    int ChangeView(const std::function<int()>& step);
    // The pods' in-window bar, in the pods mode when the pods can be made.
    int CanvasTopRoom() const override;

    // --- Commands that report what they changed ---
    // A script records the command with its value, and the peers of a live
    // paint session receive it, through every sink added (none: nothing
    // happens). A recording and a live session listen side by side, each
    // adding itself and removing itself alone. The value's text follows the
    // type: "%u", "%d", "%g", "true"/"false", a pixel in hexadecimal, pairs
    // joined by ", ".
    static void AddCommandEventSink(CCommandEventSink* sink);
    static void RemoveCommandEventSink(CCommandEventSink* sink);
    void Script(uint32_t command);
    void Script(uint32_t command, uint32_t value);
    void Script(uint32_t command, int32_t value);
    void Script(uint32_t command, float value);
    void Script(uint32_t command, CPixel value);
    void Script(uint32_t command, uint32_t first, uint32_t second);
    void ScriptF(uint32_t command, int flag);
    void ScriptLayerProp(uint32_t command, uint32_t layer, float value);
    // The layer's index goes into the recording, its unique id to the peers.
    void ScriptWithUID(uint32_t command, uint32_t value, uint32_t uid);
    // Raw bytes recorded as text, each byte b the character U+2500 + b,
    // handed on in pieces of kBinaryPiece characters and a last piece
    // with the rest (empty when the bytes fill whole pieces).
    void Script(uint32_t command, const void* data, uint32_t length);
    static constexpr uint32_t kBinaryPiece = 256;
    // The tool selected, recorded as "ToolID" with the id and its name.
    void ScriptToolSelect(int32_t toolID);

    // --- Live painting: friends, chat windows, paint sessions, notifications ---
    // The friends menu (shared text list kFriendsMenuList) follows a
    // contact: added when it is listed (its presence neither hidden nor
    // signed out) and missing, removed when it is no longer listed. Without
    // a contact the menu is rebuilt from every contact the backbone knows.
    // A contact of id 0 changes nothing. An empty menu holds the placeholder
    // item kStrNoFriendsOnline alone. 0.
    int UpdateOnlineFriendsMenu(const CCollabContact* contact);
    // With a name the friend is asked for (backbone data kDataAddFriend);
    // without one the user is asked for the name, which comes back here. 0.
    int AddCoopPaintingFriend(const gCString& name);
    // Asks the user before the friend is removed (the answer goes to
    // HandleYesNoDialog); an unknown friend is reported. 0.
    int RemoveCoopPaintingFriend(uint32_t friendID);
    // Someone asks for friendship: the user is asked, and a yes makes them
    // a friend both ways (HandleYesNoDialog). The question shows the asker's
    // whole address, which tells apart people of one name. 0.
    int AskAboutFriendRequest(const CCollabFriendRequest& request);
    // The list holds every friend (not the own record), or the placeholder
    // item kStrNoFriendsOnline alone when there is none.
    static void ListAllFriends(CTextList& list);
    // The friend's chat window: shown or brought to the front when it
    // exists, else made (one per friend). 0; failures are reported.
    int DoChatWindowForFriend(uint32_t friendID);
    CUIPanel* GetChatWindowForFriend(int32_t friendID) const;
    // Invites the friend to paint together and shows the paint session's
    // pane, unless a session is under way, the friend cannot be invited or
    // the invitation cannot start (each reported). 0.
    int DoPaintSessionWithFriend(uint32_t friendID);
    // The login state changed: 2 asks for the login, 3 and 1/4 tell the
    // user what went wrong; other states are ignored. 0.
    int HandleLoginStatusUpdate(int status);
    // A paint session with a known friend changed: an offer (state 4)
    // becomes a notification, which the end (0, 5, 6) takes away. 0.
    int HandlePaintSessionStatusChange(int status, uint32_t friendID);
    // The session's friend asked for the layer at the index, or it became
    // the user's: a notice that names the layer by its UID. 0.
    int HandleLayerNotice(int kind, int32_t index);
    // A finished asset goes to its friend's chat window, else becomes a
    // notification. 0.
    int AssetReceiveComplete(const CCollabAssetProgress* progress);
    // Adds a notification, making the notifications on first use: 0, 24
    // when they cannot be made or set up (made ones are kept), else the
    // notifications' failure.
    int DoCollabNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text);
    // The command goes to the peers when the active painting is the one
    // shared in a live session: the channel's result, else 0 (nothing sent).
    int CollabSendCommandID(uint32_t command, const gCString& type, const gCString& value);
    // Asks live painting to connect. 0, or the backbone's failure.
    int AttemptToConnectToCoopSystem();
    // 1 when the own user is signed in, or the stored account has a name
    // and the keyring a password for it (which is never read); else 0.
    int AppHasValidChatUser() const;
    // The contact's own picture, else the shared picture of its kind; null
    // without a contact.
    const CImage* AvatarForContact(const CCollabContact* contact) const;
    // The contact of the id from the backbone, or null.
    static CCollabContact* FindContact(int32_t friendID);
    // Live painting installs the maker of its notifications and, while a
    // paint session runs, the session's command channel.
    static void SetCollabNotificationsMaker(CCollabNotifications::Maker maker) { s_pNotificationsMaker = maker; }
    static void SetCollabCommandChannel(CCollabCommandChannel* channel) { s_pCommandChannel = channel; }
    CCollabNotifications* CollabNotifications() const { return m_pCollabNotifications.get(); }
    static constexpr int32_t kPanelChatWindow = 160250;
    static constexpr int32_t kImageAvatarPerson = 160201, kImageAvatarOther = 160202;
    static constexpr uint32_t kCmdAddFriend = 3001000365u, kCmdShowChatForFriend = 3001000495u,
                              kCmdStartPaintingWithFriend = 3001000497u, kCmdRemoveFriend = 3001000498u;
    // UI data of live painting: the login state (the value), a contact
    // changed (its CCollabContactQuery), the paint session changed (its
    // SPaintSessionState), an asset's transfer (its CCollabAssetProgress),
    // the connection (an int32, 0 when it was lost).
    static constexpr int kDataLoginStatus = int(0xFF001268), kDataContactChanged = int(0xFF00126F),
                         kDataAssetProgress = int(0xFF001289);
    static constexpr uint32_t kStrNoFriendsOnline = 3000000973u, kStrAddFriendPrompt = 3000000950u,
                              kStrRemoveFriendQuestion = 3000000955u, kStrUnnamedFriend = 3000000768u,
                              kStrUnknownFriend = 3000000945u, kStrSessionUnderWay = 3000000946u,
                              kStrLoginRefusedTitle = 3000000941u, kStrAccountUnusableTitle = 3000000947u,
                              kStrLaterButton = 3000000012u, kStrAcceptButton = 3000000983u,
                              kStrDeclineButton = 3000000984u, kStrPaintLinkFailed = 3000000975u;

    // --- State that commands change ---
    int LargeLayerThumbs() const { return m_fLargeLayerThumbs; }
    int32_t ComplementaryMode() const { return m_nComplementaryMode; }
    int32_t ColourPickerMode() const { return m_nColourPickerMode; }
    // The precise colour picker's last used type (0..6), kept with the settings.
    int32_t PrecisePickerType() const { return m_nPrecisePickerType; }
    void SetPrecisePickerType(int32_t type) { m_nPrecisePickerType = type; }
    int32_t SwatchDisplayMode() const { return m_nSwatchDisplayMode; }
    // The main backdrop while it lives, else null.
    CBackdrop* Backdrop() const { return m_BackdropLife.expired() ? nullptr : m_pBackdrop; }

    // The save prompt's replies (UI data, the follow-up code as value).
    static constexpr int kDataSavedAll = int(0xFF000021), kDataDiscardedLast = int(0xFF000022),
                         kDataSaveCancelled = int(0xFF000023);
    // Follow-up codes of the save prompt.
    enum EFollowUp : int32_t { kFollowQuit = 0, kFollowOpen = 1, kFollowNew = 2, kFollowImport = 3,
                               kFollowScript = 5, kFollowClose = 6 };
    // The extension of painting files (".ptg").
    static constexpr uint32_t kStrPaintingExtension = 210u;
    // Error 24 is shown with these when a pane cannot be made or shown.
    static constexpr uint32_t kStrNoPane = 3000000216u, kStrPaneFailed = 3000000217u;

    // The main window's menu bar, from the menu list 100013 (CPV3MenuManager).
    int SetupMenuBar() override;

    // Closes the active document; unless forced, a modified one is asked
    // about first (the save prompt with follow-up kFollowClose).
    int DoFileClose(int force);
    // The outcome of the save prompt, then the action that caused it.
    int HandleSavePromptResponse(int reply, int32_t followUp);
    // Saves the active painting to its file; a painting without one, or
    // with saveAs, asks for a file first. 0 when saved, kErrCancelled when
    // the user cancelled the chooser, else the failure (shown to the user).
    int DoFileSave(int saveAs);
    // The quit asked for: the save prompt when any document is modified,
    // else the application quits. 0.
    int RequestQuit() override;
    int PrefsWrittenForQuit() const { return m_fPrefsWrittenForQuit; }
    // Whether the save prompt can be shown (the pane framework is installed).
    int CanAskToSave() const override { return s_pPanelFactory ? 1 : 0; }

    // --- Opening and importing files ---
    // The drop manager takes the paths (CPV3DropManager::HandleDropFiles).
    int HandleDropFiles(const gCArray<gCString>& paths, int direct) override;
    // Dropped or launched files: nothing before start-up has finished or,
    // unless direct, while a modal pane is up. Painting files open in drop
    // order; images open as new paintings (direct) or go together to the
    // drop dialog, which asks what they become; other files are ignored.
    // 0, or kErrBadParam without a list.
    int HandleDroppedFiles(const gCArray<gCFRef*>* files, int direct);
    // The painting files, the resource packages and the images among the
    // files, in drop order; missing and unreadable files and files of other
    // kinds are left out.
    static void SortDroppedFiles(const gCArray<gCFRef*>& files, std::vector<gCFRef*>& paintings,
                                 std::vector<gCFRef*>& packages, std::vector<gCFRef*>& images);

    // --- Resource packages ---
    // The test of a resource package file (the path; the version when
    // asked for): 1 or 0. The resource collections, which read packages,
    // install it; until they do, no file is taken for a package.
    using PackageFileTest = int (*)(const gCString& path, int* version);
    static void SetPackageFileTest(PackageFileTest test) { s_pPackageFileTest = test; }
    static bool IsPackageFile(const gCString& path);
    // Shows the package installer for the file (with none, one the user
    // chooses among the package files): 0; failures are shown to the user.
    int InstallPackageFile(const gCFRef* file);
    static constexpr uint32_t kCmdInstallPackageFile = 3001000296u, kCmdInstallPackageFromData = 3001000462u,
                              kLocationPackages = 0xFF004115u;
    static constexpr uint32_t kStrNoFileChosen = 3000000587u, kStrPackageNotRead = 3000000578u,
                              kStrNotAPackage = 3000000567u;
    static constexpr uint32_t kCmdLoadSpecificFile = 3001000417u, kCmdShowDropDialog = 3001000430u;
    // File-location ids of the choosers: painting files, images to import.
    static constexpr uint32_t kLocationPaintings = 0xFF004101u, kLocationImports = 0xFF00410Cu;
    // The texts of failures: no file from the chooser (paintings, imports),
    // not an image.
    static constexpr uint32_t kStrNoPaintingChosen = 3000000240u, kStrNoImportChosen = 3000000241u,
                              kStrNotAnImage = 3000000239u;
    // Opens the painting file (with none, one the user chooses) as a new
    // active document: 0; failures are shown to the user.
    int DoLoadFile(const gCFRef* file, int);
    // Plays a script file in the active painting: one the user chose here
    // (fAsk 0), or one that came from outside (a drop, the command line),
    // which plays only when the user agrees. Without a file the user chooses one.
    int DoLoadScript(const gCFRef* file, int fAsk);
    // Tells the user that the recording in progress must end before the
    // action named by the title; the answer is not acted on.
    int PromptForRecordCancellation(const gCString& title);
    // Whether the active painting's script records; the action named by the
    // command was refused with a notice when it does.
    bool RefusedWhileRecording(uint32_t command);
    // Reads the image file (with none, one the user chooses) and adds it to
    // the active painting as a new layer, ready to be placed: 0 (also when
    // the chooser was cancelled or the image unreadable, which the user is
    // shown), kErrInvalidObject without a painting, else the failure.
    int DoLayerImport(const gCFRef* file);
    // The same from the image file at the stream's position.
    int DoLayerImport(gCStream& stream);
    // While a script records: the image file about to become a new layer
    // above the active one, with the layer's name.
    void ScriptLayerImport(gCStream& stream, const gCString& name);
    // An image file (with none, one the user chooses) as a new painting of
    // its size (at least kMinImportSide a side) at its resolution; a
    // painting file opens as itself. 0 (failures are shown), or the
    // failure of making the painting.
    int DoFileImport(const gCFRef* file);
    // The image as a new painting of its size (at least kMinImportSide a
    // side), without paper, at the resolution, named: 0 or the failure of
    // the first step that failed.
    int DoFileImport(CImage& image, const gCString& name, float resolution, gCProgress& progress);
    static constexpr int32_t kMinImportSide = 50;
    // Who keeps the canvas of new paintings (the canvas preset manager)
    // fills the settings in and sets the flag (UI data, the query's address).
    struct SCanvasQuery {
        CCanvasInfo* pInfo = nullptr;
        int32_t fFound = 0;
    };
    static constexpr int kDataNewPaintingCanvas = int(0xFE000003);

    // --- User categories of the resource collections ---
    // Unconfirmed, the user is asked for the name (the answer comes back
    // confirmed); confirmed, the name made safe (CategoryName) goes to the
    // collection of the command as kDataAddCategory. A collection's failure
    // is reported. 0.
    int AddUserResourceCategory(uint32_t command, int confirmed, const gCString& name);
    // Every "/", "\", "." and ":" of the name turned into "-".
    static gCString CategoryName(const gCString& name);
    static bool IsCategoryCommand(uint32_t command);
    // UI data with the request's address: the owner of the command's
    // collection adds the category, writes the result (kErrHandled means
    // that no collection took it) and answers kErrHandled.
    struct SCategoryRequest {
        uint32_t nCommand = 0;
        const gCString* pName = nullptr;
        int32_t nResult = kErrHandled;
    };
    static constexpr int kDataAddCategory = int(0xFE000004);
    // The image file named, opened for reading: 0, or the open's failure (a
    // pipe or a device, which would block or never end, is refused).
    static int OpenImageFile(const gCFRef& file, gCFile& opened);
    static constexpr uint32_t kStrCannotRead = 3000000243u;
    // The tracing image from the image file at the stream's position: the
    // backbone's result.
    int LoadTracingImage(gCStream& stream);
    // The image file (with none, one the user chooses) as the tracing image,
    // at half size in the corner, or as the custom colour picker, through
    // the stream commands: 0 (failures are shown), or the chooser's failure.
    int LoadTracingImage(const gCFRef* file);
    int LoadCustomColourPicker(const gCFRef* file);
    // The active painting (File Export), or one layer of it, written as an
    // image file the user chooses, of the type its name gives: 0, 2 when
    // the chooser was cancelled, else the failure.
    int DoFileExport();
    int ExportLayerToFile(int32_t layer);
    // File-location id of the exports' chooser: the image files' location,
    // whose save chooser offers every image type the writers have with PNG
    // first (that of imports offers JPEG alone, which loses the paper's
    // detail and any transparency).
    static constexpr uint32_t kLocationExports = 0xFF004102u;

private:
    // --- The command tiers' families (ZER3AVAzorideCmd*.cpp) ---
    // A command as a family sees it.
    struct SCommand {
        uint32_t nID;
        int64_t nValue;
        gCCmdTarget* pTarget;
    };
    // True when the family has the command, with the command's result.
    using Family = bool (ZER3AVAzoride::*)(const SCommand& command, int& result);
    int RunFamilies(std::span<const Family> families, const SCommand& command);
    bool RunFileCommand(const SCommand& command, int& result);
    bool RunLayerCommand(const SCommand& command, int& result);
    bool RunToolCommand(const SCommand& command, int& result);
    bool RunCanvasCommand(const SCommand& command, int& result);
    bool RunEditCommand(const SCommand& command, int& result);
    bool RunPanelCommand(const SCommand& command, int& result);
    bool RunPodCommand(const SCommand& command, int& result);
    bool RunColourCommand(const SCommand& command, int& result);
    bool RunAidCommand(const SCommand& command, int& result);
    bool RunGeneralCommand(const SCommand& command, int& result);
    bool RunContentCommand(const SCommand& command, int& result);
    bool RunLayerArgument(const SCommand& command, int& result);
    bool RunToolArgument(const SCommand& command, int& result);
    bool RunCanvasArgument(const SCommand& command, int& result);
    bool RunColourArgument(const SCommand& command, int& result);
    bool RunAidArgument(const SCommand& command, int& result);
    bool RunFileArgument(const SCommand& command, int& result);
    // The cursor settings, run by the cursor manager; the menu's style
    // choices and toggles become those settings' commands.
    bool RunCursorArgument(const SCommand& command, int& result);
    bool RunCursorCommand(const SCommand& command, int& result);
    // The tool presets' commands go to the preset manager.
    bool RunPresetCommand(const SCommand& command, int& result);
    // The toolbox's commands go to the toolbox.
    bool RunToolboxCommand(const SCommand& command, int& result);
    // The steps some commands share.
    int TransformLayer(int32_t layer, gCCmdTarget* target);
    int TransformAllLayers(gCCmdTarget* target);
    int ToggleLayerProperty(int dataID, uint32_t command, int32_t layer, gCCmdTarget* target);
    int SetLayerPair(int dataID, uint32_t command, int64_t value);
    int StepToolSize(float step);
    int StepToolPressure(float step);
    // Reads the flag, inverts it and runs the command of the second tier
    // with the address of the new state; a failing read is returned.
    int ToggleThrough(int dataID, uint32_t command, gCCmdTarget* target);
    // With a value the int it points to becomes the state, else the state
    // is read and inverted; written as the record {state}.
    int SetOrToggle(int dataID, int64_t value);
    int ResetCanvasScale(gCCmdTarget* target);
    int ResetCanvasPosition();
    int ChangeSymmetryAxes(int add);
    int AutoConnectToggle();
    // Tells the user that the live painting account was forgotten.
    int ShowAccountCleared(uint32_t command);
    // Hands the event to the sink, when one is installed.
    void SendCommandEvent(const SCommandEvent& event);
    template <typename Deliver>
    static void ForEachEventSink(Deliver deliver);

    // The commands that add a user category to a collection.
    bool RunCategoryCommand(const SCommand& command, int& result);
    // The pane joins the live panes; when it cannot, it is deleted (false).
    bool KeepLivePanel(CUIPanel* panel);
    // The image file given, or chosen under the location, opened: 0; kErrHandled
    // when cancelled or shown (a file that is not an image with the code);
    // else the chooser's failure, shown.
    int OpenChosenImage(const gCFRef* file, uint32_t location, int notImageCode, gCFRef& chosen, gCFile& opened);
    // The canvas settings a painting made from an image starts from.
    void NewPaintingCanvas(CCanvasInfo& canvas, CColouredPaperInfo& paper);
    // The steps of Setup and DeletePanels.
    void ReadStylusSettings();
    int SetupSound();
    int OpenUIResources();
    void MakeStartPanes();
    void EndModalDisplays();
    // Makes the slot's sub-manager: 0, or 24 when its maker fails.
    int MakeSubManager(ESubManager slot);
    template <class T> T ReadPref(uint32_t record, T fallback) const;
    int ApplyPersistencyRecord(gCStream& data, uint32_t id, int64_t length);
    int StateFileRef(const gCString& name, gCFRef& file) const;

    // The steps of ProcessData.
    void SendToolGroupEvent(const void* data, int64_t size);
    // The ids this manager answers: true when the call ends here with answer.
    bool HandleOwnData(int id, const void* data, int64_t size, int set, int& answer);
    // The ids of live painting, the same way.
    bool HandleCollabData(int id, const void* data, int64_t size, int& answer);
    // The friend commands of both tiers (the friend's id as the value).
    bool RunFriendCommand(const SCommand& command, int& result);
    // The data of a stroke or a drag: whether the id was one of them.
    bool HandleDragData(int id, const void* data, int64_t size);
    // The int32 kept for the id, which a get writes out and a set takes; null for other ids.
    int32_t* KeptValue(int id);
    // Makes sure the adjustment pane that the id (and for kDataLayerAdjustment
    // the kind at the record's second int32) names exists.
    void EnsureAdjustmentPane(int id, const void* data, int64_t size, int set);
    int Broadcast(int id, const void* data, int64_t size, int set);
    // A broadcast's end: the outermost takes the null entries out.
    void EndBroadcast();

    // A file chosen under the location id, to open or (open 0) to save
    // with the suggested name: 0 with the file, kErrHandled when
    // cancelled, else the failure, shown with the text.
    static int ChooseFileAt(uint32_t location, int open, const gCString& name, uint32_t failureText, gCFRef& file);
    // Writes the preferences and ends the application loop.
    int QuitApplication();
    // The layer a prompt is about: its custom data's, else the active one.
    static int32_t PromptLayer(CPV5Pane* prompt);
    // A layer change asked in a prompt: its failure reported, or the
    // painting redrawn; whether it was made.
    bool AnswerLayerChange(int rc);
    void ResizeFromPoint(SPointAnswer& answer);
    int AskAboutLayer(uint32_t promptID, const gCString& text, uint32_t question, int32_t layer, int32_t numeric);
    // Saves the current drawing aid of the save command as a named set;
    // unless confirmed, a name another set of the kind has asks first.
    int SaveDrawingAidSet(uint32_t command, const gCString& typed, int confirmed);
    // Whether a saved set of the kind (0 grid, 1 guides, 2 perspective) has the name, in any case.
    static bool DrawingAidSetNameTaken(int32_t kind, const gCString& name);
    static constexpr uint32_t kCmdSaveGuides = 3001000349u, kCmdSaveGrid = 3001000350u,
                              kCmdSavePerspective = 3001000351u;
    static constexpr int kDataCopyGridSet = int(0xFF001207);
    static constexpr int64_t kMaxSetNameLength = 64;

    static inline CPanelFactory* s_pPanelFactory = nullptr;
    static inline PackageFileTest s_pPackageFileTest = nullptr;
    static inline ZER3AVAzoride* s_pCurrent = nullptr;
    static std::array<ManagerMaker, kSubManagerCount> s_aManagerMakers;
    static inline void (*s_pTooltipEnded)() = nullptr;

    CBackdrop* m_pBackdrop = nullptr; // not owned; valid while m_BackdropLife is
    std::weak_ptr<int> m_BackdropLife;
    float m_rUIScale = -1.0f;
    std::unique_ptr<gCStringTable> m_pCommandStringTable;
    gCFile m_fUIResFile;
    std::unique_ptr<gCResourceIndex> m_pUIResIndex;
    std::vector<CPV3UIBaseObject*> m_aTargets; // not owned; null while a broadcast runs past a leaver
    int32_t m_nBroadcastDepth = 0;
    int32_t m_fPanelsDeleted = 0;
    std::array<std::unique_ptr<gCCmdTarget>, kSubManagerCount> m_aSubManagers;
    std::vector<CUIPanel*> m_aPanels;        // owned
    std::vector<CUIPanel*> m_aRemovedPanels; // owned, deleted later
    uint32_t m_nCommandCount = 0;
    int32_t m_fLargeLayerThumbs = 0;
    int32_t m_nComplementaryMode = 0;
    int32_t m_nColourPickerMode = 2;
    int32_t m_nPrecisePickerType = 2;
    static inline std::vector<CCommandEventSink*> s_aEventSinks;
    int32_t m_fPrefsWrittenForQuit = 0;
    int32_t m_fFullPrefsWritten = 0;
    int32_t m_nStartToolID = kDefaultStartTool;
    int32_t m_fUseRTSServices = 0;
    int32_t m_fUseWacomServices = 0;
    int32_t m_nKeptOption1 = 0;
    CPixel m_nStyleColour{0xFFD3FF4C};
    int32_t m_nKeptOption2 = 1;
    int32_t m_nSwatchDisplayMode = 0;
    uint32_t m_nUIMode = 0;
    int32_t m_fTemporaryClear = 0;
    int32_t m_nLightingMode = 0;
    int32_t m_nTempToolID = -1;
    int32_t m_fUseScreenScale = 1;
    int32_t m_fAnimatePanes = 1;
    int32_t m_nTooltipDelay = 500;
    gCString m_sTooltip;
    std::unique_ptr<CPV3ToolTip> m_pToolTip;
    std::unique_ptr<CStickerImportDlg> m_pStickerImportDialog;
    int32_t m_nQuickFlipState = 0;
    std::vector<CPV3PanelHideData> m_aDragCheckPanels;
    std::vector<CPV5Pane*> m_aDragHiddenPanes;   // not owned
    std::vector<CWidget*> m_aDragCheckWidgets;   // not owned
    std::vector<CWidget*> m_aDragHiddenWidgets;  // not owned
    std::vector<CDragCheckClient*> m_aDragCheckClients; // not owned

    CPV3PersistencyManager* m_pPreferences; // not owned
    int32_t m_fInterfaceSounds = 1;
    int32_t m_fAgreementAccepted = 0;
    std::unique_ptr<CHFMSound> m_pSound;
    static inline CCollabNotifications::Maker s_pNotificationsMaker = nullptr;
    static inline CCollabCommandChannel* s_pCommandChannel = nullptr;
    std::unique_ptr<CCollabNotifications> m_pCollabNotifications;
};
