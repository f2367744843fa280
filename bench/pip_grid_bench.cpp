// The spray variant panel's full refresh: all 160 dials of the sticker
// spray's grid drawn afresh (an atan2, an exp and a square root a pixel) and
// shown, as every tool or settings change redraws it (goal: within one
// 16.7 ms frame). Beside it the dials alone at interface scales 1 and 2,
// cairo filling the same 160 pies over their rims (the peer), and one
// memcpy of the dials' bytes, the floor of any pass over them.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "app/BackboneRecords.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "panels/CPV3SprayVariantPanel.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerParts.h"
#include "ui/ZER3AVAzoride.h"

namespace {

using Pip = CPV3SprayVariantPanel::CPipControl;
constexpr int32_t kPips = stickerspray::kParams * stickerspray::kTests, kDialSide = 14;

// The amount of a cell: every share of a turn, both signs.
float AmountOf(int32_t i)
{
    return std::sin(float(i) * 0.7f);
}

// The program started headless with the sticker parts, the spray chosen
// with an amount in every cell, and the panel shown.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-pip-grid-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        gCImageCodec::Install(&gCImageIO::Codec());
        CStickerParts::InstallLayer();
        CHFMApp::SetPartsMaker(&CStickerParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (m_App.MacMain(gCString()) != kErrNone || !ZER3AVAzoride::Current())
            return;
        int32_t type = CStickerGun::kType;
        SToolRequest made{type, 1, nullptr};
        (void)gCCmdTarget::GetBackboneData(int(0xFF001117), &made, sizeof made);
        (void)gCCmdTarget::SetBackboneData(int(0xFF000039), &type, sizeof type);
        m_pSpray = dynamic_cast<CStickerGun*>(made.pTool);
        if (!m_pSpray)
            return;
        for (int32_t i = 0; i < kPips; ++i)
            m_pSpray->m_aAmounts[size_t(i / stickerspray::kTests)][size_t(i % stickerspray::kTests)] = AmountOf(i);
        m_pPanel = std::make_unique<CPV3SprayVariantPanel>();
        m_fReady = m_pPanel->SetupRoot(nullptr, nullptr, 0) == kErrNone &&
                   m_pPanel->Show(0, 0, 0, nullptr) == kErrNone && m_pPanel->PipAt(9, 15);
    }
    CHFMApp m_App;
    CStickerGun* m_pSpray = nullptr;
    std::unique_ptr<CPV3SprayVariantPanel> m_pPanel;
    bool m_fReady = false;
};

SProgram& Program()
{
    static SProgram program;
    return program;
}

void BM_PipGridRefresh160(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.m_fReady) {
        state.SkipWithError("the program did not start with the panel");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(program.m_pPanel->SetControls(program.m_pSpray, 1));
    state.SetItemsProcessed(state.iterations() * kPips);
}
BENCHMARK(BM_PipGridRefresh160)->Unit(benchmark::kMillisecond);

// The 160 dials of a scale's size drawn, nothing else.
void BM_Dials160(benchmark::State& state)
{
    const auto side = int32_t(kDialSide * state.range(0));
    std::vector<std::unique_ptr<CImage>> dials;
    for (int32_t i = 0; i < kPips; ++i)
        dials.push_back(std::make_unique<CImage>(side, side));
    CImage8 mask(side, side);
    CImNav8 shade(&mask);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            shade.Row(y)[x] = uint8_t(200 + (x + y) % 50);
    for (auto _ : state) {
        for (int32_t i = 0; i < kPips; ++i)
            benchmark::DoNotOptimize(Pip::DrawDial(*dials[size_t(i)], mask, AmountOf(i)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPips * side * side * 4);
}
BENCHMARK(BM_Dials160)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// cairo: each dial's rim disc, then the pie of the amount over it, antialiased.
void BM_CairoPies160(benchmark::State& state)
{
    const auto side = int32_t(kDialSide * state.range(0));
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, side);
    std::vector<std::vector<unsigned char>> dials(size_t(kPips), std::vector<unsigned char>(size_t(stride * side)));
    const double r = side * 0.5, turn = 2 * M_PI;
    for (auto _ : state) {
        for (int32_t i = 0; i < kPips; ++i) {
            cairo_surface_t* surface = cairo_image_surface_create_for_data(dials[size_t(i)].data(), CAIRO_FORMAT_ARGB32,
                                                                           side, side, stride);
            cairo_t* cr = cairo_create(surface);
            const double a = AmountOf(i);
            cairo_set_source_rgb(cr, 0x7F / 255.0, 0x99 / 255.0, 0x2F / 255.0);
            cairo_arc(cr, r, r, r, 0, turn);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0xD3 / 255.0, 1.0, 0x4E / 255.0);
            cairo_move_to(cr, r, r);
            cairo_arc(cr, r, r, r, -M_PI / 2, -M_PI / 2 + std::fabs(a) * turn);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPips * side * side * 4);
}
BENCHMARK(BM_CairoPies160)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_MemcpyDials160(benchmark::State& state)
{
    const auto side = int64_t(kDialSide * state.range(0));
    benchlimit::MemcpyBytes(state, kPips * side * side * 4);
}
BENCHMARK(BM_MemcpyDials160)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
