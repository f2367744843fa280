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

TEST_F(MenuBarTest, FileLayerAndWindowMenusHoldTheirCommands)
{
    m_pApp->StringTable().AddEntry(ZER3AVAzoride::kStrFileMenu, S(u"File"), S(u"MenuFile"));
    m_pApp->StringTable().AddEntry(ZER3AVAzoride::kCmdQuit, S(u"Quit"), S(u"MenuQuit"));
    ASSERT_EQ(m_pUI->SetupMenuBar(), kErrNone);
    const auto& menus = Window()->MenuBar();
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].title, "File");
    std::vector<uint32_t> file;
    for (const auto& item : menus[0].items)
        file.push_back(item.command);
    EXPECT_EQ(file, (std::vector<uint32_t>{ZER3AVAzoride::kCmdFileNew, ZER3AVAzoride::kCmdFileOpen,
                                           ZER3AVAzoride::kCmdImportImageToLayer, ZER3AVAzoride::kCmdFileClose, ZER3AVAzoride::kCmdFileSave,
                                           ZER3AVAzoride::kCmdFileSaveAs, ZER3AVAzoride::kCmdQuit}));
    EXPECT_EQ(menus[0].items.back().label, "Quit");
    EXPECT_EQ(menus[0].items.back().shortcut, 'q');
    ASSERT_EQ(menus[1].items.size(), 1u);
    EXPECT_EQ(menus[1].items[0].command, ZER3AVAzoride::kCmdSetLayerName);
    ASSERT_EQ(menus[2].items.size(), 1u);
    EXPECT_EQ(menus[2].items[0].command, ZER3AVAzoride::kCmdDocumentsPanel);
}

TEST_F(MenuBarTest, ChoosingAnItemSendsItsCommandToTheApplication)
{
    ASSERT_EQ(m_pUI->SetupMenuBar(), kErrNone);
    m_pApp->m_aMessages.clear();
    ASSERT_TRUE(Window()->ChooseMenuItem(ZER3AVAzoride::kCmdQuit));
    ASSERT_FALSE(m_pApp->m_aMessages.empty());
    EXPECT_EQ(m_pApp->m_aMessages.back(), (std::pair<uint32_t, uint64_t>{CMacWindow::kMsgMenuCommand, ZER3AVAzoride::kCmdQuit}));
    EXPECT_FALSE(Window()->ChooseMenuItem(12345));
}

TEST_F(MenuBarTest, WithoutAMainWindowThereIsNoMenuBar)
{
    CAppBase::m_pMainWnd->DestroyWindow();
    CAppBase::m_pMainWnd = nullptr;
    EXPECT_EQ(m_pUI->SetupMenuBar(), kErrInvalidObject);
}

} // namespace
