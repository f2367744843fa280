// The general commands (cleaning the brush, quitting, the window, the
// language), the content folders and the live painting account.
#include "app/AppStrings.h"
#include "app/CCollabLogin.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackdrop.h"
#include "app/CHFMSound.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "platform/PlatformBackend.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CommandSupport.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"

namespace {

enum : uint32_t {
    kCleanBrush = 3001000240u,
    kCloseApplication = cidPV3Commands::kCmdQuit,
    kMerkoFeet = 3001000246u,
    kHideWindow = 3001000253u,
    kToggleWindowSize = 3001000254u,
    kAutoDetectLanguage = 3001000256u,
    kShowCustomContentFolder = 3001000266u,
    kNextDocument = cidPV3Commands::kCmdNextDocument,
    kPreviousDocument = cidPV3Commands::kCmdPreviousDocument,
    kCoopLogOut = 3001000363u,
    kAutoConnect = 3001000367u,
    kClearAccountDetails = 3001000368u,
    kRepeatLastAction = 3001000373u,
    kShowYesNoDialog = 3001000423u,
};

enum : int {
    kDataCleanBrush = int(0xFF000013),
    kDataFeet = int(0xFF001091),
    kDataConnect = int(0xFF001264),
    kDataCycleDocuments = int(0xFF00121A),
};
// The interface sound of a cleaned brush.
constexpr int64_t kCleanBrushSound = 4;
// The folder of the program's own content inside its data folder.
constexpr uint32_t kStrContentFolder = 230u;

// The title of the notice that the live painting account was cleared.
constexpr uint32_t kStrAccountClearedTitle = 3000000940u;
// The user folder each content command shows in the file browser.
struct SContentFolder {
    uint32_t nCommand;
    uint32_t nLocation;
};
constexpr SContentFolder kContentFolders[] = {
    {kShowCustomContentFolder, 0xFF004111u}, {3001000267u, 0xFF004103u}, {3001000268u, 0xFF004104u},
    {3001000269u, 0xFF004107u},              {3001000270u, 0xFF004108u}, {3001000271u, 0xFF004105u},
    {3001000273u, 0xFF00410Au},              {3001000274u, 0xFF004110u}, {3001000275u, 0xFF00411Cu},
    {3001000276u, 0xFF00411Au},              {3001000277u, 0xFF004106u}, {3001000278u, 0xFF00411Eu},
    {3001000279u, 0xFF004121u},              {3001000303u, 0xFF004119u},
};

CHFMApp* App()
{
    return dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
}

// With Shift held the custom content command shows the program's own
// content in its data folder, when both are there.
int ShowProgramContent()
{
    gCFolderRef folder;
    if (CPV3FileLocationManager::GetPictovaAppDataFolder(&folder) || folder.AddFolderToPath(AppString(kStrContentFolder)) ||
        !folder.Exists())
        return kErrNone;
    return gCFileIO::OSExecute(folder, gCString());
}

} // namespace

bool ZER3AVAzoride::RunGeneralCommand(const SCommand& command, int& result)
{
    switch (command.nID) {
    case kCleanBrush:
        (void)SetUIData(CHFMSound::kIdPlaySound, nullptr, kCleanBrushSound);
        result = commands::SetNumber(kDataCleanBrush, 0);
        Script(command.nID);
        return true;
    case kCloseApplication:
        result = RequestQuit();
        return true;
    case kMerkoFeet:
        result = SetUIData(kDataFeet, nullptr, 0);
        Script(command.nID);
        return true;
    case kHideWindow:
        // The desktop has no hidden programs: the windows go to the task bar.
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->Hide();
        return true;
    case kToggleWindowSize:
        if (auto* backdrop = dynamic_cast<CHFMBackdrop*>(Backdrop()))
            result = backdrop->ToggleWindowSize();
        return true;
    case kAutoDetectLanguage:
        if (CHFMApp* app = App())
            result = app->SetSelectedLanguage(CHFMApp::kSystemLanguage);
        return true;
    case kNextDocument:
    case kPreviousDocument:
        result = commands::SetRecord(kDataCycleDocuments, int32_t(command.nID == kPreviousDocument));
        return true;
    case kCoopLogOut:
        result = commands::SetRecord(kDataConnect, int32_t(0));
        return true;
    case kAutoConnect:
        result = AutoConnectToggle();
        Script(command.nID);
        return true;
    case kClearAccountDetails:
        result = commands::SetNumber(CCollabLogin::kDataClearAccount, 0);
        (void)ShowAccountCleared(command.nID);
        return true;
    case kRepeatLastAction:
        Script(command.nID);
        return true;
    default:
        return false;
    }
}

int ZER3AVAzoride::AutoConnectToggle()
{
    CCollabLoginCredentials login;
    if (const int rc = commands::GetRecord(CCollabLogin::kDataLogin, login))
        return rc;
    login.m_fAutoConnect = login.m_fAutoConnect ? 0 : 1;
    return commands::SetRecord(CCollabLogin::kDataLogin, login);
}

int ZER3AVAzoride::ShowAccountCleared(uint32_t command)
{
    // A notice with one button: the command's name under its own title.
    CPV3YesNoDialogSetup setup(int32_t(kStrAccountClearedTitle), gCPoint{-1, -1},
                               cidPV3Commands::GetLocalisedStringForCommandID(CommandStringTable(), command),
                               dialogs::TitleText(int32_t(kStrAccountClearedTitle)), -1, -1, -1, 1);
    return ExecuteCommand(kShowYesNoDialog, commands::AddressOf(setup), this, ECommandOrigin::kUser);
}

bool ZER3AVAzoride::RunContentCommand(const SCommand& command, int& result)
{
    for (const SContentFolder& content : kContentFolders) {
        if (command.nID != content.nCommand)
            continue;
        CHFMApp* app = App();
        const bool shift = platform::PlatformBackend::Get().Input().Modifiers() & platform::kInputShift;
        if (command.nID == kShowCustomContentFolder && shift)
            result = ShowProgramContent();
        else if (app && app->FileLocations())
            result = app->FileLocations()->BrowseUserFolderForID(content.nLocation);
        return true;
    }
    return false;
}
