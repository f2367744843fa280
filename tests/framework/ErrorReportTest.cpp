/*
 * Checks the error box, the yes/no box, the heartbeat guard, the screen lookups and the root
 * folders against a headless backend that records alerts and plays back queued answers. Reports go
 * from ReportError, or from foundation code through the services a TestApp installs, to the
 * backend's alert list, which the tests then read. The tests call UseHeadlessBackend before they
 * build a TestApp, and those that count alerts or index them from 0 rely on that call leaving the
 * list empty.
 */
#include "TestApp.h"
#include "base/gCAppServices.h"
#include "base/gCDictionary.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gPathString.h"
#include "framework/DesktopRects.h"
#include "framework/ErrorReport.h"
#include <gtest/gtest.h>

namespace {

// The text is a fixed sentence for the code, then a line break and the detail, with no break when
// the detail is empty. Codes 40 and -3 both end at the generic sentence. The percent sign in "100%
// sure" must come out unchanged, so the detail may not be used as a format string.
TEST(ErrorReportTest, MessageText) {
    struct Case { int code; const char16_t* detail; const char* message; };
    const Case cases[] = {
        {kErrOutOfMemory, u"", "Not enough memory to perform action."},
        {40, u"x", "Generic Failure.\nx"},
        {-3, u"x", "Generic Failure.\nx"},
        {kErrFileNotFound, u"", "A file could not be located."},
        {kErrBadParam, u"100% sure", "Bad parameter has been passed.\n100% sure"},
    };
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    for (const Case& c : cases) {
        gCString detail;
        detail = c.detail;
        ReportError(c.code, detail);
        // The alerts pile up over the cases, so the last entry belongs to the report just made.
        EXPECT_EQ(backend.Alerts().back().message, c.message);
        EXPECT_EQ(backend.Alerts().back().title, "Error.");
    }
}

TEST(ErrorReportTest, ReportInsideAReportIsDroppedAndHeartbeatRestored) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    TestApp app;
    app.StartHeartbeat();
    // Starts as true so that the check below also fails if the queued callback never runs.
    bool beatingWhileOpen = true;
    // The callback runs while the first box is open, which makes its own report a nested one. That
    // one must vanish: the alert count stays at 1.
    backend.QueueAnswer(0, [&] {
        beatingWhileOpen = app.IsBeating();
        ReportError(kErrBusy);
    });
    ReportError(kErrOutOfMemory);
    EXPECT_FALSE(beatingWhileOpen);
    EXPECT_TRUE(app.IsBeating());
    EXPECT_EQ(backend.Alerts().size(), 1u);
    EXPECT_TRUE(app.IsSystemCursorVisible());
}

// The backend answers with a button index and the function with a truth value, so the numbers
// swap: button 0 is "Yes" and gives 1, button 1 is "No" and gives 0.
TEST(ErrorReportTest, YesNoAnswers) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    gCString message, title;
    message = u"Save?";
    title = u"Question";
    backend.QueueAnswer(0);
    EXPECT_EQ(GetYesNoBox(message, title), 1);
    backend.QueueAnswer(1);
    EXPECT_EQ(GetYesNoBox(message, title), 0);
    EXPECT_EQ(backend.Alerts()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
}

// The guard puts back the state it found and does not simply start the heartbeat. With the
// heartbeat off from the start, two nested guards must leave it off; with it on, it pauses inside
// the block and beats again afterwards.
TEST(ErrorReportTest, StopHeartbeatRestoresWhatItFound) {
    UseHeadlessBackend();
    TestApp app;
    {
        CStopHeartbeat outer;
        CStopHeartbeat inner;
    }
    EXPECT_FALSE(app.IsBeating());
    app.StartHeartbeat();
    {
        CStopHeartbeat stop;
        EXPECT_FALSE(app.IsBeating());
    }
    EXPECT_TRUE(app.IsBeating());
}

} // namespace

namespace {

TEST(DesktopTest, ScreensAndScale) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    // The rectangles hold corners, not sizes: the second screen runs from 1920 to 3840 and has
    // twice the scale.
    backend.SetScreens({{{0, 0, 1920, 1080}, 1.0f}, {{1920, 0, 3840, 1080}, 2.0f}});
    TestApp app;
    gCRect rect;
    gDesktopRectForPoint(rect, gCPoint{1920, 500}, 0);
    EXPECT_EQ(rect.left, 0) << "a point on a shared edge belongs to the first screen";
    gDesktopRectForPoint(rect, gCPoint{2500, 500}, 0);
    EXPECT_EQ(rect.left, 1920);
    gDesktopRectForPoint(rect, gCPoint{-50, -50}, 0);
    EXPECT_EQ(rect.right, 1920) << "outside every screen: the first one";
    gVirtualDesktopRect(rect);
    EXPECT_EQ(rect.right, 3840);
    gDesktopRect(rect, nullptr);
    EXPECT_EQ(rect.right, 1920) << "no window: the main display";
    EXPECT_EQ(ScaleFactorForWindowAtPoint(gCPoint{2500, 10}), 2.0f);
    // A point outside every screen takes the scale of the first one, as the rectangle lookup does.
    EXPECT_EQ(ScaleFactorForWindowAtPoint(gCPoint{-9000, 10}), 1.0f);
    // With the per-screen scale off, the same point that gave 2.0 gives 1.0.
    app.SetPerScreenScale(0);
    EXPECT_EQ(ScaleFactorForWindowAtPoint(gCPoint{2500, 10}), 1.0f);
    // Without screens there is no main display to fall back on, and the rectangle comes back with
    // a right edge of 0.
    backend.SetScreens({});
    gDesktopRect(rect, nullptr);
    EXPECT_EQ(rect.right, 0);
}

TEST(DesktopTest, Roots) {
    UseHeadlessBackend();
    TestApp app;
    // The folder is given without a closing slash. The application root gains one, and the support
    // root is the parent folder, also with its slash.
    app.SetRootsFromFolder("/opt/pictova");
    gCString text;
    gGetApplicationRoot(text);
    EXPECT_EQ(text.Utf8(), "/opt/pictova/");
    gGetSupportRoot(text);
    EXPECT_EQ(text.Utf8(), "/opt/");
}

// The foundation's reports, boxes and roots reach the framework through the
// services that the application object installs while it exists.
TEST(ErrorReportTest, FoundationReportsReachTheBoxesWhileTheApplicationExists) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    gCMemFile mem;
    // Never opened, which is what makes SaveMemFile refuse it below.
    gCFile closed;
    {
        // The inner block ends the application's life early, so the same calls can be repeated
        // after its services are gone.
        TestApp app;
        app.SetRootsFromFolder("/opt/pictova/bin");
        ASSERT_NE(gCAppServices::Installed(), nullptr);
        EXPECT_EQ(gCFileIO::SaveMemFile(&mem, &closed), kErrBadParam);
        ASSERT_EQ(backend.Alerts().size(), 1u);
        EXPECT_EQ(backend.Alerts()[0].message, "Bad parameter has been passed.\nInvalid file passed to SaveMemFile.");
        gCDictionary<uint32_t> dictionary;
        // A dictionary fresh from its constructor refuses keys, and its report comes through the
        // service for plain messages, hence the other title.
        EXPECT_EQ(dictionary.AddKey(1), kErrInvalidObject);
        ASSERT_EQ(backend.Alerts().size(), 2u);
        EXPECT_EQ(backend.Alerts()[1].title, "Message");
        EXPECT_EQ(gRootText(0).Utf8(), "/opt/pictova/bin/");
        EXPECT_EQ(gRootText(1).Utf8(), "/opt/pictova/");
    }
    EXPECT_EQ(gCAppServices::Installed(), nullptr);
    // The error code does not depend on the application; only the box does.
    EXPECT_EQ(gCFileIO::SaveMemFile(&mem, &closed), kErrBadParam);
    EXPECT_EQ(backend.Alerts().size(), 2u) << "no application, no box";
    EXPECT_TRUE(gRootText(0).IsEmpty());
}

} // namespace
