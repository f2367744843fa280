#pragma once
#include "framework/gCCmdTarget.h"
#include "menus/CPV3ShortcutWords.h"
#include "menus/CShortcutKeyData.h"
#include <memory>
#include <vector>

class CPV3ShortcutHandler;
class ZER3AVAzoride;
class gCString;

// The program's keyboard shortcuts: loaded at start from the user's
// "currentshortcuts.sck" in the application data folder, else from the
// language's "defaultshortcuts.sck" (then saved as the user's), looked up
// by key combination and by command, and run for a key press.
class CPV3ShortcutManager : public gCCmdTarget {
public:
    static constexpr uint32_t kStrCurrentFile = 204, kStrDefaultFile = 205, kStrResourcesFolder = 230;
    static constexpr uint32_t kStrHandlerFailed = 3000000259u, kStrNoFile = 3000000213u,
                              kStrOpenFailed = 3000000214u, kStrReadFailed = 3000000215u;

    CPV3ShortcutManager();
    ~CPV3ShortcutManager() override;

    // The UI manager makes the manager with its other sub-managers.
    static void InstallLayer();
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);

    // Makes the key handler, registers it with the application and loads
    // the shortcuts (each failure is reported; the program goes on). 0.
    int SetupShortcuts();
    // The language's default file: kErrNone with its path, else kErrFileReadWrite.
    static int GetDefaultShortcutFileForCurrentLanguage(gCString& path);
    // Reads a file into the list, or into the manager's own list (replaced
    // only when the file was read) when the list is null.
    int ReadShortcutFile(const gCString& path, std::vector<CShortcutKeyData>* list);
    // Writes the list, or the manager's own, to the file: the whole file or none of it.
    int WriteShortcutsToFile(const gCString& path, const std::vector<CShortcutKeyData>* list) const;
    // Writes the manager's list to the user's current file.
    int WriteCurrentShortcuts() const;
    void ReplaceShortcuts(const std::vector<CShortcutKeyData>& list) { m_aShortcuts = list; }
    const std::vector<CShortcutKeyData>& Shortcuts() const { return m_aShortcuts; }

    // The command of the first shortcut on the key combination, -1 when none.
    int32_t GetCommandIDForShortcut(const CShortcutKeyData& key) const;
    // The command's first shortcut (null for ids outside 3001000000 to 3001000376).
    CShortcutKeyData* GetShortcutForCommandID(uint32_t id);
    // The command's shortcuts, in list order.
    std::vector<const CShortcutKeyData*> GetAllShortcutsForCommandID(uint32_t id) const;
    // The shortcut as the screen shows it ("Ctrl+Shift+S"); empty for a key without a screen name.
    gCString GetFormattedStringForShortcut(const CShortcutKeyData& key) const;
    const SShortcutWords& Words() const { return m_Words; }

    // Runs the command of the combination: kErrHandled when a shortcut
    // matched (and ran, or the menu bar or the menu state took it), 0 when none did.
    int ProcessKeyCommand(const CShortcutKeyData& key);

    int ProcessData(int id, const void* data, int64_t size, int set) override;

private:
    int LoadAtStart();
    std::vector<CShortcutKeyData> m_aShortcuts;
    std::unique_ptr<CPV3ShortcutHandler> m_pHandler;
    SShortcutWords m_Words;
    int m_nWordsLoaded = 0; // the words' load result
};
