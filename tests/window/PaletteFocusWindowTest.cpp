// Panes hide while another program is active and come back with the
// painting; a moment with no window of the program active, as a window
// manager leaves between letting go of one of its windows and focusing
// another (a click on a pane), hides none of them.
#include "window/FocusElsewhere.h"
#include "window/ReferencePicture.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

TEST(PaletteFocusWindow, APaneOutlastsAMomentWithoutFocusAndHidesOnlyWhileAnotherProgramHasIt)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = refpicture::OpenReferencesPane(session);
    ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
    session.ParkPointer();
    ASSERT_TRUE(session.Activate());
    FocusElsewhere elsewhere(WindowDesktop::Shared()->Display());
    ASSERT_TRUE(elsewhere.Open());
    EXPECT_FALSE(elsewhere.UnmappedWhileAway(pane->id, session.Main().id, 20ms))
        << "the pane hid while the focus was away for a moment";
    EXPECT_TRUE(elsewhere.UnmappedWhileAway(pane->id, session.Main().id, 1500ms))
        << "the pane stayed up while another program had the focus";
    EXPECT_TRUE(session.WaitUntil([&] {
        for (const WindowInfo& window : session.Windows())
            if (window.id == pane->id)
                return true;
        return false;
    })) << "the pane did not come back with the painting";
}
