// Record and replay: a recorded oil session of 10 000 samples (painted
// through the tool while the recording ran) replayed with its waits off,
// beside painting the same samples through the tool on the same painting
// in the same run (the goal: at most 1.1 times as long);
// recording one sample, beside fwrite of the same line; a 64 MB binary block
// written into a recording, beside a memcpy of the same bytes. On a shared
// machine run it with --benchmark_enable_random_interleaving=true and
// repetitions, so that the two sides of a ratio meet the same load.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "base/gCMemFile.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CLayerManager.h"
#include "canvas/CPressNavs.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CStrokeRecorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr int32_t kSide = 1024;
constexpr int kSamples = 10000;

// The painting and the oil brush that the backbone names to replay; the
// other data it is sent are taken and dropped.
class CSession : public gCCmdTarget {
public:
    CSession()
    {
        brushbench::StartApp();
        m_Tool.SetToolSize(0.05f);
        NewPainting();
        gCCmdTarget::SetBackboneModule(this);
        gCCmdTarget::SetUIModule(&m_Quiet);
    }
    int ProcessData(int id, const void* data, int64_t, int set) override
    {
        if (set || !data)
            return 0;
        if (id == int(0xFF001113))
            *static_cast<CBackboneTool**>(const_cast<void*>(data)) = &m_Tool;
        else if (id == int(0xFF00114C))
            *static_cast<CCanvas**>(const_cast<void*>(data)) = m_pCanvas.get();
        return 0;
    }
    void NewPainting()
    {
        m_pCanvas = std::make_unique<CCanvas>();
        CProjectInfo project;
        project.m_nWidth = project.m_nHeight = kSide;
        m_nResult = m_pCanvas->CreateProject(&project);
    }
    // The samples of the session: a spiral of small steps over the painting.
    static CToolBase::CStrokePoint Sample(int i)
    {
        const float t = float(i) / kSamples, a = t * 40.0f;
        const float r = 60.0f + 380.0f * t;
        return {kSide / 2 + r * std::cos(a), kSide / 2 + r * std::sin(a), 0.6f + 0.4f * std::sin(float(i) * 0.01f)};
    }
    // The session as the recorder saves it: the samples painted through the
    // tool while a recording runs, so that its lines carry the tool's trail.
    std::string Recorded()
    {
        CScriptManager recorder;
        recorder.StartRecording(0, 0);
        Paint();
        const std::string path = recorder.TempRecordPath().Utf8() + ".pvscript";
        gCString target;
        target.CopyStringUtf8(path);
        recorder.SaveScript(&target);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        NewPainting();
        return bytes;
    }
    // The samples painted through the tool as a user's moves paint them.
    void Paint()
    {
        int rc = 0;
        CLayer* layer = m_pCanvas->LayerForStroke(m_Tool, rc);
        CPressNavs navs;
        if (!layer || navs.Build(*m_pCanvas, *layer))
            return;
        CTabletPoint pt = Sample(0).ToTablet();
        m_Tool.ToolDown(m_pCanvas.get(), navs.Navs(), pt);
        for (int i = 1; i < kSamples; ++i) {
            pt = Sample(i).ToTablet();
            m_Tool.ToolMove(m_pCanvas.get(), navs.Navs(), pt, 0);
        }
        pt = Sample(kSamples).ToTablet();
        m_Tool.ToolUp(m_pCanvas.get(), navs.Navs(), pt);
    }
    // The cells of the painting's layer that hold paint.
    int64_t PaintedCells()
    {
        auto* layer = dynamic_cast<CLayer*>(m_pCanvas->LayerManager().ActiveLayer());
        if (!layer)
            return 0;
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        auto at = [&nav](int32_t x, int32_t y) {
            const CPaintCell* cell = nav.PeekCell(x, y);
            return cell ? *cell : CPaintCell{};
        };
        const CPaintCell blank = at(0, 0);
        int64_t painted = 0;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                painted += at(x, y).m_nColour != blank.m_nColour;
        return painted;
    }
    void Replay(const std::string& script)
    {
        CScriptManager player;
        if (player.LoadScriptBytes(reinterpret_cast<const uint8_t*>(script.data()), script.size(),
                                   ScriptString(u"session.pvscript")) != 0 ||
            player.Play(0) != 0)
            return;
        while (player.State() == CScriptManager::eScriptPlaying)
            player.Heartbeat();
    }

    class CQuiet : public gCCmdTarget {
    public:
        int ProcessData(int, const void*, int64_t, int) override { return 0; }
    } m_Quiet;
    COilPaintNew m_Tool;
    std::unique_ptr<CCanvas> m_pCanvas;
    int m_nResult = 0;
};

CSession& Session()
{
    static CSession s_Session;
    return s_Session;
}

void BM_ReplaySession(benchmark::State& state)
{
    CSession& session = Session();
    const std::string script = session.Recorded();
    for (auto _ : state) {
        state.PauseTiming();
        session.NewPainting();
        state.ResumeTiming();
        session.Replay(script);
    }
    state.counters["samples"] = kSamples;
    state.counters["script_bytes"] = double(script.size());
    state.counters["painted"] = double(session.PaintedCells());
}

void BM_PaintSamplesThroughTool(benchmark::State& state)
{
    CSession& session = Session();
    for (auto _ : state) {
        state.PauseTiming();
        session.NewPainting();
        state.ResumeTiming();
        session.Paint();
    }
    state.counters["samples"] = kSamples;
    state.counters["painted"] = double(session.PaintedCells());
}

void BM_RecordSample(benchmark::State& state)
{
    CSession& session = Session();
    CScriptManager recorder;
    recorder.StartRecording(0, 0);
    CStrokeHeaderInfo header;
    header.pTool = &session.m_Tool;
    recorder.RecordStrokeEventStart(header);
    int i = 0;
    for (auto _ : state)
        recorder.RecordStrokeEventMove(CSession::Sample(i++ % kSamples), &session.m_Tool);
    recorder.Reset();
}

// The same sample line, already made, written with fwrite.
void BM_FwriteSampleLine(benchmark::State& state)
{
    std::u16string line = u"\tWait: 0.001s";
    CScriptManager::AppendTabletPointProperties(line, CSession::Sample(1234));
    line += u"\tRv: NO\tIv: NO\r\n";
    FILE* file = std::tmpfile();
    for (auto _ : state)
        std::fwrite(line.data(), 2, line.size(), file);
    std::fclose(file);
}

constexpr int64_t kBlockBytes = int64_t(64) << 20;

void BM_WriteBinaryBlock(benchmark::State& state)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kBlockBytes));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 131);
    for (auto _ : state) {
        CScriptManager recorder;
        recorder.StartRecording(0, 0);
        recorder.ScriptBinaryCommand(u"Block", bytes.data(), bytes.size());
        state.PauseTiming();
        recorder.Reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}

void BM_MemcpyBlock(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kBlockBytes);
}

} // namespace

BENCHMARK(BM_ReplaySession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintSamplesThroughTool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordSample);
BENCHMARK(BM_FwriteSampleLine);
BENCHMARK(BM_WriteBinaryBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
