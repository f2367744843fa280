// The main window's menu bar: its menus and what choosing an item does.
#include "UITestKit.h"

namespace {

class MenuBarTest : public UIFixture {
protected:
    platform::HeadlessWindow* Window()
    {
        return static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
    }
};

// What each menu holds, by command and shortcut (0: none; upper case: with Shift).
struct SMenuItem {
    uint32_t nCommand;
    char cShortcut;
};

std::vector<SMenuItem> ItemsOf(const platform::MenuBarMenu& menu)
{
    std::vector<SMenuItem> items;
    for (const auto& item : menu.items)
        items.push_back({item.command, item.shift ? char(item.shortcut - 'a' + 'A') : item.shortcut});
    return items;
}

bool operator==(const SMenuItem& a, const SMenuItem& b)
{
    return a.nCommand == b.nCommand && a.cShortcut == b.cShortcut;
}

TEST_F(MenuBarTest, FileEditLayerWindowAndToolMenusHoldTheirCommandsAndShortcuts)
{
    using Cmd = cidPV3Commands;
    m_pApp->StringTable().AddEntry(ZER3AVAzoride::kStrFileMenu, S(u"File"), S(u"MenuFile"));
    m_pApp->StringTable().AddEntry(ZER3AVAzoride::kStrEditMenu, S(u"Edit"), S(u"MenuEdit"));
    m_pApp->StringTable().AddEntry(Cmd::kCmdQuit, S(u"Quit"), S(u"MenuQuit"));
    ASSERT_EQ(m_pUI->SetupMenuBar(), kErrNone);
    const auto& menus = Window()->MenuBar();
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0].title, "File");
    EXPECT_EQ(menus[1].title, "Edit");
    EXPECT_EQ(ItemsOf(menus[0]),
              (std::vector<SMenuItem>{{Cmd::kCmdFileNew, 'n'}, {Cmd::kCmdFileOpen, 'o'}, {Cmd::kCmdImportImageToLayer, 0},
                                      {Cmd::kCmdFileImport, 'I'}, {Cmd::kCmdFileExport, 'E'}, {Cmd::kCmdFilePrint, 'p'},
                                      {Cmd::kCmdFileClose, 'w'}, {Cmd::kCmdFileSave, 's'}, {Cmd::kCmdFileSaveAs, 'S'},
                                      {Cmd::kCmdQuit, 'q'}}));
    EXPECT_EQ(menus[0].items.back().label, "Quit");
    EXPECT_EQ(ItemsOf(menus[1]), (std::vector<SMenuItem>{{Cmd::kCmdUndo, 'z'}, {Cmd::kCmdRedo, 'Z'}, {Cmd::kCmdCut, 'x'},
                                                         {Cmd::kCmdCopy, 'c'}, {Cmd::kCmdPaste, 'v'},
                                                         {Cmd::kCmdSelectAll, 'a'}}));
    EXPECT_EQ(ItemsOf(menus[2]), (std::vector<SMenuItem>{{ZER3AVAzoride::kCmdSetLayerName, 0}}));
    EXPECT_EQ(ItemsOf(menus[3]), (std::vector<SMenuItem>{{Cmd::kCmdDocumentsPanel, 0},
                                                         {Cmd::kCmdToggleColourPicker, 0},
                                                         {Cmd::kCmdShowFontPicker, 0}}));
    EXPECT_EQ(ItemsOf(menus[4]),
              (std::vector<SMenuItem>{{ZER3AVAzoride::kCmdOilBrush, 0}, {ZER3AVAzoride::kCmdCustomBrush, 0},
                                      {ZER3AVAzoride::kCmdTextTool, 0}}));
}

TEST_F(MenuBarTest, ChoosingAnItemSendsItsCommandToTheApplication)
{
    ASSERT_EQ(m_pUI->SetupMenuBar(), kErrNone);
    m_pApp->m_aMessages.clear();
    ASSERT_TRUE(Window()->ChooseMenuItem(cidPV3Commands::kCmdQuit));
    ASSERT_FALSE(m_pApp->m_aMessages.empty());
    EXPECT_EQ(m_pApp->m_aMessages.back(), (std::pair<uint32_t, uint64_t>{CMacWindow::kMsgMenuCommand, cidPV3Commands::kCmdQuit}));
    EXPECT_FALSE(Window()->ChooseMenuItem(12345));
}

TEST_F(MenuBarTest, WithoutAMainWindowThereIsNoMenuBar)
{
    CAppBase::m_pMainWnd->DestroyWindow();
    CAppBase::m_pMainWnd = nullptr;
    EXPECT_EQ(m_pUI->SetupMenuBar(), kErrInvalidObject);
}

} // namespace
