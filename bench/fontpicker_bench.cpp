// The font picker built for 3,000 font families (the system's names
// repeated): a row made from the resources per family, its button bound and
// its name added to the scroll bar's type-ahead list (goal: under 200 ms in
// all), beside std::sort of the same names and a memcpy of their text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "app/CHFMApp.h"
#include "documents/CDocumentParts.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/CPV4FontPicker.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr size_t kFamilies = 3000;

// The program started headless, and a font picker of its own.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-fontpicker-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (m_App.MacMain(gCString()) != kErrNone || !ZER3AVAzoride::Current())
            return;
        auto picker = std::make_unique<CPV4FontPicker>();
        if (picker->SetupRoot(nullptr, nullptr, 0) == kErrNone)
            m_pPicker = std::move(picker);
        const std::vector<gCString> installed = CPV4FontPicker::InstalledFonts();
        for (size_t i = 0; !installed.empty() && m_aNames.size() < kFamilies; ++i)
            m_aNames.push_back(installed[i % installed.size()]);
    }
    bool Ready() const { return m_pPicker && !m_aNames.empty(); }
    int64_t NameBytes() const
    {
        int64_t bytes = 0;
        for (const gCString& name : m_aNames)
            bytes += name.Length() * int64_t(sizeof(uint16_t));
        return bytes;
    }

    CHFMApp m_App;
    std::unique_ptr<CPV4FontPicker> m_pPicker;
    std::vector<gCString> m_aNames;
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

void BM_BuildFontPicker(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.Ready()) {
        state.SkipWithError("the program or its font picker did not start");
        return;
    }
    for (auto _ : state) {
        program.m_pPicker->SetFontList(program.m_aNames);
        program.m_pPicker->PopulateFontList(0, gCString());
        benchmark::DoNotOptimize(program.m_pPicker->Rows().GetSize());
    }
    state.counters["rows"] = double(program.m_pPicker->Rows().GetSize());
}
BENCHMARK(BM_BuildFontPicker)->Unit(benchmark::kMillisecond);

void BM_SortFontNames(benchmark::State& state)
{
    SProgram& program = Program();
    for (auto _ : state) {
        std::vector<gCString> names = program.m_aNames;
        std::sort(names.begin(), names.end(),
                  [](const gCString& a, const gCString& b) { return gCString::CompareStringsNoCase(a, b) < 0; });
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_SortFontNames)->Unit(benchmark::kMillisecond);

void BM_MemcpyFontNames(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, Program().NameBytes());
}
BENCHMARK(BM_MemcpyFontNames)->Unit(benchmark::kMicrosecond);

} // namespace
