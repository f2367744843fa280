// The main window's menu bar comes from the menu manager's lists.
#include "ui/CPV3MenuManager.h"
#include "ui/ZER3AVAzoride.h"

int ZER3AVAzoride::SetupMenuBar()
{
    return CPV3MenuManager::SetupMenuBar();
}
