// The transform pane as a user reaches it: on a painting of a blue square
// layer, Layer ▸ Transform Layer… opens the pane beside the transform;
// 50 typed as the width and, after Tab, as the height, then Return, sets
// the transform; Return again accepts it, and the painting shows the square
// at half its size about the same middle.
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The Layer menu is two right of File; counted up from its end: Filters,
// Edit Paper Settings…, Transform Layer….
constexpr int kLayerMenu = 2, kTransformFromEnd = 3;
// The pane: title bar 30; the width field 12 + 70 in, in the first row 10
// under the content's top, 26 high.
constexpr int kTitle = 30, kWidthFieldX = 12 + 70 + 20, kWidthFieldY = 10 + 13;

bool Near(int a, int b, int slack) { return std::abs(a - b) <= slack; }

TEST(TransformPaneWindow, FiftyPerCentTypedHalvesTheSquare)
{
    ScratchFolder files;
    const std::string path = WriteLayersPainting(files);
    ASSERT_FALSE(path.empty());
    WindowSession session;
    ASSERT_TRUE(session.Start({path}, "layers"));
    const ScreenBox painting = session.Painting();
    session.MoveTo(painting.x - 60, painting.CentreY());
    const ScreenBox square = Find(session.ShootWhenStill(painting), painting, IsBlue);
    ASSERT_GT(square.width, 20) << "the blue square is not on the screen";

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up", kTransformFromEnd);
    KeepShot(session.Shoot(), "transform-menu.png");
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    KeepShot(session.ShootWhenStill(pane->box), "transform-pane.png");

    session.Click(pane->box.x + kWidthFieldX, pane->box.y + kTitle + kWidthFieldY);
    ASSERT_TRUE(session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    session.Key("ctrl+a");
    session.Type("50");
    session.Key("Tab");
    session.Type("50");
    session.Key("Return");
    KeepShot(session.ShootWhenStill(pane->box), "transform-pane-fifty.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not accept the transform";
    session.MoveTo(painting.x - 60, painting.CentreY());
    const auto middle = [](const ScreenBox& b) { return std::pair{b.x + b.width / 2, b.y + b.height / 2}; };
    const auto halved = [&] {
        const ScreenBox now = Find(session.ShootWhenStill(painting), painting, IsBlue);
        return Near(now.width, square.width / 2, 4) && Near(now.height, square.height / 2, 4) &&
               Near(middle(now).first, middle(square).first, 4) && Near(middle(now).second, middle(square).second, 4);
    };
    EXPECT_TRUE(session.WaitUntil(halved)) << "the painting did not keep the square at half its size";
    KeepShot(session.ShootWhenStill(painting), "transform-halved.png");
}

} // namespace
