/*
 * Owns the worker thread and the main context on which the links' ICE callbacks run, and reads the
 * settings the links use. The maker set by InstallLinkMaker starts it when the first link is made;
 * links then work through Context() and RunOnWorker until Shutdown. A non-null m_pContext is the
 * mark that it runs. The mutex covers the log sink alone, so calls of Initialize and Shutdown must
 * not overlap.
 */
#include "collab/CCollabICE.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabICEConnection.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabParts.h"
#include "collab/CollabText.h"
#include <cstdlib>
#include <future>
#include <glib.h>
#include <netdb.h>
#include <arpa/inet.h>
#include <sstream>

namespace {

// A variable that is set but empty counts as a value: an empty server name turns that server off,
// as Resolve gives nothing for it.
std::string Setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// The relay service's defaults; a deployment sets its own.
constexpr const char* kDefaultServer = "turn.pictova.org";
constexpr const char* kDefaultTurnUser = "pictova";
constexpr const char* kDefaultTurnPassword = "Qm4Tzp27RkvWa";

} // namespace

SICESettings SICESettings::FromEnvironment()
{
    SICESettings settings;
    settings.sStunServer = Setting("PICTOVA_STUN_SERVER", kDefaultServer);
    settings.sTurnServer = Setting("PICTOVA_TURN_SERVER", kDefaultServer);
    settings.sTurnUser = Setting("PICTOVA_TURN_USER", kDefaultTurnUser);
    settings.sTurnPassword = Setting("PICTOVA_TURN_PASSWORD", kDefaultTurnPassword);
    std::istringstream addresses(Setting("PICTOVA_ICE_ADDRESSES", ""));
    for (std::string address; std::getline(addresses, address, ',');)
        if (!address.empty())
            settings.aLocalAddresses.push_back(address);
    // Only the exact text 1 turns this on; true or yes leaves it off.
    settings.fRelayOnly = Setting("PICTOVA_ICE_RELAY_ONLY", "0") == "1";
    settings.sReceiveFolder =
        Setting("PICTOVA_RECEIVED_FOLDER", (std::string(g_get_user_data_dir()) + "/pictova/Received Files").c_str());
    return settings;
}

void SICESettings::SplitServer(const std::string& text, std::string& host, uint16_t& port)
{
    // host:5000 gives port 5000; host:0 and host:70000 are out of range and give 3478, as does a
    // host alone.
    const size_t colon = text.rfind(':');
    host = text.substr(0, colon);
    port = kDefaultPort;
    if (colon != std::string::npos) {
        const int value = std::atoi(text.c_str() + colon + 1);
        port = value > 0 && value < 65536 ? uint16_t(value) : kDefaultPort;
    }
}

std::string SICESettings::Resolve(const std::string& host)
{
    if (host.empty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // A failed lookup gives an empty text, which CreateFor takes as no server; of several
    // addresses the first is used.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

CCollabICE& CCollabICE::Instance()
{
    static CCollabICE s_cInstance;
    return s_cInstance;
}

CCollabICE::~CCollabICE()
{
    Shutdown();
}

int CCollabICE::Initialize(SICESettings settings)
{
    if (m_pContext)
        return kErrNone;
    m_sSettings = std::move(settings);
    m_nLogHandler = g_log_set_handler(
        "libnice", GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
        [](const gchar* domain, GLogLevelFlags level, const gchar* text, gpointer self) {
            LogHandler(domain, int(level), text, self);
        },
        this);
    m_pContext = g_main_context_new();
    m_pLoop = g_main_loop_new(m_pContext, FALSE);
    std::promise<void> running;
    m_Worker = std::thread([this, &running] {
        g_main_context_push_thread_default(m_pContext);
        g_main_context_invoke(m_pContext, [](gpointer p) { static_cast<std::promise<void>*>(p)->set_value(); return G_SOURCE_REMOVE; }, &running);
        g_main_loop_run(m_pLoop);
        g_main_context_pop_thread_default(m_pContext);
    });
    // The promise lives on this stack, so the wait must stay. It ends once the worker has made the
    // context its own default.
    running.get_future().wait();
    return kErrNone;
}

void CCollabICE::Shutdown()
{
    if (!m_pContext)
        return;
    // The sink goes first, so lines logged from here on reach nobody. The thread is joined before
    // the unrefs, as it uses the loop and the context to its end. The worker must not call this,
    // since it cannot join itself.
    SetLogSink(nullptr);
    g_main_loop_quit(m_pLoop);
    if (m_Worker.joinable())
        m_Worker.join();
    g_log_remove_handler("libnice", m_nLogHandler);
    g_main_loop_unref(m_pLoop);
    g_main_context_unref(m_pContext);
    m_pLoop = nullptr;
    m_pContext = nullptr;
}

void CCollabICE::RunOnWorker(const std::function<void()>& work)
{
    // On the worker a wait would never end, as no other thread could run the job.
    if (!m_pContext || OnWorker()) {
        work();
        return;
    }
    struct SJob {
        const std::function<void()>& fnWork;
        std::promise<void> done;
    } job{work, {}};
    // The job lies on this stack and refers to the caller's work, which holds only because the
    // call waits below. The caller must not hold a lock that the work needs.
    g_main_context_invoke(
        m_pContext,
        [](gpointer p) {
            auto* job = static_cast<SJob*>(p);
            job->fnWork();
            job->done.set_value();
            return G_SOURCE_REMOVE;
        },
        &job);
    job.done.get_future().wait();
}

void CCollabICE::SetLogSink(LogSink sink)
{
    std::lock_guard lock(m_mtxLog);
    m_fnLog = std::move(sink);
}

void CCollabICE::Log(const std::string& line)
{
    // The sink runs under the lock, so it must not call Log or SetLogSink itself. In return, once
    // SetLogSink is back the old sink is no longer running.
    std::lock_guard lock(m_mtxLog);
    if (m_fnLog)
        m_fnLog(line);
}

void CCollabICE::LogHandler(const char*, int, const char* text, void* self)
{
    std::string line = text ? text : "";
    // For a blank line npos + 1 wraps to 0 and the whole text goes; abc with a newline gives index
    // 2 and is cut from 3.
    line.erase(line.find_last_not_of("\t \n\r") + 1);
    static_cast<CCollabICE*>(self)->Log(line);
}

void CCollabICE::InstallLinkMaker()
{
    CCollabLink::SetMaker([](EICEConnectionType type) -> std::unique_ptr<CCollabLink> {
        CCollabManager* manager = CCollabParts::Manager();
        if (!manager)
            return nullptr;
        CCollabICE& ice = Instance();
        if (!ice.Initialized()) {
            (void)ice.Initialize(SICESettings::FromEnvironment());
            // The sink keeps the manager found now, and each link the one found at its own making.
            // Neither owns it, so it must outlive them.
            ice.SetLogSink([manager](const std::string& line) { (void)manager->QueueLogText(CollabText(line)); });
        }
        return std::make_unique<CCollabICEConnection>(
            type, ice, [manager](std::unique_ptr<CCollabIncoming> message) { manager->QueueNetMessage(std::move(message)); });
    });
}
