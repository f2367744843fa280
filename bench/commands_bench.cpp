// Command string lookups against their limits, in the same run: the command
// ids of a 100,000-event replay (a script's mix of command strings in random
// case) found through the command table's index, through a std::unordered_map
// of the same lower-case keys, and by a plain case-blind scan of the rows
// (on the first thousand events: it is far slower); beside a memcpy of the
// events' text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "MemcpyBench.h"
#include "ui/cidPV3Commands.h"

namespace {

constexpr int kEvents = 100000;
constexpr int kScannedEvents = 1000;

gCString Text(const std::u16string& units)
{
    gCString text;
    text = units.c_str();
    return text;
}

char16_t Lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

char16_t Upper(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}

// A replay's events: most name the commands a painting session repeats
// (tool size and pressure, tool choice, colour, undo), the rest any row or a
// name that is no command; most keep the table's case, the rest are lowered
// or in random case.
const std::vector<gCString>& Events()
{
    static const std::vector<gCString> events = [] {
        const std::u16string frequent[] = {u"CID_SetSpecificToolSize", u"CID_SetSpecificToolPressure",
                                           u"CID_ToolSelect",          u"CID_SetMetallicValue",
                                           u"Undo",                    u"Redo",
                                           u"Oil Brush",               u"Watercolor",
                                           u"Pencil",                  u"Eraser",
                                           u"CID_SelectSpecificLayer", u"Canvas Zoom In"};
        const std::u16string unknown[] = {u"SetForeColour", u"Stroke", u"CID_NoSuchCommand"};
        const std::span<const cidPV3Commands::SRow> rows = cidPV3Commands::Rows();
        std::mt19937 random(11);
        std::vector<gCString> made;
        made.reserve(kEvents);
        for (int i = 0; i < kEvents; ++i) {
            const unsigned kind = random() % 100;
            std::u16string units = kind < 60   ? frequent[random() % std::size(frequent)]
                                   : kind < 95 ? std::u16string(rows[random() % rows.size()].m_pszCommand)
                                               : unknown[random() % std::size(unknown)];
            const unsigned casing = random() % 100;
            for (char16_t& unit : units)
                if (casing >= 70)
                    unit = casing < 85 || random() % 2 ? Lower(unit) : Upper(unit);
            made.push_back(Text(units));
        }
        return made;
    }();
    return events;
}

int64_t EventBytes()
{
    int64_t bytes = 0;
    for (const gCString& event : Events())
        bytes += event.Length() * 2;
    return bytes;
}

void ReplayThroughIndex(benchmark::State& state)
{
    const std::vector<gCString>& events = Events();
    for (auto _ : state)
        for (const gCString& event : events)
            benchmark::DoNotOptimize(cidPV3Commands::GetCommandIDForCommandString(event));
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(ReplayThroughIndex)->Unit(benchmark::kMicrosecond);

// The peer: the lower-case keys (first row wins) in a hash map, each event
// lowered into a reused buffer.
void ReplayThroughUnorderedMap(benchmark::State& state)
{
    std::unordered_map<std::u16string, uint32_t> ids;
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows()) {
        std::u16string key = row.m_pszCommand;
        for (char16_t& unit : key)
            unit = Lower(unit);
        if (row.m_nCommandID < cidPV3Commands::kEndRowID)
            ids.emplace(key, row.m_nCommandID);
    }
    const std::vector<gCString>& events = Events();
    std::u16string key;
    for (auto _ : state)
        for (const gCString& event : events) {
            key.resize(size_t(event.Length()));
            for (size_t i = 0; i < key.size(); ++i)
                key[i] = Lower(char16_t(event.Units()[i]));
            const auto found = ids.find(key);
            benchmark::DoNotOptimize(found == ids.end() ? cidPV3Commands::kNoCommand : found->second);
        }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(ReplayThroughUnorderedMap)->Unit(benchmark::kMicrosecond);

// The plain scan: every row compared without regard to case until one matches.
void ScanRowsForFirstEvents(benchmark::State& state)
{
    const std::vector<gCString>& events = Events();
    std::vector<gCString> keys;
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows())
        if (row.m_nCommandID < cidPV3Commands::kEndRowID)
            keys.push_back(Text(row.m_pszCommand));
    for (auto _ : state)
        for (int i = 0; i < kScannedEvents; ++i) {
            size_t row = 0;
            while (row < keys.size() && gCString::CompareStringsNoCase(keys[row], events[size_t(i)]) != 0)
                ++row;
            benchmark::DoNotOptimize(row);
        }
    state.SetItemsProcessed(state.iterations() * kScannedEvents);
}
BENCHMARK(ScanRowsForFirstEvents)->Unit(benchmark::kMillisecond);

void MemcpyEventText(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, EventBytes());
}
BENCHMARK(MemcpyEventText)->Unit(benchmark::kMicrosecond);

} // namespace
