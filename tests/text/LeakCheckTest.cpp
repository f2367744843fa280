// The leak checking of the test programs themselves: what the desktop
// libraries cache at start-up is let through, a GLib string that our code
// forgets to free is reported.
#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "text/gCFont.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Forty characters and the closing zero.
constexpr char kForgotten[] = "a string from GLib that nobody frees....";
static_assert(sizeof kForgotten == 41);

// Our code asks GLib for a copy of a string and never frees it.
void ForgetAGlibString()
{
    gchar* pszCopy = g_strdup(kForgotten);
    (void)pszCopy;
}

// What every application does as it starts: the font manager's start-up,
// which loads fontconfig's configuration and keeps it.
void StartTheDesktopLibraries()
{
    gCFont::InitializeManager();
}

class LeakCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        const char* pszOptions = std::getenv("ASAN_OPTIONS");
        if (pszOptions && std::strstr(pszOptions, "detect_leaks=0"))
            GTEST_SKIP() << "leak detection is switched off";
        // A fresh process for the child: no threads of this one in it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
#else
        GTEST_SKIP() << "built without LeakSanitizer";
#endif
    }

    // In the child: runs fn on a thread of its own (so that no copy of a
    // pointer it drops lingers on this thread's stack or in its registers),
    // then the leak check, and exits with 1 when that found a leak, else 0.
    [[noreturn]] static void ExitWithLeakCheck(void (*fn)())
    {
        std::thread(fn).join();
#if defined(__SANITIZE_ADDRESS__)
        std::_Exit(__lsan_do_recoverable_leak_check() ? 1 : 0);
#else
        std::_Exit(0);
#endif
    }
};

TEST_F(LeakCheckTest, AForgottenGlibStringIsReported)
{
    EXPECT_EXIT(ExitWithLeakCheck(ForgetAGlibString), testing::ExitedWithCode(1), "Direct leak of 41 byte");
}

TEST_F(LeakCheckTest, TheDesktopStartUpCachesAreNot)
{
    EXPECT_EXIT(ExitWithLeakCheck(StartTheDesktopLibraries), testing::ExitedWithCode(0), "");
}

} // namespace
