// The keyboard shortcuts pane's edits: asking for keys, applying them,
// the question when another command has them, removing, and the title
// bar menu with its files.
#include "menus/CPV3KeyboardShortcutsPane.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "framework/ErrorReport.h"
#include "menus/CPV3AssignShortcutDialog.h"
#include "menus/CPV3ShortcutFile.h"
#include "menus/CPV3ShortcutManager.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

using Dialog = CPV3AssignShortcutDialog;
constexpr uint32_t kCmdYesNoDialog = 3001000423u, kCmdAssignDialog = 3001000424u;
constexpr int32_t kKeepCaption = -1;

// The command comes from id, not from the key's own m_nCommandID, and m_fInOSMenu is cleared
// whatever the key says. Fields not assigned here keep the record's old values.
void Apply(const CShortcutKeyData& key, uint32_t id, CShortcutKeyData& record)
{
    record.m_fShift = key.m_fShift;
    record.m_fCtrl = key.m_fCtrl;
    record.m_fAlt = key.m_fAlt;
    record.m_nCommandID = int32_t(id);
    record.m_fInOSMenu = 0;
    record.m_nKeyCode = key.m_nKeyCode;
    record.m_fIgnoreShift = key.m_fIgnoreShift;
}

CPV3FileLocationManager* Locations()
{
    return CPV3FileLocationManager::Current();
}

} // namespace

// Records travel through the dialogs' custom data as plain integers. The address is only compared
// with those of the held records and never followed, so an answer that names a record deleted in
// the meantime gives null, as does address 0.
CShortcutKeyData* CPV3KeyboardShortcutsPane::Working(int64_t address) const
{
    for (const auto& record : m_aShortcuts)
        if (int64_t(intptr_t(record.get())) == address)
            return record.get();
    return nullptr;
}

// Gives the first match in list order, whichever command owns it. The caller decides whether that
// counts as a conflict, since the match may be the very record being edited.
CShortcutKeyData* CPV3KeyboardShortcutsPane::GetMatchingShortcut(const CShortcutKeyData& key) const
{
    for (const auto& record : m_aShortcuts)
        if (record->Matches(key))
            return record.get();
    return nullptr;
}

// The record starts without a key, and the callers fill it through Apply at once. The list holds
// owning pointers, so the address returned here stays good while the list grows, until this record
// is erased or the list is cleared.
CShortcutKeyData* CPV3KeyboardShortcutsPane::CreateShortcutForCommandID(uint32_t id)
{
    auto record = std::make_unique<CShortcutKeyData>();
    record->m_nCommandID = int32_t(id);
    record->m_fShift = record->m_fCtrl = record->m_fAlt = 0;
    record->m_nKeyCode = 0;
    m_aShortcuts.push_back(std::move(record));
    return m_aShortcuts.back().get();
}

int CPV3KeyboardShortcutsPane::SetShortcutKey(uint32_t id, const CShortcutKeyData* key, CShortcutKeyData* edited)
{
    // The first of two passes: without a key the assign dialog is opened and no record changes.
    // Its answer arrives through ProcessLocalData and TakeAnswer, which calls this method again
    // with the key filled in.
    if (!key) {
        gCString text = AppString(kStrAssignText, 0) + DisplayName(id) + AppString(kStrAssignText, 1);
        CPV3YesNoDialogSetup setup(Dialog::kTitleID, gCPoint{-1, -1}, text, gCString(), kKeepCaption, kKeepCaption,
                                   kKeepCaption, 0);
        setup.m_pTarget = this;
        setup.m_aCustomData.push_back({Dialog::kKeyCommand, int64_t(id), gCString()});
        // The present combination and the record's address go along only when a record is being
        // changed. Without the kKeyEdited item TakeAnswer passes null, and a new record is made.
        if (edited) {
            setup.m_aCustomData.push_back({Dialog::kKeyCode, edited->m_nKeyCode, gCString()});
            setup.m_aCustomData.push_back({Dialog::kKeyCtrl, edited->m_fCtrl, gCString()});
            setup.m_aCustomData.push_back({Dialog::kKeyShift, edited->m_fShift, gCString()});
            setup.m_aCustomData.push_back({Dialog::kKeyAlt, edited->m_fAlt, gCString()});
            setup.m_aCustomData.push_back({Dialog::kKeyEdited, int64_t(intptr_t(edited)), gCString()});
        }
        return m_pUIManager ? m_pUIManager->ExecuteCommand(kCmdAssignDialog, int64_t(intptr_t(&setup)), this,
                                                           ECommandOrigin::kUser)
                            : int(kErrNone);
    }
    // A match with the edited record itself is no conflict, so confirming an unchanged combination
    // simply applies it again. A match with another record goes to the question, and nothing is
    // written here. If a command already has Ctrl+K and the user adds Ctrl+K to it again,
    // ResolveConflictingShortcuts returns at once and no second record appears.
    if (CShortcutKeyData* conflicting = GetMatchingShortcut(*key); conflicting && conflicting != edited)
        return ResolveConflictingShortcuts(key, edited, conflicting);
    CShortcutKeyData* record = edited ? edited : CreateShortcutForCommandID(id);
    Apply(*key, id, *record);
    UpdateShortcut(id, 1, nullptr);
    m_fShortcutsChanged = 1;
    return kErrNone;
}

// The combination is another command's: the user says whether it moves.
// The text names the keys as the screen shows them.
int CPV3KeyboardShortcutsPane::ResolveConflictingShortcuts(const CShortcutKeyData* key, CShortcutKeyData* edited,
                                                           CShortcutKeyData* conflicting)
{
    // The key must already carry its command's ID, which TakeAnswer sets: it is compared here and
    // also supplies the name in the text. Two records of one command leave nothing to move, so no
    // question is asked.
    if (!key || !conflicting || key->m_nCommandID == conflicting->m_nCommandID)
        return kErrNone;
    CPV3ShortcutManager* manager = Manager();
    const gCString keys = manager ? manager->GetFormattedStringForShortcut(*key) : gCString();
    const gCString other = DisplayName(uint32_t(conflicting->m_nCommandID));
    gCString text = AppString(kStrConflict, 0) + keys + AppString(kStrConflict, 1) + other +
                    AppString(kStrConflict, 2) + other + AppString(kStrConflict, 3) +
                    DisplayName(uint32_t(key->m_nCommandID)) + AppString(kStrConflict, 4);
    text.Replace(TextOf(u"@"), TextOf(u"\r"));
    CPV3YesNoDialogSetup setup(kConflictDialog, gCPoint{-1, -1}, text, gCString(), int32_t(kStrOK),
                               int32_t(kStrCancel), -1, 0);
    setup.m_pTarget = this;
    // The whole pending edit travels with the question, because TakeConflictAnswer rebuilds it
    // from these items alone. Unlike in the assign dialog, kKeyEdited is present even for a new
    // shortcut, with the value 0, so the answer has to test the value and not just the item's
    // presence.
    setup.m_aCustomData = {{Dialog::kKeyCommand, key->m_nCommandID, gCString()},
                           {Dialog::kKeyCode, key->m_nKeyCode, gCString()},
                           {Dialog::kKeyCtrl, key->m_fCtrl, gCString()},
                           {Dialog::kKeyShift, key->m_fShift, gCString()},
                           {Dialog::kKeyAlt, key->m_fAlt, gCString()},
                           {Dialog::kKeyConflicting, int64_t(intptr_t(conflicting)), gCString()},
                           {Dialog::kKeyEdited, int64_t(intptr_t(edited)), gCString()}};
    return m_pUIManager ? m_pUIManager->ExecuteCommand(kCmdYesNoDialog, int64_t(intptr_t(&setup)), this,
                                                       ECommandOrigin::kUser)
                        : int(kErrNone);
}

int CPV3KeyboardShortcutsPane::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    if (id != CPV3YesNoDialog::kDataAnswer || !data)
        return kErrNone;
    // The untyped pointer is read as a gCCmdTarget, so the sender must have passed it as that base
    // class. The dynamic cast then turns away objects that are not yes/no dialogs.
    const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
    return dialog ? TakeAnswer(*dialog, value) : int(kErrNone);
}

// Only result 1 from a yes/no dialog has an effect. The dialog's ID then tells which question was
// answered: the conflict goes to TakeConflictAnswer, the assign dialog is handled here, and other
// dialogs are ignored.
int CPV3KeyboardShortcutsPane::TakeAnswer(const CPV5Pane& answered, int64_t result)
{
    auto& dialog = const_cast<CPV5Pane&>(answered);
    const auto* question = dynamic_cast<const CPV3YesNoDialog*>(&answered);
    if (result != 1 || !question)
        return kErrNone;
    if (question->DialogID() == kConflictDialog)
        return TakeConflictAnswer(dialog);
    CShortcutKeyData key;
    if (question->DialogID() != Dialog::kTitleID || !Dialog::ShortcutFromItems(dialog, key))
        return kErrNone;
    const CPV4DialogCustomData* command = dialog.GetCustomData(Dialog::kKeyCommand);
    const CPV4DialogCustomData* edited = dialog.GetCustomData(Dialog::kKeyEdited);
    // The command must still have a row, and an edited record must still be held. Without the
    // second test, an answer for a deleted record would pass null on and quietly create a new
    // shortcut.
    if (!command || !DisplayCommand(uint32_t(command->m_nValue)) || (edited && !Working(edited->m_nValue))) {
        ReportError(kErrCreateObject, AppString(kStrBadAnswer));
        return kErrNone;
    }
    key.m_nCommandID = int32_t(command->m_nValue);
    return SetShortcutKey(uint32_t(key.m_nCommandID), &key, edited ? Working(edited->m_nValue) : nullptr);
}

// Yes moves the combination: the other command loses it, this one takes it.
int CPV3KeyboardShortcutsPane::TakeConflictAnswer(CPV5Pane& dialog)
{
    CShortcutKeyData key;
    const CPV4DialogCustomData* command = dialog.GetCustomData(Dialog::kKeyCommand);
    const CPV4DialogCustomData* conflicting = dialog.GetCustomData(Dialog::kKeyConflicting);
    const CPV4DialogCustomData* edited = dialog.GetCustomData(Dialog::kKeyEdited);
    CShortcutKeyData* taken = conflicting ? Working(conflicting->m_nValue) : nullptr;
    CShortcutKeyData* record = edited && edited->m_nValue ? Working(edited->m_nValue) : nullptr;
    // Everything is checked before anything is removed, so a bad answer leaves both commands'
    // shortcuts as they were. An edited value of 0 is valid and means a new record.
    if (!Dialog::ShortcutFromItems(dialog, key) || !command || !taken || !DisplayCommand(uint32_t(command->m_nValue)) ||
        (edited && edited->m_nValue && !record)) {
        ReportError(kErrCreateObject, AppString(kStrBadAnswer));
        return kErrNone;
    }
    const auto id = uint32_t(command->m_nValue);
    // The other record goes first, so the combination is never held twice. It is found by address
    // alone because of the -1, and taken must not be used afterwards. The edited record survives,
    // since SetShortcutKey asks only when the two differ.
    RemoveShortcut(-1, taken, 0);
    if (!record)
        record = CreateShortcutForCommandID(id);
    Apply(key, id, *record);
    UpdateShortcut(id, 1, nullptr);
    return kErrNone;
}

// With id -1 the owner may be any command, so all rows are refreshed; otherwise only the given
// command's row is. An erased record is destroyed here, and pointers to it end with it.
int CPV3KeyboardShortcutsPane::RemoveShortcut(int64_t id, CShortcutKeyData* record, int redraw)
{
    if (id == -1) {
        // A null record makes the test true for each entry, which empties the list.
        std::erase_if(m_aShortcuts, [record](const auto& held) { return !record || held.get() == record; });
        return UpdateAllShortcuts(redraw);
    }
    if (record) {
        m_fShortcutsChanged = 1;
        // Address and command must both agree. A record that belongs to another command stays, and
        // no row is refreshed.
        const auto found = std::find_if(m_aShortcuts.begin(), m_aShortcuts.end(), [&](const auto& held) {
            return held.get() == record && uint32_t(held->m_nCommandID) == uint32_t(id);
        });
        if (found == m_aShortcuts.end())
            return kErrNone;
        m_aShortcuts.erase(found);
    } else {
        std::erase_if(m_aShortcuts, [id](const auto& held) { return uint32_t(held->m_nCommandID) == uint32_t(id); });
    }
    return UpdateShortcut(uint32_t(id), redraw, nullptr);
}

// With update 0 the rows are left alone, so refreshing them falls to the caller.
int CPV3KeyboardShortcutsPane::ClearShortcutArray(int update, int redraw)
{
    m_aShortcuts.clear();
    return update ? UpdateAllShortcuts(redraw) : int(kErrNone);
}

int CPV3KeyboardShortcutsPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    return PopTitlebarMenu(control, uint32_t(kMenuID));
}

// Items of this menu are reported as handled even when the action failed or the ID is unknown.
// Other menus get kErrNone.
int CPV3KeyboardShortcutsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kMenuID)
        return kErrNone;
    switch (itemID) {
    case kItemExpandAll:
    case kItemCollapseAll:
        SetGroupVisibility(-1, itemID == kItemExpandAll ? 1 : 0, 1);
        break;
    case kItemRemoveAll:
        // The removal runs with redraw off, and the rows are then placed from the first one down
        // with a single redraw.
        RemoveShortcut(-1, nullptr, 0);
        PositionListContents(0, 1);
        break;
    case kItemRevert:
        // Edits made since the last save are dropped, because UpdateListContents fills the list
        // again from the manager's records.
        m_fShortcutsChanged = 0;
        UpdateListContents(1);
        break;
    case kItemRestoreDefaults:
        RestoreDefaults();
        break;
    case kItemExport:
        ExportShortcuts();
        break;
    case kItemImport:
        ImportShortcuts();
        break;
    default:
        break;
    }
    return kErrHandled;
}

// The file's shortcuts replace the working ones only when it was read and
// held some: a file that cannot be opened gives 16, one that reads nothing 6.
int CPV3KeyboardShortcutsPane::LoadReplacement(const gCString& path)
{
    CPV3ShortcutManager* manager = Manager();
    if (!manager)
        return kErrBadParam;
    std::vector<CShortcutKeyData> records;
    // The file is read into a separate list, so a failure part way through cannot damage the
    // working shortcuts.
    const int rc = CPV3ShortcutFile::ReadFile(path, manager->Words(), records);
    if (rc == kErrFileOpen || rc == kErrFileReadWrite) {
        ReportError(kErrFileReadWrite, AppString(kStrFileOpen));
        return kErrFileReadWrite;
    }
    if (rc || records.empty()) {
        ReportError(kErrBadParam, AppString(kStrProblem));
        return kErrBadParam;
    }
    // No failure return is left before the swap. Clearing destroys the old records, so addresses
    // taken earlier no longer count: an answer that still names one is refused through Working.
    m_aShortcuts.clear();
    for (const CShortcutKeyData& record : records)
        m_aShortcuts.push_back(std::make_unique<CShortcutKeyData>(record));
    m_fShortcutsChanged = 1;
    return UpdateAllShortcuts(1);
}

int CPV3KeyboardShortcutsPane::RestoreDefaults()
{
    gCString path;
    // Without a defaults file for the language the working shortcuts stay, and the caller sees no
    // error.
    if (CPV3ShortcutManager::GetDefaultShortcutFileForCurrentLanguage(path) != kErrNone)
        return kErrNone;
    return LoadReplacement(path);
}

int CPV3KeyboardShortcutsPane::ExportShortcuts()
{
    CPV3FileLocationManager* locations = Locations();
    CPV3ShortcutManager* manager = Manager();
    gCFRef chosen;
    // A nonzero result means no file was obtained, and the export ends quietly with kErrNone.
    if (!locations || !manager || locations->GetFileReferenceForID(kFileLocation, 0, &chosen, gCString(), 0))
        return kErrNone;
    // The pane's working records are written, including edits not yet confirmed with OK. They are
    // copied because the manager takes a list of values, not of owning pointers.
    std::vector<CShortcutKeyData> records;
    for (const auto& record : m_aShortcuts)
        records.push_back(*record);
    if (const int rc = manager->WriteShortcutsToFile(chosen.Reference(), &records)) {
        ReportError(rc, AppString(kStrFileOpen));
        return rc;
    }
    return kErrNone;
}

// The chosen file takes the same path as the defaults, so an unreadable or empty one leaves the
// working shortcuts in place.
int CPV3KeyboardShortcutsPane::ImportShortcuts()
{
    CPV3FileLocationManager* locations = Locations();
    gCFRef chosen;
    if (!locations || locations->GetFileReferenceForID(kFileLocation, 1, &chosen, gCString(), 0))
        return kErrNone;
    return LoadReplacement(chosen.Reference());
}
