// One user-interface data broadcast to 50, 200 and 500 registered
// interface objects (the goal: well under 1 ms at 200), beside its peer, a
// plain loop of virtual calls over a std::vector of the same objects, and
// its limit, a copy of the registry's bytes. The selected-tool id, which
// reaches every object twice, is timed too.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "MemcpyBench.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr int kIdColourChanged = int(0xFF001190);

// An object that looks at what it hears, as a pane that ignores the id does.
class Listener : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (id == m_nWanted && data && size > 0)
            ++m_nHeard;
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    int m_nWanted = 0;
    int64_t m_nHeard = 0;
};

// The manager with its objects registered.
struct SRegistry {
    explicit SRegistry(int count) : manager(nullptr)
    {
        for (int i = 0; i < count; ++i)
            objects.push_back(std::make_unique<Listener>());
    }
    ZER3AVAzoride manager;
    std::vector<std::unique_ptr<Listener>> objects;
};

void BM_UIBroadcast(benchmark::State& state)
{
    SRegistry registry(int(state.range(0)));
    const int32_t colour = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.manager.ProcessData(kIdColourChanged, &colour, sizeof colour, 1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VirtualCallLoop(benchmark::State& state)
{
    SRegistry registry(int(state.range(0)));
    std::vector<gCCmdTarget*> targets(registry.objects.size());
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i] = registry.objects[i].get();
    const int32_t colour = 0;
    for (auto _ : state)
        for (size_t i = targets.size(); i-- > 0;)
            benchmark::DoNotOptimize(targets[i]->ProcessData(kIdColourChanged, &colour, sizeof colour, 1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ToolSelected(benchmark::State& state)
{
    SRegistry registry(int(state.range(0)));
    const int32_t tool = 4901;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            registry.manager.ProcessData(ZER3AVAzoride::kDataToolSelected, &tool, sizeof tool, 1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegistryMemcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, state.range(0) * int64_t(sizeof(void*)));
}

} // namespace

BENCHMARK(BM_UIBroadcast)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualCallLoop)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolSelected)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryMemcpy)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);
