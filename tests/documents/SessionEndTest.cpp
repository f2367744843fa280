// The session ends while the application runs: a changed painting is kept as
// the restart painting, offered again at the next start.
#include "PaintingAppTest.h"
#include "framework/PictovaAppDelegate.h"
#include <csignal>
#include <filesystem>

namespace {

class SessionEndTest : public PaintingAppTest {
protected:
    // Runs the application loop until the signal, delivered on the first
    // tick, ends it; false when the safety tick had to.
    bool RunUntil(int signo)
    {
        auto& backend = static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
        PictovaAppDelegate delegate(backend);
        int ticks = 0;
        unsigned timer = backend.StartTimer(1, [&] {
            if (++ticks == 1)
                backend.HandleSignal(signo);
            else
                backend.Quit();
        });
        char name[] = "pictova";
        char* argv[] = {name};
        EXPECT_EQ(delegate.RunApplication(1, argv), 0);
        backend.StopTimer(timer);
        return ticks == 1;
    }
    std::string Restart() const { return m_Folders.Data() + "/PVRestart.ptg"; }
};

class SessionEndSignalTest : public SessionEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(SessionEndSignalTest, AChangedPaintingIsKeptAndOfferedAtTheNextStart)
{
    *Document().ModifiedFlag() = 1;
    EXPECT_TRUE(RunUntil(GetParam()));
    EXPECT_TRUE(std::filesystem::is_regular_file(Restart()));
    EXPECT_EQ(m_App.IsAppClosing(), 1);
    EXPECT_EQ(m_App.Backbone()->TestForPVRestart(), 1);
}

INSTANTIATE_TEST_SUITE_P(TermAndHangUp, SessionEndSignalTest, ::testing::Values(SIGTERM, SIGHUP));

TEST_F(SessionEndTest, AnUnchangedPaintingLeavesNoFile)
{
    *Document().ModifiedFlag() = 0;
    EXPECT_TRUE(RunUntil(SIGTERM));
    EXPECT_FALSE(std::filesystem::exists(Restart()));
    EXPECT_EQ(m_App.IsAppClosing(), 1);
    EXPECT_EQ(m_App.Backbone()->TestForPVRestart(), 0);
}

} // namespace
