// The multi-line table against its peer, in the same run: changing a column's
// width on a 10,000-row chat table (every row is measured again at the new
// width) against Pango laying out the same texts at the same widths.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "framework/CAppMac.h"
#include "text/CMLTableWidget.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kNameWidth = 120;
// The message column's two widths, taken in turn.
constexpr int kNarrow = 400, kWide = 560;

CApp& App()
{
    static CApp* app = [] {
        setenv("PICTOVA_BACKEND", "headless", 0);
        return new CApp;
    }();
    return *app;
}

// Chat lines of 2 to 40 words of 1 to 9 letters.
std::vector<std::u16string> Messages()
{
    std::mt19937 random(11);
    std::vector<std::u16string> lines(kRows);
    for (std::u16string& line : lines)
        for (int w = 0, n = 2 + int(random() % 39); w < n; ++w) {
            if (w)
                line.push_back(u' ');
            for (int i = 0, letters = 1 + int(random() % 9); i < letters; ++i)
                line.push_back(char16_t(u'a' + random() % 26));
        }
    return lines;
}

gCString ToString(const std::u16string& s)
{
    gCString t;
    t = reinterpret_cast<const uint16_t*>(s.c_str());
    return t;
}

void ChatTableSetColumnWidth(benchmark::State& state)
{
    App();
    CMLTableWidget table;
    table.SetSize(kWidth, kHeight, 0);
    table.SizeChanged();
    table.SetColumnWidth(0, kNameWidth, 0);
    table.AddColumn(kNarrow, 1, 0);
    table.SetRowCount(kRows, 0);
    const std::vector<std::u16string> lines = Messages();
    for (int r = 0; r < kRows; ++r) {
        table.SetCellText(r, 0, ToString(u"someone"), 0);
        table.SetCellText(r, 1, ToString(lines[size_t(r)]), 0);
    }
    int turn = 0;
    for (auto _ : state)
        table.SetColumnWidth(1, (turn++ & 1) ? kNarrow : kWide, 0);
    state.counters["content_height"] = table.ContentHeight();
}
BENCHMARK(ChatTableSetColumnWidth)->Unit(benchmark::kMillisecond);

// The peer: one Pango layout per cell at the new width, in the table's face and size.
void PangoLayoutSameTexts(benchmark::State& state)
{
    App();
    std::vector<std::string> names, messages;
    for (const std::u16string& line : Messages()) {
        messages.emplace_back(line.begin(), line.end());
        names.emplace_back("someone");
    }
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* font = pango_font_description_from_string("Helvetica 12");
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int turn = 0;
    int64_t height = 0;
    for (auto _ : state) {
        const int width = (turn++ & 1) ? kNarrow : kWide;
        height = 0;
        for (size_t r = 0; r < messages.size(); ++r) {
            int tallest = 16;
            for (const std::string* text : {&names[r], &messages[r]}) {
                pango_layout_set_width(layout, (text == &names[r] ? kNameWidth - 8 : width - 8) * PANGO_SCALE);
                pango_layout_set_text(layout, text->c_str(), int(text->size()));
                int w = 0, h = 0;
                pango_layout_get_pixel_size(layout, &w, &h);
                tallest = std::max(tallest, h);
            }
            height += tallest + 8;
        }
        benchmark::DoNotOptimize(height);
    }
    state.counters["content_height"] = double(height);
    g_object_unref(layout);
    pango_font_description_free(font);
    g_object_unref(context);
}
BENCHMARK(PangoLayoutSameTexts)->Unit(benchmark::kMillisecond);

} // namespace
