// Files named on the command line or dropped on the program: the painting
// files among them open as documents.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCPVPtgIO.h"
#include "formats/gCPsdIO.h"

namespace {

constexpr int kIdOpenPainting = int(0xFF000004);
constexpr uint32_t kOpenFailedText = 3000000243u, kDamagedFileText = 3000000242u;

bool IsPaintingFile(const gCString& path)
{
    gCFile file;
    if (file.Open(path, kOpenReadOnly) != kErrNone)
        return false;
    // Layered PSD files open as paintings too.
    return gCPVPtgIO::TypeOf(file) == 1 || gCPsdIO::TypeOf(file) == 1;
}

} // namespace

int CHFMApp::HandleDropFiles(gCArray<gCString>& files, int)
{
    for (int i = 0; i < files.GetSize(); ++i) {
        if (!IsPaintingFile(files[i]))
            continue;
        CProjectInfo info;
        info.m_FileRef = gCFRef(files[i]);
        info.m_sName = info.m_FileRef.FileName();
        int32_t before = 0;
        GetBackboneData(int(kDataDocumentCount), &before, sizeof before);
        const int rc = SetBackboneData(kIdOpenPainting, &info, sizeof info);
        // A damaged painting shows what could be read of it, and its reader
        // has said so.
        if (rc == kErrNone || rc == kErrHandled || rc == kErrDamagedObject)
            continue;
        const bool damaged = rc == kErrInvalidFile;
        ShowErrorMessage(rc == kErrBadParam ? int(kErrFileReadWrite) : rc,
                         AppString(damaged ? kDamagedFileText : kOpenFailedText));
        // The document made for the file goes again.
        int32_t after = 0;
        GetBackboneData(int(kDataDocumentCount), &after, sizeof after);
        if (after > before)
            SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
    }
    return kErrNone;
}
