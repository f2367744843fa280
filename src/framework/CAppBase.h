#pragma once
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCFile.h"
#include "base/gCString.h"
#include "framework/CMessageHub.h"
#include "framework/CPlatformAudioManager.h"
#include "framework/CResourcePool.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "framework/gCCmdTarget.h"
#include "framework/CNetInfo.h"
#include <cstdint>
#include <string>

class CWindowBase;
class CBackdropBase;
class CThreadPool;
class CTabletServices;
class CShortcutManagerBase;
class CScaledImageHandler;
class gCResourceObject;
class gCFRef;
class gCMemFile;
class CAppSocket;

// The one application object: root of the run model. It holds the windows and
// the main window, the heartbeat that the 10 ms tick drives, and the message
// path. Every part reaches it through CAppBase::m_pApp.
class CAppBase : public gCCmdTarget {
public:
    CAppBase();
    ~CAppBase() override;

    // --- Virtual operations, in the order the framework defines them.
    virtual void AppClosing() = 0;
    virtual int IsAppClosing() const { return m_fAppClosing; }
    virtual void SetExclusive(gCString name) {}
    virtual void DoSystemQuit() { m_fAppClosing = 1; }
    virtual int ExitApp() { return kErrHandled; }
    virtual int DoOSShutDown() { return kErrNone; }
    virtual int AppWindowWillHide() { return kErrNone; }
    // Hands one job to the thread pool; nobody learns when it ends.
    virtual int RunThread(void (*proc)(void*), void* data);
    virtual int RunThread(void (*proc)(void*, void*), void* user, void* data);
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual int MacType() const { return m_nMacType; }
    virtual void SetMacType(int type) { m_nMacType = uint32_t(type); }
    virtual void BringModalWindowsToFront() {}
    virtual int LButtonDown() const = 0;
    virtual int RButtonDown() const = 0;
    virtual int MButtonDown() const = 0;
    virtual int LButtonStillDown() const = 0;
    virtual int RButtonStillDown() const = 0;
    virtual int MButtonStillDown() const = 0;
    virtual int AnyButtonDown() const = 0;
    virtual int AnyButtonStillDown() const = 0;
    // How many times a held button went up since the start: a loop that
    // follows a press ends once it changes, even when the button is down
    // again by then.
    virtual uint32_t ButtonReleases() const = 0;
    // The desktop's time of the press handled last, in milliseconds from a
    // start of its own (it wraps around): it tells how far apart the user
    // made two presses, which the time the program took over the first
    // does not.
    virtual uint32_t PressTime() const = 0;
    virtual int ButtonDownsInQueue() const = 0;
    virtual int IsKeyDown(uint32_t key) const = 0;
    virtual int IsShiftKeyDown() const = 0;
    virtual int IsCtrlKeyDown() const = 0;
    virtual int IsAltKeyDown() const = 0;
    virtual int IsMenuKeyDown() const = 0;
    // Where the pointer is: while a button is held and at its release,
    // where it was at the input event handled last (as EventCursorLoc),
    // else where the desktop says it is now.
    virtual gCPoint CursorLoc() const = 0;
    // Where the pointer was at the input event handled last. It goes with
    // the button state above, where the desktop's pointer may be ahead of
    // the events not handled yet.
    virtual gCPoint EventCursorLoc() const = 0;
    virtual void DoSystemCursorTemp();
    virtual void EndSystemCursorTemp();
    virtual void HideCursor();
    virtual void HideSystemCursor() = 0;
    virtual void ShowSystemCursor() = 0;
    virtual int IsSystemCursorVisible() const { return m_nSystemCursorHides == 0; }
    virtual void HideTrevikCursor();
    virtual void ShowTrevikCursor();
    virtual int IsTrevikCursorVisible() const;
    virtual void DoCustomCursor() {}
    virtual void CursorHeartbeat();
    virtual int AppHeartbeat();
    virtual int IsBeating() const { return m_fBeating; }
    virtual void StartHeartbeat() { m_fBeating = 1; }
    virtual void StopHeartbeat() { m_fBeating = 0; }
    virtual void StopCursorHeart() { m_fCursorHeart = 0; }
    virtual void StartCursorHeart() { m_fCursorHeart = 1; }
    virtual int PumpMessage() = 0;
    virtual void KeepAlive() {}
    virtual int OnIdle(uint32_t);
    virtual int LoopHeart(int beatFirst);
    virtual int OSFilesDropped(gCArray<gCString> names) { return kErrNone; }
    virtual int PassMessage(uint32_t id, void* data, uint64_t size);
    virtual int CreateHub(uint32_t key);
    virtual void RemoveHub(uint32_t key);
    virtual int AddHubTarget(uint32_t key, gCCmdTarget* target);
    virtual int RemoveHubTarget(uint32_t key, gCCmdTarget* target);
    virtual int SetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra);
    virtual int GetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra);
    virtual int AddMessageTarget(gCCmdTarget* target) { return m_MainHub.AddTarget(target); }
    virtual int RemoveMessageTarget(gCCmdTarget* target) { return m_MainHub.RemoveTarget(target); }
    virtual int HubMessage(uint32_t id, void* data, uint64_t size) { return m_MainHub.Message(id, data, size); }
    // Opens the framework's files in the resources folder: the system
    // resource file and its index, the system string file, the image file of
    // every user-interface scale and the application's own resource file.
    virtual int InitResFile();
    virtual gCString GetCurrentUserName() { return gCString(); }
    virtual void FlushKeyboard() {}
    // Asked for every connection a listener accepts: 0 keeps it, anything
    // else refuses it. Nothing is accepted unless the application checks.
    virtual int IncomingConnection(CNetInfo* info) { return kErrGeneric; }
    // A complete message arrived on a connection; the payload is positioned at 0.
    virtual int NetMessageReceived(CNetInfo* info, uint32_t type, gCMemFile* payload) { return kErrNone; }
    virtual void PopupMenuClosed() {}
    virtual int ShowErrorMessage(int code, gCString detail) { return kErrNone; }
    virtual int GetOSLanguageID() const { return -1; }
    virtual void StylusIDChanged(uint64_t id) {}
    virtual void StylusFingerWheelChanged(float wheel) {}
    virtual int Run() = 0;
    virtual int CalculateProcessorCount() = 0;
    virtual int Initialize(gCString commandLine) { return kErrNone; }
    virtual int ExitInstance() { return kErrNone; }
    virtual int Heartbeat() { return kErrNone; }
    virtual int MakeWindow(CBackdropBase* backdrop, int extra, int width, int height, const char* title, int showMenuBar);
    virtual int MakeWindow(CBackdropBase* backdrop, int extra, int flags, gCRPoint size, gCRPoint position,
                           const char* title, int showMenuBar);
    virtual CWindowBase* NewWindow();
    // The backdrop of a window made without one: the widget toolkit's root,
    // which the application above the framework makes; none here.
    virtual CBackdropBase* NewBackdrop() { return nullptr; }
    virtual int PaintMessageQueued() { return kErrNone; }
    virtual int InitServices();
    virtual int ForceShutdown(int) { return kErrNone; }
    virtual int RecoverFromShutdown(int) { return kErrNone; }

    // --- Plain operations.
    int WndChangeState(CWindowBase* window, int registered);
    void HidePalettes(int hide);
    gCString AppVersionString() const;
    gCString AppVersionStringBuild() const;
    void FlushRTS() {}
    int IsRTSButtonDown() const { return 0; }
    int Is64Bit() const { return 1; }
    int StartState() const { return m_nStartState; }
    float BackingScale() const { return m_rBackingScale; }
    int PerScreenScale() const { return m_fPerScreenScale; }
    void SetPerScreenScale(int perScreen) { m_fPerScreenScale = perScreen; }
    const gCString& ApplicationRoot() const { return m_sApplicationRoot; }
    const gCString& SupportRoot() const { return m_sSupportRoot; }
    const gCString& ResourceFolderName() const { return m_sResourceFolderName; }
    void SetResourceFolderName(const gCString& name) { m_sResourceFolderName = name; }
    // The interface language's string file, below the resources folder
    // ("Languages:EN:strings.tsf"); InitResFile appends it after the
    // system strings.
    void SetLanguageStringFile(const gCString& name) { m_sLanguageStringFileName = name; }
    uint32_t TickCount() const { return m_nTickCount; }
    // Set by the view for the key event being handled.
    int NumericPad() const { return m_fNumericPad; }
    void SetNumericPad(int on) { m_fNumericPad = on; }
    CThreadPool* ThreadPool() const { return m_pThreadPool; }
    CPlatformAudioManager* PlatformAudioManager() { return &m_AudioManager; }
    CTabletServices* TabletServices() const { return m_pTabletServices; }
    // The shortcut manager that the view's key handling asks first; it registers itself.
    CShortcutManagerBase* KeyMap() const { return m_pKeyMap; }
    void SetKeyMap(CShortcutManagerBase* keyMap) { m_pKeyMap = keyMap; }
    // The application's stopwatch; push-button clicks restart it.
    CTimer& Timer() { return m_Timer; }

    // --- Factories of resource objects.
    struct SFactoryEntry {
        gCString m_sTypeName;
        gCResourceObject* (*m_pCreate)() = nullptr;
    };
    static int RegisterFactory(const char* typeName, gCResourceObject* (*create)());

    // --- Networking: TCP connections and listeners run from the heartbeat.
    // Every entry point starts the networking heartbeat. Hosts are
    // "name:port"; addresses are IPv4 in host byte order.
    int CheckAppNetworkingStarted();
    int NetConnect(int& id, const gCString& host);
    int NetConnect(int& id, uint32_t address, uint16_t port);
    int NetMulticastConnect(int& id, int& secondID, uint32_t address, uint16_t port);
    int NetDisconnect(int id);
    // Listens on the loopback address only, unless fAllInterfaces is set;
    // IncomingConnection decides on each peer.
    int NetListen(uint16_t port, int fAllInterfaces = 0);
    int NetListenStop(uint16_t port);
    int NetMessageSend(uint32_t id, uint32_t type, gCMemFile* payload);
    int NetGetConns(gCArray<CNetInfo>& infos) const;
    int NetGetInwardConns(gCArray<CNetInfo>& infos) const;
    int NetGetOutwardConns(gCArray<CNetInfo>& infos) const;
    // Gives the socket the next id and appends it to the connections: kErrNone, or
    // kErrOutOfMemory with the socket still the caller's.
    int GiveSocketUniqueID(CAppSocket* socket);
    // Takes over an accepted socket and asks IncomingConnection about it: kErrNone or kErrOutOfMemory.
    int AddIncomingConnSocket(CAppSocket* socket);
    void AppNetworkingHeartbeat();
    void ShutDownNetworking();

    // --- Resource files, string table and pools.
    // The shared object of that id (name) in the pool; for kResourcePoolAll
    // the first hit in pools 0 to 4, so fonts answer only to their own pool.
    gCResourceObject* FindResourceByID(EResourcePoolType pool, uint32_t id) const;
    gCResourceObject* FindResourceByName(EResourcePoolType pool, const gCString& name) const;
    // The first handler of exactly that scale, or null.
    CScaledImageHandler* ImageHandlerForScale(float scale) const;
    // The pool of that type; a value outside 0 to 5 is clamped into them.
    CResourcePool& ResourcePool(int pool);
    gCStringTable& StringTable() { return m_StringTable; }
    gCFile& MainResourceFile() { return m_SystemResFile; }
    gCResourceIndex& MainResourceIndex() { return m_SystemResIndex; }
    gCFile& ImageFile() { return m_ImageFile; }
    gCResourceIndex& ImageIndex() { return m_ImageIndex; }
    gCFile& AppResourceFile() { return m_AppResFile; }
    gCResourceIndex& AppResourceIndex() { return m_AppResIndex; }

    // Takes a "major.minor.build" text; missing parts leave the defaults.
    void SetVersionFromText(const gCString& version);
    // Sets the application root (a folder ending with "/") and the support
    // root (the folder that holds it) from the folder of the program.
    void SetRootsFromFolder(std::string folder);

    static CAppBase* m_pApp;
    static CWindowBase* m_pMainWnd;
    static gCArray<CWindowBase*> m_awndWindows;
    static int32_t m_nProcessorCount;
    static int32_t m_fMultiThreadEnabled;
    static gCArray<SFactoryEntry> m_aObjectFactoryList;

protected:
    CBackdropBase* MainBackdrop() const;
    CMessageHub* FindHub(uint32_t key) const;
    int ShowNewWindow(CWindowBase* window, CBackdropBase* backdrop);
    static gCString WindowTitle(CBackdropBase* backdrop, const char* title);
    // Steps of InitResFile.
    int LoadImageFiles();
    int AddImageFile(gCFRef& file);
    int AddScaledImageHandler(float scale, gCFRef& file);
    // The pools that a lookup in pool asks: [first, last], empty when first > last.
    static void PoolRange(EResourcePoolType pool, int& first, int& last);
    // Networking steps.
    CAppSocket* NewSocket();
    int OpenConnection(int& id, int mode, uint32_t address, uint16_t port, const gCString* host);
    CAppSocket* FindConnection(uint32_t id) const;
    // incoming: -1 every connection, else only those whose incoming flag equals it.
    int AppendConns(gCArray<CNetInfo>& infos, int incoming) const;
    static void RemoveClosing(gCArray<CAppSocket*>& sockets);

    uint32_t m_nMacType = 0x3F3F3F3F; // '????'
    int32_t m_fBeating = 0;
    int32_t m_fAppClosing = 0;
    int32_t m_nStartState = 0;
    CTimer m_Timer;
    int32_t m_nVersionMajor = 1, m_nVersionMinor = 0, m_nVersionBuild = 0;
    float m_rBackingScale = 1.0f;
    int32_t m_fPerScreenScale = 1;
    int32_t m_fSavedSystemCursor = 1;
    int32_t m_fSavedTrevikCursor = 0;
    int32_t m_nSystemCursorHides = 0;
    int32_t m_fTempCursor = 0;
    int32_t m_fCursorHeart = 1;
    gCString m_sApplicationRoot;
    gCString m_sSupportRoot;
    gCString m_sResourceFolderName;
    gCString m_sSystemResourceFileName;
    gCString m_sSystemStringFileName;
    gCString m_sLanguageStringFileName;
    gCFile m_SystemResFile;
    gCStringTable m_StringTable;
    gCResourceIndex m_SystemResIndex;
    gCFile m_ImageFile;
    gCResourceIndex m_ImageIndex;
    gCArray<CScaledImageHandler*> m_aScaledImageHandlers; // owned
    gCString m_sAppResourceFileName;
    gCFile m_AppResFile;
    gCResourceIndex m_AppResIndex;
    CResourcePool m_aResourcePools[kResourcePoolCount];
    gCArray<CMessageHub*> m_aHubs; // owned
    CMessageHub m_MainHub;
    uint32_t m_nTickCount = 0;
    int32_t m_fNumericPad = 0;
    CThreadPool* m_pThreadPool = nullptr; // owned
    CPlatformAudioManager m_AudioManager;
    CTabletServices* m_pTabletServices = nullptr; // owned
    int32_t m_fNetworkingInitialised = 0;
    int32_t m_fNetworkingStarted = 0;
    gCArray<CAppSocket*> m_aConnections; // owned
    gCArray<CAppSocket*> m_aListeners;   // owned
    CShortcutManagerBase* m_pKeyMap = nullptr;
};
