/*
 * Builds a resource collection over the application's and the user's sticker folders, or lends out
 * the one the sticker pane already has. Shared looks for the pane's collection first and falls
 * back on Make, whose result it caches in the caller's pointer.
 */
#include "panels/StickerCollection.h"

#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "panels/CPV3StickerPane.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerSheet.h"
#include "ui/ZER3AVAzoride.h"

namespace {

int IsSheetFile(gCFile* pFile, gCFRef*) { return pFile && CStickerSheet::IsStickerSheet(*pFile) ? 1 : 0; }

} // namespace

namespace stickercollection {

std::unique_ptr<CPV3ResourceCollection> Make(gCCmdTarget* owner, int32_t persistencyID)
{
    gCFolderRef app, user;
    if (CPV3FileLocationManager::GetAppFolderForID(CStickerManager::kFileLocation, &app, 1) != kErrNone ||
        CPV3FileLocationManager::GetUserFolderForID(CStickerManager::kFileLocation, &user, 1) != kErrNone)
        return nullptr;
    auto collection = std::make_unique<CPV3ResourceCollection>();
    // The duplicate rule and the file test go in before SetupCollection, so that both are in place
    // when it runs.
    collection->SetAllowDuplicates(0);
    collection->SetValidityProc(&IsSheetFile);
    if (collection->SetupCollection(0, owner, &app, &user, 1, persistencyID) != kErrNone)
        return nullptr;
    return collection;
}

CPV3ResourceCollection* Shared(std::unique_ptr<CPV3ResourceCollection>& own, gCCmdTarget* owner)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* browser = ui ? dynamic_cast<CPV3StickerPane*>(ui->GetPanel(CPV3StickerPane::kPanelID, nullptr, 0, nullptr))
                       : nullptr;
    if (browser)
        if (CPV3ResourceCollection* collection = browser->Collection())
            return collection;
    // A failed Make leaves own null, so the next call tries again; while the pane supplies its
    // collection, own is left as it is.
    if (!own)
        own = Make(owner, 0);
    return own.get();
}

} // namespace stickercollection
