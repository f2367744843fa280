// How fast a peer link's reliable transfer moves bytes: over the lossless
// link in memory (beside a memcpy of the same bytes), and over two real ICE
// links on loopback at flow delays 0 and 1000 µs (beside libnice's own
// reliable pseudo-TCP stream between two agents on loopback).
#include "collab/LossyLink.h"
#include "base/gCMemFile.h"
#include "collab/CCollabFlow.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabICEConnection.h"
#include "collab/CCollabMessage.h"
#include <agent.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstring>
#include <thread>

namespace {

constexpr size_t kMessage = 60000;

std::unique_ptr<gCMemFile> Block(size_t length)
{
    auto message = CCollabMessage::New(CCollabMessage::Type("lyrw"));
    const std::vector<uint8_t> payload(length, 0x5A);
    message->WriteBlock(payload.data(), int64_t(payload.size()));
    return message;
}

void BM_TransferInMemory(benchmark::State& state)
{
    const size_t count = size_t(state.range(0)) * 1048576 / kMessage;
    for (auto _ : state) {
        LossyPair pair(eICEPaintConnection, {}, 1);
        for (size_t i = 0; i < count; ++i) {
            auto message = Block(kMessage);
            (void)pair.a.m_cTransfer.NetSend(message);
        }
        if (!pair.RunUntil([&] { return pair.b.m_aArrived.size() >= count; }))
            state.SkipWithError("not all arrived");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * count * kMessage));
}
BENCHMARK(BM_TransferInMemory)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = size_t(state.range(0)) * 1048576 / kMessage * kMessage;
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Arg(16)->Unit(benchmark::kMillisecond);

struct Inbox {
    std::atomic<size_t> count{0};
    CCollabICEConnection::Sink Sink()
    {
        return [this](std::unique_ptr<CCollabIncoming> message) {
            if (message->nType == CCollabMessage::Type("lyrw"))
                ++count;
        };
    }
};

void WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// args: flow delay (µs per 1500 bytes), MiB
void BM_TransferOverICE(benchmark::State& state)
{
    SICESettings settings;
    settings.aLocalAddresses = {"127.0.0.1"};
    CCollabICE& ice = CCollabICE::Instance();
    (void)ice.Initialize(settings);
    Inbox inbox, unused;
    CCollabICEConnection a(eICEPaintConnection, ice, unused.Sink()), b(eICEPaintConnection, ice, inbox.Sink());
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
    WaitFor([&] { return a.ConnectionEstablished() && b.ConnectionEstablished(); });
    const size_t count = size_t(state.range(1)) * 1048576 / kMessage;
    for (auto _ : state) {
        CCollabFlow::CFlowDelay::Set(uint32_t(state.range(0)));
        const size_t before = inbox.count;
        for (size_t i = 0; i < count; ++i) {
            auto message = Block(kMessage);
            (void)a.NetSend(message);
        }
        WaitFor([&] {
            (void)a.Heartbeat();
            (void)b.Heartbeat();
            return inbox.count - before >= count;
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * count * kMessage));
    a.Shutdown();
    b.Shutdown();
    ice.Shutdown();
    CCollabFlow::CFlowDelay::Set(CCollabFlow::kStartFlowDelay);
}
BENCHMARK(BM_TransferOverICE)->Args({0, 16})->Args({1000, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

// libnice's reliable agents (pseudo-TCP over the same loopback ICE).
struct PseudoTcpSide {
    NiceAgent* agent = nullptr;
    guint stream = 0;
    std::atomic<bool> ready{false};
    std::atomic<size_t> received{0};
};

void BM_PseudoTcpOverICE(benchmark::State& state)
{
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread worker([&] { g_main_loop_run(loop); });
    PseudoTcpSide sides[2];
    for (int i = 0; i < 2; ++i) {
        PseudoTcpSide& side = sides[i];
        side.agent = nice_agent_new_reliable(context, NICE_COMPATIBILITY_RFC5245);
        g_object_set(side.agent, "controlling-mode", gboolean(i == 0), "upnp", FALSE, "ice-tcp", FALSE, nullptr);
        NiceAddress local;
        nice_address_set_from_string(&local, "127.0.0.1");
        nice_agent_add_local_address(side.agent, &local);
        side.stream = nice_agent_add_stream(side.agent, 1);
        g_signal_connect(side.agent, "component-state-changed",
                         G_CALLBACK(+[](NiceAgent*, guint, guint, guint s, gpointer p) {
                             if (s == NICE_COMPONENT_STATE_READY)
                                 static_cast<PseudoTcpSide*>(p)->ready = true;
                         }),
                         &side);
        nice_agent_attach_recv(
            side.agent, side.stream, 1, context,
            [](NiceAgent*, guint, guint, guint length, gchar*, gpointer p) {
                static_cast<PseudoTcpSide*>(p)->received += length;
            },
            &side);
        nice_agent_gather_candidates(side.agent, side.stream);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 2; ++i) {
        PseudoTcpSide &side = sides[i], &peer = sides[1 - i];
        gchar *fragment = nullptr, *password = nullptr;
        nice_agent_get_local_credentials(peer.agent, peer.stream, &fragment, &password);
        nice_agent_set_remote_credentials(side.agent, side.stream, fragment, password);
        g_free(fragment);
        g_free(password);
        GSList* candidates = nice_agent_get_local_candidates(peer.agent, peer.stream, 1);
        nice_agent_set_remote_candidates(side.agent, side.stream, 1, candidates);
        g_slist_free_full(candidates, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    }
    WaitFor([&] { return sides[0].ready && sides[1].ready; });
    const size_t bytes = size_t(state.range(0)) * 1048576 / kMessage * kMessage;
    const std::vector<gchar> block(kMessage, 0x5A);
    for (auto _ : state) {
        const size_t before = sides[1].received;
        size_t sent = 0;
        while (sent < bytes) {
            const gint n = nice_agent_send(sides[0].agent, sides[0].stream, 1,
                                           guint(std::min(kMessage, bytes - sent)), block.data());
            if (n > 0)
                sent += size_t(n);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        WaitFor([&] { return sides[1].received - before >= bytes; });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    for (auto& side : sides) {
        nice_agent_attach_recv(side.agent, side.stream, 1, context, nullptr, nullptr);
        g_object_unref(side.agent);
    }
    g_main_loop_quit(loop);
    worker.join();
    g_main_loop_unref(loop);
    g_main_context_unref(context);
}
BENCHMARK(BM_PseudoTcpOverICE)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
