// The menus whose items the program makes: the languages, the recent files
// and the friends (filled as the menu is built and again each time it
// opens) and the blend modes, and what their choices do.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "framework/ErrorReport.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr int kDataRecentRemove = int(0xFF0010D1), kDataRecentAt = int(0xFF0010D3);
constexpr int kDataApplyFilter = int(0xFF0010E9), kDataActiveLayer = int(0xFF001004),
              kDataHasSelection = int(0xFF001134);

// 0xFF0010E9 (set): the filter to apply, as the filter host reads it.
struct SFilterStart {
    int64_t nLayerIndex = 0;
    int32_t nFilterID = -1;
    int32_t fSelectionPresent = 0;
};

} // namespace

void CPV3MenuManager::HandleSpecialCaseConstruction(int32_t menuID, CTextList& list)
{
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (app && menuID == kLanguagesMenu && app->GetFormattedLanguageList(&list) == kErrNone)
        NumberLanguages(list, app->LanguageFolders().GetSize());
    if (app && menuID == kRecentFilesMenu)
        (void)app->PopulateMRUList(&list);
    if (app && menuID == kFiltersMenu)
        (void)app->PopulatePluginList(&list);
    if (menuID >= kFirstBlendMenu && menuID <= kLastBlendMenu)
        PopulateBlendList(menuID, list);
    if (menuID == kAllFriendsMenu)
        ZER3AVAzoride::ListAllFriends(list);
}

int CPV3MenuManager::ChooseFriend(int32_t menuID, uint32_t itemID)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui || itemID == ZER3AVAzoride::kStrNoFriendsOnline)
        return kErrNone;
    return ui->ExecuteCommand(menuID == kOnlineFriendsMenu ? ZER3AVAzoride::kCmdStartPaintingWithFriend
                                                           : ZER3AVAzoride::kCmdRemoveFriend,
                              int64_t(itemID));
}

// The language list names each language by its folder's index, from 0; the
// menu's items take them from kFirstLanguageItem on.
void CPV3MenuManager::NumberLanguages(CTextList& list, int32_t folders)
{
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list.ID(i) >= 0 && list.ID(i) < folders)
            list.SetID(i, int32_t(kFirstLanguageItem + uint32_t(list.ID(i))));
}

int CPV3MenuManager::ChooseLanguage(uint32_t itemID)
{
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (!app || itemID < kFirstLanguageItem)
        return kErrNone;
    const int rc = app->SetSelectedLanguage(int32_t(itemID - kFirstLanguageItem));
    if (rc)
        ShowAppError(kErrFileReadWrite, uint32_t(rc));
    return rc;
}

int CPV3MenuManager::ApplyFilter(int32_t filterID)
{
    SFilterStart start;
    int32_t layer = 0, selection = 0;
    (void)gCCmdTarget::GetBackboneData(kDataActiveLayer, &layer, sizeof layer);
    (void)gCCmdTarget::GetBackboneData(kDataHasSelection, &selection, sizeof selection);
    start.nLayerIndex = layer;
    start.nFilterID = filterID;
    start.fSelectionPresent = selection;
    const int rc = gCCmdTarget::SetBackboneData(kDataApplyFilter, &start, sizeof start);
    if (rc != kErrNone && rc != kErrHandled)
        ReportError(rc);
    return rc == kErrHandled ? int(kErrNone) : rc;
}

int CPV3MenuManager::OpenRecentFile(uint32_t itemID)
{
    if (itemID < kFirstRecentFileItem || itemID > kLastRecentFileItem)
        return kErrNone;
    SRecentFileAt at;
    at.nIndex = int32_t(itemID - kFirstRecentFileItem);
    (void)gCCmdTarget::GetBackboneData(kDataRecentAt, &at, sizeof at);
    if (at.sText.IsEmpty())
        return kErrNone;
    gCFRef file;
    file.SetFileReference(at.sText);
    if (file.Exists()) {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        return ui ? ui->ExecuteCommand(ZER3AVAzoride::kCmdLoadSpecificFile, commands::AddressOf(file))
                  : int(kErrInvalidObject);
    }
    // Moved or deleted since: the user hears which, and the list forgets it.
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(kErrFileReadWrite,
                                           at.sText + TextOf(u"\n\n") + AppString(ZER3AVAzoride::kStrNoPaintingChosen));
    (void)gCCmdTarget::SetBackboneData(kDataRecentRemove, &at.sText, sizeof at.sText);
    return kErrNone;
}
