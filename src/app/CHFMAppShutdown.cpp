// The forced shutdown: the open painting is kept as the restart painting,
// offered again at the next start.
#include "app/AppDataIDs.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "app/CUIModule.h"
#include "app/RestartPainting.h"
#include "base/ErrorCodes.h"
#include "framework/CTabletServices.h"

namespace {

constexpr int kIdSave = int(0xFF000003);

} // namespace

// The quit goes ahead whatever the save answers; a failed save leaves no
// restart painting.
int CHFMApp::ForceShutdown(int)
{
    delete m_pTabletServices;
    m_pTabletServices = nullptr;
    int32_t modified = 0;
    GetBackboneData(int(kDataModifiedFlag), &modified, sizeof modified);
    CProjectInfo info;
    if (modified && RestartPaintingFile(ERestartFile::kCurrent, info.m_FileRef) == kErrNone) {
        info.m_sName = info.m_FileRef.FileName();
        SetBackboneData(kIdSave, &info, sizeof info);
    }
    if (m_pUIManager)
        m_pUIManager->DeletePanels();
    CApp::DoSystemQuit();
    return kErrNone;
}
