// A paint session's block checksums and block messages: RecalcAllLocalCRC
// of a painted 4096 x 4096 layer beside zlib's crc32 over the same cell bytes
// and a memcpy of them (the limit); and the assembly of a block data message
// ("lyrw": 30 blocks gathered into byte planes and compressed) beside bare
// LZ4_compress_HC at the same level over the same 61 440 bytes.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <vector>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellTile.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include "framework/CAppBase.h"

namespace {

// Compares two steps of layer synchronisation, checksumming a layer and packing its blocks into a
// message, with the bare zlib, LZ4 and memcpy work on the same amount of data. One SSession, built
// on first use, holds the painted canvas and the collaboration objects that the benchmarks share.
// The checksum side reads the whole layer, with CellBytes() giving zlib a flat copy of it. The
// message side works on 30 blocks, named in a pending message for the assembly and fetched
// directly for LZ4.
constexpr int32_t kSide = 4096;
// Eight bytes per cell, 134 217 728 in all.
constexpr int64_t kCellBytes = int64_t(kSide) * kSide * 8;

// A shared painting of one layer with strokes over the whole of it.
struct SSession {
    // The callback takes the place of a network send: it keeps the latest payload and returns 0.
    SSession()
        : layers(project, [this](uint32_t, std::vector<uint8_t> payload) {
              last = std::move(payload);
              return 0;
          })
    {
        // Cleared before the canvas is created, so the setup and the timed calls all run with the
        // flag off; the crc32 beside them uses one thread.
        CAppBase::m_fMultiThreadEnabled = 0;
        CProjectInfo info;
        info.m_nWidth = kSide;
        info.m_nHeight = kSide;
        (void)canvas.CreateProject(&info);
        project.Init(true);
        project.Buffer({1});
        layers.SetCanvas(&canvas);
        CPaintCellMap& map = Layer().m_Cells;
        // The fixed seed paints the same cells in every run.
        std::mt19937 rng(5);
        for (int32_t slot = 0; slot < map.SlotCount(); ++slot) {
            CPaintCell* cells = map.GetTile(slot, 0)->Cells();
            // Runs of 300 cells, one in four left empty, shifted by the slot. In slot 0 cells
            // 0..299 are empty and 300..1199 painted; in slot 1 the first empty run is 900..1199.
            // Painted colours vary in the low four bits of each colour byte.
            for (int32_t i = 0; i < CPaintCellMap::kTileCells; ++i)
                cells[i] = (i / 300 + slot) % 4 == 0 ? CPaintCell{}
                                                      : CPaintCell{0xFF000000u | (rng() & 0x0F0F0F), 300, 0x81, 20};
        }
        (void)layers.CreateCollabLayerData(0);
    }
    CLayer& Layer() { return *dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0)); }
    CCollabLayerSync& Sync() { return *CCollabLayerMessages::SyncOf(&Layer()); }

    // The order matters: layers is initialised from project, so project must be declared before
    // it, and layers is destroyed before both project and canvas.
    CCanvas canvas;
    CCollabProject project;
    CCollabLayerMessages layers;
    std::vector<uint8_t> last;
};

SSession& Session()
{
    static SSession session;
    return session;
}

// The layer's cells as one run of bytes, tile by tile.
const std::vector<uint8_t>& CellBytes()
{
    // Gathered once into contiguous memory, so that zlib can take the layer in a single call.
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> all;
        all.reserve(size_t(kCellBytes));
        CPaintCellMap& map = Session().Layer().m_Cells;
        for (int32_t slot = 0; slot < map.SlotCount(); ++slot) {
            const auto* cells = reinterpret_cast<const uint8_t*>(map.GetTile(slot, 1)->Cells());
            all.insert(all.end(), cells, cells + CPaintCellMap::kTileBytes);
        }
        return all;
    }();
    return bytes;
}

void BM_RecalcAllLocalCRC(benchmark::State& state)
{
    CCollabLayerSync& sync = Session().Sync();
    for (auto _ : state)
        benchmark::DoNotOptimize(sync.RecalcAllLocalCRC());
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}
BENCHMARK(BM_RecalcAllLocalCRC)->Unit(benchmark::kMillisecond);

void BM_ZlibCRC32(benchmark::State& state)
{
    // Fetched before the loop, so the gathering is not timed.
    const std::vector<uint8_t>& bytes = CellBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, bytes.data(), uInt(bytes.size())));
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}
BENCHMARK(BM_ZlibCRC32)->Unit(benchmark::kMillisecond);

void BM_MemcpyLayer(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kCellBytes);
}
BENCHMARK(BM_MemcpyLayer)->Unit(benchmark::kMillisecond);

// A pending message of 30 painted blocks, as the owner queues them.
std::vector<uint8_t> PendingBlocks(SSession& session)
{
    std::vector<uint8_t> pending;
    (void)session.Sync().WriteLayerPreamble(pending);
    // The count comes first, then one pair per block, 3 followed by x: 4 + 30 * 8 = 244 bytes
    // after the preamble.
    CCollabMessage::AppendU32(pending, 30);
    for (uint32_t x = 1; x <= 30; ++x) {
        CCollabMessage::AppendU32(pending, 3);
        CCollabMessage::AppendU32(pending, x);
    }
    return pending;
}

void BM_LyrwAssembly(benchmark::State& state)
{
    SSession& session = Session();
    const std::vector<uint8_t> pending = PendingBlocks(session);
    // The first 20 bytes are passed separately as the preamble, and the reader skips the same 20
    // to stand at the block count. Both numbers must change together if the preamble does.
    const std::vector<uint8_t> preamble(pending.begin(), pending.begin() + 20);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Reading moves the reader forward, so every pass needs a new one over the unchanged
        // message.
        CCollabMessage::CReader reader(pending);
        (void)reader.Skip(20);
        benchmark::DoNotOptimize(session.Sync().ConvertPendingBlockMessage(preamble, reader, out));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(CCollabLayerSync::kRawCapacity));
}
BENCHMARK(BM_LyrwAssembly)->Unit(benchmark::kMicrosecond);

void BM_LZ4CompressHC(benchmark::State& state)
{
    SSession& session = Session();
    std::vector<uint8_t> raw(CCollabLayerSync::kRawCapacity), packed(CCollabLayerSync::kPackedCapacity);
    size_t at = 0;
    // GetSingleBlock returns the bytes it wrote, and the sum places the next block: at 2048 bytes
    // each, the third starts at 4096. This gathering stays outside the timing, unlike in the
    // assembly benchmark.
    for (int32_t x = 1; x <= 30; ++x)
        at += session.Sync().GetSingleBlock(x, 3, raw.data() + at);
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_compress_HC(reinterpret_cast<const char*>(raw.data()),
                                                 reinterpret_cast<char*>(packed.data()), int(at), int(packed.size()),
                                                 CCollabLayerSync::kLZ4Level));
    state.SetBytesProcessed(state.iterations() * int64_t(CCollabLayerSync::kRawCapacity));
}
BENCHMARK(BM_LZ4CompressHC)->Unit(benchmark::kMicrosecond);

} // namespace
