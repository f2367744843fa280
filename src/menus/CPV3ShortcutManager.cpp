/*
 * Owns the shortcuts in m_aShortcuts, loads and saves them, finds them by key or by command, and
 * runs the command a key stands for. Make constructs the manager and then calls SetupShortcuts,
 * which creates the handler, gives it to the application as key map and loads the list. Key
 * presses come back from that handler through ProcessKeyCommand. Searches take the first match, so
 * the order of the list decides between duplicates.
 */
#include "menus/CPV3ShortcutManager.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFolderRef.h"
#include "base/gCFRef.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "menus/CPV3ShortcutFile.h"
#include "menus/CPV3ShortcutHandler.h"
#include "ui/CPV3MenuManager.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

constexpr uint32_t kFirstNamedCommand = 3001000000u, kLastNamedCommand = 3001000376u;

bool Named(uint32_t id)
{
    // Both ends belong to the range. Lookups by command refuse ids outside it, while lookups by
    // key do not ask.
    return id >= kFirstNamedCommand && id <= kLastNamedCommand;
}

// The file's path in the folder, when the file is there.
bool FileIn(const gCFolderRef& folder, const gCString& name, gCString& path)
{
    gCFRef file;
    // path is written only when the file exists, so a failed try leaves it ready for the next
    // folder.
    if (folder.GetFileRef(name, file) != kErrNone || !file.Exists())
        return false;
    path = file.Reference();
    return true;
}

// Gives the path whether or not the file exists; LoadAtStart tests that itself.
int CurrentFilePath(gCString& path)
{
    gCFolderRef folder;
    if (const int rc = CPV3FileLocationManager::GetPictovaAppDataFolder(&folder))
        return rc;
    gCFRef file;
    if (const int rc = folder.GetFileRef(AppString(CPV3ShortcutManager::kStrCurrentFile), file))
        return rc;
    path = file.Reference();
    return kErrNone;
}

gCString TextOfUnits(const std::u16string& units)
{
    gCString text;
    text = units.c_str();
    return text;
}

} // namespace

CPV3ShortcutManager::CPV3ShortcutManager()
{
    // A constructor cannot return the code, so it is kept, and reading and writing files return it
    // for as long as it is not zero.
    m_nWordsLoaded = SShortcutWords::Load(m_Words);
}

CPV3ShortcutManager::~CPV3ShortcutManager() = default;

void CPV3ShortcutManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kShortcutManager, &Make);
}

std::unique_ptr<gCCmdTarget> CPV3ShortcutManager::Make(ZER3AVAzoride&)
{
    // The result can be dropped because SetupShortcuts reports its own failures and returns
    // kErrNone on every path.
    auto made = std::make_unique<CPV3ShortcutManager>();
    (void)made->SetupShortcuts();
    return made;
}

int CPV3ShortcutManager::SetupShortcuts()
{
    m_pHandler = std::make_unique<CPV3ShortcutHandler>();
    if (m_pHandler->SetupHandler(this) != kErrNone) {
        ReportError(kErrCreateObject, AppString(kStrHandlerFailed));
        return kErrNone;
    }
    // The application gets a plain pointer; m_pHandler remains the owner. This comes before
    // loading, so the handler is in place even if no file can be read.
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->SetKeyMap(m_pHandler.get());
    // A failed load is reported and start-up goes on; the list is then empty and no key matches a
    // shortcut.
    if (const int rc = LoadAtStart())
        ReportError(rc, AppString(rc == kErrFileReadWrite ? kStrNoFile : kStrReadFailed));
    return kErrNone;
}

// The user's file when there is one; else the language's default, which
// then becomes the user's.
int CPV3ShortcutManager::LoadAtStart()
{
    gCString current;
    if (CurrentFilePath(current) != kErrNone)
        return kErrFileReadWrite;
    gCFRef file(current);
    // When the user's file exists but cannot be read, its error is returned without trying the
    // default, so the file is not overwritten.
    if (file.Exists())
        return ReadShortcutFile(current, nullptr);
    gCString fallback;
    if (GetDefaultShortcutFileForCurrentLanguage(fallback) != kErrNone)
        return kErrFileReadWrite;
    // The shortcuts are in memory by now, so a failure to save the copy below is ignored; without
    // that file the next start takes the default again.
    if (const int rc = ReadShortcutFile(fallback, nullptr))
        return rc;
    (void)WriteShortcutsToFile(current, nullptr);
    return kErrNone;
}

int CPV3ShortcutManager::GetDefaultShortcutFileForCurrentLanguage(gCString& path)
{
    const gCString name = AppString(kStrDefaultFile);
    gCFolderRef folder;
    if (CHFMApp::GetCurrentPictovaLanguageFolder(&folder) != kErrNone)
        return kErrFileReadWrite;
    // The language folder goes before the shared resources folder, which serves when the language
    // has no file of its own.
    if (FileIn(folder, name, path))
        return kErrNone;
    gCFolderRef resources;
    if (resources.SetRelativeReference(AppString(kStrResourcesFolder), 0) == kErrNone && resources.Exists() &&
        FileIn(resources, name, path))
        return kErrNone;
    return kErrFileReadWrite;
}

int CPV3ShortcutManager::ReadShortcutFile(const gCString& path, std::vector<CShortcutKeyData>* list)
{
    if (m_nWordsLoaded)
        return m_nWordsLoaded;
    // Read into a local list first, so a failure leaves the existing shortcuts as they were. A
    // caller's list is added to; without one, the manager's own is replaced.
    std::vector<CShortcutKeyData> read;
    if (const int rc = CPV3ShortcutFile::ReadFile(path, m_Words, read))
        return rc;
    if (list)
        list->insert(list->end(), read.begin(), read.end());
    else
        m_aShortcuts = std::move(read);
    return kErrNone;
}

int CPV3ShortcutManager::WriteShortcutsToFile(const gCString& path, const std::vector<CShortcutKeyData>* list) const
{
    if (m_nWordsLoaded)
        return m_nWordsLoaded;
    return CPV3ShortcutFile::WriteFile(path, list ? *list : m_aShortcuts, m_Words);
}

int CPV3ShortcutManager::WriteCurrentShortcuts() const
{
    gCString current;
    if (const int rc = CurrentFilePath(current))
        return rc;
    return WriteShortcutsToFile(current, nullptr);
}

// Returns the first match's command, or -1 when nothing matches.
int32_t CPV3ShortcutManager::GetCommandIDForShortcut(const CShortcutKeyData& key) const
{
    for (const CShortcutKeyData& shortcut : m_aShortcuts)
        if (shortcut.Matches(key))
            return shortcut.m_nCommandID;
    return -1;
}

// The pointer leads into m_aShortcuts and is good only until that list is replaced or grows. The
// same holds for the pointers from GetAllShortcutsForCommandID.
CShortcutKeyData* CPV3ShortcutManager::GetShortcutForCommandID(uint32_t id)
{
    if (!Named(id))
        return nullptr;
    for (CShortcutKeyData& shortcut : m_aShortcuts)
        if (uint32_t(shortcut.m_nCommandID) == id)
            return &shortcut;
    return nullptr;
}

std::vector<const CShortcutKeyData*> CPV3ShortcutManager::GetAllShortcutsForCommandID(uint32_t id) const
{
    std::vector<const CShortcutKeyData*> found;
    for (const CShortcutKeyData& shortcut : m_aShortcuts)
        if (Named(id) && uint32_t(shortcut.m_nCommandID) == id)
            found.push_back(&shortcut);
    return found;
}

gCString CPV3ShortcutManager::GetFormattedStringForShortcut(const CShortcutKeyData& key) const
{
    const std::u16string name = m_Words.ScreenName(key.m_nKeyCode);
    // A key without a screen name gives an empty text even when modifiers are set, so no stray
    // "Ctrl+" is shown.
    if (name.empty())
        return gCString();
    std::u16string text;
    if (key.m_fCtrl)
        text += m_Words.sCtrlName + u"+";
    if (key.m_fShift)
        text += m_Words.sShiftName + u"+";
    if (key.m_fAlt)
        text += m_Words.sAltName + u"+";
    return TextOfUnits(text + name);
}

int CPV3ShortcutManager::ProcessKeyCommand(const CShortcutKeyData& key)
{
    const auto match = std::find_if(m_aShortcuts.begin(), m_aShortcuts.end(),
                                    [&key](const CShortcutKeyData& shortcut) { return shortcut.Matches(key); });
    if (match == m_aShortcuts.end())
        return kErrNone;
    // ProcessData sets this mark for a shortcut shown in a menu. Its command is not run here, but
    // the key still counts as used.
    if (match->m_fInOSMenu)
        return kErrHandled;
    const int32_t command = match->m_nCommandID;
    // A command that is disabled or not meant for this system also uses up the key, so it does not
    // go on as typing.
    if (!CPV3MenuManager::IsItemValidForThisOS(uint32_t(command)) ||
        CPV3MenuManager::IsItemDisabled(CPV3MenuManager::kAnyMenu, uint32_t(command)))
        return kErrHandled;
    CPV3MenuManager::ClearCustomData();
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(uint32_t(command), 0, this, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV3ShortcutManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    // The size is checked before the cast, as the whole query structure is read and written below.
    if (id != ZER3AVAzoride::kDataShortcutForCommand || !data || size < int64_t(sizeof(ZER3AVAzoride::SShortcutQuery)))
        return kErrNone;
    // The query works both ways: the command number is read from it and the key and flags are
    // written back, hence the const_cast.
    auto* query = static_cast<ZER3AVAzoride::SShortcutQuery*>(const_cast<void*>(data));
    CShortcutKeyData* shortcut = GetShortcutForCommandID(query->nCommand);
    // The query stays untouched and the code is the same as on success, so the result has to be
    // told from the query's contents.
    if (!shortcut)
        return kErrNone;
    // Only the command's first shortcut is marked; its others still run through ProcessKeyCommand.
    if (set && query->fInMenu)
        shortcut->m_fInOSMenu = 1;
    // Records hold the program's own key codes, so the key is converted to the system's before it
    // is handed out.
    query->nKey = CShortcutManagerBase::TrevikKeyToOSKey(uint32_t(shortcut->m_nKeyCode));
    query->fShift = shortcut->m_fShift;
    query->fCtrl = shortcut->m_fCtrl;
    query->fAlt = shortcut->m_fAlt;
    return kErrNone;
}
