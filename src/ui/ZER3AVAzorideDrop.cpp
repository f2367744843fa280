// Files dropped on the program or named at its launch.
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "ui/CPV3DropManager.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CUIScriptHost.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

int ZER3AVAzoride::HandleDropFiles(const gCArray<gCString>& paths, int direct)
{
    if (CPV3DropManager* drops = CPV3DropManager::Of(this))
        return drops->HandleDropFiles(&paths, direct);
    return kErrNone;
}

void ZER3AVAzoride::SortDroppedFiles(const gCArray<gCFRef*>& files, std::vector<gCFRef*>& paintings,
                                     std::vector<gCFRef*>& packages, std::vector<gCFRef*>& images)
{
    for (int i = 0; i < files.GetSize(); ++i) {
        gCFRef* file = files[i];
        if (!file)
            continue;
        const gCString path = file->FileReference();
        if (CHFMApp::IsPaintingFile(path) || CUIScriptHost::IsScriptFile(path)) {
            paintings.push_back(file);
            continue;
        }
        if (IsPackageFile(path)) {
            packages.push_back(file);
            continue;
        }
        gCFile opened;
        if (OpenImageFile(*file, opened) != kErrNone)
            continue;
        if (gCImageIO::IsImage(opened))
            images.push_back(file);
        // The file closes here, whatever it held.
    }
}

int ZER3AVAzoride::HandleDroppedFiles(const gCArray<gCFRef*>* files, int direct)
{
    // Files that arrive while the painting application is still starting wait for nothing.
    if (auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp); app && !app->InterfaceReady())
        return kErrNone;
    if (!direct)
        if (const CPV3PanelStateManager* states = CPV3PanelStateManager::Of(this); states && states->ModalPaneCount())
            return kErrNone;
    if (!files)
        return kErrBadParam;
    std::vector<gCFRef*> paintings, packages, images;
    SortDroppedFiles(*files, paintings, packages, images);
    for (gCFRef* painting : paintings) {
        // A painting opened now would not be in the recording.
        if (!CUIScriptHost::IsScriptFile(painting->FileReference()) && RefusedWhileRecording(cidPV3Commands::kCmdFileOpen))
            return kErrNone;
        ExecuteCommand(kCmdLoadSpecificFile, commands::AddressOf(*painting));
    }
    // The installer shows one package at a time: the first one dropped.
    if (!packages.empty())
        InstallPackageFile(packages.front());
    if (direct) {
        for (gCFRef* image : images)
            DoFileImport(image);
    } else if (!images.empty()) {
        gCArray<gCFRef*> list;
        for (gCFRef* image : images)
            list.Add(image);
        ExecuteCommand(kCmdShowDropDialog, commands::AddressOf(list));
    }
    return kErrNone;
}
