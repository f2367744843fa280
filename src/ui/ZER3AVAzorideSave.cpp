// File Save and File Save As: the active painting written to its file
// through the backbone's save request, the file chosen first when needed.
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformDialogs.h"

namespace {

constexpr int kIdSave = int(0xFF000003);

// The file the user chose for the painting, or false when cancelled.
bool ChooseFile(const CProjectInfo& info, std::string& path)
{
    const std::string extension = AppString(ZER3AVAzoride::kStrPaintingExtension).Utf8();
    platform::SaveRequest request;
    request.suggestedName = info.m_sName.Utf8() + extension;
    request.filters.push_back({extension, {"*" + extension}});
    request.preselected = 0;
    request.allowOtherTypes = false;
    request.canCreateFolders = true;
    const platform::SaveResult chosen = platform::PlatformBackend::Get().Dialogs().Save(request);
    if (!chosen.ok || chosen.path.empty())
        return false;
    path = chosen.path;
    return true;
}

} // namespace

int ZER3AVAzoride::DoFileSave(int saveAs)
{
    CProjectInfo* active = DocumentBus::ActiveInfo();
    if (!active)
        return kErrInvalidObject;
    const gCFRef former = active->m_FileRef;
    const gCString formerName = active->m_sName;
    if (saveAs || active->m_FileRef.FileReference().IsEmpty()) {
        std::string path;
        if (!ChooseFile(*active, path))
            return kErrCancelled;
        gCString text;
        text.CopyStringUtf8(path);
        active->m_FileRef = gCFRef(text);
        active->m_sName = active->m_FileRef.FileName();
    }
    const int rc = SetBackboneData(kIdSave, active, sizeof *active);
    if (rc != kErrNone) {
        // A painting that was not written keeps the file it had.
        active->m_FileRef = former;
        active->m_sName = formerName;
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->ShowErrorMessage(rc, gCString());
    }
    return rc;
}
