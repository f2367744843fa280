// Opening a 5-layer 4096 x 4096 painting file from memory in the headless
// program, on one core and on every core: the read (the blocks and every
// layer's cell runs into the layers, which a load then puts aside to their
// scratch files; the renders held off) and the whole open (the read, and the
// first full render that shows the painting). Next to them the peer that
// reads the same pixels, ImageMagick's library reading a layered PSD of the
// five layers (and the composite it carries) on one thread, and the limit: a
// memcpy of the cells the painting holds on one core. Without the library
// (libmagickcore-dev) only our side and the memcpy run.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "StrokePainting.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "cells/CPV3Renderer.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "documents/CPV2PSDIO.h"
#include "documents/CPV3ProjectIO.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"

#ifdef PICTOVA_HAVE_MAGICKCORE
#include "PeerMagick.h"
#endif

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kLayers = 5;
constexpr int64_t kCellBytes = int64_t(kSide) * kSide * kLayers * 8;
constexpr int kIdNewPainting = int(0xFF000002);

std::string Bytes(gCMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// The program started headless with the painting as its document, and the
// painting saved as a painting file and exported as a layered PSD.
struct SProgram {
    CHFMApp app;
    CDocumentManager* pManager = nullptr;
    std::string painting;
    std::string psd;

    SProgram()
    {
        benchprogram::UseScratchHome("pictova-open");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (app.MacMain(gCString()) != 0)
            return;
        pManager = dynamic_cast<CDocumentManager*>(&app.Backbone()->Documents());
        CProjectInfo info;
        info.m_nWidth = kSide;
        info.m_nHeight = kSide;
        if (!pManager || gCCmdTarget::SetBackboneData(kIdNewPainting, &info, sizeof info) != 0 ||
            Canvas().Width() != kSide)
            return;
        strokepainting::PaintStrokeStack(Canvas().LayerManager(), kSide, kLayers);
        gCMemFile saved;
        if (CPV3ProjectIO::SaveProject(&Canvas(), &info, 0, saved, CPV3ProjectIO::kSaveNoPreview, 0) == 0)
            painting = Bytes(saved);
        gCMemFile exported;
        if (CPV2PSDIO::WriteImage(exported, Canvas(), info) == 0)
            psd = Bytes(exported);
    }
    CCanvas& Canvas() { return pManager->ActiveDocument()->Canvas(); }
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

// Opens the painting into the document on nProcessors cores, with the
// renders held off (fRender false) or as the user waits for them.
void OpenPainting(benchmark::State& state, int32_t nProcessors, bool fRender)
{
    SProgram& program = Program();
    const std::string& bytes = program.painting;
    if (bytes.empty()) {
        state.SkipWithError("the painting was not saved");
        return;
    }
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = 1;
    CPV3Renderer* pRenderer = program.Canvas().Renderer();
    const int32_t fWasSuspended = pRenderer ? pRenderer->m_fRenderSuspended : 0;
    if (pRenderer)
        pRenderer->m_fRenderSuspended = fRender ? 0 : 1;
    for (auto _ : state) {
        gCOSMemBlock block;
        block.m_pData = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
        block.m_nCount = bytes.size();
        gCMemFile file(&block);
        CProjectInfo info;
        const int rc = CPV3ProjectIO::LoadProject(file, int64_t(bytes.size()), 1.0f, &info, &program.Canvas());
        if (rc != 0 || program.Canvas().LayerManager().LayerCount() != kLayers) {
            state.SkipWithError(("the painting did not open: " + std::to_string(rc)).c_str());
            break;
        }
    }
    if (pRenderer)
        pRenderer->m_fRenderSuspended = fWasSuspended;
    state.SetBytesProcessed(state.iterations() * kCellBytes);
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

void BM_ReadPainting(benchmark::State& state)
{
    OpenPainting(state, int32_t(state.range(0)), false);
}
BENCHMARK(BM_ReadPainting)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(int(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenAndShowPainting(benchmark::State& state)
{
    OpenPainting(state, int32_t(state.range(0)), true);
}
BENCHMARK(BM_OpenAndShowPainting)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(int(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The limit: one core copying the bytes of the cells the painting holds.
void BM_MemcpyCellsOneCore(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kCellBytes);
}
BENCHMARK(BM_MemcpyCellsOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MAGICKCORE
// The peer on one thread reads the PSD of the same layers; its pixels end in
// its own cache, as ours end in the layers.
void BM_MagickReadsLayeredPsdOneThread(benchmark::State& state)
{
    const std::string& bytes = Program().psd;
    if (bytes.empty()) {
        state.SkipWithError("the PSD was not exported");
        return;
    }
    peermagick::Start(1);
    ExceptionInfo* ex = AcquireExceptionInfo();
    for (auto _ : state) {
        Image* image = peermagick::Read(bytes, "PSD", ex);
        const bool fRead = image && GetImageListLength(image) >= size_t(kLayers);
        if (image)
            DestroyImageList(image);
        if (!fRead) {
            state.SkipWithError("the library did not read the layers");
            break;
        }
    }
    DestroyExceptionInfo(ex);
    state.SetBytesProcessed(state.iterations() * kCellBytes);
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_MagickReadsLayeredPsdOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
