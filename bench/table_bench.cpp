// The table widget against its limits, in the same run: scrolling a
// 10,000-row, 3-column table one row at a time at 1920 x 1080 against a
// memcpy of the content image plus the render of one row; sorting 10,000
// rows by a text column against std::sort of the same strings with the same
// comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/CAppMac.h"
#include "text/CTableWidget.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 1920, kHeight = 1080;

CApp& App()
{
    static CApp* app = [] {
        setenv("PICTOVA_BACKEND", "headless", 0);
        return new CApp;
    }();
    return *app;
}

std::vector<gCString> Words()
{
    std::mt19937 random(7);
    std::vector<gCString> words(kRows);
    for (gCString& w : words) {
        std::u16string s;
        for (int i = 0, n = 4 + int(random() % 8); i < n; ++i)
            s.push_back(char16_t((random() % 2 ? u'a' : u'A') + random() % 26));
        w = reinterpret_cast<const uint16_t*>(s.c_str());
    }
    return words;
}

// A table of the size whose three text columns hold the words.
void Fill(CTableWidget& table, int width, int height, const std::vector<gCString>& words)
{
    table.SetSize(width, height, 0);
    table.SizeChanged();
    table.SetColumnWidth(0, width / 3, 0);
    table.AddColumn(width / 3, 1, 0);
    table.AddColumn(width - 2 * (width / 3), 1, 0);
    table.SetRowCount(kRows, 0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            table.SetCellText(r, c, words[size_t((r + c * 17) % kRows)], 0);
}

void ScrollOneRow(benchmark::State& state)
{
    App();
    CTableWidget table;
    Fill(table, kWidth, kHeight, Words());
    for (auto _ : state) {
        if (table.AbsYOffset() + kHeight >= kRows * table.GetRowHeight()) {
            state.PauseTiming();
            table.VScrollToPixelLocation(0, 0);
            state.ResumeTiming();
        }
        table.VScrollToPixelLocation(table.AbsYOffset() + table.GetRowHeight(), 0);
    }
}
BENCHMARK(ScrollOneRow)->Unit(benchmark::kMicrosecond);

// The floor of a scroll step: move the whole content image once and render one row.
void ContentCopyPlusOneRow(benchmark::State& state)
{
    App();
    CTableWidget table;
    Fill(table, kWidth, kHeight, Words());
    const CImage& content = table.ContentImage();
    std::vector<uint8_t> copy(size_t(content.RowBytes()) * size_t(content.Height()));
    void* pixels = nullptr;
    const_cast<CImage&>(content).Lock(pixels);
    const_cast<CImage&>(content).Unlock();
    int row = 0;
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels, copy.size());
        benchmark::DoNotOptimize(copy.data());
        table.RebuildRow(row, 0);
        row = (row + 1) % (kHeight / table.GetRowHeight());
    }
}
BENCHMARK(ContentCopyPlusOneRow)->Unit(benchmark::kMicrosecond);

void SortTextColumn(benchmark::State& state)
{
    App();
    CTableWidget table;
    // One row high, so the sort's re-render is a single row.
    std::vector<gCString> words = Words();
    Fill(table, 600, 16, words);
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh order of the same words in the sorted column.
        std::shuffle(words.begin(), words.end(), random);
        for (int r = 0; r < kRows; ++r)
            table.SetCellText(r, 0, words[size_t(r)], 0);
        state.ResumeTiming();
        table.Sort(0, 0, 1, 0);
    }
}
BENCHMARK(SortTextColumn)->Unit(benchmark::kMillisecond);

void StdSortSameStrings(benchmark::State& state)
{
    const std::vector<gCString> words = Words();
    std::mt19937 random(11);
    std::vector<const gCString*> order(words.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < words.size(); ++i)
            order[i] = &words[i];
        std::shuffle(order.begin(), order.end(), random);
        state.ResumeTiming();
        std::sort(order.begin(), order.end(), [](const gCString* a, const gCString* b) {
            return gCString::CompareStringsNoCase(*a, *b) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(StdSortSameStrings)->Unit(benchmark::kMillisecond);

} // namespace
