#include "filters/CPSFilterPluginDLL.h"
#include "filters/CPSFilter.h"
#include "filters/CPiPLReader.h"
#include "filters/PluginInterface.h"
#include "platform/PlatformModule.h"

namespace {

// More property lists than a file has filters.
constexpr uint32_t kMaxLists = 256;

} // namespace

void* CPSFilterPluginDLL::Load()
{
    if (!m_pModule)
        m_pModule = platform::OpenModule(m_sPath.Utf8());
    return m_pModule;
}

void CPSFilterPluginDLL::Unload()
{
    platform::CloseModule(m_pModule);
    m_pModule = nullptr;
}

std::vector<std::vector<uint8_t>> CPSFilterPluginDLL::PropertyLists(void* module)
{
    std::vector<std::vector<uint8_t>> lists;
    const auto* table = static_cast<const PIPLTable*>(platform::ModuleSymbol(module, "PluginPiPLTable"));
    if (!table || !table->blocks || table->count > kMaxLists)
        return lists;
    for (uint32_t i = 0; i < table->count; ++i) {
        const PIPLBlock& block = table->blocks[i];
        if (block.bytes && block.length <= pipl::kMaxBytes)
            lists.emplace_back(block.bytes, block.bytes + block.length);
        else
            lists.emplace_back();
    }
    return lists;
}
