// The custom bitmap brush as a user meets it: chosen from the Tool Commands
// menu, it paints a soft stroke where the pointer went, unlike the oil brush
// the program starts with.
#include "support/BuildRoot.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The Tool Commands menu follows File, Edit, Layer and Window; the custom
// brush is its second item.
constexpr int kToolMenu = 4, kCustomBrushItem = 1;
// A change of colour that no redraw of the same pixels makes.
constexpr int kPaintedDistance = 12;

// A horizontal stroke across the canvas at height y; the pointer leaves the
// canvas afterwards so that the brush outline stays out of the pictures.
void StrokeAt(const WindowSession& session, int y)
{
    const ScreenBox canvas = session.Canvas();
    session.Drag(canvas.CentreX() - 120, y, canvas.CentreX() + 120, y);
    session.ParkPointer();
}

// The largest colour change along the stroke's middle row.
int StrongestChange(const Screenshot& after, const Screenshot& before, const ScreenBox& canvas, int y)
{
    int strongest = 0;
    for (int x = canvas.CentreX() - 100; x <= canvas.CentreX() + 100; x += 4)
        strongest = std::max(strongest, ColourDistance(after.Pixel(x, y), before.Pixel(x, y)));
    return strongest;
}

void Keep(const Screenshot& shot, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PICTOVA_BUILD_ROOT) / "window-shots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    shot.Save((folder / name).string());
}

} // namespace

TEST(BitmapBrushWindow, TheCustomBrushIsChosenFromTheMenuAndPaintsASoftStroke)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const int oilY = canvas.CentreY() - 80, customY = canvas.CentreY() + 80;
    const Screenshot blank = session.ShootWhenStill(canvas);

    StrokeAt(session, oilY);
    ASSERT_TRUE(session.WaitForWindow("*Untitled"));
    const Screenshot oil = session.ShootWhenStill(canvas);
    session.ChooseMenuItem(kToolMenu, kCustomBrushItem);
    StrokeAt(session, customY);
    const Screenshot both = session.ShootWhenStill(canvas);
    Keep(both, "bitmap-brush-stroke.png");

    // The oil stroke stays as it was; the new stroke lies along its path,
    // from its start to its end, and nowhere near the first.
    const int custom = StrongestChange(both, oil, canvas, customY);
    EXPECT_GT(custom, kPaintedDistance);
    for (int x : {canvas.CentreX() - 100, canvas.CentreX(), canvas.CentreX() + 100})
        EXPECT_GT(ColourDistance(both.Pixel(x, customY), oil.Pixel(x, customY)), kPaintedDistance) << x;
    EXPECT_EQ(StrongestChange(both, oil, canvas, oilY), 0);
    EXPECT_EQ(ColourDistance(both.Pixel(canvas.CentreX(), canvas.CentreY()),
                             blank.Pixel(canvas.CentreX(), canvas.CentreY())), 0);
    // It lays the current colour, a yellow green: far less blue than green.
    const uint32_t middle = both.Pixel(canvas.CentreX(), customY);
    EXPECT_LT(int(middle & 0xFF) + 40, int((middle >> 8) & 0xFF)) << std::hex << middle;
    // Its light strength lays thinner paint than the oil brush's full load.
    const int oilChange = StrongestChange(oil, blank, canvas, oilY);
    EXPECT_LT(custom * 10, oilChange * 8) << "the stroke looks like the oil brush's: " << custom << " vs " << oilChange;
}
