#pragma once
#include "base/CPixel.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CHFMSound;
class CPanelFactory;
class CUIPanel;
class CWidget;
class CPV3PersistencyManager;
class gCFRef;
class gCMemFile;

// The user interface's manager, in the form the application core needs of
// it so far: the module that the user-interface bus reaches, holding the
// interface sounds with their switch and the agreement-accepted flag, both
// kept in the preferences.
class ZER3AVAzoride : public gCCmdTarget {
public:
    static constexpr uint32_t kPrefInterfaceSounds = 0xFF003013;   // flag, 1 when missing
    static constexpr uint32_t kPrefAgreementAccepted = 0xFF003EA8; // flag

    // The preferences (may be null) outlive this object.
    explicit ZER3AVAzoride(CPV3PersistencyManager* prefs);
    ~ZER3AVAzoride() override;
    ZER3AVAzoride(const ZER3AVAzoride&) = delete;
    ZER3AVAzoride& operator=(const ZER3AVAzoride&) = delete;

    // Reads the stored switches and loads the interface sounds: kErrNone, or
    // kErrCreateObject when the sound holder cannot be made.
    int Setup();
    // UI data: ask whether to rasterize text and sticker layers; the
    // answer goes back as backbone data (0 cancel, 1 rasterize, 2 do not).
    static constexpr int kDataAskRasterize = int(0xFF001152);
    static constexpr int kDataRasterizeAnswer = int(0xFF001153);
    // The question's texts: title, message ("@" a line break), buttons.
    static constexpr uint32_t kStrRasterizeTitle = 3000000478u, kStrRasterizeMessage = 3000000479u,
                              kStrRasterizeButton = 3000000480u, kStrNoButton = 3000000017u,
                              kStrCancelButton = 3000000015u;

    // Interface sounds go to the sound holder, the rasterize question to
    // the desktop; everything else is not handled.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    // Asks the rasterize question and sends the answer: 0.
    static int AskRasterize();
    // Adds this manager's records to the preferences being written.
    int WriteRecords(gCMemFile& records) const;

    // --- Managers of the higher layers ---
    // Each installed maker makes one manager at the end of Setup, in the
    // order installed (null when it fails, which ends Setup with
    // kErrCreateObject); the manager owns them until it ends, and hands
    // them the preferences being written with kDataWritePreferences.
    using ManagerMaker = std::unique_ptr<gCCmdTarget> (*)(ZER3AVAzoride& manager);
    static void InstallManagerMaker(ManagerMaker maker);
    static constexpr int kDataWritePreferences = int(0xFF001118);

    // "eula.txt" in the current language folder, else in the Languages
    // folder: kErrNone with the reference set, kErrHandled when there is none.
    static int InitEULARef(gCFRef* pRef);

    int InterfaceSounds() const { return m_fInterfaceSounds; }
    void SetInterfaceSounds(int on) { m_fInterfaceSounds = on ? 1 : 0; }
    int AgreementAccepted() const { return m_fAgreementAccepted; }
    void SetAgreementAccepted(int accepted) { m_fAgreementAccepted = accepted ? 1 : 0; }
    CPV3PersistencyManager* Preferences() const { return m_pPreferences; }
    CHFMSound* Sounds() const { return m_pSounds.get(); }

    // --- Panes (made on demand by panel id, at most one live pane per id) ---
    // The program installs the factory of the pane framework; without one no
    // pane is made.
    static void SetPanelFactory(CPanelFactory* factory) { s_pPanelFactory = factory; }
    // The manager that exists now (the last one made), or null.
    static ZER3AVAzoride* Current() { return s_pCurrent; }
    // The live pane of the id, else a new one from the factory, or null.
    CUIPanel* CreatePanel(int32_t panelID, gCCmdTarget* target, CWidget* parent);
    // The first live pane of the id; with create, CreatePanel when none.
    CUIPanel* GetPanel(int32_t panelID, gCCmdTarget* target, int create, CWidget* parent);
    // Shows the pane of the id (made on first use) with the value; with
    // toggle a visible pane hides. 0; failures are shown to the user.
    int ShowPanel(int32_t panelID, int64_t value, gCCmdTarget* target, int toggle, int redraw, CWidget* parent);
    // The pane leaves the live list; it is deleted later, once no call of
    // its own is under way (DeleteRemovedPanels).
    void RemovePanel(CUIPanel* panel);
    void DeleteRemovedPanels();
    int PanelCount() const { return int(m_aPanels.size()); }
    // The interface objects that hear the user-interface data this manager
    // does not answer itself.
    int RegisterTarget(gCCmdTarget* target);
    int RemoveTarget(gCCmdTarget* target);

    // --- What the panes and controls read of the interface ---
    // The highlight colour of the interface, the lighting style (0 light,
    // any other value dark), whether panes fade in and out, and how long
    // the pointer rests on a control before its tooltip shows.
    CPixel StyleColour() const { return m_nStyleColour; }
    void SetStyleColour(CPixel colour) { m_nStyleColour = CPixel(colour.m_nValue | 0xFF000000u); }
    int LightingMode() const { return m_nLightingMode; }
    void SetLightingModeValue(int mode) { m_nLightingMode = mode; }
    int AnimatePanes() const { return m_fAnimatePanes; }
    void SetAnimatePanes(int animate) { m_fAnimatePanes = animate ? 1 : 0; }
    int TooltipDelay() const { return m_nTooltipDelay; }
    // The tooltip a control asks for: its text, or a command's name. The
    // text stays up until EndToolTip, which tells the hook (the controls
    // then look for a tooltip again).
    int DoTooltip(const gCString& text)
    {
        m_sTooltip = text;
        return kErrNone;
    }
    int DoTooltipWithID(int32_t commandID);
    int EndToolTip(int, int);
    const gCString& TooltipText() const { return m_sTooltip; }
    static void SetTooltipEndHook(void (*hook)()) { s_pTooltipEnded = hook; }
    // The panel states of the panes (made by the pane framework, owned here).
    gCCmdTarget* PanelStateManager() const { return m_pPanelStateManager.get(); }
    void SetPanelStateManager(std::unique_ptr<gCCmdTarget> manager) { m_pPanelStateManager = std::move(manager); }

    // --- Commands ---
    enum ECommand : uint32_t {
        kCmdFileNew = 3001000002u,
        kCmdFileOpen = 3001000003u,
        kCmdFileSave = 3001000004u,
        kCmdFileSaveAs = 3001000005u,
        kCmdFileClose = 3001000012u,
        kCmdImportImageToLayer = 3001000033u,
        kCmdQuit = 3001000241u,
        kCmdDocumentsPanel = 3001000358u,
        kCmdNextDocument = 3001000359u,
        kCmdPreviousDocument = 3001000360u,
        kCmdShowSavePrompt = 3001000418u,
    };
    static constexpr int32_t kPanelSavePrompt = 1000, kPanelNewFile = 2000, kPanelDocuments = 155600;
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

    // The main window's menu bar: File (New, Open…, Import Image to Layer…,
    // Close, Save, Save As…, Quit) and Window (Documents); each item runs its
    // command. 0, or 8 without a main window.
    int SetupMenuBar();
    // The titles of the two menus.
    static constexpr uint32_t kStrFileMenu = 3001000001u, kStrWindowMenu = 3001000357u;

    // Runs a command with its argument: its result (0 for an unknown one).
    int ExecuteCommand(uint32_t command, int64_t argument);
    uint32_t CommandCount() const { return m_nCommandCount; }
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
    int RequestQuit();
    int PrefsWrittenForQuit() const { return m_fPrefsWrittenForQuit; }
    // Whether the save prompt can be shown (the pane framework is installed).
    static int CanAskToSave() { return s_pPanelFactory ? 1 : 0; }

    // --- Opening and importing files ---
    // File-location ids of the choosers: painting files, images to import.
    static constexpr uint32_t kLocationPaintings = 0xFF004101u, kLocationImports = 0xFF00410Cu;
    // The texts of failures: no file from the chooser (paintings, imports),
    // an invalid painting file (code 17), a file not opened or read, not an image.
    static constexpr uint32_t kStrNoPaintingChosen = 3000000240u, kStrNoImportChosen = 3000000241u,
                              kStrPaintingInvalid = 3000000242u, kStrNotOpened = 3000000243u,
                              kStrNotAnImage = 3000000239u;
    // Opens the painting file (with none, one the user chooses) as a new
    // active document: 0; failures are shown to the user.
    int DoLoadFile(const gCFRef* file, int);
    // Opens the painting file as a new active document; a failure is shown
    // and leaves no new document behind. The open request's result.
    static int OpenPaintingFile(const gCFRef& file);
    // Painting files are bounded by their reader's checks, not by size.
    static constexpr uint64_t kMaxPaintingBytes = UINT64_MAX;
    // A regular file (no pipe, device or folder) that opens for reading is
    // at the path: only such a file is opened as a painting.
    static bool IsOpenablePainting(const gCString& path);
    // Reads the image file (with none, one the user chooses) and adds it to
    // the active painting as a new layer, ready to be placed: 0 (also when
    // the chooser was cancelled or the image unreadable, which the user is
    // shown), kErrInvalidObject without a painting, else the failure.
    int DoLayerImport(const gCFRef* file);
    // The main window's title follows the active painting: its name, its
    // modified flag (UI data kDataDocumentDetails: saved, renamed, modified
    // or clean again) and which painting is active.
    static int UpdateWindowTitle();
    static constexpr int kDataDocumentDetails = int(0xFF00109E), kDataActiveDocumentChanged = int(0xFF001215);

private:
    // Hands UI data to the registered targets until one answers.
    int PassToTargets(int id, const void* data, int64_t size, int set);
    // A file chosen under the location id: 0 with the file, kErrHandled
    // when cancelled, else the failure, shown with the text.
    static int ChooseFileAt(uint32_t location, uint32_t failureText, gCFRef& file);
    // Writes the preferences and ends the application loop.
    int QuitApplication();
    static void ShowPaneError(uint32_t stringID);

    static inline CPanelFactory* s_pPanelFactory = nullptr;
    static inline ZER3AVAzoride* s_pCurrent = nullptr;
    static inline std::vector<ManagerMaker> s_aManagerMakers;
    std::vector<std::unique_ptr<gCCmdTarget>> m_aManagers;
    std::vector<CUIPanel*> m_aPanels;        // owned
    std::vector<CUIPanel*> m_aRemovedPanels; // owned, deleted later
    std::vector<gCCmdTarget*> m_aTargets;    // not owned
    uint32_t m_nCommandCount = 0;
    CPixel m_nStyleColour{0xFFD3FF4C};
    int32_t m_nLightingMode = 0;
    int32_t m_fAnimatePanes = 1;
    int32_t m_nTooltipDelay = 500;
    gCString m_sTooltip;
    static inline void (*s_pTooltipEnded)() = nullptr;
    std::unique_ptr<gCCmdTarget> m_pPanelStateManager;
    int32_t m_fPrefsWrittenForQuit = 0;

    CPV3PersistencyManager* m_pPreferences; // not owned
    int32_t m_fInterfaceSounds = 1;
    int32_t m_fAgreementAccepted = 0;
    std::unique_ptr<CHFMSound> m_pSounds;
};
