/*
 * Turns the choice of restart file into a reference inside the application data folder, returning
 * the code of whichever call fails.
 */
#include "app/RestartPainting.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCFolderRef.h"

int RestartPaintingFile(ERestartFile which, gCFRef& file)
{
    gCFolderRef folder;
    if (int rc = CPV3FileLocationManager::GetPictovaAppDataFolder(&folder))
        return rc;
    gCString name;
    name = which == ERestartFile::kCurrent ? u"PVRestart.ptg" : u"PVRestart_Old.ptg";
    return folder.GetFileRef(name, file);
}
