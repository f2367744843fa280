// The splash and the first start of an application started with the
// resources the build compiled.
#include "AppTestSupport.h"
#include "text/CText.h"
#include "text/CTxWidget.h"
#include "widgets/CPaletteWindow.h"

namespace {

using InterfaceTest = StartedAppTest;

} // namespace

TEST_F(InterfaceTest, TheSplashShowsTheVersionAndTheStartUpStep) {
    Start();
    EXPECT_EQ(m_cApp.SplashWindow(), nullptr) << "the splash ends once the main window is made";
    ASSERT_EQ(m_cApp.DoSplash(), kErrNone);
    ASSERT_NE(m_cApp.SplashWindow(), nullptr);
    CTxWidget* step = m_cApp.SplashProgressLabel();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->Text(), nullptr);
    EXPECT_EQ(step->Text()->m_csText.Utf8(), " ");
    EXPECT_EQ(m_cApp.SplashWindow()->ClientArea().right - m_cApp.SplashWindow()->ClientArea().left, 420);

    m_cApp.SetSplashString(3000000209);
    EXPECT_EQ(step->Text()->m_csText.Utf8(), "Creating the main window");
    m_cApp.StringTable().AddEntry(3999999, S(u"%%String Table Error"), S(u"Broken"));
    m_cApp.SetSplashString(3999999);
    EXPECT_EQ(step->Text()->m_csText.Utf8(), " ");
    m_cApp.SetSplashString(-1);
    EXPECT_EQ(step->Text()->m_csText.Utf8(), " ");
    ASSERT_EQ(m_cApp.EndSplash(), kErrNone);
    EXPECT_EQ(m_cApp.SplashWindow(), nullptr);
    EXPECT_EQ(m_cApp.SplashProgressLabel(), nullptr);
}

TEST_F(InterfaceTest, TheFirstStartCopiesTheShippedLibrary) {
    Start();
    EXPECT_EQ(m_cApp.ResourcesInstalled(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Data() + "/Library/Read Me.txt"));
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}
