#pragma once
#include "base/gCArray.h"
#include "base/gCFolderRef.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/CAppMac.h"
#include <memory>

class CBackdrop;
class CBackboneParts;
class CHFMBackbone;
class CPV3FileLocationManager;
class CPV3PersistencyManager;
class CTextList;
// For the splash window, the first-run content and the user interface's manager.
class CPaletteWindow;
class CTxWidget;
class CUIModule;
class CWidget;
class gCFRef;

// The painting application: the one global instance is the application
// object. It loads the texts and chooses the interface language, then builds
// the program in a fixed order, and leads the three ways out: the desktop's
// quit, the program's own quit and the forced shutdown.
class CHFMApp : public CApp {
public:
    // The id of the language menu entry that follows the system's language.
    static constexpr int32_t kSystemLanguage = 3000000268;
    // SetSelectedLanguage's answers for a bad choice and a file that cannot be written.
    static constexpr int32_t kErrLanguageIndex = 3000000210;
    static constexpr int32_t kErrLanguageWrite = 3000000211;

    CHFMApp();
    ~CHFMApp() override;

    // --- Start-up (the framework calls these in order) ---
    int InitResFile() override;
    int InitServices() override;
    int Initialize(gCString commandLine) override;
    CBackdropBase* NewBackdrop() override;
    int CreateAppWindow(CBackdrop* backdrop);
    int HandlePostLaunchEvents();
    int RegisterDropTargetTypes();

    // --- Messages and the run model ---
    int Message(uint32_t id, void* data, uint64_t size) override;
    int OSFilesDropped(gCArray<gCString> names) override;
    int ShowErrorMessage(int code, gCString detail) override;
    // The pen and its finger wheel, and the heartbeat, go to the backbone.
    void StylusIDChanged(uint64_t id) override;
    void StylusFingerWheelChanged(float wheel) override;
    int Heartbeat() override;
    // The custom cursor of a palette window's widget, through the cursor host.
    void DoCustomCursor() override;

    // --- Quitting ---
    int DoOSShutDown() override;
    void DoSystemQuit() override;
    int ExitApp() override;
    void TriggerAppTermination();

    // --- Languages ---
    int SetupLanguageCode();
    static int GetCurrentPictovaLanguageFolder(gCFolderRef* pFolder);
    static int GetPictovaLanguageResourceFolder(gCFolderRef* pFolder);
    int GetFormattedLanguageList(CTextList* pList);
    int SetSelectedLanguage(int32_t language);
    int SetSelectedLanguage(const gCString& code);
    int UpdateLanguagePreferenceFile();
    int ReplaceStringSubset(uint32_t id, const gCString& find, const gCString& replacement);
    int SetupOEMRequirements();
    int SetupBuildVariantRequirements();
    // The code of an operating-system language id; empty for none.
    static gCString LanguageCodeForOSID(int id);
    // The position of the language folder whose name equals the code
    // without regard to case; -1 when none does.
    int FindLanguageFolder(const gCString& code) const;
    // The language the user chose, which the next start takes: a folder's
    // index, or kSystemLanguage for the system's language (also when none
    // was ever chosen).
    int32_t ChosenLanguage() const;

    // Splits a "%"-joined list of paths, trimming each and dropping empty ones.
    static gCArray<gCString> SplitLaunchFiles(const gCString& joined);

    // --- Painting files ---
    // The texts of a failed open: a damaged painting (code 17), a file not opened or read.
    static constexpr uint32_t kStrPaintingInvalid = 3000000242u, kStrNotOpened = 3000000243u;
    // Painting files are bounded by their reader's checks, not by size.
    static constexpr uint64_t kMaxPaintingBytes = UINT64_MAX;
    // A regular file (no pipe, device or folder) that opens for reading is
    // at the path: only such a file is opened as a painting.
    static bool IsOpenablePainting(const gCString& path);
    // A regular file that is a painting file or a layered PSD file.
    static bool IsPaintingFile(const gCString& path);
    // Opens the painting file as a new active document; a failure is shown
    // and leaves no new document behind. The open request's result.
    static int OpenPaintingFile(const gCFRef& file);

    const gCString& LanguageCode() const { return m_sLanguageCode; }
    const gCArray<gCFolderRef*>& LanguageFolders() const { return m_aLanguageFolders; }
    const gCFolderRef& ScratchFolder() const { return m_cScratchFolder; }
    float ExportQuality() const { return m_rExportQuality; }
    // The quality of exported JPEG files, 0 to 1.
    void SetExportQuality(float quality) { m_rExportQuality = quality > 0.0f ? (quality < 1.0f ? quality : 1.0f) : 0.0f; }
    int ModalCount() const { return m_nModalCount; }
    // The main backdrop has connected the interface.
    void SetInterfaceReady() { m_fInterfaceReady = 1; }
    int InterfaceReady() const { return m_fInterfaceReady; }
    CHFMBackbone* Backbone() const { return m_pBackbone.get(); }
    CPV3PersistencyManager* Preferences() const { return m_pPreferences.get(); }
    CPV3FileLocationManager* FileLocations() const { return m_pFileLocations.get(); }
    // The window size handed to the interface before it is limited.
    gCPoint StoredWindowSize() const { return m_ptUIWindowSize; }
    // Writes the settings this object keeps, and the file-location table's, to the preferences file.
    int WritePreferences();
    gCPoint CurrentWindowSize() const;

protected:
    // The parts the backbone owns that higher layers provide.
    virtual std::unique_ptr<CBackboneParts> NewBackboneParts();

public:
    // What NewBackboneParts makes when set: the program hands in the maker of
    // the higher layers' parts, which this layer cannot name.
    using PartsMaker = std::unique_ptr<CBackboneParts> (*)();
    static void SetPartsMaker(PartsMaker maker) { m_pfnPartsMaker = maker; }
    static PartsMaker GetPartsMaker() { return m_pfnPartsMaker; }
    // What NewUIManager makes when set: the user interface's manager, from
    // the layer above, given the preferences (which outlive it).
    using UIMaker = std::unique_ptr<CUIModule> (*)(CPV3PersistencyManager* prefs);
    static void SetUIMaker(UIMaker maker) { m_pfnUIMaker = maker; }
    // Whether the program runs at the screen's backing scale, as it started.
    int32_t HighResDisplay() const { return m_fHighResDisplay; }

protected:
    // Makes the backbone, registers it as the backbone module and sets it up.
    virtual int InitBackbone();
    // The user interface's manager; none without an installed maker.
    virtual std::unique_ptr<CUIModule> NewUIManager();
    // Opens the files as the drop manager does (fAtLaunch at start-up):
    // each painting file through the backbone's open request, in order.
    virtual int HandleDropFiles(gCArray<gCString>& files, int fAtLaunch);
    // Saves the active document as File Save does; until documents can be
    // saved, the shutdown keeps every document that asks to be saved.
    virtual int SaveActiveDocument() { return kErrNotImplemented; }

private:
    int StartWithPainting(const gCString& commandLine);
    int InitPreferences();
    int OpenLaunchFiles(const gCString& commandLine);
    int ReadStoredWindow(gCPoint& size, gCPoint& position, int& fFullScreen, bool& fPositionStored);
    int AskAboutModifiedDocument(int32_t id);
    int StoredLanguageCode(gCString& code);
    int LoadBaseFont();
    void ClearLanguageFolders();

    gCString m_sLanguageCode;
    // As stored in the language preference file ("??" for the system's language).
    gCString m_sChosenLanguageCode;
    gCArray<gCFolderRef*> m_aLanguageFolders; // owned
    int32_t m_fInterfaceReady = 0;
    int32_t m_nModalCount = 0;
    gCFolderRef m_cScratchFolder;
    float m_rExportQuality = 0.85f;
    int32_t m_fMultiDocument = 1;
    gCArray<gCString> m_aLaunchFiles;
    // Held here until the interface manager that owns them exists.
    std::unique_ptr<CHFMBackbone> m_pBackbone;
    std::unique_ptr<CPV3PersistencyManager> m_pPreferences;
    static inline PartsMaker m_pfnPartsMaker = nullptr;
    static inline UIMaker m_pfnUIMaker = nullptr;
    std::unique_ptr<CPV3FileLocationManager> m_pFileLocations;
    int32_t m_fHighResDisplay = 0;
    float m_rUIScale = 1.0f;
    gCPoint m_ptUIWindowSize{-1, -1};

    // The splash window shown during start-up, the first-run content copied
    // into the application data folder once, and the user interface's manager.
public:
    // The marker that the first-run content was copied, in the content folder.
    static constexpr const char16_t* kContentMarkerName = u"demoresources_installed.prs";
    int DoSplash();
    // The start-up step shown on the splash: a string id, or -1 to clear it.
    int SetSplashString(int32_t id);
    int EndSplash();
    int InstallDefaultContent();
    // 1 when the first-run content counts as copied.
    int ResourcesInstalled();
    void WriteResourceInstalledFile();
    // The folder the first-run content is copied to (created only by the copy).
    static int GetContentFolder(gCFolderRef* pFolder);
    static int GetContentMarker(gCFRef* pRef);
    CPaletteWindow* SplashWindow() const { return m_pSplashWindow; }
    CTxWidget* SplashProgressLabel() const { return m_pSplashProgressLabel; }
    CUIModule* UIManager() const { return m_pUIManager.get(); }
    // The interface scale of the main window's screen.
    float UIScale() const { return m_rUIScale; }

private:
    void InitUIManager();
    int SetupUIManager(CBackdrop* backdrop);
    void EndUIManager();
    int ShowSplashPicture(CWidget* picture, float scale);
    void CloseSplash();
    void AddSplashLogo(CWidget* picture);
    int CopyDocumentsContent(gCFolderRef& destination);

    CPaletteWindow* m_pSplashWindow = nullptr; // owned (destroyed by EndSplash)
    CTxWidget* m_pSplashProgressLabel = nullptr;
    std::unique_ptr<CUIModule> m_pUIManager;
    // Scratch files, menu lists, interface state files and the forced shutdown.
public:
    static constexpr int32_t kTempNameTries = 100;
    // A new empty file "<prefix>_XXXXXX.tmp" in the scratch folder, made
    // exclusively (readable by this user only, never through a link): 0 with
    // the result naming it; 18 when all 100 names tried were taken, 6 for a
    // prefix that holds "/", else the code of the failed create. A name that
    // exists is never handed out.
    int CreateTempFileRef(gCFRef& result, gCString prefix);
    void DeleteTempFileReference(gCFRef& file);
    // The candidate name of the prefix at the seed.
    static gCString TempFileName(const gCString& prefix, uint32_t seed);
    // The seed of the next name; the first name otherwise takes the clock's.
    static void SetTempNameSeed(uint32_t seed);
    int PopulateMRUList(CTextList* pList);
    // The filters menu: its fixed entries, the plug-ins' categories and
    // Redo Last Filter, then the program's own adjustments. Returns the
    // number of categories.
    int PopulatePluginList(CTextList* pList);
    // A filter's menu text: ">" becomes a space, "*" an "o", "+" a "-".
    static gCString FilterMenuText(const gCString& name);
    // The plug-ins' categories and Redo Last Filter, appended.
    int32_t AddPluginFilters(CTextList* pList);
    // "Pictova", the state number limited to 0 ... 99 in three digits, and the extension.
    static gCString StateFileName(int32_t state);
    int SaveState(int32_t state);
    int RestoreState(int32_t state);
    void WipeState(int32_t state);
    int HasSavedState(int32_t state);
    // Live painting in this run: off until the preferences are read.
    static int32_t PaintLinkEnabled() { return m_fPaintLinkEnabled; }
    // Sets it for this run and the next.
    static void SetPaintLinkEnabled(int32_t fEnabled) { m_fPaintLinkEnabled = m_fPaintLinkChosen = fEnabled; }
    // The user's choice in the preferences, which the next start takes up
    // (this run keeps what it started with).
    static int32_t PaintLinkChosen() { return m_fPaintLinkChosen; }
    static void ChoosePaintLink(int32_t fEnabled) { m_fPaintLinkChosen = fEnabled; }
    // Compare procedures of QuickSort's pointer form over file references,
    // folder references and strings: by name, without regard to case.
    static int FileAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long nContext);
    static int FolderAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long nContext);
    static int StringAlphaSortProc(const void* pFirst, const void* pSecond, unsigned long long nContext);
    // Saves a modified painting as the restart painting, then quits.
    int ForceShutdown(int) override;

protected:
    // The interface manager's records in a state file, and reading them back
    // with the tool it stored. Until that manager exists: the per-pen
    // states, and the tool in use.
    virtual int WriteInterfaceState(gCFRef& file);
    virtual int ReadInterfaceState(const gCString& name, int32_t& tool);

private:
    int EnsureScratchFolder();
    static inline uint32_t m_snTempSeed = 0;
    static inline bool m_sfTempSeeded = false;
    static inline int32_t m_fPaintLinkEnabled = 0;
    static inline int32_t m_fPaintLinkChosen = 0;
};
