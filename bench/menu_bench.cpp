// Validating the menu bar: 400 items asked how they show (ticked, greyed)
// the way the desktop asks while a menu opens and before a shortcut runs,
// in the real program started headless with its painting (goal: the 400
// under 2 ms). Beside it, a memcpy of the same items' states, the floor of
// any validation.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchProgram.h"
#include "app/CHFMApp.h"
#include "documents/CDocumentParts.h"
#include "platform/headless/HeadlessBackend.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr size_t kItems = 400;

struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-menu-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        m_fReady = m_App.MacMain(gCString()) == kErrNone && ZER3AVAzoride::Current();
    }
    CHFMApp m_App;
    bool m_fReady = false;
};

SProgram& Program()
{
    static SProgram program;
    return program;
}

// The menus the bar's lists name, with their items, repeated up to 400 items.
std::vector<std::pair<int32_t, uint32_t>> BarItems()
{
    std::vector<std::pair<int32_t, uint32_t>> items;
    CTextList* bar = CTextList::CreateSharedFromRes(CPV3MenuManager::kMainMenuList);
    std::vector<platform::MenuBarMenu> menus;
    if (!bar || CPV3MenuManager::BuildMenuBar(*bar, menus) != kErrNone)
        return items;
    while (items.size() < kItems)
        for (const platform::MenuBarMenu& menu : menus)
            for (const platform::MenuBarItem& item : menu.items)
                if (!item.separator && items.size() < kItems)
                    items.emplace_back(int32_t(menu.menuID), item.command);
    return items;
}

void BM_Validate400Items(benchmark::State& state)
{
    if (!Program().m_fReady) {
        state.SkipWithError("the program did not start");
        return;
    }
    const auto items = BarItems();
    std::vector<platform::MenuItemState> states(items.size());
    for (auto _ : state) {
        for (size_t i = 0; i < items.size(); ++i)
            states[i] = {!CPV3MenuManager::IsItemDisabled(items[i].first, items[i].second),
                         CPV3MenuManager::IsItemTicked(items[i].first, items[i].second) != 0};
        benchmark::DoNotOptimize(states.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
}
BENCHMARK(BM_Validate400Items)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOf400States(benchmark::State& state)
{
    std::vector<platform::MenuItemState> from(kItems), to(kItems);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kItems * sizeof(platform::MenuItemState));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOf400States)->Unit(benchmark::kMicrosecond);

} // namespace
