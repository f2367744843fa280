#pragma once
// The limit every benchmark is set beside: copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace benchlimit {

// Copies bytes from one buffer to another while the state runs.
inline void MemcpyBytes(benchmark::State& state, int64_t bytes)
{
    std::vector<uint8_t> from(static_cast<size_t>(bytes), 1);
    std::vector<uint8_t> to(static_cast<size_t>(bytes));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace benchlimit
