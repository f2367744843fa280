// A painting saved by the program gets its picture in file managers: the
// thumbnailer they run draws the preview that the save stored.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;

// The stroke is followed from the screen to the file: the program paints and saves it, then quits,
// and the separate thumbnailer has only the saved file to draw from.
TEST(ThumbnailerWindow, ASavedPaintingShowsItsStrokeInTheThumbnail)
{
    ScratchFolder files;
    const std::string path = files / "stroke.ptg";
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const ScreenBox canvas = session.Canvas();
        // The drag is centred on the canvas's middle, 300 across and 60 down, so its paint should
        // fall in the thumbnail's middle third, which is counted below.
        session.Drag(canvas.CentreX() - 150, canvas.CentreY() - 30, canvas.CentreX() + 150, canvas.CentreY() + 30);
        session.ParkPointer();
        // The starred title shows that the stroke has registered as a change before Ctrl+S is
        // sent.
        ASSERT_TRUE(session.WaitForWindow("*Untitled"));
        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        // Quitting waits until the title has taken the saved file's name.
        ASSERT_TRUE(session.WaitForWindow("stroke"));
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    const std::string thumbnail = files / "thumbnail.png";
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/thumbnailer/pictova-thumbnailer", "-s", "256", path,
                          thumbnail},
                         nullptr, 60s),
              0);
    Screenshot picture;
    ASSERT_TRUE(picture.Load(thumbnail));
    picture.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-thumbnail.png");
    const ScreenBox box = picture.Box();
    EXPECT_EQ(std::max(box.width, box.height), 256) << box.width << "x" << box.height;
    // The stroke crosses the middle in colour; the corners show the paper.
    const uint32_t paper = picture.Pixel(1, 1);
    int painted = 0;
    // With a side of 256 the middle third runs from 85 to 169. A 256x192 picture would give 85 by
    // 64, or 5440 pixels, of which over 200 must differ from the paper.
    for (int y = box.height / 3; y < box.height * 2 / 3; ++y)
        for (int x = box.width / 3; x < box.width * 2 / 3; ++x)
            painted += ColourDistance(picture.Pixel(x, y), paper) > 80;
    EXPECT_GT(painted, 200) << "the stroke is not in the thumbnail";
}

} // namespace
