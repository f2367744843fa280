// The restart painting that a forced shutdown left behind: reopened or
// declined at the next start, then kept as the old copy.
#include "app/AppStrings.h"
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "app/RestartPainting.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "framework/ErrorReport.h"

namespace {

constexpr int kIdOpen = int(0xFF000004);
constexpr int kIdChanged = int(0xFF00000D);
constexpr uint32_t kRestartName = 3000000534u;
constexpr uint32_t kOldCopyNotDeleted = 3000000246u;

} // namespace

int CHFMBackbone::TestForPVRestart()
{
    gCFRef restart;
    return RestartPaintingFile(ERestartFile::kCurrent, restart) == kErrNone && restart.Exists() ? 1 : 0;
}

// A reopen that fails keeps the restart painting, so that it is offered
// again, and tells the user why it could not be opened.
int CHFMBackbone::ProcessPVRestart(int32_t fReopen)
{
    gCFRef restart, old;
    if (RestartPaintingFile(ERestartFile::kCurrent, restart) || RestartPaintingFile(ERestartFile::kOld, old))
        return kErrNone;
    if (!restart.Exists())
        return kErrInvalidFile;
    CProjectInfo info;
    info.m_FileRef = restart;
    info.m_sName = AppEntry(kRestartName);
    CHideCursor hidden;
    if (fReopen) {
        const int rc = SetBackboneData(kIdOpen, &info, sizeof info);
        if (rc != kErrNone && rc != kErrHandled) {
            ReportError(rc, restart.FileReference());
            return rc;
        }
    }
    // The painting is not tied to the restart file.
    if (CProjectInfo* active = m_pDocumentManager->ActiveInfo())
        active->m_FileRef = gCFRef();
    SetBackboneData(kIdChanged, nullptr, 0);
    if (old.Exists()) {
        if (int rc = gCFileIO::FileDelete(old)) {
            ReportError(rc, AppEntry(kOldCopyNotDeleted) + (u" :-  " + old.FileReference()));
            return kErrNone;
        }
    }
    return gCFileIO::FileMove(restart, old);
}
