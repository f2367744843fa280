// One-core cost of a 4096 x 4096 paint cell map: writing it with cells,
// streaming it out and back in the newer run-length form, next to a memcpy
// of the same bytes (the limit) and LZ4 on them (the peer that compresses the
// same layer blocks between collaboration peers). Map 0 holds random cells,
// map 1 painted-looking ones (flat strokes with noisy edges). Also the cell
// lerp over rows in its cell-by-cell and vector forms.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/gCMemFile.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kCellBytes = int64_t(kSide) * kSide * int64_t(sizeof(CPaintCell));

CPaintCell RandomCell(std::mt19937_64& rng)
{
    const uint64_t r = rng();
    CPaintCell c;
    std::memcpy(&c, &r, sizeof c);
    return c;
}

// Strokes of one paint over a blank map, each with a noisy rim.
CPaintCell PaintedCell(int32_t x, int32_t y, std::mt19937_64& rng)
{
    const int32_t nStroke = (x / 300 + y / 170) % 5;
    if (nStroke == 0)
        return kEmptyCell;
    const int32_t nEdge = std::min(x % 300, y % 170);
    if (nEdge < 6)
        return RandomCell(rng);
    return CPaintCell{0xFF000000u | uint32_t(nStroke * 0x203040), uint16_t(400 + nStroke), uint8_t(150 | 1), 30};
}

void Write(CPaintCellMap& map, int nKind)
{
    std::mt19937_64 rng(42);
    CPaintCellNav nav(&map, nullptr);
    for (int32_t y = 0; y < kSide; ++y) {
        nav.StartAt(0, y);
        for (int32_t x = 0; x < kSide; ++x) {
            const CPaintCell c = nKind == 0 ? RandomCell(rng) : PaintedCell(x, y, rng);
            nav.SetNext(&c);
        }
    }
}

struct SFixture {
    explicit SFixture(int nKind) : map(kSide, kSide), back(kSide, kSide), raw(size_t(kCellBytes)), copy(raw.size())
    {
        Write(map, nKind);
        CPaintCellNav nav(&map, nullptr);
        for (int32_t y = 0; y < kSide; ++y) {
            nav.StartAt(0, y);
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell* p = nav.GetNext();
                std::memcpy(&raw[(size_t(y) * kSide + size_t(x)) * sizeof(CPaintCell)], p ? p : &kEmptyCell,
                            sizeof(CPaintCell));
            }
        }
        map.Stream(stream, nullptr);
        // Read back once, so that the timed reads find their tiles made.
        stream.SetFilePos(0);
        gCRect rect;
        back.Unstream(stream, rect);
    }
    CPaintCellMap map, back;
    gCMemFile stream;
    std::vector<char> raw, copy;
};

SFixture& Fixture(int nKind)
{
    static std::unique_ptr<SFixture> fixtures[2];
    if (!fixtures[nKind])
        fixtures[nKind] = std::make_unique<SFixture>(nKind);
    return *fixtures[nKind];
}

void Bytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}

void BM_WriteMap(benchmark::State& state)
{
    for (auto _ : state) {
        CPaintCellMap map(kSide, kSide);
        Write(map, int(state.range(0)));
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_WriteMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Into a memory stream made large enough once, so that the stream's own
// growth is not what is measured.
void BM_StreamOut(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(0)));
    gCMemFile out;
    out.SetLength(uint64_t(f.stream.Length()));
    for (auto _ : state) {
        out.SetFilePos(0);
        benchmark::DoNotOptimize(f.map.Stream(out, nullptr));
    }
    Bytes(state);
    state.counters["stream_MB"] = double(out.GetFilePos()) / 1e6;
}
BENCHMARK(BM_StreamOut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Into a map that holds the same tiles already (a layer updated in place).
void BM_StreamIn(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(0)));
    for (auto _ : state) {
        f.stream.SetFilePos(0);
        gCRect rect;
        benchmark::DoNotOptimize(f.back.Unstream(f.stream, rect));
    }
    Bytes(state);
}
BENCHMARK(BM_StreamIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Into a new map, whose tiles are made and first touched as the rows arrive.
void BM_StreamInFresh(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(0)));
    for (auto _ : state) {
        CPaintCellMap fresh(kSide, kSide);
        f.stream.SetFilePos(0);
        gCRect rect;
        benchmark::DoNotOptimize(fresh.Unstream(f.stream, rect));
    }
    Bytes(state);
}
BENCHMARK(BM_StreamInFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(0)));
    for (auto _ : state) {
        std::memcpy(f.copy.data(), f.raw.data(), f.raw.size());
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Lz4(benchmark::State& state, bool fHighCompression)
{
    SFixture& f = Fixture(int(state.range(0)));
    std::vector<char> packed(size_t(LZ4_compressBound(int(f.raw.size()))));
    int nPacked = 0;
    for (auto _ : state) {
        nPacked = fHighCompression
                      ? LZ4_compress_HC(f.raw.data(), packed.data(), int(f.raw.size()), int(packed.size()), 0)
                      : LZ4_compress_default(f.raw.data(), packed.data(), int(f.raw.size()), int(packed.size()));
        benchmark::DoNotOptimize(nPacked);
    }
    Bytes(state);
    state.counters["packed_MB"] = double(nPacked) / 1e6;
}

void BM_LZ4Compress(benchmark::State& state) { Lz4(state, false); }
void BM_LZ4CompressHC(benchmark::State& state) { Lz4(state, true); }
BENCHMARK(BM_LZ4Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LZ4CompressHC)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LZ4Decompress(benchmark::State& state)
{
    SFixture& f = Fixture(int(state.range(0)));
    std::vector<char> packed(size_t(LZ4_compressBound(int(f.raw.size()))));
    const int nPacked = LZ4_compress_default(f.raw.data(), packed.data(), int(f.raw.size()), int(packed.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_decompress_safe(packed.data(), f.copy.data(), nPacked, int(f.copy.size())));
    Bytes(state);
}
BENCHMARK(BM_LZ4Decompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cell lerp of the masked tile merge over rows of a tile's width.
void Lerp255Rows(benchmark::State& state, void (*fn)(CPaintCell*, const CPaintCell*, const uint8_t*, int32_t))
{
    constexpr int32_t kRow = 128, kRows = 1024;
    std::mt19937_64 rng(7);
    std::vector<CPaintCell> cells(size_t(kRow) * kRows), other(cells.size());
    std::vector<uint8_t> weights(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = RandomCell(rng);
        other[i] = RandomCell(rng);
        weights[i] = uint8_t(rng());
    }
    for (auto _ : state) {
        for (int32_t r = 0; r < kRows; ++r)
            fn(&cells[size_t(r) * kRow], &other[size_t(r) * kRow], &weights[size_t(r) * kRow], kRow);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kRow) * kRows);
}

void BM_Lerp255RowScalar(benchmark::State& state) { Lerp255Rows(state, &CPaintCell::Lerp255RowScalar); }
void BM_Lerp255RowVector(benchmark::State& state) { Lerp255Rows(state, &CPaintCell::Lerp255Row); }
BENCHMARK(BM_Lerp255RowScalar);
BENCHMARK(BM_Lerp255RowVector);

} // namespace
