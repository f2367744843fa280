#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "framework/ErrorReport.h"

namespace {

// The content folders: 0 the shipped folder (relative to the application),
// 1 its name inside the application data folder.
constexpr uint32_t kContentFolderString = 150175;
constexpr uint32_t kCopyingContentString = 3000000896u;
// A folder of the user's documents, and its sub-folder, whose content is copied too.
constexpr uint32_t kDocumentsFolderString = 225, kDocumentsSubFolderString = 284;
// 0 copying failed, 1 before the marker's path, 2 the marker has no path.
constexpr uint32_t kCopyFailedString = 3000000894u;
constexpr uint32_t kDocumentsCopyFailedString = 3000000895u;
constexpr int32_t kMarkerValue = 1;
constexpr char16_t kMarkerText[] = u"Default Resources Written";

void Tell(const gCString& message)
{
    gMessageBox(message, TextOf(u"Message"));
}

// The marker's first line as UTF-16 text equals the marker's text: an old
// marker of text only, which does not count.
bool HoldsOnlyText(gCFile& marker)
{
    gCString line;
    if (marker.ReadString(line) != kErrNone)
        return false;
    TrimBlanks(line);
    return line == TextOf(kMarkerText);
}

} // namespace

int CHFMApp::GetContentFolder(gCFolderRef* pFolder)
{
    if (!pFolder)
        return kErrBadParam;
    if (const int rc = CPV3FileLocationManager::GetPictovaAppDataFolder(pFolder))
        return rc;
    return pFolder->AddFolderToPath(AppString(kContentFolderString, 1));
}

int CHFMApp::GetContentMarker(gCFRef* pRef)
{
    gCFolderRef folder;
    if (const int rc = GetContentFolder(&folder))
        return rc;
    return folder.GetFileRef(TextOf(kContentMarkerName), *pRef);
}

namespace {

// The marker's folder, made when missing: with no shipped content the
// marker is the folder's first file.
bool MarkerFolderReady()
{
    gCFolderRef folder;
    return CHFMApp::GetContentFolder(&folder) == kErrNone && (folder.Exists() || folder.Create() == kErrNone);
}

} // namespace

int CHFMApp::ResourcesInstalled()
{
    gCFRef ref;
    if (GetContentMarker(&ref) != kErrNone || !ref.Exists())
        return 0;
    gCFile marker;
    if (marker.Open(&ref, kOpenReadOnly) != kErrNone)
        return 1;
    int value = 0;
    const bool installed =
        !HoldsOnlyText(marker) && marker.SetFilePos(0) == kErrNone && marker.ReadInt32(value) == kErrNone && value >= 1;
    (void)marker.Close(); // read only: nothing to flush
    return installed ? 1 : 0;
}

// The marker is the int32 1 and the text as UTF-16 units, without an end.
void CHFMApp::WriteResourceInstalledFile()
{
    gCFRef ref;
    const bool located = GetContentMarker(&ref) == kErrNone;
    gCMemFile bytes;
    const std::u16string_view text(kMarkerText);
    bool written = located && MarkerFolderReady() && bytes.WriteInt32(kMarkerValue) == kErrNone &&
                   bytes.WriteBlock(text.data(), static_cast<long long>(text.size() * 2)) == kErrNone &&
                   gCFileIO::SaveMemFile(&bytes, &ref) == kErrNone;
    if (written)
        return;
    gCString message = AppString(kCopyFailedString, 0) + TextOf(u"\n\n");
    message = located ? message + AppString(kCopyFailedString, 1) + ref.FileReference()
                      : message + AppString(kCopyFailedString, 2);
    Tell(message);
}

int CHFMApp::InstallDefaultContent()
{
    if (ResourcesInstalled())
        return kErrNone;
    SetSplashString(int32_t(kCopyingContentString));
    const gCString sourceName = AppString(kContentFolderString, 0);
    if (sourceName.IsEmpty() || IsMissingText(sourceName)) {
        WriteResourceInstalledFile();
        return kErrNone;
    }
    gCFolderRef destination;
    if (GetContentFolder(&destination) != kErrNone ||
        (!destination.Exists() && destination.Create() != kErrNone)) {
        Tell(AppString(kCopyFailedString, 0));
        return kErrNone;
    }
    if (const int rc = CopyDocumentsContent(destination))
        return rc;
    // A copy again (an older marker) keeps what the user has changed or
    // added by the shipped files' names, as does the documents folder's.
    gCFolderRef source;
    if (source.SetRelativeReference(sourceName, 0) == kErrNone && source.Exists() &&
        gCFileIO::FolderCopy(source, destination, 1, 1) == kErrNone)
        WriteResourceInstalledFile();
    else
        Tell(AppString(kCopyFailedString, 0));
    return kErrNone;
}

// Content the user keeps in the documents folder joins the copied content;
// a failed copy is told and installation goes on.
int CHFMApp::CopyDocumentsContent(gCFolderRef& destination)
{
    // Many desktops have no documents folder: then it holds nothing to copy.
    gCFolderRef documents;
    if (gCFileIO::GetOSUserDocumentsFolder(&documents) != kErrNone)
        return kErrNone;
    if (const int rc = documents.AddFolderToPath(AppString(kDocumentsFolderString)))
        return rc;
    if (const int rc = documents.AddFolderToPath(AppString(kDocumentsSubFolderString)))
        return rc;
    if (documents.Exists() && destination.Exists() && gCFileIO::FolderCopy(documents, destination, 1, 1) != kErrNone)
        Tell(AppString(kDocumentsCopyFailedString));
    return kErrNone;
}
