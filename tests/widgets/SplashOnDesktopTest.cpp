// The splash on a real X server through the desktop backend. GTK starts
// once per process and dies with its display, so the case runs this
// program again under xvfb-run (a 1440 x 900 screen) and the second run
// makes the splash and reads the screen back.
#include "WidgetTestKit.h"
#include "support/ProgramOnPath.h"
#include "widgets/CSplashScreen.h"

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr const char* kChildVariable = "PICTOVA_SPLASH_ON_DESKTOP";
constexpr uint32_t kColour = 0xFF2040A0;

// This environment without the headless choice and the shard split, with
// the child's mark.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("PICTOVA_BACKEND=", 0) != 0 && v.rfind("GTEST_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0)
            variables.push_back(v);
    }
    variables.push_back(std::string(kChildVariable) + "=1");
    variables.push_back("GDK_BACKEND=x11");
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

TEST(SplashOnDesktop, ShowsCentredOnTheScreen)
{
    if (!OnPath("xvfb-run"))
        GTEST_SKIP() << "no xvfb-run on PATH";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1440x900x24", self,
                                     "--gtest_filter=SplashOnDesktop.ChildRun"};
    std::vector<std::string> variables = ChildEnvironment();
    std::vector<char*> argv = Pointers(args), envp = Pointers(variables);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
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
