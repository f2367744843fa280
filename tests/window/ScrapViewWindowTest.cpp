// Scrap and view windows as a user meets them: the references pane's Add
// Scrap button brings up a blank scratch canvas that takes a stroke, undoes
// and redoes it from its tray, and comes back with it when the saved
// painting reopens; its Add View button brings up a view of the painting
// in which a stroke paints the painting, whose menu undoes and redoes it,
// and which comes back on the reopened painting.
#include "support/ScratchFolder.h"
#include "window/ReferencePicture.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace refpicture;

// Add Scrap and Add View share the row under Load Reference Image, each
// half the pane's width less its margins.
constexpr int kAddRowCentreY = kTitleBar + 10 + 30 + 6 + 15, kScrapCentreX = 10 + 53, kViewCentreX = 240 - 10 - 53;
// A scrap window's undo and redo buttons in its tray, from the window's
// centre: its frame is 420 square, the tray 30 high under it, and its
// buttons 44 apart end 4 from the right, undo third of five.
constexpr int kUndoFromCentreX = 210 - 116, kRedoFromCentreX = kUndoFromCentreX + 44, kTrayFromCentreY = 435 - 225;
// Pixels of the box that differ clearly between two shots of one size.
int Changed(const Screenshot& a, const Screenshot& b, const std::vector<ScreenBox>& skip = {})
{
    const ScreenBox box = a.Box();
    int n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            bool skipped = false;
            for (const ScreenBox& s : skip)
                skipped = skipped || (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height);
            n += !skipped && ColourDistance(a.Pixel(x, y), b.Pixel(x, y)) > 60 ? 1 : 0;
        }
    return n;
}

// The same shot moved onto another box of the same size.
int ChangedAt(const Screenshot& a, const Screenshot& b)
{
    const ScreenBox p = a.Box(), q = b.Box();
    if (p.width != q.width || p.height != q.height)
        return -1;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += ColourDistance(a.Pixel(p.x + x, p.y + y), b.Pixel(q.x + x, q.y + y)) > 60 ? 1 : 0;
    return n;
}

// A click on one of the pane's add buttons: the window it brings up.
std::optional<WindowInfo> AddFromPane(const WindowSession& session, const WindowInfo& pane, int centreX)
{
    const std::vector<WindowInfo> before = session.Windows();
    session.Click(pane.box.x + centreX, pane.box.y + kAddRowCentreY);
    return session.WaitForNewSettledWindow(before);
}

// A view's menu: Undo first, Redo second and Remove seventh (the keys
// pass over separators); a right click on its picture opens it.
constexpr int kUndoDowns = 1, kRedoDowns = 2, kRemoveDowns = 7;
void ChooseFromViewMenu(const WindowSession& session, const WindowInfo& view, int downs)
{
    session.ClickForMenu(view.box.CentreX(), view.box.CentreY() - 30, 3);
    session.MenuKey("Down", downs);
    KeepShot(session.Shoot(), "view-menu-" + std::to_string(downs) + ".png");
    session.Key("Return");
    session.ParkPointer();
}

// A stroke across the middle of a window's picture (below the pin, above the tray).
void StrokeAcross(const WindowSession& session, const ScreenBox& window, int fromTop)
{
    const int y = window.y + fromTop;
    session.Drag(window.x + window.width / 4, y, window.x + window.width * 3 / 4, y, 24);
    session.ParkPointer();
}

// The window beside the main one of the size a scrap or view window had,
// once it keeps still; one the opening takes down again is passed over.
std::optional<WindowInfo> WaitForSettledWindowSized(const WindowSession& session, const ScreenBox& size)
{
    std::optional<WindowInfo> found;
    (void)session.WaitUntil([&] {
        for (const WindowInfo& window : session.Windows())
            if (!found && window.id != session.Main().id && window.box.width == size.width &&
                window.box.height == size.height)
                found = session.WaitForWindowSettled(window.id);
        return found.has_value();
    });
    return found;
}

} // namespace

TEST(ScrapViewWindow, AScrapTakesAStrokeAndComesBackWithItWhenThePaintingReopens)
{
    ScratchFolder files;
    const std::string path = files / "scrap.ptg";
    Screenshot blank, stroked;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        KeepShot(session.ShootWhenStill(pane->box), "scrap-references-pane.png");
        session.ParkPointer();
        const ScreenBox painting = session.Painting();
        const Screenshot untouched = session.ShootWhenStill(painting);
        const std::optional<WindowInfo> scrap = AddFromPane(session, *pane, kScrapCentreX);
        ASSERT_TRUE(scrap) << "Add Scrap brought up no window";
        EXPECT_TRUE(session.WaitForFocus(session.Main().id)) << "the scrap window took the keyboard";
        blank = session.ShootWhenStill(scrap->box);
        KeepShot(blank, "scrap-blank.png");

        StrokeAcross(session, scrap->box, scrap->box.height / 2);
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(scrap->box), blank) > 400; }))
            << "the stroke painted nothing on the scrap";
        stroked = session.ShootWhenStill(scrap->box);
        KeepShot(stroked, "scrap-stroked.png");

        // Its own undo takes the stroke away and its redo brings it back.
        const int trayY = scrap->box.CentreY() + kTrayFromCentreY;
        session.Click(scrap->box.CentreX() + kUndoFromCentreX, trayY);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(scrap->box), blank) < 100; }))
            << "the scrap's undo did not take the stroke away";
        KeepShot(session.ShootWhenStill(scrap->box), "scrap-undone.png");
        session.Click(scrap->box.CentreX() + kRedoFromCentreX, trayY);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(scrap->box), stroked) < 100; }))
            << "the scrap's redo did not bring the stroke back";
        EXPECT_TRUE(session.WaitForFocus(session.Main().id)) << "the scrap's tray kept the keyboard";
        // The painting round it is left alone.
        EXPECT_LT(Changed(session.Shoot(painting), untouched, {pane->box, scrap->box}), 50)
            << "the stroke on the scrap reached the painting";

        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("scrap")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    ASSERT_TRUE(reopened.OpenPainting(path, "scrap")) << "File ▸ Open did not open the painting";
    const std::optional<WindowInfo> again = WaitForSettledWindowSized(reopened, blank.Box());
    ASSERT_TRUE(again) << "the reopened painting brought no scrap window of the size it had";
    const Screenshot kept = reopened.ShootWhenStill(again->box);
    KeepShot(kept, "scrap-reopened.png");
    const int stroke = ChangedAt(stroked, blank);
    EXPECT_GT(ChangedAt(kept, blank), stroke / 2) << "the scrap came back without its stroke";
    EXPECT_LT(ChangedAt(kept, stroked), stroke / 4) << "the scrap came back with other paint than its stroke";
}

TEST(ScrapViewWindow, AStrokeInAViewPaintsThePaintingAndTheViewComesBackOnIt)
{
    ScratchFolder files;
    const std::string path = files / "view.ptg";
    Screenshot shown;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        session.ParkPointer();
        const ScreenBox painting = session.Painting();
        const Screenshot before = session.ShootWhenStill(painting);
        const std::optional<WindowInfo> view = AddFromPane(session, *pane, kViewCentreX);
        ASSERT_TRUE(view) << "Add View brought up no window";
        shown = session.ShootWhenStill(view->box);
        KeepShot(shown, "view-blank.png");

        // Low in the view, where the pane does not cover the painting.
        StrokeAcross(session, view->box, view->box.height * 3 / 4);
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(view->box), shown) > 200; }))
            << "the stroke showed nothing in the view";
        const Screenshot stroked = session.ShootWhenStill(view->box);
        KeepShot(stroked, "view-stroked.png");

        // The view's menu undoes and redoes the painting's own steps.
        ChooseFromViewMenu(session, *view, kUndoDowns);
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(view->box), shown) < 100; }))
            << "Undo in the view's menu did not take the stroke off the painting";
        ChooseFromViewMenu(session, *view, kRedoDowns);
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(view->box), stroked) < 100; }))
            << "Redo in the view's menu did not bring the stroke back";

        // With the view hidden, the painting itself shows the stroke.
        session.ChooseMenuItem(kWindowMenu, kReferencesItem + 3);
        ASSERT_TRUE(session.WaitForWindowGone(view->id)) << "Hide All References left the view up";
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return Changed(session.Shoot(painting), before, {pane->box}) > 400; }))
            << "the stroke in the view did not paint the painting";
        KeepShot(session.ShootWhenStill(painting), "view-painted.png");

        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("view")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    // The view keeps no picture of its own: reopened, it shows the painting with its stroke.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    ASSERT_TRUE(reopened.OpenPainting(path, "view")) << "File ▸ Open did not open the painting";
    const std::optional<WindowInfo> again = WaitForSettledWindowSized(reopened, shown.Box());
    ASSERT_TRUE(again) << "the reopened painting brought no view of the size it had";
    const Screenshot kept = reopened.ShootWhenStill(again->box);
    KeepShot(kept, "view-reopened.png");
    EXPECT_GT(ChangedAt(kept, shown), 200) << "the reopened view does not show the stroke";
    ChooseFromViewMenu(reopened, *again, kRemoveDowns);
    EXPECT_TRUE(reopened.WaitForWindowGone(again->id)) << "Remove in the view's menu left the view up";
}
