// The splash on a real X server through the desktop backend. GTK starts
// once per process and dies with its display, so the case runs this
// program again under xvfb-run (a 1440 x 900 screen) and the second run
// makes the splash and reads the screen back.
#include "WidgetTestKit.h"
#include "support/ChildProcess.h"
#include "support/ProgramOnPath.h"
#include "widgets/CSplashScreen.h"

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "PICTOVA_SPLASH_ON_DESKTOP";
constexpr uint32_t kColour = 0xFF2040A0;

TEST(SplashOnDesktop, ShowsCentredOnTheScreen)
{
    ASSERT_TRUE(OnPath("xvfb-run")) << "no xvfb-run on PATH (scripts/setup installs the package xvfb)";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // This environment without the headless choice and the shard split, with the child's mark.
    ChildProcess::Options options;
    options.environment = ChangedEnvironment({"PICTOVA_BACKEND=", "GTEST_", "DISPLAY="},
                                             {std::string(kChildVariable) + "=1", "GDK_BACKEND=x11"});
    ChildProcess run;
    ASSERT_TRUE(run.Start({"xvfb-run", "-a", "-s", "-screen 0 1440x900x24", self,
                           "--gtest_filter=SplashOnDesktop.ChildRun"},
                          options));
    int status = 0;
    ASSERT_TRUE(run.WaitExit(120s, &status)) << "the run under xvfb-run did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run under xvfb-run failed";
}

TEST(SplashOnDesktop, ChildRun)
{
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "runs under xvfb-run, started by ShowsCentredOnTheScreen";
    auto backend = platform::MakeGtkBackend();
    ASSERT_NE(backend, nullptr);
    platform::PlatformBackend::Select(std::move(backend));
    platform::PlatformBackend& desktop = platform::PlatformBackend::Get();
    WidgetApp app;
    app.StartHeartbeat();
    Log log;
    auto* content = new LogWidget("content", &log, gFourCC("xxxx"));
    content->m_px = CPixel(kColour);
    content->SetVisibility(1, 0);
    CWidget::SPositioner& p = content->Positioner();
    p.m_rWidth = 400, p.m_rHeight = 300, p.m_fCentreH = p.m_fCentreV = 1;
    CSplashScreen* splash = CSplashScreen::CreateSplash(content, nullptr, nullptr, 1, 1);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(app.IsBeating(), 1);
    // Inside and just outside each edge of (520, 300, 920, 600).
    const auto shows = [&] {
        return desktop.ScreenPixelAt(720, 450) == kColour && desktop.ScreenPixelAt(521, 301) == kColour &&
               desktop.ScreenPixelAt(918, 598) == kColour && desktop.ScreenPixelAt(518, 450) != kColour &&
               desktop.ScreenPixelAt(921, 450) != kColour && desktop.ScreenPixelAt(720, 298) != kColour &&
               desktop.ScreenPixelAt(720, 601) != kColour;
    };
    bool shown = false;
    for (int i = 0; i < 500 && !shown; ++i) {
        desktop.PumpOneMouseEvent();
        shown = shows();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(shown);
    splash->Destroy();
    desktop.PumpOneMouseEvent();
}

} // namespace
