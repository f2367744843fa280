// The main window's menu bar: the file, edit, layer, window and tool commands
// (the window menu also opens the font picker).
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformWindow.h"
#include "ui/ZER3AVAzoride.h"

namespace {

using Cmd = cidPV3Commands;

// A command's menu text has the command's id in the string table; the
// shortcut is the letter with Ctrl, and with Shift too when shift is set.
platform::MenuBarItem Item(uint32_t command, char shortcut = 0, bool shift = false)
{
    return platform::MenuBarItem{command, AppString(command).Utf8(), shortcut, shift};
}

} // namespace

int ZER3AVAzoride::SetupMenuBar()
{
    auto* window = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
    if (!window || !window->PlatformWindow())
        return kErrInvalidObject;
    const std::vector<platform::MenuBarMenu> menus{
        {AppString(kStrFileMenu).Utf8(),
         {Item(Cmd::kCmdFileNew, 'n'), Item(Cmd::kCmdFileOpen, 'o'), Item(Cmd::kCmdImportImageToLayer),
          Item(Cmd::kCmdFileImport, 'i', true), Item(Cmd::kCmdFileExport, 'e', true), Item(Cmd::kCmdFilePrint, 'p'),
          Item(Cmd::kCmdFileClose, 'w'), Item(Cmd::kCmdFileSave, 's'), Item(Cmd::kCmdFileSaveAs, 's', true),
          Item(Cmd::kCmdQuit, 'q')}},
        {AppString(kStrEditMenu).Utf8(),
         {Item(Cmd::kCmdUndo, 'z'), Item(Cmd::kCmdRedo, 'z', true), Item(Cmd::kCmdCut, 'x'), Item(Cmd::kCmdCopy, 'c'),
          Item(Cmd::kCmdPaste, 'v'), Item(Cmd::kCmdSelectAll, 'a')}},
        {AppString(kStrLayerMenu).Utf8(), {Item(kCmdSetLayerName)}},
        {AppString(kStrWindowMenu).Utf8(), {Item(Cmd::kCmdDocumentsPanel), Item(Cmd::kCmdToggleColourPicker), Item(Cmd::kCmdShowFontPicker)}},
        {AppString(kStrToolMenu).Utf8(), {Item(kCmdOilBrush), Item(kCmdCustomBrush), Item(kCmdTextTool)}},
    };
    window->PlatformWindow()->SetMenuBar(menus);
    return kErrNone;
}
