// A custom colour picker made from the painting as a user makes it: Window ▸
// Create Custom Colour Picker… shows the frame, a press on the painting
// moves it there, Return confirms and a name is typed; the square under the
// frame is saved as a PNG among the user's custom pickers. Escape instead
// writes nothing.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

namespace fs = std::filesystem;

// The Window menu is the fourth; Create Custom Colour Picker… its fifth item.
constexpr int kWindowMenu = 3, kCaptureItem = 7;
constexpr int kSide = 216;

uint32_t g_Painted = 0;

// Near the colour the strokes were painted in, whatever light and grain add.
bool NearPainted(uint32_t pixel)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF), b = int((g_Painted >> shift) & 0xFF);
        if (a - b > 40 || b - a > 40)
            return false;
    }
    return true;
}

// The PNGs under root that are not among those it held at the start (the
// library's own grains and patterns are installed there too).
std::vector<std::string> PngsUnder(const std::string& root, const std::vector<std::string>& old = {})
{
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".png" && it->path().string().find("window-shots") == std::string::npos &&
            std::find(old.begin(), old.end(), it->path().string()) == old.end())
            found.push_back(it->path().string());
    return found;
}

} // namespace

TEST(CustomPickerWindow, TheSquareUnderTheFrameIsSavedAndEscapeSavesNothing)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.CentreX() - 90, canvas.CentreY() - 90, 180, 180};
    const Screenshot blank = session.ShootWhenStill(band);
    for (int y = band.y + 6; y < band.y + band.height; y += 8)
        session.Drag(band.x + 4, y, band.x + band.width - 4, y);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(band) != blank; })) << "the strokes were not painted";
    g_Painted = session.ShootWhenStill(band).Pixel(band.CentreX(), band.CentreY());
    const int paintedBefore = blank.CountWhere(band, &NearPainted);

    // The user's custom pickers live among the program's own data.
    const std::string home = (fs::path(session.HomeFolder()).parent_path() / "data").string();
    const std::vector<std::string> library = PngsUnder(home);
    const Screenshot before = session.ShootWhenStill(session.Main().box);
    session.ChooseMenuItem(kWindowMenu, kCaptureItem);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(session.Main().box) != before; }))
        << "the capture pane did not show";
    // The pane slides in; a press before it rests can miss the frame.
    session.ShootWhenStill(session.Main().box);
    session.Click(band.CentreX(), band.CentreY());
    session.ShootWhenStill(session.Main().box).Save(std::string(PICTOVA_BUILD_ROOT) +
                                                    "/window-shots-custom-picker-frame.png");
    const Screenshot framed = session.ShootWhenStill(session.Main().box);
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(session.Main().box) != framed; }))
        << "OK asked for no name";
    session.Type("Stroke");
    session.ShootWhenStill(session.Main().box).Save(std::string(PICTOVA_BUILD_ROOT) +
                                                    "/window-shots-custom-picker-name.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return PngsUnder(home, library).size() == 1; })) << "no picker image was saved";
    const std::string saved = PngsUnder(home, library).front();
    EXPECT_EQ(fs::path(saved).filename(), "Stroke.png");
    Screenshot picture;
    ASSERT_TRUE(session.WaitUntil([&] { return picture.Load(saved); }));
    EXPECT_EQ(picture.Box().width, kSide);
    EXPECT_EQ(picture.Box().height, kSide);
    const ScreenBox whole{0, 0, kSide, kSide};
    const int near = picture.CountWhere(whole, &NearPainted);
    EXPECT_GT(near, (kSide / 2) * (kSide / 2) / 3) << "the saved square does not hold the painted colour";
    EXPECT_LT(paintedBefore, 10) << "the paper already looked painted";

    // Escape closes the pane again without a file: the top of the window,
    // where the pane shows, is as it was.
    const ScreenBox top{session.Main().box.x, session.Main().box.y, session.Main().box.width, 160};
    const Screenshot after = session.ShootWhenStill(top);
    session.ChooseMenuItem(kWindowMenu, kCaptureItem);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(top) != after; }))
        << "the capture pane did not show again";
    session.ShootWhenStill(session.Main().box);
    session.Click(band.CentreX() + 40, band.CentreY());
    session.Key("Escape");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(top) == after; }))
        << "Escape did not close the pane";
    EXPECT_EQ(PngsUnder(home, library).size(), 1u);
}
