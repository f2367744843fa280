// The main window's menu bar: the file commands and the documents panel.
#include "app/AppStrings.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CMacWindow.h"
#include "platform/PlatformWindow.h"

namespace {

platform::MenuBarItem Item(uint32_t command, char shortcut = 0)
{
    // A command's menu text has the command's id in the string table.
    return platform::MenuBarItem{command, AppString(command).Utf8(), shortcut};
}

} // namespace

int ZER3AVAzoride::SetupMenuBar()
{
    auto* window = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
    if (!window || !window->PlatformWindow())
        return kErrInvalidObject;
    const std::vector<platform::MenuBarMenu> menus{
        {AppString(kStrFileMenu).Utf8(),
         {Item(kCmdFileNew, 'n'), Item(kCmdFileOpen, 'o'), Item(kCmdImportImageToLayer), Item(kCmdFileClose, 'w'),
          Item(kCmdFileSave, 's'), Item(kCmdFileSaveAs), Item(kCmdQuit, 'q')}},
        {AppString(kStrWindowMenu).Utf8(), {Item(kCmdDocumentsPanel)}},
    };
    window->PlatformWindow()->SetMenuBar(menus);
    return kErrNone;
}
