/*
 * Implements the application object: its start and end, the idle tick, message passing, cursor
 * switching, window creation and the loading of resource files. A tick enters through OnIdle,
 * usually by way of AppHeartbeat or LoopHeart, and goes on to the cursor, the sounds, the network,
 * the application and the windows; a nonzero result ends it early. The static members, such as the
 * application pointer, the main window and the window list, are shared by the whole program. The
 * constructor sets the default file names that InitResFile later reads, so a different folder or
 * language has to be set between the two. InitResFile then fills the indexes, the string table and
 * the scale handlers, which the destructor clears again.
 */
#include "framework/CAppBase.h"
#include "framework/CAppBaseServices.h"
#include "framework/CMacWindow.h"
#include "framework/CTabletServices.h"
#include "framework/CScaledImageHandler.h"
#include "framework/CThreadPool.h"
#include "framework/gCResourceObject.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCFRef.h"
#include "base/gCFTypeList.h"
#include "framework/CBackdropBase.h"
#include "platform/PlatformSystem.h"
#include <algorithm>
#include <charconv>
#include <new>

namespace {
// What the foundation reaches of the application while it exists.
CAppBaseServices g_Services;
} // namespace

CAppBase* CAppBase::m_pApp = nullptr;
CWindowBase* CAppBase::m_pMainWnd = nullptr;
// Plain pointers that WndChangeState adds and removes; the destructor here deletes none of the
// windows.
gCArray<CWindowBase*> CAppBase::m_awndWindows;
int32_t CAppBase::m_nProcessorCount = 1;
int32_t CAppBase::m_fMultiThreadEnabled = 1;
gCArray<CAppBase::SFactoryEntry> CAppBase::m_aObjectFactoryList;

// The application's own resource file name is left empty here, which InitResFile takes as a
// request for the system file's name.
CAppBase::CAppBase() {
    m_pApp = this;
    gCAppServices::Install(&g_Services);
    gCString version;
    version.CopyString(PICTOVA_VERSION);
    SetVersionFromText(version);
    SetRootsFromFolder(platform::ApplicationFolder());
    m_pThreadPool = new CThreadPool(20);
    m_sResourceFolderName = u"Resources";
    m_sSystemResourceFileName = u"system.trf";
    m_sSystemStringFileName = u"system.tsf";
}

CAppBase::~CAppBase() {
    m_AudioManager.AbortAll();
    for (CResourcePool& pool : m_aResourcePools)
        pool.Empty();
    for (int i = 0; i < m_aScaledImageHandlers.GetSize(); ++i)
        delete m_aScaledImageHandlers[i];
    m_aScaledImageHandlers.RemoveAll();
    delete m_pThreadPool;
    // With the pointer null, a RunThread call that arrives later, with multithreading on, gets
    // kErrResourceNotFound and does not touch the deleted pool.
    m_pThreadPool = nullptr;
    m_StringTable.ClearContents();
    // The indexes were set up with pointers to the file members, so they are cleared here, while
    // those files still exist; members are destroyed after this body has run.
    m_SystemResIndex.ClearContents();
    m_AppResIndex.ClearContents();
    m_ImageIndex.ClearContents();
    delete m_pTabletServices;
    m_pTabletServices = nullptr;
    if (m_fNetworkingStarted)
        ShutDownNetworking();
    m_aObjectFactoryList.RemoveAll();
    for (int i = 0; i < m_aHubs.GetSize(); ++i)
        delete m_aHubs[i];
    m_aHubs.RemoveAll();
    gCFTypeList::ClearOSImageTypeList();
    // An application object constructed later has put itself into m_pApp. The check keeps the end
    // of an older object from taking the pointer and the services away from it.
    if (m_pApp == this) {
        m_pApp = nullptr;
        gCAppServices::Install(nullptr);
    }
}

// The defaults are written first, so nothing of an earlier version survives a shorter text: "7.2"
// gives 7, 2 and build 0.
void CAppBase::SetVersionFromText(const gCString& version) {
    m_nVersionMajor = 1;
    m_nVersionMinor = 0;
    m_nVersionBuild = 0;
    gCArray<gCString> parts;
    int count = version.SplitString(parts, '.');
    if (count >= 1)
        m_nVersionMajor = parts[0].Int32();
    if (count >= 2)
        m_nVersionMinor = parts[1].Int32();
    if (count >= 3)
        m_nVersionBuild = parts[2].Int32();
}

void CAppBase::SetRootsFromFolder(std::string path) {
    // Trailing slashes must go first, or the search below would find the last one and take the
    // folder for its own parent. "/opt/app/" becomes "/opt/app", which gives the support root
    // "/opt/" and the application root "/opt/app/". A path without a slash gives an empty support
    // root.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    size_t slash = path.find_last_of('/');
    std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    m_sApplicationRoot.CopyStringUtf8(path + "/");
    m_sSupportRoot.CopyStringUtf8(parent);
}

gCString CAppBase::AppVersionString() const {
    gCString text;
    text.Format(u"%u.%u", unsigned(m_nVersionMajor), unsigned(m_nVersionMinor));
    return text;
}

gCString CAppBase::AppVersionStringBuild() const {
    gCString text;
    text.Format(u"%u.%u.%u", unsigned(m_nVersionMajor), unsigned(m_nVersionMinor), unsigned(m_nVersionBuild));
    return text;
}

// With multithreading switched off the job runs right here and is finished on return. Otherwise it
// may still be running after the return, so the data must stay valid until the job itself is done
// with it. Callers have to cope with both cases, for example by not holding a lock that the job
// needs.
int CAppBase::RunThread(void (*proc)(void*), void* data) {
    if (!m_fMultiThreadEnabled) {
        proc(data);
        return kErrNone;
    }
    if (!m_pThreadPool)
        return kErrResourceNotFound;
    auto* job = new (std::nothrow) CThreadPool::CSimpleJob(proc, nullptr);
    if (!job)
        return kErrOutOfMemory;
    m_pThreadPool->Run(job, data, 1);
    return kErrNone;
}

int CAppBase::RunThread(void (*proc)(void*, void*), void* user, void* data) {
    if (!m_fMultiThreadEnabled) {
        proc(user, data);
        return kErrNone;
    }
    if (!m_pThreadPool)
        return kErrResourceNotFound;
    // The first argument travels inside the job, the second one is handed over by Run.
    auto* job = new (std::nothrow) CThreadPool::CHandlerJob(proc, user, nullptr);
    if (!job)
        return kErrOutOfMemory;
    m_pThreadPool->Run(job, data, 1);
    return kErrNone;
}

// May be called again: the processor count is worked out anew and kept at 1 or more, while
// existing tablet services are left as they are.
int CAppBase::InitServices() {
    m_nProcessorCount = CalculateProcessorCount();
    if (m_nProcessorCount < 1)
        m_nProcessorCount = 1;
    if (m_pTabletServices)
        return kErrNone;
    m_pTabletServices = new (std::nothrow) CTabletServices;
    return m_pTabletServices ? m_pTabletServices->SetupServices() : kErrOutOfMemory;
}

// --- The run model -------------------------------------------------------

int CAppBase::OnIdle(uint32_t) {
    // Runs before all the checks below, so the cursor is updated even while the application closes
    // or its heartbeat is stopped; StopCursorHeart is the switch for it.
    CursorHeartbeat();
    // Finished sounds are cleaned up on every 256th tick, even while closing.
    if ((++m_nTickCount & 0xFF) == 0)
        m_AudioManager.GarbageCollection();
    if (m_fAppClosing)
        return kErrNone;
    // Comes before the m_fBeating test, so connections are still served while the heartbeat is
    // stopped.
    if (m_fNetworkingStarted)
        AppNetworkingHeartbeat();
    // kErrHandled tells a direct caller that the beat was skipped; AppHeartbeat turns it into
    // kErrNone.
    if (!m_fBeating)
        return kErrHandled;
    if (int r = Heartbeat())
        return r;
    if (!m_pMainWnd)
        return kErrNone;
    // Windows may close during a call, so the count is read again each time.
    for (int i = 0; i < m_awndWindows.GetSize(); ++i)
        if (int r = m_awndWindows[i]->OnRolloverTest())
            return r;
    // A second pass, so every rollover test of this tick is over before the first window beats. A
    // nonzero result from either pass keeps the remaining windows from getting their turn.
    for (int i = 0; i < m_awndWindows.GetSize(); ++i)
        if (int r = m_awndWindows[i]->Heartbeat())
            return r;
    return kErrNone;
}

// Callers treat a nonzero result as a reason to stop, so the harmless "handled" of a stopped
// heartbeat is hidden from them while real errors pass through.
int CAppBase::AppHeartbeat() {
    int r = OnIdle(0);
    return (r == kErrNone || r == kErrHandled) ? kErrNone : r;
}

// With beatFirst set, a failed beat returns at once and KeepAlive is skipped; otherwise KeepAlive
// runs before the beat, whatever the beat then returns.
int CAppBase::LoopHeart(int beatFirst) {
    if (beatFirst) {
        if (int r = AppHeartbeat())
            return r;
        KeepAlive();
        return kErrNone;
    }
    KeepAlive();
    return AppHeartbeat();
}

// The application itself comes first, then the targets of the main hub, then the main window's
// backdrop. The first nonzero result stops the message, so a target that returns nonzero hides it
// from those behind it. The keyed hubs are not asked here.
int CAppBase::PassMessage(uint32_t id, void* data, uint64_t size) {
    if (int r = Message(id, data, size))
        return r;
    if (int r = HubMessage(id, data, size))
        return r;
    if (CBackdropBase* backdrop = MainBackdrop())
        return backdrop->PassMessage(id, data, size);
    return kErrNone;
}

// --- Keyed hubs -----------------------------------------------------------

CMessageHub* CAppBase::FindHub(uint32_t key) const {
    for (int i = 0; i < m_aHubs.GetSize(); ++i)
        if (m_aHubs[i]->Key() == key)
            return m_aHubs[i];
    return nullptr;
}

// Creating a hub that exists counts as success, which keeps each key unique in the list; RemoveHub
// relies on that when it stops at the first match.
int CAppBase::CreateHub(uint32_t key) {
    if (FindHub(key))
        return kErrNone;
    auto* hub = new (std::nothrow) CMessageHub(key);
    // Covers both failures: no memory for the hub, where deleting null does nothing, and a list
    // that could not grow, where the hub still belongs to this method.
    if (!hub || m_aHubs.Add(hub) != 0) {
        delete hub;
        return kErrOutOfMemory;
    }
    return kErrNone;
}

void CAppBase::RemoveHub(uint32_t key) {
    for (int i = 0; i < m_aHubs.GetSize(); ++i) {
        if (m_aHubs[i]->Key() == key) {
            delete m_aHubs[i];
            m_aHubs.RemoveAt(i, 1);
            return;
        }
    }
}

int CAppBase::AddHubTarget(uint32_t key, gCCmdTarget* target) {
    if (int r = CreateHub(key))
        return r;
    // CreateHub has just succeeded, so the lookup finds a hub and needs no null check.
    return FindHub(key)->AddTarget(target);
}

// A missing hub counts as success here and in the two methods below, and no hub is created for it.
int CAppBase::RemoveHubTarget(uint32_t key, gCCmdTarget* target) {
    CMessageHub* hub = FindHub(key);
    return hub ? hub->RemoveTarget(target) : kErrNone;
}

int CAppBase::SetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra) {
    CMessageHub* hub = FindHub(key);
    return hub ? hub->SetData(id, data, size, extra) : kErrNone;
}

// Without a hub the result is kErrNone and data is left untouched, so the caller should give it a
// start value beforehand.
int CAppBase::GetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra) {
    CMessageHub* hub = FindHub(key);
    return hub ? hub->GetData(id, data, size, extra) : kErrNone;
}

// --- Cursors ---------------------------------------------------------------

CBackdropBase* CAppBase::MainBackdrop() const {
    return (m_pMainWnd && CWindowBase::AppWindow()) ? m_pMainWnd->Backdrop() : nullptr;
}

void CAppBase::HideCursor() {
    HideSystemCursor();
    HideTrevikCursor();
}

void CAppBase::HideTrevikCursor() {
    if (CBackdropBase* backdrop = MainBackdrop())
        backdrop->HideCursor();
}

// Without a backdrop there is nothing to draw this cursor, so the method leaves before it hides
// the system cursor; otherwise the user could end up with no pointer at all.
void CAppBase::ShowTrevikCursor() {
    CBackdropBase* backdrop = MainBackdrop();
    if (!backdrop)
        return;
    if (IsSystemCursorVisible())
        HideSystemCursor();
    backdrop->ShowCursor();
}

// The system cursor takes precedence: while it shows, this reports 0 even if the backdrop's own
// cursor is switched on.
int CAppBase::IsTrevikCursorVisible() const {
    CBackdropBase* backdrop = MainBackdrop();
    return backdrop && backdrop->IsCursorVisible() && !IsSystemCursorVisible();
}

// Calls do not nest. A second call before the end changes nothing, which protects the saved state,
// and a single EndSystemCursorTemp undoes them all.
void CAppBase::DoSystemCursorTemp() {
    if (m_fTempCursor)
        return;
    // Both states are read before the system cursor is shown, because showing it would change both
    // answers.
    m_fSavedSystemCursor = IsSystemCursorVisible();
    m_fSavedTrevikCursor = IsTrevikCursorVisible();
    m_fTempCursor = 1;
    if (!m_fSavedSystemCursor)
        ShowSystemCursor();
}

// Brings back whichever cursor showed before, or none if both were hidden. The two saved flags
// come from tests that exclude each other, so the order of the branches loses nothing.
void CAppBase::EndSystemCursorTemp() {
    if (!m_fTempCursor)
        return;
    m_fTempCursor = 0;
    if (m_fSavedSystemCursor)
        ShowSystemCursor();
    else if (m_fSavedTrevikCursor)
        ShowTrevikCursor();
    else
        HideSystemCursor();
}

void CAppBase::CursorHeartbeat() {
    if (!m_pMainWnd || !m_fCursorHeart)
        return;
    if (CBackdropBase* backdrop = m_pMainWnd->Backdrop())
        backdrop->UpdateCursorPos();
}

// --- Windows ---------------------------------------------------------------

int CAppBase::WndChangeState(CWindowBase* window, int registered) {
    if (registered)
        return m_awndWindows.Add(window);
    // Walks backwards so that RemoveAt does not shift an entry not yet looked at, and goes on
    // after a hit, so duplicates go too. An unknown window is no error.
    for (int i = m_awndWindows.GetSize() - 1; i >= 0; --i)
        if (m_awndWindows[i] == window)
            m_awndWindows.RemoveAt(i, 1);
    return kErrNone;
}

// Shows or hides every registered window except the main one; hide 0 shows them again.
void CAppBase::HidePalettes(int hide) {
    for (int i = 0; i < m_awndWindows.GetSize(); ++i)
        if (m_awndWindows[i] != m_pMainWnd)
            m_awndWindows[i]->ShowWindow(hide == 0);
}

CWindowBase* CAppBase::NewWindow() {
    return new CAppWindow;
}

// The backdrop must not be null: its interface is set up before the window is shown, and its size
// and name may be needed earlier.
int CAppBase::MakeWindow(CBackdropBase* backdrop, int extra, int width, int height, const char* title,
                         int showMenuBar) {
    CWindowBase* window = NewWindow();
    if (!window)
        return kErrOutOfMemory;
    m_pMainWnd = window;
    // The backdrop's size steps in when both values are 0, with fractions cut off: 800.6 becomes
    // 800. A width of 0 with a height of 300 is passed on unchanged.
    if (width == 0 && height == 0) {
        width = int(backdrop->PositionerSize().x);
        height = int(backdrop->PositionerSize().y);
    }
    gCString name = WindowTitle(backdrop, title);
    if (!showMenuBar)
        window->SetOSMenuHiddenFlag(1);
    window->AttachBackdrop(backdrop, 1);
    if (window->MakeWindow(width, height, name, extra) == 0) {
        // Lets go of the backdrop, so the window that could not be made no longer refers to it.
        window->AttachBackdrop(nullptr, 0);
        return kErrGeneric;
    }
    return ShowNewWindow(window, backdrop);
}

// Takes size and position as given; unlike the variant above, it does not replace a zero size with
// the backdrop's.
int CAppBase::MakeWindow(CBackdropBase* backdrop, int extra, int flags, gCRPoint size, gCRPoint position,
                         const char* title, int showMenuBar) {
    CWindowBase* window = NewWindow();
    if (!window)
        return kErrOutOfMemory;
    m_pMainWnd = window;
    gCString name = WindowTitle(backdrop, title);
    if (!showMenuBar)
        window->SetOSMenuHiddenFlag(1);
    window->AttachBackdrop(backdrop, 1);
    if (window->MakeWindow(flags, size, position, name, extra) == 0)
        return kErrGeneric;
    return ShowNewWindow(window, backdrop);
}

// A window without a title of its own takes the backdrop's name as 8-bit text.
gCString CAppBase::WindowTitle(CBackdropBase* backdrop, const char* title) {
    gCString name;
    name.CopyString(title ? title : backdrop->Name().Ascii());
    return name;
}

// The interface is set up and reported complete before the window is shown, so it does not first
// appear with a half-built one. If the setup or the showing fails, the backdrop is detached and
// that error code is returned.
int CAppBase::ShowNewWindow(CWindowBase* window, CBackdropBase* backdrop) {
    int r = backdrop->SetupInterface();
    if (r == 0) {
        backdrop->CreationComplete();
        r = window->ShowWindow(1);
        if (r == 0)
            return kErrNone;
    }
    window->AttachBackdrop(nullptr, 0);
    return r;
}

// --- Resource files ------------------------------------------------------

namespace {

// "folder:name", the form of a name below the application root.
gCString RelativeName(const gCString& folder, const gCString& name) {
    // "Resources" and "system.trf" give "Resources:system.trf".
    return folder + (u":" + name);
}

// The scale that follows "images_x" in a file name, read as far as it makes
// a number (C locale); 0 when it makes none.
float ScaleFromName(const gCString& rest) {
    const std::string text = rest.Utf8();
    double scale = 0;
    // Reading stops at the first character that cannot belong to the number, so "1.5.trf" gives
    // 1.5 and the extension does no harm. Without a number, scale keeps its 0.
    std::from_chars(text.data(), text.data() + text.size(), scale);
    return float(scale);
}

} // namespace

int CAppBase::InitResFile() {
    const gCString folder = m_sResourceFolderName;
    gCFTypeList::InitOSImageTypeList();
    const gCString system = RelativeName(folder, m_sSystemResourceFileName);
    // A system file that cannot be opened is not an error, but it ends the whole setup: strings,
    // images and the application's own file are then not loaded either.
    if (gCFileIO::InitLoadFile(m_SystemResFile, system, kOpenReadOnly, 0) != kErrNone || !m_SystemResFile.IsOpen())
        return kErrNone;
    if (int rc = m_SystemResIndex.SetupIndex(&m_SystemResFile))
        return rc;
    // The order matters, as the language strings are appended after the system ones. An empty name
    // or an absent file is skipped, while a file that is there but fails to load stops the setup.
    for (const gCString* name : {&m_sSystemStringFileName, &m_sLanguageStringFileName}) {
        const gCString strings = RelativeName(folder, *name);
        if (!name->IsEmpty() && gCFileIO::VerifyRelativeName(strings, 0)) {
            if (int rc = m_StringTable.AppendFromRes(strings, 1))
                return rc;
        }
    }
    if (int rc = LoadImageFiles())
        return rc;
    // Without a name of its own the application uses the system file, which is then opened a
    // second time with a separate index.
    if (m_sAppResourceFileName.IsEmpty())
        m_sAppResourceFileName = m_sSystemResourceFileName;
    // The application file is optional: failing to open it still gives kErrNone, and just an error
    // from its index is reported.
    const int rc = gCFileIO::InitLoadFile(m_AppResFile, RelativeName(folder, m_sAppResourceFileName), kOpenReadOnly, 0);
    return rc == kErrNone && m_AppResFile.IsOpen() ? m_AppResIndex.SetupIndex(&m_AppResFile) : kErrNone;
}

int CAppBase::LoadImageFiles() {
    gCFolderRef folder;
    gCArray<gCFRef*> files;
    // This error stands if the folder cannot be resolved, found or listed. A folder that lists
    // without image files gives kErrNone.
    int rc = kErrCreateObject;
    if (folder.SetRelativeReference(m_sResourceFolderName, 0) == 0 && gCFileIO::Verify(folder) &&
        gCFileIO::GetDirectoryContents(folder, &files, nullptr) == 0) {
        rc = kErrNone;
        for (int i = 0; i < files.GetSize() && !rc; ++i)
            rc = AddImageFile(*files[i]);
    }
    // The listed references belong to this method and are deleted on every path, including after a
    // failed listing or when the loop above stopped early.
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    return rc;
}

int CAppBase::AddImageFile(gCFRef& file) {
    const gCString name = file.FileName();
    gCString prefix;
    prefix = u"images_x";
    // The prefix is 8 characters long and its case does not matter. Other files in the folder are
    // passed over with kErrNone, so that the caller's loop goes on.
    if (name.Length() < 8 || gCString::CompareStringsNoCase(name.GetLeft(8), prefix) != 0)
        return kErrNone;
    const float scale = ScaleFromName(name.GetMid(8, name.Length() - 8));
    // The file for scale 1 serves twice: it is opened as the general image file with its index,
    // and it gets a scale handler below like the rest.
    if (scale == 1.0f) {
        if (gCFileIO::InitLoadFile(m_ImageFile, file, nullptr, kOpenReadOnly) != kErrNone || !m_ImageFile.IsOpen())
            return kErrCreateObject;
        if (int rc = m_ImageIndex.SetupIndex(&m_ImageFile))
            return rc;
    }
    return AddScaledImageHandler(scale, file);
}

// The file reference is deleted at the end of LoadImageFiles, so its address holds good just for
// the time of the setup.
int CAppBase::AddScaledImageHandler(float scale, gCFRef& file) {
    auto* handler = new (std::nothrow) CScaledImageHandler;
    if (!handler || handler->InitHandler(scale, &file) != 0) {
        delete handler;
        return kErrCreateObject;
    }
    // The list owns the handler once Add succeeds; until then each failure has to delete it here.
    if (int rc = m_aScaledImageHandlers.Add(handler)) {
        delete handler;
        return rc;
    }
    return kErrNone;
}

// Compares for exact equality, so 1.25 does not find a handler for 1.5 and the caller must deal
// with null. The handler found remains the property of the list.
CScaledImageHandler* CAppBase::ImageHandlerForScale(float scale) const {
    for (int i = 0; i < m_aScaledImageHandlers.GetSize(); ++i)
        if (m_aScaledImageHandlers[i]->Scale() == scale)
            return m_aScaledImageHandlers[i];
    return nullptr;
}

// Clamping means that a wrong number lands in a real pool: -1 gives the first and 9 the last. The
// lookups below use PoolRange instead, where such a number finds nothing.
CResourcePool& CAppBase::ResourcePool(int pool) {
    return m_aResourcePools[std::clamp(pool, 0, int(kResourcePoolCount) - 1)];
}

void CAppBase::PoolRange(EResourcePoolType pool, int& first, int& last) {
    if (pool == kResourcePoolAll) {
        first = kResourcePoolTextLists;
        last = kResourcePoolSpare4;
    } else {
        first = last = pool;
        // Makes the range empty for a value outside the pools: 9 gives first 9 and last 8, so the
        // loops of the lookups do not run and no pool is read out of bounds.
        if (pool < 0 || pool >= kResourcePoolCount)
            last = first - 1;
    }
}

// Pools are asked in rising order and the first hit ends the search, so if two pools hold the same
// id, the lower one wins. Null means that none of them has it.
gCResourceObject* CAppBase::FindResourceByID(EResourcePoolType pool, uint32_t id) const {
    int first = 0, last = 0;
    PoolRange(pool, first, last);
    gCResourceObject* found = nullptr;
    for (int i = first; i <= last && !found; ++i)
        found = m_aResourcePools[i].FindByID(id);
    return found;
}

// Follows the same order as the lookup by id, with the same result for duplicates and misses.
gCResourceObject* CAppBase::FindResourceByName(EResourcePoolType pool, const gCString& name) const {
    int first = 0, last = 0;
    PoolRange(pool, first, last);
    gCResourceObject* found = nullptr;
    for (int i = first; i <= last && !found; ++i)
        found = m_aResourcePools[i].FindByName(name);
    return found;
}
