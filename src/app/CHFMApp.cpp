#include "app/CHFMApp.h"
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CAppWindowGeometry.h"
#include "app/CCursorHost.h"
#include "app/CHFMBackbone.h"
#include "app/CHFMBackdrop.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "app/CUIModule.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "text/CRichTextPsdMeasure.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gFourCC.h"
#include "formats/gCImageIO.h"
#include "framework/gCStringTable.h"
#include "framework/CThreadGroup.h"
#include "framework/CMacWindow.h"
#include "framework/CWindowBase.h"
#include "framework/DesktopRects.h"
#include "platform/PlatformFileOps.h"
#include "platform/PlatformStartupTrace.h"
#include "text/CTextRenderer.h"
#include "text/gCFont.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The application's name (string 150167) and the painting's default name.
constexpr uint32_t kAppNameString = 150167;
constexpr uint32_t kFirstPaintingName = 3000000534u;
// The splash's start-up step while the main window is made.
constexpr uint32_t kCreatingWindowString = 3000000209u;
constexpr int32_t kMaxKeptGenerations = 26;

gCString Text(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

// The main backdrop as its resource record builds it.
CBackdrop* MakeMainBackdrop(float scale)
{
    return CHFMBackdrop::CreateFromRes(Text(u"Main backdrop"), scale);
}

} // namespace

// The framework's constructors have run. The image codec serves the layers
// below the formats; the text services start with the application object
// (the font configuration a little later, in Initialize) and end with it.
CBackdropBase* CHFMApp::NewBackdrop() {
    return new CBackdrop;
}

CHFMApp::CHFMApp() {
    platform::TraceStartup("app-object");
    gCImageCodec::Install(&gCImageIO::Codec());
    // Text layers written to PSD files describe their layout as measured here.
    static CRichTextPsdMeasure s_PsdMeasure;
    gCPsdTextMeasure::Install(&s_PsdMeasure);
    CTextRenderer::BuildGammaLUT(1.3f);
    SetMacType(int(gFourCC("PVTG")));
    SetResourceFolderName(Text(u"Resources"));
    platform::TraceStartup("app-object-ready");
}

CHFMApp::~CHFMApp() {
    CloseSplash();
    EndUIManager();
    m_pBackbone.reset();
    gCFont::ShutDownManager();
    ClearLanguageFolders();
    // The session's temporary files end with it.
    platform::RemoveScratchFolder();
}

// --- Start-up ------------------------------------------------------------------------

// The desktop's font configuration is first needed after the first frame:
// it loads on the pool while the window and the first painting are made.
int CHFMApp::Initialize(gCString commandLine) {
    CThreadGroup fonts;
    if (fonts.RunThread([](void*) { gCFont::InitializeManager(); }, nullptr) != kErrNone)
        gCFont::InitializeManager();
    const int rc = StartWithPainting(commandLine);
    fonts.WaitForThreads();
    // A start that failed leaves no splash behind its report.
    if (rc != kErrNone)
        CloseSplash();
    return rc;
}

int CHFMApp::StartWithPainting(const gCString& commandLine) {
    // Temporary files go to a folder of this run that only this user can enter.
    const std::string scratch = platform::ScratchFolder();
    if (scratch.empty())
        return kErrFileReadWrite;
    gCString scratchPath;
    scratchPath.CopyStringUtf8(scratch);
    m_cScratchFolder.SetReference(scratchPath);
    DoSplash();
    InstallDefaultContent();
    if (int rc = InitPreferences())
        return rc;
    platform::TraceStartup("preferences");
    if (int rc = InitBackbone())
        return rc;
    platform::TraceStartup("backbone");
    InitUIManager();
    CBackdrop* backdrop = MakeMainBackdrop(m_rUIScale);
    if (!backdrop) {
        ShowErrorMessage(kErrResourceRead, Text(u"Error getting Pictova Backdrop from resources."));
        return kErrResourceRead;
    }
    backdrop->SetName(AppEntry(kAppNameString) + Text(u" 3"));
    platform::TraceStartup("backdrop");
    if (int rc = SetupUIManager(backdrop)) {
        delete backdrop;
        return rc;
    }
    if (int rc = CreateAppWindow(backdrop)) {
        if (!m_pMainWnd || m_pMainWnd->Backdrop() != backdrop)
            delete backdrop;
        return rc;
    }
    platform::TraceStartup("window");
    // Live painting failing to start (its log-in included) leaves the painting program running.
    if (m_pBackbone)
        (void)m_pBackbone->Module(CHFMBackbone::kCollab)->StartAfterWindow();
    if (m_pUIManager && m_pUIManager->DoPostConstructionSetup() != kErrNone)
        return kErrCreateObject;
    EndSplash();
    StartHeartbeat();
    HandlePostLaunchEvents();
    OpenLaunchFiles(commandLine);
    backdrop->InvalidateClient(1);
    Show();
    platform::TraceStartup("shown");
    return kErrNone;
}

int CHFMApp::InitPreferences() {
    m_pPreferences = std::make_unique<CPV3PersistencyManager>();
    m_pPreferences->SetupManager();
    m_pPreferences->GetPersistedData(kPrefHighResDisplay, &m_fHighResDisplay);
    gCPoint position{0, 0};
    m_pPreferences->GetPersistedData(kPrefWindowPosition, &position);
    m_rUIScale = ScaleFactorForWindowAtPoint(position);
    m_pFileLocations = std::make_unique<CPV3FileLocationManager>();
    return m_pFileLocations->SetupManager(m_pPreferences.get());
}

std::unique_ptr<CBackboneParts> CHFMApp::NewBackboneParts() {
    return m_pfnPartsMaker ? m_pfnPartsMaker() : std::make_unique<CBackboneParts>();
}

// Without a backbone nothing can be painted, so its failure ends start-up.
int CHFMApp::InitBackbone() {
    m_pBackbone = std::make_unique<CHFMBackbone>(NewBackboneParts());
    gCCmdTarget::SetBackboneModule(m_pBackbone.get());
    if (int rc = m_pBackbone->InitBackbone()) {
        gCCmdTarget::SetBackboneModule(nullptr);
        m_pBackbone.reset();
        return rc;
    }
    if (m_pPreferences)
        m_pBackbone->Parts().ReadPreferences(*m_pPreferences);
    return kErrNone;
}

std::unique_ptr<CUIModule> CHFMApp::NewUIManager() {
    return m_pfnUIMaker ? m_pfnUIMaker(m_pPreferences.get()) : nullptr;
}

int CHFMApp::ReadStoredWindow(gCPoint& size, gCPoint& position, int& fFullScreen, bool& fPositionStored) {
    size = gCPoint{-1, -1};
    position = gCPoint{-1, -1};
    fFullScreen = 0;
    fPositionStored = false;
    if (!m_pPreferences)
        return kErrNone;
    m_pPreferences->GetPersistedData(kPrefWindowSize, &size);
    m_pPreferences->GetPersistedData(kPrefFullScreen, &fFullScreen);
    fPositionStored = m_pPreferences->GetPersistedData(kPrefWindowPosition, &position) == kErrNone;
    gCString scratch;
    if (m_pPreferences->GetPersistedData(kPrefScratchFolder, &scratch) == kErrNone && !scratch.IsEmpty()) {
        gCFolderRef folder;
        if (folder.SetReference(scratch) == kErrNone)
            SetBackboneData(int(kDataScratchFolder), &folder, sizeof folder);
    }
    int32_t generations = -1;
    m_pPreferences->GetPersistedData(kPrefKeptGenerations, &generations);
    if (generations >= 0) {
        generations = std::min(generations, kMaxKeptGenerations);
        SetBackboneData(int(kDataKeptGenerations), &generations, sizeof generations);
    }
    return kErrNone;
}

int CHFMApp::CreateAppWindow(CBackdrop* backdrop) {
    using namespace AppWindowGeometry;
    SetSplashString(int32_t(kCreatingWindowString));
    if (!backdrop)
        return kErrCreateObject;
    gCPoint size, position;
    int fFullScreen = 0;
    bool fPositionStored = false;
    ReadStoredWindow(size, position, fFullScreen, fPositionStored);
    gCRect mainScreen;
    gDesktopRect(mainScreen, nullptr);
    size = StartSize(size, mainScreen);
    m_ptUIWindowSize = size;
    size = LimitSize(size);
    gCRect screen;
    gDesktopRectForPoint(screen, CentreOf(position, size), 0);
    const SFitted fitted = FitToScreen(position, size, fPositionStored, screen);
    const gCRect& r = fitted.rect;
    const gCPoint windowSize{r.right - r.left, r.bottom - r.top};

    gCRect paintingScreen;
    gDesktopRectForPoint(paintingScreen, CentreOf(gCPoint{r.left, r.top}, windowSize), 0);
    const int topRoom = m_pUIManager ? m_pUIManager->CanvasTopRoom() : 0;
    const gCPoint painting = FirstPaintingSize(m_rUIScale, windowSize, fFullScreen != 0, paintingScreen, 0, topRoom);
    CProjectInfo info;
    info.m_nWidth = painting.x;
    info.m_nHeight = painting.y;
    info.m_sName = AppEntry(kFirstPaintingName);
    SetBackboneData(int(kDataStartFirstPainting), &info, sizeof info);

    const int rc = MakeWindow(backdrop, -1, WindowFlags(fFullScreen != 0, fitted.fUsePosition),
                              gCRPoint{float(windowSize.x), float(windowSize.y)}, gCRPoint{float(r.left), float(r.top)},
                              nullptr, 1);
    if (rc != kErrNone) {
        if (rc != kErrCancelled)
            ShowErrorMessage(rc, Text(u"Error creating a new Pictova window."));
        return rc;
    }
    RegisterDropTargetTypes();
    if (m_pUIManager)
        m_pUIManager->SetupMenuBar();
    if (!fFullScreen)
        m_ptUIWindowSize = windowSize;
    SetSplashString(-1);
    return kErrNone;
}

int CHFMApp::HandlePostLaunchEvents() {
    if (!m_pPreferences)
        return kErrNone;
    m_pPreferences->GetPersistedData(kPrefExportQuality, &m_rExportQuality);
    int32_t multiThreading = 1;
    m_pPreferences->GetPersistedData(kPrefMultiThreading, &multiThreading);
    m_fMultiThreadEnabled = multiThreading;
    return kErrNone;
}

// The desktop window accepts dropped files and images on its own; they
// arrive through OSFilesDropped.
int CHFMApp::RegisterDropTargetTypes() {
    return kErrNone;
}

// --- Files from the command line and the desktop --------------------------------------

gCArray<gCString> CHFMApp::SplitLaunchFiles(const gCString& joined) {
    gCArray<gCString> files;
    joined.SplitString(files, unsigned('%'));
    for (int i = files.GetSize() - 1; i >= 0; --i) {
        TrimBlanks(files[i]);
        if (files[i].IsEmpty())
            files.RemoveAt(i, 1);
    }
    return files;
}

int CHFMApp::OpenLaunchFiles(const gCString& commandLine) {
    m_aLaunchFiles = SplitLaunchFiles(commandLine);
    if (m_aLaunchFiles.GetSize() == 0)
        return kErrNone;
    CBackdrop* backdrop = dynamic_cast<CBackdrop*>(MainBackdrop());
    if (backdrop)
        backdrop->SetRedrawPrevented(1);
    int32_t firstPainting = 0;
    GetBackboneData(int(kDataActiveDocument), &firstPainting, sizeof firstPainting);
    HandleDropFiles(m_aLaunchFiles, 1);
    m_aLaunchFiles.RemoveAll();
    int32_t documents = 0;
    GetBackboneData(int(kDataDocumentCount), &documents, sizeof documents);
    // The first, empty painting gives way to the files that opened.
    if (documents > 1 && SetBackboneData(int(kDataActivateDocument), &firstPainting, sizeof firstPainting) == kErrNone)
        SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
    if (backdrop)
        backdrop->SetRedrawPrevented(0);
    return kErrNone;
}

void CHFMApp::StylusIDChanged(uint64_t id) {
    if (m_pBackbone)
        m_pBackbone->StylusIDChanged(&id);
}

void CHFMApp::StylusFingerWheelChanged(float wheel) {
    if (m_pBackbone)
        m_pBackbone->StylusFingerWheelChanged(wheel);
}

void CHFMApp::DoCustomCursor() {
    CCursorHost::Get().DoCustomCursor();
}

int CHFMApp::Heartbeat() {
    // Panes that closed during the last events are deleted between events.
    if (m_pUIManager)
        m_pUIManager->Heartbeat();
    return m_pBackbone ? m_pBackbone->Heartbeat() : int(kErrNone);
}

int CHFMApp::OSFilesDropped(gCArray<gCString> names) {
    return HandleDropFiles(names, 0);
}

// Files from the desktop arrive with the address of their "%"-joined paths
// in the size argument (the delegate passes itself as the data).
int CHFMApp::Message(uint32_t id, void*, uint64_t size) {
    if (id == kMsgOpenFiles && size) {
        gCArray<gCString> files = SplitLaunchFiles(*reinterpret_cast<const gCString*>(uintptr_t(size)));
        if (files.GetSize() > 0) {
            CBackdrop* backdrop = dynamic_cast<CBackdrop*>(MainBackdrop());
            if (backdrop)
                backdrop->SetRedrawPrevented(1);
            HandleDropFiles(files, 0);
            if (backdrop)
                backdrop->SetRedrawPrevented(0);
        }
    } else if (id == CMacWindow::kMsgMenuCommand && m_pUIManager) {
        m_pUIManager->ExecuteCommand(uint32_t(size), 0, nullptr, ECommandOrigin::kUser);
    } else if (id == kMsgStartupFinished) {
        if (m_pPreferences)
            m_pPreferences->ProcessData(int(kMsgStartupFinished), nullptr, 0, 1);
        platform::TraceStartupShowingPainting();
        SetBackboneData(int(kMsgStartupFinished), nullptr, 0);
    }
    return kErrNone;
}

// --- Preferences ---------------------------------------------------------------------------

// The main window's size now; a window that fills the screen, or has no
// size yet, keeps the size it was made with.
gCPoint CHFMApp::CurrentWindowSize() const {
    const gCPoint size = m_pMainWnd && !m_pMainWnd->IsFullScreen() ? m_pMainWnd->WindowSize() : gCPoint{0, 0};
    return size.x < 1 || size.y < 1 ? m_ptUIWindowSize : size;
}

int CHFMApp::WritePreferences() {
    if (!m_pPreferences)
        return kErrHandled;
    gCMemFile records;
    gCPersistencyUtils::WritePersistencyData(&records, int(kPrefWindowSize), CurrentWindowSize());
    // Where the window stands, so that it and the panels beside it come back together.
    if (m_pMainWnd && !m_pMainWnd->IsFullScreen())
        gCPersistencyUtils::WritePersistencyData(&records, int(kPrefWindowPosition), m_pMainWnd->Position());
    gCPersistencyUtils::WritePersistencyData(&records, int(kPrefExportQuality),
                                             std::round(m_rExportQuality * 100.0f) / 100.0f);
    gCPersistencyUtils::WritePersistencyData(&records, int(kPrefMultiThreading), int(m_fMultiThreadEnabled));
    // The scratch folder (an empty path for none) and the kept generations, read back at window creation.
    gCFolderRef scratch;
    if (GetBackboneData(int(kDataScratchFolder), &scratch, sizeof scratch) == kErrNone)
        gCPersistencyUtils::WritePersistencyData(&records, int(kPrefScratchFolder), scratch.Reference());
    int32_t generations = -1;
    if (GetBackboneData(int(kDataKeptGenerations), &generations, sizeof generations) == kErrNone && generations >= 0)
        gCPersistencyUtils::WritePersistencyData(&records, int(kPrefKeptGenerations), int(generations));
    if (m_pFileLocations)
        m_pFileLocations->ProcessData(int(CPV3FileLocationManager::kWritePreferences), &records, 0, 1);
    if (m_pUIManager)
        m_pUIManager->WriteRecords(records);
    if (m_pBackbone) {
        m_pBackbone->PersistStylusSettings(&records);
        m_pBackbone->Parts().WritePreferences(records);
    }
    return m_pPreferences->SavePreferences(records);
}

// --- The user interface's manager --------------------------------------------------------

// It becomes the module the user-interface bus reaches as soon as it exists.
void CHFMApp::InitUIManager() {
    m_pUIManager = NewUIManager();
    if (m_pUIManager)
        gCCmdTarget::SetUIModule(m_pUIManager.get());
}

// The interface is set up around the main backdrop; its failure ends start-up.
int CHFMApp::SetupUIManager(CBackdrop* backdrop) {
    if (!m_pUIManager)
        return kErrNone;
    m_pUIManager->SetBackdrop(backdrop);
    m_pUIManager->SetUseScreenScale(m_fHighResDisplay);
    if (m_pUIManager->Setup() == kErrNone)
        return kErrNone;
    m_pUIManager->SetBackdrop(nullptr);
    return kErrCreateObject;
}

void CHFMApp::EndUIManager() {
    if (m_pUIManager && gCCmdTarget::UIModule() == m_pUIManager.get())
        gCCmdTarget::SetUIModule(nullptr);
    m_pUIManager.reset();
}
