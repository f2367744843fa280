// Telling canvas preset files, and finding paper grain files in the two
// library folders.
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

namespace {

using Visit = std::function<void(const gCString&, const gCFRef&)>;

// Files directly in the folder are visited under the category name passed in, those in a subfolder
// under the subfolder's name. The inner call passes false, so the walk stops one level down.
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
    // The arrays hold objects this function must delete. That happens outside the test above, so
    // entries from a listing that failed part way are freed too, and a visitor must copy any
    // reference it wants to keep.
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
}

bool SameName(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// The file opened for reading and passing the test.
template <class Test>
bool Passes(const gCFRef& file, Test test)
{
    // Opening takes a pointer to a changeable reference, so a copy is opened in place of the
    // caller's constant one.
    gCFRef ref(file);
    gCFile stream;
    return stream.Open(&ref, kOpenReadOnly) == kErrNone && test(stream, ref);
}

} // namespace

// The application's folder is walked before the user's. FindGrainFile depends on this order when
// both hold a file of the same name.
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
    return pFile ? CPV3CanvasPreset::FileIsCanvasPreset(pFile) : 0;
}

int CPV3CanvasPresetManager::FindGrainFile(const gCString& name, gCFRef& ref) const
{
    bool found = false;
    // The walk cannot be stopped early, so found turns the remaining visits into no-ops and the
    // first match wins. Names are compared before a file is opened. If the application's folder
    // has a file of the right name that is no image, one in the user's folder can still match.
    ForEachCategoryFile(kGrainLocation, [&](const gCString&, const gCFRef& file) {
        if (!found && SameName(file.FileName(), name) &&
            Passes(file, [](gCFile& f, gCFRef&) { return gCImageIO::IsImage(f) != 0; })) {
            ref = file;
            found = true;
        }
    });
    // When nothing matches, ref is left as it was.
    return found ? kErrNone : kErrHandled;
}
