// Painting files named on the command line, dropped on the program or
// chosen in the program: each opens as a new active document.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "app/CUIModule.h"
#include "app/DocumentBus.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCPVPtgIO.h"
#include "formats/gCPsdIO.h"
#include "platform/PlatformFiles.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr int kIdOpenPainting = int(0xFF000004);
constexpr int kIdPaintingOpened = int(0xFF00120E);

} // namespace

bool CHFMApp::IsPaintingFile(const gCString& path)
{
    gCFile file;
    if (!CHFMApp::IsOpenablePainting(path) || file.Open(path, kOpenReadOnly) != kErrNone)
        return false;
    // Layered PSD files open as paintings too.
    return gCPVPtgIO::TypeOf(file) == 1 || gCPsdIO::TypeOf(file) == 1;
}

namespace {

// The open request's failure as the user sees it: a bad parameter is a
// file that could not be read; an invalid file is a damaged painting.
void ShowOpenFailure(int rc)
{
    if (rc == kErrBadParam)
        ShowAppError(kErrFileReadWrite, CHFMApp::kStrNotOpened);
    else
        ShowAppError(rc, rc == kErrInvalidFile ? CHFMApp::kStrPaintingInvalid : CHFMApp::kStrNotOpened);
}

void RedrawMainBackdrop()
{
    if (CAppBase::m_pMainWnd)
        if (auto* backdrop = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop()))
            backdrop->PassRedraw();
}

} // namespace

int CHFMApp::HandleDropFiles(gCArray<gCString>& files, int fAtLaunch)
{
    if (m_pUIManager)
        return m_pUIManager->HandleDropFiles(files, fAtLaunch);
    for (int i = 0; i < files.GetSize(); ++i)
        if (IsPaintingFile(files[i]))
            OpenPaintingFile(gCFRef(files[i]));
    return kErrNone;
}

int CHFMApp::OpenPaintingFile(const gCFRef& file)
{
    // Only a regular file is opened: a pipe would block in the open and a
    // device would be read as a painting.
    if (!IsOpenablePainting(file.FileReference())) {
        ShowOpenFailure(kErrFileOpen);
        return kErrFileOpen;
    }
    CProjectInfo info;
    info.m_FileRef = file;
    info.m_sName = file.FileName();
    const int32_t before = DocumentBus::Count();
    const int rc = SetBackboneData(kIdOpenPainting, &info, sizeof info);
    // Already open (made active instead), or what could be read of a
    // damaged painting, whose reader has said so: no failure to show.
    if (rc == kErrNone || rc == kErrDamagedObject) {
        SetUIData(kIdPaintingOpened, nullptr, 0);
        RedrawMainBackdrop();
        return rc;
    }
    if (rc == kErrHandled)
        return rc;
    ShowOpenFailure(rc);
    // The document made for the file goes again.
    if (DocumentBus::Count() > before)
        DocumentBus::CloseActive();
    return rc;
}

bool CHFMApp::IsOpenablePainting(const gCString& path)
{
    return platform::IsReadableRegularFile(path.Utf8(), kMaxPaintingBytes);
}
