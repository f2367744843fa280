// The canvas preset and paper grain files of the two library folders, by
// category.
#include "collections/CPV3CanvasPresetManager.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3CanvasPreset.h"
#include "formats/gCImageIO.h"
#include <algorithm>

namespace {

using Visit = std::function<void(const gCString&, const gCFRef&)>;

void VisitFolder(gCFolderRef& folder, const gCString& category, const Visit& visit, bool withSubfolders)
{
    gCArray<gCFRef*> files;
    gCArray<gCFolderRef*> folders;
    if (gCFileIO::GetDirectoryContents(folder, &files, &folders) == kErrNone) {
        for (int i = 0; i < files.GetSize(); ++i)
            visit(category, *files[i]);
        for (int i = 0; withSubfolders && i < folders.GetSize(); ++i)
            VisitFolder(*folders[i], folders[i]->Name(), visit, false);
    }
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
}

bool SameName(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

bool Before(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) < 0;
}

// The file opened for reading and passing the test.
template <class Test>
bool Passes(const gCFRef& file, Test test)
{
    gCFRef ref(file);
    gCFile stream;
    return stream.Open(&ref, kOpenReadOnly) == kErrNone && test(stream, ref);
}

} // namespace

void ForEachCategoryFile(uint32_t locationID, const Visit& visit)
{
    gCFolderRef app;
    if (CPV3FileLocationManager::GetAppFolderForID(locationID, &app, 0) == kErrNone && app.Exists())
        VisitFolder(app, app.Name(), visit, true);
    gCFolderRef user;
    if (CPV3FileLocationManager::GetUserFolderForID(locationID, &user, 1) == kErrNone && user.Exists())
        VisitFolder(user, user.Name(), visit, true);
}

int CPV3CanvasPresetManager::IsObjectValid(gCFile* pFile, gCFRef*)
{
    gCString line;
    if (!pFile || CPV3CanvasPreset::HeaderMissing() || CPV3CanvasPreset::ReadHeaderLine(pFile, line) != kErrNone)
        return 0;
    return SameName(line, CPV3CanvasPreset::HeaderText()) ? 1 : 0;
}

void CPV3CanvasPresetManager::ListPresets()
{
    m_aCategories.clear();
    ForEachCategoryFile(kPresetLocation, [this](const gCString& name, const gCFRef& file) {
        if (!Passes(file, [](gCFile& f, gCFRef& r) { return IsObjectValid(&f, &r) == 1; }))
            return;
        auto found = std::find_if(m_aCategories.begin(), m_aCategories.end(),
                                  [&](const SCategory& c) { return SameName(c.m_sName, name); });
        if (found == m_aCategories.end())
            found = m_aCategories.insert(m_aCategories.end(), SCategory{name, {}});
        found->m_aFiles.push_back(file);
    });
    std::sort(m_aCategories.begin(), m_aCategories.end(),
              [](const SCategory& a, const SCategory& b) { return Before(a.m_sName, b.m_sName); });
    for (SCategory& category : m_aCategories)
        std::sort(category.m_aFiles.begin(), category.m_aFiles.end(),
                  [](const gCFRef& a, const gCFRef& b) { return Before(a.FullName(), b.FullName()); });
}

const gCFRef* CPV3CanvasPresetManager::ItemByUID(int64_t menuID, int64_t itemID) const
{
    const int64_t category = menuID - int64_t(kFirstMenuID);
    const int64_t index = itemID - int64_t(kFirstMenuID);
    if (category < 0 || category >= int64_t(m_aCategories.size()))
        return nullptr;
    const std::vector<gCFRef>& files = m_aCategories[size_t(category)].m_aFiles;
    return index >= 0 && index < int64_t(files.size()) ? &files[size_t(index)] : nullptr;
}

int CPV3CanvasPresetManager::FindGrainFile(const gCString& name, gCFRef& ref) const
{
    bool found = false;
    ForEachCategoryFile(kGrainLocation, [&](const gCString&, const gCFRef& file) {
        if (!found && SameName(file.FileName(), name) &&
            Passes(file, [](gCFile& f, gCFRef&) { return gCImageIO::IsImage(f) != 0; })) {
            ref = file;
            found = true;
        }
    });
    return found ? kErrNone : kErrHandled;
}
