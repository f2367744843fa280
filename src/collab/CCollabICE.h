#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _GMainContext;
struct _GMainLoop;

// Where a link looks for its outside addresses and its relay, and which of
// its own addresses it offers. Every value is a setting; the password is
// never logged.
struct SICESettings {
    std::string sStunServer;  // host[:port]; empty: none
    std::string sTurnServer;  // host[:port]; empty: none
    std::string sTurnUser;
    std::string sTurnPassword;
    // The local addresses a link offers; empty: all of the machine's.
    std::vector<std::string> aLocalAddresses;
    // Only relayed candidates are used (the link always goes through TURN).
    bool fRelayOnly = false;
    // Where the file link writes what it receives.
    std::string sReceiveFolder;

    static constexpr uint16_t kDefaultPort = 3478;
    // From the environment: PICTOVA_STUN_SERVER, PICTOVA_TURN_SERVER,
    // PICTOVA_TURN_USER, PICTOVA_TURN_PASSWORD, PICTOVA_ICE_ADDRESSES
    // (comma-separated), PICTOVA_ICE_RELAY_ONLY (1) and
    // PICTOVA_RECEIVED_FOLDER, each with its default.
    static SICESettings FromEnvironment();
    // A server text's host and port (3478 without one).
    static void SplitServer(const std::string& text, std::string& host, uint16_t& port);
    // The host's IPv4 address as text, empty when it has none.
    static std::string Resolve(const std::string& host);
};

// The collaboration's one instance of the ICE library: its worker thread,
// which runs every link's callbacks on a main context of its own, the
// settings every link uses, and the log of the library, which goes to the
// session log.
class CCollabICE {
public:
    static CCollabICE& Instance();
    CCollabICE() = default;
    ~CCollabICE();
    CCollabICE(const CCollabICE&) = delete;
    CCollabICE& operator=(const CCollabICE&) = delete;

    // Starts the worker with the settings: 0 (also when it runs already).
    int Initialize(SICESettings settings);
    // Ends the worker and waits for it; the library's log goes nowhere.
    void Shutdown();
    bool Initialized() const { return m_pContext != nullptr; }
    const SICESettings& Settings() const { return m_sSettings; }
    _GMainContext* Context() const { return m_pContext; }
    // Runs the work on the worker thread and waits for it (at once when
    // called there): what tears a link down runs between its callbacks.
    void RunOnWorker(const std::function<void()>& work);
    bool OnWorker() const { return std::this_thread::get_id() == m_Worker.get_id(); }

    // Where the library's log lines go (from any thread).
    using LogSink = std::function<void(const std::string&)>;
    void SetLogSink(LogSink sink);
    void Log(const std::string& line);
    // Installs the maker of the program's links: each link hands what it
    // receives to the running collaboration manager.
    static void InstallLinkMaker();

private:
    static void LogHandler(const char* domain, int level, const char* text, void* self);

    SICESettings m_sSettings;
    _GMainContext* m_pContext = nullptr;
    _GMainLoop* m_pLoop = nullptr;
    std::thread m_Worker;
    unsigned m_nLogHandler = 0;
    std::mutex m_mtxLog;
    LogSink m_fnLog;
};
