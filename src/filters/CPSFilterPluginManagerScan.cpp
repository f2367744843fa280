// Finding the plug-in files, registering their filters by category, and
// the menus' questions about them.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "filters/CPSFilterPluginManager.h"
#include "filters/CPiPLReader.h"
#include "base/gCProgress.h"
#include "platform/PlatformFileOps.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformModule.h"
#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The match is case-sensitive and wants at least one character before the suffix: "a.so" passes,
// while ".so" and "a.so.1" do not.
bool HasModuleSuffix(const std::string& name)
{
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
}

// Stops at one character, so the root "/" survives; "/a/b//" becomes "/a/b", ready for ScanFolder
// to add its own slash.
std::string WithoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool SamePathIgnoringCase(const gCString& a, const gCString& b)
{
    gCString x = a, y = b;
    x.ToUpper();
    y.ToUpper();
    return x == y;
}

// The bytes of a small regular file; empty when there is none.
std::vector<uint8_t> SmallFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!platform::IsReadableRegularFile(path, pipl::kMaxBytes))
        return bytes;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace

void CPSFilterPluginManager::SetPluginFolders(const gCString& application, const gCString& user)
{
    m_sApplicationFolder = application;
    m_sUserFolder = user;
}

// Files are looked for in the folder and in subfolders down to kMaxDepth
// levels; folders reached through links are not entered, and a file is kept
// only when it may be loaded from this folder (platform::MayLoadModule).
void CPSFilterPluginManager::ScanFolder(const gCString& folder, std::vector<gCString>& files, int depth) const
{
    std::vector<platform::FolderEntry> entries;
    const std::string path = WithoutSlash(folder.Utf8());
    // The root is depth 0, so folders kMaxDepth levels below it are still listed. A folder that
    // cannot be listed adds no files and raises no error.
    if (depth > kMaxDepth || !platform::ListFolder(path, entries))
        return;
    // Categories and filters keep the order in which they are found, so sorting by name makes that
    // order independent of how the folder happens to be listed.
    std::sort(entries.begin(), entries.end(),
              [](const platform::FolderEntry& a, const platform::FolderEntry& b) { return a.name < b.name; });
    for (const platform::FolderEntry& entry : entries) {
        const std::string full = path + "/" + entry.name;
        gCString text;
        if (text.CopyStringUtf8(full) != kErrNone)
            continue;
        // A linked folder matches neither branch. For files the suffix is the only test here;
        // AddDLLFile makes the MayLoadModule check.
        if (entry.fFolder && !entry.fLink)
            ScanFolder(text, files, depth + 1);
        else if (!entry.fFolder && HasModuleSuffix(entry.name))
            files.push_back(text);
    }
}

// The scan's result is dropped, so a failed scan does not fail the set-up. It leaves m_fScanned
// unset, and ScanIfNeeded then scans again at the first question about categories or filters.
int CPSFilterPluginManager::SetupManager()
{
    if (!gCCmdTarget::UIModule())
        return kErrNone;
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (app)
        (void)app->SetSplashString(int32_t(kStrScanning));
    (void)ScanDirectories();
    if (app)
        (void)app->SetSplashString(-1);
    return kErrNone;
}

// Roots are taken in a fixed order: the added folders, the application's, the user's. A file
// reachable from two of them is registered from the first. Nothing is cleared beforehand, so a
// second scan skips the files already held and adds new ones. Forgetting the last filter means
// that a repeat does nothing until a filter has run again.
int CPSFilterPluginManager::ScanDirectories()
{
    m_nLastFilterID = -1;
    std::vector<gCString> roots;
    for (const gCFolderRef& folder : m_aFolders)
        roots.push_back(folder.Reference());
    roots.push_back(m_sApplicationFolder);
    roots.push_back(m_sUserFolder);
    // Each root owns 100 steps, however many files it has: with three roots, file 4 of 8 in the
    // second sets 100 + 50 = 150 of 300.
    gCProgress progress(int(100 * roots.size()), AppString(kStrScanning), gCProgress::kSilent);
    for (size_t k = 0; k < roots.size(); ++k) {
        if (roots[k].IsEmpty())
            continue;
        std::vector<gCString> files;
        ScanFolder(roots[k], files, 0);
        for (size_t i = 0; i < files.size(); ++i) {
            const int rc = AddDLLFile(files[i], roots[k]);
            // kErrHandled means that this file adds nothing, and the scan goes on. Another error
            // ends it before m_fScanned is set.
            if (rc != kErrNone && rc != kErrHandled)
                return rc;
            (void)progress.SetPos(int(100 * k + 100 * i / files.size()), -1);
        }
    }
    // The list lies beside the application's plug-in folder, not in it: "/opt/app/Plugins/" leads
    // to "/opt/app/IncompatibleFilterList.txt".
    const std::string root = WithoutSlash(m_sApplicationFolder.Utf8());
    const std::vector<uint8_t> list = SmallFile(root.substr(0, root.rfind('/') + 1) + "IncompatibleFilterList.txt");
    // Marking walks the registered filters, so it has to follow the loop over all roots.
    MarkIncompatible(list.data(), list.size());
    m_fScanned = 1;
    return kErrNone;
}

int CPSFilterPluginManager::AddDLLFile(const gCString& path, const gCString& folder)
{
    std::string real;
    if (!platform::MayLoadModule(path.Utf8(), WithoutSlash(folder.Utf8()), &real))
        return kErrHandled;
    gCString realPath;
    if (realPath.CopyStringUtf8(real) != kErrNone)
        return kErrHandled;
    // The path handed back by MayLoadModule is compared, not the one the scan found, so two routes
    // to one file register it once.
    for (const auto& dll : m_aDLLs)
        if (SamePathIgnoringCase(dll->Path(), realPath))
            return kErrHandled;
    auto dll = std::make_unique<CPSFilterPluginDLL>(realPath);
    void* module = dll->Load();
    // The module is loaded only to read its lists. They are copies of the bytes, so they can be
    // parsed after Unload.
    const std::vector<std::vector<uint8_t>> lists = CPSFilterPluginDLL::PropertyLists(module);
    dll->Unload();
    if (lists.empty())
        return kErrHandled;
    // Filters refer to their module by position in m_aDLLs, which DLL() looks up. Removing or
    // reordering modules that have filters would make those indexes point at the wrong file.
    const int32_t index = int32_t(m_aDLLs.size());
    m_aDLLs.push_back(std::move(dll));
    int kept = 0;
    for (const std::vector<uint8_t>& list : lists) {
        auto filter = std::make_unique<CPSFilter>();
        filter->m_nDLLIndex = index;
        SPiPLEntry entry;
        // An unreadable list costs only its own filter; the module's other filters are still
        // registered.
        if (pipl::ReadEntry(list.data(), list.size(), entry) != kErrNone)
            continue;
        filter->m_nModes = entry.nModes;
        filter->m_nVersion = entry.nVersion;
        filter->m_sName = entry.sName;
        filter->m_sEntry = entry.sEntry;
        // The table holds four bytes per filter case, case c starting at (c - 1) * 4: case 5
        // starts at 16, where ApplyFilter looks for it.
        std::copy(std::begin(entry.aCases), std::end(entry.aCases), filter->m_aCases);
        if (RegisterEntry(std::move(filter), entry.sCategory) == kErrNone)
            ++kept;
    }
    // With no filter kept, nothing holds this index, so the module just added can be taken off the
    // end again.
    if (kept == 0) {
        m_aDLLs.pop_back();
        return kErrHandled;
    }
    return kErrNone;
}

// Takes ownership of the filter and creates its category at first use. Categories are held by
// pointer, so growing the list does not move the ones already there.
int CPSFilterPluginManager::RegisterEntry(std::unique_ptr<CPSFilter> filter, const gCString& category)
{
    auto found = std::find_if(m_aCategories.begin(), m_aCategories.end(),
                              [&](const auto& c) { return c->m_sName == category; });
    CPSFilterCategory* target = found != m_aCategories.end() ? found->get() : nullptr;
    if (!target) {
        m_aCategories.push_back(std::make_unique<CPSFilterCategory>());
        target = m_aCategories.back().get();
        target->m_sName = category;
    }
    target->m_aFilters.push_back(std::move(filter));
    return kErrNone;
}

// Marks are only set here, never cleared. A marked filter stays registered: AnswerFilterData
// reports it as hidden, and FilterByID still finds it.
void CPSFilterPluginManager::MarkIncompatible(const uint8_t* bytes, size_t size)
{
    const std::vector<gCString> keys = pipl::ReadIncompatibleKeys(bytes, size);
    if (keys.empty())
        return;
    for (const auto& category : m_aCategories)
        for (const auto& filter : category->m_aFilters)
            if (std::find(keys.begin(), keys.end(), pipl::IncompatibleKey(category->m_sName, filter->m_sName)) !=
                keys.end())
                filter->m_fIncompatible = 1;
}

int CPSFilterPluginManager::ScanIfNeeded()
{
    return m_fScanned ? int(kErrNone) : ScanDirectories();
}

CPSFilter* CPSFilterPluginManager::FilterByID(int32_t id) const
{
    for (const auto& category : m_aCategories)
        for (const auto& filter : category->m_aFilters)
            if (filter->m_nID == id)
                return filter.get();
    return nullptr;
}

CPSFilterPluginDLL* CPSFilterPluginManager::DLL(int32_t index) const
{
    return index >= 0 && size_t(index) < m_aDLLs.size() ? m_aDLLs[size_t(index)].get() : nullptr;
}

// The record a caller passed, when it passed at least a whole one.
template <typename T> T* CPSFilterPluginManager::Record(const void* data, int64_t size)
{
    // One pointer serves both for setting and asking, and answers are written through it, hence
    // the const_cast. A longer record is accepted, a shorter one gives null.
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

int CPSFilterPluginManager::AnswerFilterData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataScan)
        return set ? ScanDirectories() : int(kErrNone);
    if (id == kDataApply && set)
        return Apply(Record<CPluginFilterStartInfo>(data, size));
    // The larger record is tried first, because a buffer that holds it would pass the int32 test
    // too and get the id in the wrong place.
    if (id == kDataApply) {
        // The last filter's id, into a start record or a plain int32.
        if (auto* start = Record<CPluginFilterStartInfo>(data, size))
            start->nFilterID = m_nLastFilterID;
        else if (auto* last = Record<int32_t>(data, size))
            *last = m_nLastFilterID;
        return kErrNone;
    }
    // Other ids leave before ScanIfNeeded, so only a question about categories or filters can
    // start the first scan.
    if (id != kDataCategoryCount && id != kDataCategoryAt && id != kDataFilterAt)
        return kErrNone;
    if (const int rc = ScanIfNeeded())
        return rc;
    const int32_t categories = int32_t(m_aCategories.size());
    if (id == kDataCategoryCount) {
        if (auto* count = Record<int32_t>(data, size))
            *count = categories;
    } else if (auto* at = Record<SFilterCategoryAt>(data, size); at && id == kDataCategoryAt) {
        // Set first, so a category out of range reads as one without filters; its name is left as
        // the caller had it.
        at->nCount = 0;
        if (at->nCategory >= 0 && at->nCategory < categories) {
            at->sName = m_aCategories[size_t(at->nCategory)]->m_sName;
            at->nCount = int32_t(m_aCategories[size_t(at->nCategory)]->m_aFilters.size());
        }
    } else if (auto* filter = Record<SFilterAt>(data, size); filter && id == kDataFilterAt) {
        // An index out of range returns kErrNone with the record untouched, so the return code
        // does not tell the caller that an entry was found.
        if (filter->nCategory < 0 || filter->nCategory >= categories)
            return kErrNone;
        const auto& filters = m_aCategories[size_t(filter->nCategory)]->m_aFilters;
        if (filter->nEntry < 0 || size_t(filter->nEntry) >= filters.size())
            return kErrNone;
        const CPSFilter& entry = *filters[size_t(filter->nEntry)];
        filter->sName = entry.m_sName;
        filter->nID = entry.m_nID;
        filter->fHidden = entry.m_fIncompatible;
    }
    return kErrNone;
}
