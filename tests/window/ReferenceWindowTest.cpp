// A reference image as a user meets it: Window ▸ References, its Load
// Reference Image button and the chooser bring a small picture up in a
// window of its own; Shift-dragging pans it, Ctrl-dragging zooms it, the
// sampler takes a colour from it that a stroke then paints with, and the
// window comes back, zoomed as it was, when the saved painting reopens.
#include "support/ScratchFolder.h"
#include "window/ReferencePicture.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace refpicture;

// Tools stands fourth, with the oil brush first and the sampler sixth.
constexpr int kToolsMenu = 4, kOilBrushItem = 0, kSamplerItem = 5;

// What a reference window shows where its picture ends.
bool IsOutside(uint32_t p) { return ColourDistance(p, 0xF0F0F8) < 6; }

// The smallest box round the picture's pixels in the shot: empty when none.
ScreenBox PictureIn(const Screenshot& shot)
{
    const ScreenBox box = shot.Box();
    int left = box.x + box.width, top = box.y + box.height, right = box.x - 1, bottom = box.y - 1;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (IsPicture(shot.Pixel(x, y)))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

TEST(ReferenceWindow, ALoadedImageFloatsZoomsGivesAColourAndIsSaved)
{
    ScratchFolder files;
    const std::string path = files / "refs.ptg";
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_TRUE(WriteHalvesPicture(session.HomeFolder() + "/halves.png", kWidth, kHeight));

        // Window ▸ References opens the pane.
        const std::optional<WindowInfo> pane = OpenReferencesPane(session);
        ASSERT_TRUE(pane) << "Window ▸ References showed no pane";
        KeepShot(session.ShootWhenStill(pane->box), "references-pane.png");

        // Its button asks for the picture.
        ASSERT_TRUE(LoadFromPane(session, *pane, "~/halves.png")) << "the picture came up in no window";
        std::optional<WindowInfo> reference;
        ASSERT_TRUE(session.WaitUntil([&] { return (reference = ReferenceWindow(session)).has_value(); }))
            << "no window shows the picture";
        const Screenshot first = session.ShootWhenStill(reference->box);
        KeepShot(first, "reference-window.png");
        const ScreenBox image = PictureIn(first);
        ASSERT_NEAR(image.width, kWidth, 2) << "the picture is not shown at its own size";
        ASSERT_NEAR(image.height, kHeight, 2);
        const int cy = image.CentreY();
        EXPECT_TRUE(IsRed(first.Pixel(image.x + 45, cy)));
        EXPECT_TRUE(IsBlue(first.Pixel(image.x + 150, cy)));

        // Shift-dragged 60 to the left, the picture pans: blue reaches
        // 45 in, and past its right edge the window shows its blank.
        session.Hold("shift", true);
        session.Drag(image.x + 150, cy, image.x + 90, cy, 12);
        session.Hold("shift", false);
        ASSERT_TRUE(session.WaitUntil([&] { return IsBlue(session.Shoot(reference->box).Pixel(image.x + 45, cy)); }))
            << "Shift-dragging did not pan the picture";
        const Screenshot panned = session.ShootWhenStill(reference->box);
        KeepShot(panned, "reference-panned.png");
        EXPECT_TRUE(IsOutside(panned.Pixel(image.x + 170, cy)));

        // Ctrl-dragged 50 to the right, it zooms in twice about its centre:
        // 150 in now shows the picture's blue.
        session.Hold("ctrl", true);
        session.Drag(image.x + 100, cy, image.x + 150, cy, 10);
        session.Hold("ctrl", false);
        ASSERT_TRUE(session.WaitUntil([&] { return IsBlue(session.Shoot(reference->box).Pixel(image.x + 150, cy)); }))
            << "Ctrl-dragging did not zoom the picture";
        const Screenshot zoomed = session.ShootWhenStill(reference->box);
        KeepShot(zoomed, "reference-zoomed.png");
        EXPECT_TRUE(IsOutside(zoomed.Pixel(image.x + 195, cy)));
        EXPECT_EQ(Count(zoomed, &IsRed), 0) << "zoomed in on the blue half, no red is left";

        // Tools ▸ Sampler, a click on the picture, then a stroke with the oil brush paints blue.
        session.ChooseMenuItem(kToolsMenu, kSamplerItem);
        session.Click(image.x + 100, cy);
        session.ChooseMenuItem(kToolsMenu, kOilBrushItem);
        session.ParkPointer();
        const ScreenBox painting = session.Painting();
        const Screenshot blank = session.ShootWhenStill(painting);
        // Below the references pane, which stands in the middle of the window.
        const int sy = painting.y + painting.height - 70, sx = painting.x + painting.width / 2;
        session.Drag(sx - 100, sy, sx + 100, sy, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting) != blank; })) << "the stroke painted nothing";
        const Screenshot stroked = session.ShootWhenStill(painting);
        KeepShot(stroked, "reference-sampled-stroke.png");
        const uint32_t paint = stroked.Pixel(sx, sy);
        EXPECT_GT(int(paint & 0xFF), int(paint >> 16 & 0xFF) + 80) << "the stroke is not the picture's blue";

        // Saved, the painting keeps the window.
        session.Key("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("refs")) << "the window is not titled after the saved file";
        session.Key("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    // File ▸ Open brings the painting back with its window.
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({}, "Untitled"));
    ASSERT_TRUE(reopened.OpenPainting(path, "refs")) << "File ▸ Open did not open the painting";
    std::optional<WindowInfo> again;
    ASSERT_TRUE(reopened.WaitUntil([&] { return (again = ReferenceWindow(reopened)).has_value(); }))
        << "the reopened painting brought no reference window";
    const Screenshot kept = reopened.ShootWhenStill(again->box);
    KeepShot(kept, "reference-reopened.png");
    EXPECT_EQ(Count(kept, &IsRed), 0) << "the window did not keep its zoom on the blue half";
    EXPECT_GT(Count(kept, &IsBlue), 5000);
}
