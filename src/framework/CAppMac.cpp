/*
 * Starts the application, pumps its events and shuts it down, and handles the main window, menu
 * bar and user language in between. MacMain comes first and leaves the start state at 2 on
 * success; Run then pumps until m_fAppClosing is set or the pump returns non-zero. m_fTimerOn is
 * cleared on the ways out: failed start-up, the end of Run and DoSystemQuit.
 */
#include "framework/CAppMac.h"
#include "framework/CMacWindow.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformLocale.h"
#include "platform/PlatformSystem.h"
#include "platform/PlatformUser.h"
#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

struct LanguageName {
    std::string_view name;
    int id;
};

// Names must be in lower case, because LanguageIDForLocale lowers its input before comparing.
// Plain "zh" counts as simplified Chinese.
constexpr LanguageName kLanguages[] = {
    {"en", 0}, {"eng", 0}, {"fr", 1}, {"fre", 1}, {"fra", 1}, {"de", 2}, {"ger", 2}, {"deu", 2},
    {"it", 3}, {"ita", 3}, {"es", 4}, {"spa", 4}, {"nl", 5}, {"dut", 5}, {"nld", 5}, {"ru", 6},
    {"rus", 6}, {"zh", 7}, {"zho", 7}, {"chi", 7}, {"zh-hans", 7}, {"zh-hant", 8}, {"ja", 9}, {"jpn", 9},
    {"ko", 15},
};

// Gives null when there is no main window or it is not a CMacWindow; Hide and Show then do
// nothing.
platform::PlatformWindow* MainPlatformWindow() {
    auto* window = dynamic_cast<CMacWindow*>(CAppBase::m_pMainWnd);
    return window ? window->PlatformWindow() : nullptr;
}

} // namespace

int CAppMac::PumpMessage() {
    return platform::PlatformBackend::Get().PumpOneMouseEvent();
}

// A non-zero pump result skips the base heartbeat and goes straight back to the caller.
int CAppMac::AppHeartbeat() {
    if (int r = PumpMessage())
        return r;
    return CAppBase::AppHeartbeat();
}

int CAppMac::Run() {
    int r = 0;
    while (!m_fAppClosing && (r = PumpMessage()) == 0) {
    }
    m_fTimerOn = 0;
    if (r != 0)
        return r;
    // Reached only when m_fAppClosing ended the loop; a pump failure returns above without calling
    // AppClosing.
    AppClosing();
    return kErrNone;
}

int CAppMac::CalculateProcessorCount() {
    return platform::ProcessorCount();
}

// Windows are destroyed from the last registered to the first, as later
// windows (palettes, dialogs) may refer to earlier ones.
void CAppMac::DoSystemQuit() {
    CAppBase::DoSystemQuit();
    for (int i = m_awndWindows.GetSize() - 1; i >= 0; --i) {
        // Destroying one window may take others off the list. If four shrink to two after the
        // first step, index 2 no longer exists and is skipped.
        if (i < m_awndWindows.GetSize())
            m_awndWindows[i]->DestroyWindow();
    }
    m_fTimerOn = 0;
}

void CAppMac::Hide() {
    if (platform::PlatformWindow* window = MainPlatformWindow())
        window->Iconify(true);
}

void CAppMac::Show() {
    if (platform::PlatformWindow* window = MainPlatformWindow())
        window->Iconify(false);
}

// Acts only on a full-screen window whose menu bar is not yet hidden, so a repeated call changes
// nothing. The result is 1 either way.
int CAppMac::HideMBar() {
    CWindowBase* window = m_pMainWnd;
    if (window && !window->OSMenuHidden() && window->IsFullScreen() && window->MenuBarCondition()) {
        window->SetOSMenuHidden(1, 1);
        window->SetWindowSizeAndPosition(kWindowFullScreen, gCRPoint{-1, -1}, nullptr, 1);
    }
    return 1;
}

int CAppMac::ShowMBar() {
    CWindowBase* window = m_pMainWnd;
    if (window && window->OSMenuHidden()) {
        window->SetOSMenuHidden(0, 1);
        window->SetWindowSizeAndPosition(0, gCRPoint{-1, -1}, nullptr, 1);
    }
    return 1;
}

int CAppMac::ToggleMBar() {
    if (m_fMBarWasHidden) {
        ShowMBar();
        m_fMBarWasHidden = 0;
    } else {
        HideMBar();
        m_fMBarWasHidden = 1;
    }
    return 1;
}

int CAppMac::IsFrontProcess() {
    return platform::PlatformBackend::Get().IsFrontProcess() ? 1 : 0;
}

gCString CAppMac::GetCurrentUserName() {
    gCString name;
    name.CopyStringUtf8(platform::LoginName());
    return name;
}

// "zh-Hant_TW" is cut to "zh-Hant", lowered to "zh-hant" and gives 8; "pt_BR" becomes "pt", has no
// entry and gives -1. Without an underscore the whole identifier is used.
int CAppMac::LanguageIDForLocale(const std::string& identifier) {
    std::string language = identifier.substr(0, identifier.find('_'));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const LanguageName& entry : kLanguages)
        if (entry.name == language)
            return entry.id;
    return -1;
}

int CAppMac::GetOSLanguageID() {
    std::string identifier = platform::PreferredLanguage();
    return identifier.empty() ? -1 : LanguageIDForLocale(identifier);
}

int CAppMac::MacMain(gCString commandLine) {
    int r = InitResFile();
    if (r == 0)
        r = InitServices();
    if (r != 0) {
        ReportError(r);
        m_fTimerOn = 0;
        return r;
    }
    m_nStartState = 1;
    r = Initialize(commandLine);
    if (r == 0) {
        m_nStartState = 2;
        PassMessage(0xF000000E, nullptr, 0);
        return kErrNone;
    }
    ReportError(r);
    m_fTimerOn = 0;
    if (m_pMainWnd) {
        m_pMainWnd->DestroyWindow();
        // Cleared before ExitInstance so that nothing running from there on reaches the destroyed
        // window through this pointer.
        m_pMainWnd = nullptr;
    }
    int e = ExitInstance();
    if (e != 0)
        ReportError(e);
    return e;
}
