/*
 * Connects the platform's application loop to the CAppMac object. RunApplication installs the
 * handlers and enters the loop, whose launch callback passes any files on before it finishes
 * launching. Both of these steps make sure the timer is installed and then may call MacMain,
 * depending on the start state. From then on timer ticks drive OnIdle, while menu tracking borrows
 * the cursor and adjusts a count in the application. The application is looked up anew through
 * App() wherever it is needed, and its absence is tolerated.
 */
#include "framework/PictovaAppDelegate.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"

// Starts at 1 so that an end of tracking with no start before it does not hide the cursor.
int32_t g_fCursorWasVisible = 1;

PictovaAppDelegate::PictovaAppDelegate(platform::PlatformBackend& backend) : m_Backend(backend) {}

// Repeating the cleanup after RunApplication is harmless: the timer id is 0 by then, so nothing is
// stopped twice.
PictovaAppDelegate::~PictovaAppDelegate() {
    ApplicationWillTerminate();
}

CAppMac* PictovaAppDelegate::App() {
    return dynamic_cast<CAppMac*>(CAppBase::m_pApp);
}

int PictovaAppDelegate::RunApplication(int argc, char** argv) {
    m_Backend.SetQuitRequestHandler([this] { return ApplicationShouldTerminate() == 1; });
    m_Backend.SetShutdownHandler([this] { ApplicationForceShutdown(); });
    m_Backend.SetReopenHandler([this] { ApplicationReopen(); });
    m_Backend.Run(argc, argv, [this](const std::vector<std::string>& files) {
        if (!files.empty())
            ApplicationOpenFiles(files);
        ApplicationDidFinishLaunching();
    });
    // The handlers capture this delegate, so they are taken back before it can be destroyed.
    m_Backend.SetQuitRequestHandler({});
    m_Backend.SetShutdownHandler({});
    m_Backend.SetReopenHandler({});
    ApplicationWillTerminate();
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->DoSystemQuit();
    return 0;
}

void PictovaAppDelegate::ApplicationDidFinishLaunching() {
    CAppMac* app = App();
    if (!app)
        return;
    if (!app->TimerOn())
        InstallEventTimer();
    if (app->StartState() <= 1)
        app->MacMain(gCString());
}

void PictovaAppDelegate::ApplicationOpenFiles(const std::vector<std::string>& files) {
    CAppMac* app = App();
    if (!app || files.empty())
        return;
    // Paths are joined with a percent sign: "a" and "b" become "a%b", and a single path stays as
    // it is.
    std::string joined = files[0];
    for (size_t i = 1; i < files.size(); ++i)
        joined += "%" + files[i];
    gCString commandLine;
    commandLine.CopyStringUtf8(joined);
    if (!app->TimerOn())
        InstallEventTimer();
    // Before the start the paths serve as the command line; later they travel as the kMsgOpenFiles
    // message. That message carries the address of a local string, which is valid only until this
    // method returns.
    if (app->StartState() == 0)
        app->MacMain(commandLine);
    else
        app->PassMessage(0xF1000304, app, reinterpret_cast<uint64_t>(&commandLine));
}

void PictovaAppDelegate::ApplicationReopen() {
    if (CAppMac* app = App())
        app->Show();
}

// Only kErrCancelled stops the quit; any other result, or no application, lets it go on.
int PictovaAppDelegate::ApplicationShouldTerminate() {
    CAppMac* app = App();
    return (app && app->DoOSShutDown() == kErrCancelled) ? 0 : 1;
}

void PictovaAppDelegate::ApplicationForceShutdown() {
    if (CAppMac* app = App())
        app->ForceShutdown(0);
}

void PictovaAppDelegate::ApplicationWillTerminate() {
    m_Backend.SetMenuTrackingHandler({});
    if (m_nTimer)
        m_Backend.StopTimer(m_nTimer);
    m_nTimer = 0;
}

void PictovaAppDelegate::InstallEventTimer() {
    CAppMac* app = App();
    if (!app)
        return;
    app->SetTimerOn(1);
    // The id is tested apart from the application's flag, so a flag that was cleared meanwhile
    // does not lead to a second timer.
    if (!m_nTimer)
        m_nTimer = m_Backend.StartTimer(10, [this] { TimerFire(); });
    m_Backend.SetMenuTrackingHandler([this](bool began) { OnMenuTracking(began); });
}

void PictovaAppDelegate::OnMenuTracking(bool began) {
    if (began)
        HandleMenuStartTracking();
    else
        HandleMenuEndTracking();
}

void PictovaAppDelegate::HandleMenuStartTracking() {
    CAppMac* app = App();
    if (!app)
        return;
    g_fCursorWasVisible = app->IsSystemCursorVisible();
    if (!g_fCursorWasVisible)
        app->ShowSystemCursor();
    app->SetMenuTrackingCount(app->MenuTrackingCount() + 1);
}

void PictovaAppDelegate::HandleMenuEndTracking() {
    CAppMac* app = App();
    if (!app)
        return;
    if (!g_fCursorWasVisible)
        app->HideSystemCursor();
    // The count stays at 0 when an end arrives without its start.
    if (app->MenuTrackingCount() > 0)
        app->SetMenuTrackingCount(app->MenuTrackingCount() - 1);
}

// A tick that arrives while the previous one still runs (inside a modal loop
// it started) is dropped.
void PictovaAppDelegate::TimerFire() {
    CAppMac* app = App();
    if (!app || !app->TimerOn() || app->InTick())
        return;
    app->SetInTick(1);
    app->OnIdle(0);
    app->SetInTick(0);
}
