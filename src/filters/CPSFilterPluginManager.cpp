#include "filters/CPSFilterPluginManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "filters/CPSFilter.h"
#include <new>

namespace {

// The blanks a stored path loses at both ends.
bool Blank(char16_t unit)
{
    return unit == u'\t' || unit == u' ' || unit == u'\n' || unit == u'\r';
}

} // namespace

CPSFilterPluginManager::CPSFilterPluginManager() = default;

CPSFilterPluginManager::~CPSFilterPluginManager()
{
    CPSFilter::CleanGlobalBuffers();
}

int CPSFilterPluginManager::ProcessData(int id, const void* data, int64_t value, int set)
{
    switch (id) {
    case kDataFolderCount:
        if (auto* count = static_cast<int32_t*>(const_cast<void*>(data)); count && !set)
            *count = int32_t(m_aFolders.size());
        return kErrNone;
    case kDataFolderAt: {
        auto* info = static_cast<CPluginFolderInfo*>(const_cast<void*>(data));
        if (set)
            return kErrNone;
        if (!info || info->nIndex < 0 || size_t(info->nIndex) >= m_aFolders.size())
            return kErrBadParam;
        info->folder = m_aFolders[size_t(info->nIndex)];
        return kErrNone;
    }
    case kDataAddFolder:
        if (const auto* folder = static_cast<const gCFolderRef*>(data); folder && set) {
            try {
                m_aFolders.push_back(*folder);
            } catch (const std::bad_alloc&) {
                return kErrOutOfMemory;
            }
        }
        return kErrNone;
    case kDataRemoveFolder:
        if (!set)
            return kErrNone;
        if (value == -1)
            m_aFolders.clear();
        else if (value >= 0 && uint64_t(value) < m_aFolders.size())
            m_aFolders.erase(m_aFolders.begin() + std::ptrdiff_t(value));
        else
            return kErrBadParam;
        return kErrNone;
    default:
        return AnswerFilterData(id, data, value, set);
    }
}

int CPSFilterPluginManager::ParseFolderBlock(const uint8_t* bytes, size_t size, std::vector<gCString>& paths)
{
    if (!bytes || size <= 4)
        return kErrNone;
    const int32_t count = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                  uint32_t(bytes[3]) << 24);
    if (count < 0 || count > kMaxFolders)
        return kErrFileReadWrite;
    size_t at = 4;
    for (int32_t i = 0; i < count && at < size; ++i) {
        std::u16string units;
        bool ended = false;
        for (; at + 1 < size; at += 2) {
            const char16_t unit = char16_t(bytes[at] | bytes[at + 1] << 8);
            if (unit == 0) {
                at += 2;
                ended = true;
                break;
            }
            units.push_back(unit);
        }
        if (!ended)
            return kErrFileReadWrite;
        size_t first = 0, last = units.size();
        while (first < last && Blank(units[first]))
            ++first;
        while (last > first && Blank(units[last - 1]))
            --last;
        gCString path;
        path = units.substr(first, last - first).c_str();
        paths.push_back(path);
    }
    return kErrNone;
}

std::vector<gCString> CPSFilterPluginManager::ReadPersistencyData(CPV3PersistencyManager& prefs)
{
    std::vector<gCString> paths;
    gCMemFile block;
    if (prefs.GetPersistedData(kPrefFolders, &block) != kErrNone)
        return paths;
    std::vector<uint8_t> bytes(size_t(block.Length()));
    if (!bytes.empty() && (block.Rewind() || block.ReadBlock(bytes.data(), (long long)bytes.size())))
        return paths;
    (void)ParseFolderBlock(bytes.data(), bytes.size(), paths);
    return paths;
}

void CPSFilterPluginManager::SetFolders(const std::vector<gCString>& paths)
{
    m_aFolders.clear();
    for (const gCString& path : paths) {
        gCFolderRef folder;
        if (!path.IsEmpty() && folder.SetReference(path) == kErrNone)
            m_aFolders.push_back(folder);
    }
}

int CPSFilterPluginManager::WritePersistencyData(gCStream& records) const
{
    if (m_aFolders.empty())
        return kErrNone;
    std::vector<uint8_t> bytes;
    const auto put16 = [&bytes](uint32_t unit) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    };
    put16(uint32_t(m_aFolders.size()) & 0xFFFF);
    put16(uint32_t(m_aFolders.size()) >> 16);
    for (const gCFolderRef& folder : m_aFolders) {
        const gCString path = folder.Reference();
        for (int64_t i = 0; i < path.Length(); ++i)
            put16(path.Units()[i]);
        put16(0);
    }
    return gCPersistencyUtils::WritePersistencyBlock(&records, int(kPrefFolders), bytes.data(), int(bytes.size()));
}
