// How fast a peer link's reliable transfer moves 100 MiB: over the lossless
// link in memory, and over a real pair of ICE links on loopback (127.0.0.1
// only, no STUN or TURN) starting at flow delays 0 and 1000 µs; beside it,
// libnice's own reliable pseudo-TCP stream between two agents on the same
// loopback, a memcpy of the same bytes, and iperf3's UDP flood as the limit
// of the loopback itself when iperf3 is installed.
#include "collab/LossyLink.h"
#include "base/gCMemFile.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabFlow.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabICEConnection.h"
#include "collab/CCollabMessage.h"
#include "support/ChildProcess.h"
#include <agent.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

// Every benchmark moves the same bytes: 100 MiB in whole messages.
constexpr size_t kMessage = 60000;
constexpr size_t kMessages = (size_t(100) << 20) / kMessage;
constexpr size_t kBytes = kMessages * kMessage;

bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Times `move`, which moves kBytes once and tells whether all arrived.
void Time(benchmark::State& state, const std::function<bool()>& move)
{
    for (auto _ : state)
        if (!move()) {
            state.SkipWithError("not all bytes arrived");
            break;
        }
    state.SetBytesProcessed(int64_t(state.iterations() * kBytes));
}

// The messages of one run, made with the clock stopped: what is timed is
// the transfer, as for the peers, which are handed ready bytes.
std::vector<std::unique_ptr<gCMemFile>> Messages(benchmark::State& state)
{
    state.PauseTiming();
    const std::vector<uint8_t> payload(kMessage, 0x5A);
    std::vector<std::unique_ptr<gCMemFile>> messages(kMessages);
    for (auto& message : messages) {
        message = CCollabMessage::New(CCollabMessage::Type("lyrw"));
        message->WriteBlock(payload.data(), int64_t(payload.size()));
    }
    state.ResumeTiming();
    return messages;
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(kBytes, 0x5A), to(kBytes);
    Time(state, [&] {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        return true;
    });
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransferInMemory(benchmark::State& state)
{
    Time(state, [&] {
        auto messages = Messages(state);
        LossyPair pair(eICEPaintConnection, {}, 1);
        for (auto& message : messages)
            (void)pair.a.m_cTransfer.NetSend(message);
        return pair.RunUntil([&] { return pair.b.m_aArrived.size() >= kMessages; });
    });
}
BENCHMARK(BM_TransferInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two of our paint links joined over loopback ICE, as two peers' sessions
// join them: each offers its candidates as text and reads the other's.
class LoopbackLinks {
public:
    LoopbackLinks()
    {
        SICESettings settings;
        settings.aLocalAddresses = {"127.0.0.1"};
        (void)m_rICE.Initialize(settings);
        (void)a.CreateFor(1);
        (void)b.CreateFor(2);
        (void)a.InitializeSession(1);
        (void)b.InitializeSession(0);
        std::string offer, answer;
        (void)a.CreateCandidates(offer);
        (void)b.CreateCandidates(answer);
        (void)b.ReceivedText(offer);
        (void)a.ReceivedText(answer);
        (void)b.StartNegotiation();
        (void)a.StartNegotiation();
        m_fReady = WaitFor([&] { return a.ConnectionEstablished() && b.ConnectionEstablished(); });
    }
    ~LoopbackLinks()
    {
        a.Shutdown();
        b.Shutdown();
        m_rICE.Shutdown();
        CCollabFlow::CFlowDelay::Set(CCollabFlow::kStartFlowDelay);
    }
    bool Ready() const { return m_fReady; }

    // Sends the messages from a to b and waits until b has them all, the
    // session manager's heartbeat driving both.
    bool Move(std::vector<std::unique_ptr<gCMemFile>> messages)
    {
        const size_t before = m_nArrived;
        for (auto& message : messages)
            (void)a.NetSend(message);
        return WaitFor([&] {
            (void)a.Heartbeat();
            (void)b.Heartbeat();
            m_nWidest = std::max(m_nWidest, a.Transfer().SendThread().Window());
            return m_nArrived - before >= kMessages;
        });
    }
    // The widest send window seen, in bytes.
    double WidestWindow() const { return double(m_nWidest) * CCollabDatagram::kMaxLength; }

private:
    CCollabICE& m_rICE = CCollabICE::Instance();
    std::atomic<size_t> m_nArrived{0};
    CCollabICEConnection a{eICEPaintConnection, m_rICE, nullptr};
    CCollabICEConnection b{eICEPaintConnection, m_rICE, [this](std::unique_ptr<CCollabIncoming> message) {
                               if (message->nType == CCollabMessage::Type("lyrw"))
                                   ++m_nArrived;
                           }};
    bool m_fReady = false;
    uint32_t m_nWidest = 0;
};

// arg: the flow delay each run starts at (µs per 1500 bytes)
void BM_TransferOverICE(benchmark::State& state)
{
    LoopbackLinks links;
    if (!links.Ready()) {
        state.SkipWithError("the links did not connect");
        return;
    }
    Time(state, [&] {
        auto messages = Messages(state);
        CCollabFlow::CFlowDelay::Set(uint32_t(state.range(0)));
        return links.Move(std::move(messages));
    });
    // The flow delay the runs ended at, and how wide the window grew.
    state.counters["delay_us"] = CCollabFlow::CFlowDelay::Get();
    state.counters["window_MB"] = links.WidestWindow() / 1e6;
}
BENCHMARK(BM_TransferOverICE)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two of libnice's reliable agents (pseudo-TCP over ICE) joined on
// loopback, their callbacks on a main loop of their own.
class ReliableAgents {
public:
    ReliableAgents()
    {
        for (int i = 0; i < 2; ++i)
            Open(m_aSides[i], i == 0);
        const bool gathered = WaitFor([&] { return m_aSides[0].gathered && m_aSides[1].gathered; });
        for (int i = 0; gathered && i < 2; ++i)
            Join(m_aSides[i], m_aSides[1 - i]);
        m_fReady = gathered && WaitFor([&] { return m_aSides[0].ready && m_aSides[1].ready; });
    }
    ~ReliableAgents()
    {
        g_main_loop_quit(m_pLoop);
        m_Worker.join();
        for (Side& side : m_aSides)
            g_object_unref(side.agent);
        g_main_loop_unref(m_pLoop);
        g_main_context_unref(m_pContext);
    }
    bool Ready() const { return m_fReady; }

    // Sends kBytes from the first agent to the second, a message's worth at
    // a time, waiting whenever its send buffer is full.
    bool Move(const std::vector<gchar>& block)
    {
        Side &from = m_aSides[0], &to = m_aSides[1];
        const size_t before = to.received;
        for (size_t sent = 0; sent < kBytes;) {
            from.writable = false;
            const gint n =
                nice_agent_send(from.agent, from.stream, 1, guint(std::min(block.size(), kBytes - sent)), block.data());
            if (n > 0) {
                sent += size_t(n);
                continue;
            }
            std::unique_lock lock(m_mtxWritable);
            m_cvWritable.wait_for(lock, std::chrono::milliseconds(10), [&] { return from.writable.load(); });
        }
        return WaitFor([&] { return to.received - before >= kBytes; });
    }

private:
    struct Side {
        ReliableAgents* owner = nullptr;
        NiceAgent* agent = nullptr;
        guint stream = 0;
        std::atomic<bool> gathered{false}, ready{false}, writable{false};
        std::atomic<size_t> received{0};
    };

    void Open(Side& side, bool controlling)
    {
        side.owner = this;
        side.agent = nice_agent_new_reliable(m_pContext, NICE_COMPATIBILITY_RFC5245);
        g_object_set(side.agent, "controlling-mode", gboolean(controlling), "upnp", FALSE, "ice-tcp", FALSE, nullptr);
        NiceAddress local;
        nice_address_set_from_string(&local, "127.0.0.1");
        nice_agent_add_local_address(side.agent, &local);
        side.stream = nice_agent_add_stream(side.agent, 1);
        g_signal_connect(side.agent, "candidate-gathering-done",
                         G_CALLBACK(+[](NiceAgent*, guint, gpointer p) { static_cast<Side*>(p)->gathered = true; }),
                         &side);
        g_signal_connect(side.agent, "component-state-changed",
                         G_CALLBACK(+[](NiceAgent*, guint, guint, guint state, gpointer p) {
                             if (state == NICE_COMPONENT_STATE_READY)
                                 static_cast<Side*>(p)->ready = true;
                         }),
                         &side);
        g_signal_connect(side.agent, "reliable-transport-writable", G_CALLBACK(+[](NiceAgent*, guint, guint, gpointer p) {
                             auto* s = static_cast<Side*>(p);
                             std::lock_guard lock(s->owner->m_mtxWritable);
                             s->writable = true;
                             s->owner->m_cvWritable.notify_all();
                         }),
                         &side);
        nice_agent_attach_recv(
            side.agent, side.stream, 1, m_pContext,
            [](NiceAgent*, guint, guint, guint length, gchar*, gpointer p) { static_cast<Side*>(p)->received += length; },
            &side);
        nice_agent_gather_candidates(side.agent, side.stream);
    }

    static void Join(Side& side, Side& peer)
    {
        gchar *fragment = nullptr, *password = nullptr;
        nice_agent_get_local_credentials(peer.agent, peer.stream, &fragment, &password);
        nice_agent_set_remote_credentials(side.agent, side.stream, fragment, password);
        g_free(fragment);
        g_free(password);
        GSList* candidates = nice_agent_get_local_candidates(peer.agent, peer.stream, 1);
        nice_agent_set_remote_candidates(side.agent, side.stream, 1, candidates);
        g_slist_free_full(candidates, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    }

    GMainContext* m_pContext = g_main_context_new();
    GMainLoop* m_pLoop = g_main_loop_new(m_pContext, FALSE);
    std::thread m_Worker{[this] { g_main_loop_run(m_pLoop); }};
    std::mutex m_mtxWritable;
    std::condition_variable m_cvWritable;
    Side m_aSides[2];
    bool m_fReady = false;
};

void BM_PseudoTcpOverICE(benchmark::State& state)
{
    ReliableAgents agents;
    if (!agents.Ready()) {
        state.SkipWithError("the agents did not connect");
        return;
    }
    const std::vector<gchar> block(kMessage, 0x5A);
    Time(state, [&] { return agents.Move(block); });
}
BENCHMARK(BM_PseudoTcpOverICE)->Unit(benchmark::kMillisecond)->UseRealTime();

// The receiver's rate of iperf3's UDP flood in its JSON report: the last
// sum (the whole run's, after those of the intervals), the received one
// where it gives one; 0 when absent.
double ReceivedBitsPerSecond(const std::string& report)
{
    constexpr std::string_view kKey = "\"bits_per_second\":";
    size_t at = report.rfind("\"sum_received\"");
    if (at == std::string::npos)
        at = report.rfind("\"sum\"");
    if (at != std::string::npos)
        at = report.find(kKey, at);
    return at == std::string::npos ? 0 : std::strtod(report.c_str() + at + kKey.size(), nullptr);
}

// iperf3 sending the same bytes as 1472-byte UDP datagrams as fast as it
// can, timed by its own report: what loopback carries at most.
void BM_Iperf3UdpLimit(benchmark::State& state)
{
    gchar* found = g_find_program_in_path("iperf3");
    g_free(found);
    if (!found) {
        state.SkipWithError("iperf3 is not installed");
        return;
    }
    const std::string port = "52731";
    for (auto _ : state) {
        ChildProcess server;
        std::string report;
        double rate = 0;
        if (server.Start({"iperf3", "-s", "-1", "-B", "127.0.0.1", "-p", port}))
            for (int attempt = 0; attempt < 50 && rate <= 0; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (RunProgram({"iperf3", "-c", "127.0.0.1", "-B", "127.0.0.1", "-p", port, "-u", "-b", "0", "-l",
                                "1472", "-n", std::to_string(kBytes), "-J"},
                               &report, std::chrono::seconds(120)) == 0)
                    rate = ReceivedBitsPerSecond(report);
            }
        if (rate <= 0) {
            state.SkipWithError("iperf3 gave no rate");
            break;
        }
        state.SetIterationTime(double(kBytes) * 8 / rate);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kBytes));
}
BENCHMARK(BM_Iperf3UdpLimit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
