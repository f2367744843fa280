// The collaboration manager's heartbeat handing 10 000 waiting peer
// messages ("pong", each logged as it is handled) to their handlers, with
// the session log's file written and without one (its place taken, so only
// the panes' lines are kept), beside a memcpy of the messages' bytes. The
// counter per_frame is how many messages one 16 ms frame would handle.
#include "MemcpyBench.h"
#include "app/CHFMApp.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include "support/ScratchFolder.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kMessages = 10000;
constexpr double kFrameSeconds = 0.016;

void BM_Heartbeat(benchmark::State& state)
{
    const bool logFile = state.range(0) != 0;
    ScratchUserFolders folders;
    CHFMApp::SetPaintLinkEnabled(1);
    std::filesystem::path logPath;
    {
        CCollabManager probe;
        (void)probe.StartAfterWindow();
        logPath = probe.LogFileName().Utf8();
    }
    if (!logFile) {
        // A file where the log's folder would go: the log keeps its lines only.
        std::filesystem::remove_all(logPath.parent_path());
        std::ofstream(logPath.parent_path()) << "no folder";
    }
    CCollabManager manager;
    (void)manager.StartAfterWindow();
    if (logFile == manager.LogFileName().IsEmpty())
        return state.SkipWithError("the session log's file is not as asked");
    const uint32_t type = CCollabMessage::Type("pong");
    const uint8_t bytes[4] = {uint8_t(type), uint8_t(type >> 8), uint8_t(type >> 16), uint8_t(type >> 24)};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kMessages; ++i)
            (void)manager.QueueNetMessage(1, bytes, sizeof bytes);
        state.ResumeTiming();
        (void)manager.Heartbeat();
        if (manager.WaitingMessages() != 0)
            return state.SkipWithError("the heartbeat's budget ran out");
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["per_frame"] =
        benchmark::Counter(double(kMessages) * kFrameSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    CHFMApp::SetPaintLinkEnabled(0);
}
BENCHMARK(BM_Heartbeat)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MemcpyMessages(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kMessages) * 4);
}
BENCHMARK(BM_MemcpyMessages);

} // namespace
