// The menu bar as a user reaches it: Edit opened by a click on its title
// and from the keyboard (F10, then Right), Undo chosen there or pressed as
// Ctrl+Z, each read back from the painting; with nothing left to undo the
// greyed Undo is passed over and the first item the keys reach is Redo.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kFileMenuX = 19, kEditMenuX = 59, kMenuBarY = 12;
constexpr int kPaintedDistance = 40;
// The menus of File and Edit drop down inside this square below the bar.
constexpr int kMenuArea = 300;

struct SUndoWay {
    const char* name;
    std::function<void(const WindowSession&)> undo;
};

void ClickEdit(const WindowSession& session)
{
    const ScreenBox main = session.Main().box;
    session.Click(main.x + kEditMenuX, main.y + kMenuBarY);
    session.Key("Down");
    session.Key("Return");
}

// Each key waits for the menu it opens to be drawn: a key pressed before
// the menu bar holds the keyboard would go to the canvas.
void KeysToEdit(const WindowSession& session)
{
    const ScreenBox main = session.Main().box;
    const ScreenBox dropDown{main.x, main.y + 2 * kMenuBarY, kMenuArea, kMenuArea};
    for (const char* key : {"F10", "Right"}) {
        const Screenshot before = session.ShootWhenStill(dropDown);
        session.Key(key);
        session.WaitUntil([&] { return session.Shoot(dropDown) != before; });
    }
    session.ShootWhenStill(dropDown);
    session.Key("Return");
}

TEST(MenusWindow, EditUndoByClickByF10AndByCtrlZTakesTheStrokeBack)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Painting();
    const ScreenBox main = session.Main().box;
    const Screenshot blank = session.ShootWhenStill(canvas);
    const SUndoWay ways[] = {
        {"a click on Edit", ClickEdit},
        {"F10 and Right", KeysToEdit},
        {"Ctrl+Z", [](const WindowSession& s) { s.Shortcut("ctrl+z"); }},
    };
    Screenshot painted;
    for (const SUndoWay& way : ways) {
        session.Drag(canvas.CentreX() - 150, canvas.CentreY() - 30, canvas.CentreX() + 150, canvas.CentreY() + 30);
        // The brush's ring stays out of the pictures over the menu bar.
        session.MoveTo(main.x + kFileMenuX, main.y + kMenuBarY);
        ASSERT_TRUE(session.WaitUntil([&] {
            painted = session.ShootWhenStill(canvas);
            return ColourDistance(painted.Pixel(canvas.CentreX(), canvas.CentreY()),
                                  blank.Pixel(canvas.CentreX(), canvas.CentreY())) > kPaintedDistance;
        })) << "no stroke before " << way.name;
        way.undo(session);
        ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(canvas).SamePixels(blank); }))
            << "Undo from " << way.name << " left the stroke";
    }
    // Nothing is left to undo: Undo is greyed, so the keys pass it and Redo
    // brings the last stroke back.
    KeysToEdit(session);
    ASSERT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(canvas).SamePixels(painted); }))
        << "Edit's first choosable item was not Redo";
}

} // namespace
