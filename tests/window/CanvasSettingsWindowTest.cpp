// The paper settings as a user reaches them: Window ▸ Canvas Settings
// opens the canvas settings panel, whose grain scale slider changes the
// painting only when it is let go while its preview follows the drag, whose
// preset menu picks a canvas preset for the painting, whose presets' More…
// menu gives it a paper grain, and whose grain menu takes the grain away;
// Layer ▸ Edit Paper Settings… gives a layer a grain of its own, also from
// its own canvas presets.
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <string>
#include <optional>
#include <vector>

namespace {

constexpr int kLayerMenu = 2, kWindowMenu = 3;
// Window ends with the canvas settings, the tool settings, the layer panel and the collaboration pane.
constexpr int kCanvasSettingsFromEnd = 4;
// The panels' content starts under the title bar; rows are 26 high with a
// label column of 110 and the value field 56 wide at their right.
constexpr int kTitle = 30, kMargin = 12, kRowWidth = 376, kLabel = 110, kField = 56, kRowHeight = 26;
// The canvas settings panel: the preview at the top left, the grain scale
// slider on the grain page.
constexpr int kPreviewSide = 72, kGrainScaleTop = 352;
// The layer paper dialog: its toggle's row at the top with the switch at
// its left, the grain controls under the preview, rows 336 wide.
constexpr int kLayerGrainTop = 122, kLayerGrainHeight = 106, kLayerRowWidth = 336, kSwitchX = 10;
// In the canvas presets' window, the middle of the first tile and of the
// More… button in the top bar; in the paper grains' window, the first tile.
constexpr int kPresetTileX = 248, kPresetTileY = 101, kTileStep = 137, kMoreX = 130, kMoreY = 47;
constexpr int kGrainTileX = 220, kGrainTileY = 92;
// The preview of the new painting pane (File ▸ New) from its top left.
constexpr int kNewPreviewX = 30, kNewPreviewY = 315, kNewPreviewSide = 60;
// The grain picker on the panel's grain page, under the paper colour, the
// lighting rows and the tabs.
constexpr int kGrainPickerTop = 306, kPickerHeight = 40;
// The whole canvas is painted again with the new paper, which takes long
// under the sanitizers on a busy machine.
constexpr std::chrono::seconds kRepaintLimit{180};

int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return int(p & 0xFF); }
bool Bluish(uint32_t p) { return Blue(p) > Red(p) + 60 && Blue(p) > Green(p) + 30; }

// A menu's item counted up from its end (1: the last), by the keys, and
// the window it opens.
std::optional<WindowInfo> ChooseFromEnd(WindowSession& session, int menu, int fromEnd)
{
    session.OpenMenu(menu);
    session.MenuKey("Up", fromEnd);
    const std::vector<WindowInfo> known = session.Windows();
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    return shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
}

// The painting left of the floating pane, which covers its middle.
ScreenBox LeftOf(const ScreenBox& painting, const WindowInfo& pane)
{
    return {painting.x, painting.y, std::max(pane.box.x - painting.x - 8, 40), painting.height};
}

ScreenBox Row(const WindowInfo& pane, int top)
{
    return {pane.box.x + kMargin, pane.box.y + kTitle + top, kRowWidth, kRowHeight};
}

ScreenBox Preview(const WindowInfo& panel)
{
    return {panel.box.x + kMargin, panel.box.y + kTitle + kMargin, kPreviewSide, kPreviewSide};
}

// Layer ▸ Edit Paper Settings… (Layer's last items: it, then the filters),
// with the keys.
std::optional<WindowInfo> OpenLayerPaper(WindowSession& session)
{
    const std::optional<WindowInfo> dialog = ChooseFromEnd(session, kLayerMenu, 2);
    return dialog && session.WaitForFocus(dialog->id) ? dialog : std::nullopt;
}

// The layer paper dialog's grain controls under its preview.
ScreenBox LayerGrain(const WindowInfo& dialog)
{
    return {dialog.box.x + kMargin, dialog.box.y + kTitle + kLayerGrainTop, kLayerRowWidth, kLayerGrainHeight};
}

// The toggle off: the grain controls come forward with the canvas's grain.
void TurnFollowingOff(WindowSession& session, const WindowInfo& dialog, const Screenshot& following)
{
    const ScreenBox toggle = Row(dialog, kMargin);
    session.Click(toggle.x + kSwitchX, toggle.CentreY());
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(LayerGrain(dialog)).SamePixels(following); }))
        << "turning the toggle off left the grain controls as they were";
}

// How many pixels of the box differ from its first by more than a shade:
// a grain's relief, or none on flat paper.
int Uneven(const Screenshot& shot, const ScreenBox& box)
{
    const uint32_t first = shot.Pixel(box.x, box.y);
    int uneven = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((p >> shift) & 0xFF) - int((first >> shift) & 0xFF)) > 2) {
                    ++uneven;
                    break;
                }
        }
    return uneven;
}

// Clicks where a menu opens, then chooses its item (1: the first) by the
// keys, once the menu is drawn.
void ChooseFromMenuAt(WindowSession& session, int x, int y, int item, const std::string& shot)
{
    const Screenshot screen = session.ShootWhenStill(session.Shoot().Box());
    session.Click(x, y);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot() != screen; })) << "no menu opened";
    KeepShot(session.ShootWhenStill(session.Shoot().Box()), shot);
    session.MenuKey("Down", item);
    session.Key("Return");
}

// The window a menu choice opened, once it stands still.
std::optional<WindowInfo> Opened(WindowSession& session, const std::vector<WindowInfo>& known)
{
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    return shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
}

} // namespace

TEST(CanvasSettingsWindow, TheGrainScaleChangesThePaintingOnlyWhenTheSliderIsLetGo)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kWindowMenu, kCanvasSettingsFromEnd);
    ASSERT_TRUE(panel) << "Window ▸ Canvas Settings showed no panel";
    const ScreenBox painting = LeftOf(session.Painting(), *panel);
    const Screenshot before = session.ShootWhenStill(painting);
    const Screenshot preview = session.ShootWhenStill(Preview(*panel));
    KeepShot(session.ShootWhenStill(panel->box), "canvas-settings-panel");

    // The slider's track from its left end (50 %, just left of 100 %) to its right end (400 %).
    const ScreenBox scale = Row(*panel, kGrainScaleTop);
    const int left = scale.x + kLabel, right = scale.x + kRowWidth - kField - 4;
    session.Press(left + 2, scale.CentreY());
    session.MoveTo((left + right) / 2, scale.CentreY());
    session.MoveTo(right - 2, scale.CentreY());
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(Preview(*panel)).SamePixels(preview); }))
        << "the preview did not follow the drag";
    const Screenshot held = session.ShootWhenStill(painting);
    KeepShot(held, "canvas-settings-dragging");
    EXPECT_TRUE(held.SamePixels(before)) << "the painting changed while the slider was held";

    session.Release();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(painting).SamePixels(before); }, kRepaintLimit))
        << "letting the slider go left the painting's grain as it was";
    KeepShot(session.ShootWhenStill(painting), "canvas-settings-released");
}

TEST(CanvasSettingsWindow, APresetChosenFromThePanelsMenuColoursThePainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kWindowMenu, kCanvasSettingsFromEnd);
    ASSERT_TRUE(panel) << "Window ▸ Canvas Settings showed no panel";
    const ScreenBox painting = LeftOf(session.Painting(), *panel);
    ASSERT_LT(session.ShootWhenStill(painting).CountWhere(painting, &Bluish), 100) << "the paper is blue already";

    // The preview opens the preset menu; its first item shows the canvas presets.
    const ScreenBox preview = Preview(*panel);
    const Screenshot screen = session.ShootWhenStill(session.Shoot().Box());
    session.Click(preview.CentreX(), preview.CentreY());
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot() != screen; })) << "the preview showed no menu";
    const std::vector<WindowInfo> known = session.Windows();
    KeepShot(session.ShootWhenStill(session.Shoot().Box()), "canvas-settings-preset-menu");
    session.MenuKey("Down");
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    const std::optional<WindowInfo> library = shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
    ASSERT_TRUE(library) << "Canvas Presets… showed no library";
    KeepShot(session.ShootWhenStill(library->box), "canvas-settings-presets");
    session.DoubleClick(library->box.x + kPresetTileX, library->box.y + kPresetTileY);
    ASSERT_TRUE(session.WaitForWindowGone(library->id)) << "a double click left the library up";
    ASSERT_TRUE(session.WaitUntil([&] {
        return session.Shoot(painting).CountWhere(painting, &Bluish) > painting.width * painting.height / 8;
    }, kRepaintLimit)) << "the preset's blue paper does not show";
    KeepShot(session.ShootWhenStill(session.Shoot().Box()), "canvas-settings-preset-applied");
}

TEST(LayerPaperWindow, ALayerTakesAGrainOfItsOwn)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    std::optional<WindowInfo> dialog = OpenLayerPaper(session);
    ASSERT_TRUE(dialog) << "Layer ▸ Edit Paper Settings… showed no dialog";
    const ScreenBox grain = LayerGrain(*dialog);
    const Screenshot following = session.ShootWhenStill(grain);
    KeepShot(session.ShootWhenStill(dialog->box), "layer-paper-following");
    ASSERT_NO_FATAL_FAILURE(TurnFollowingOff(session, *dialog, following));
    const ScreenBox depth = Row(*dialog, kLayerGrainTop + 76);
    session.Drag(depth.x + kLabel + 4, depth.CentreY(), depth.x + kLayerRowWidth - kField - 8, depth.CentreY());
    KeepShot(session.ShootWhenStill(dialog->box), "layer-paper-own");
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "Return left the dialog up";

    // Opened again, the layer has its own grain: the controls are forward.
    dialog = ChooseFromEnd(session, kLayerMenu, 2);
    ASSERT_TRUE(dialog) << "the dialog did not open again";
    const Screenshot again = session.ShootWhenStill(LayerGrain(*dialog));
    KeepShot(session.ShootWhenStill(dialog->box), "layer-paper-reopened");
    EXPECT_FALSE(again.SamePixels(following)) << "the layer follows the canvas again";
}

// The canvas presets' More… menu offers the paper grains; the grain picked
// there goes to the panel that asked for a preset, which puts it on the
// painting, and the presets stay up.
TEST(CanvasSettingsWindow, AGrainFromThePresetsMoreMenuReachesThePainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kWindowMenu, kCanvasSettingsFromEnd);
    ASSERT_TRUE(panel) << "Window ▸ Canvas Settings showed no panel";
    const ScreenBox painting = LeftOf(session.Painting(), *panel);
    const Screenshot before = session.ShootWhenStill(painting);

    const ScreenBox preview = Preview(*panel);
    std::vector<WindowInfo> known = session.Windows();
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuAt(session, preview.CentreX(), preview.CentreY(), 1, "more-preset-menu"));
    const std::optional<WindowInfo> presets = Opened(session, known);
    ASSERT_TRUE(presets) << "Canvas Presets… showed no library";
    known = session.Windows();
    ASSERT_NO_FATAL_FAILURE(
        ChooseFromMenuAt(session, presets->box.x + kMoreX, presets->box.y + kMoreY, 1, "more-menu"));
    const std::optional<WindowInfo> grains = Opened(session, known);
    ASSERT_TRUE(grains) << "More… ▸ Paper Grains… showed no grains";
    KeepShot(session.ShootWhenStill(grains->box), "more-paper-grains");
    session.DoubleClick(grains->box.x + kGrainTileX, grains->box.y + kGrainTileY);
    ASSERT_TRUE(session.WaitForWindowGone(grains->id)) << "a double click left the grains up";
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(painting).SamePixels(before); }, kRepaintLimit))
        << "the grain picked does not reach the painting";
    KeepShot(session.ShootWhenStill(session.Shoot().Box()), "more-grain-applied");
    const std::vector<WindowInfo> after = session.Windows();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const WindowInfo& w) { return w.id == presets->id; }))
        << "the presets went with the grain";
}

// No Grain in the grain picker's menu leaves the painting's paper flat.
TEST(CanvasSettingsWindow, NoGrainLeavesThePaintingsPaperFlat)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kWindowMenu, kCanvasSettingsFromEnd);
    ASSERT_TRUE(panel) << "Window ▸ Canvas Settings showed no panel";
    const ScreenBox painting = LeftOf(session.Painting(), *panel);
    const ScreenBox middle{painting.x + painting.width / 4, painting.CentreY() - 40, painting.width / 2, 80};
    ASSERT_GT(Uneven(session.ShootWhenStill(middle), middle), middle.width * middle.height / 10)
        << "the paper shows no grain to take away";

    // Load From File…, Choose From Library…, No Grain.
    const ScreenBox picker = Row(*panel, kGrainPickerTop);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuAt(session, picker.CentreX(), picker.y + kPickerHeight / 2, 3, "no-grain-menu"));
    ASSERT_TRUE(session.WaitUntil([&] { return Uneven(session.Shoot(middle), middle) == 0; }, kRepaintLimit))
        << "the paper keeps its grain";
    KeepShot(session.ShootWhenStill(session.Shoot().Box()), "no-grain-flat-paper");
}

// The grain menu's Canvas Presets… are the dialog's own; the preset picked
// there gives the layer's grain (Blue Canvas's weave), shown before OK.
TEST(LayerPaperWindow, ALayerTakesItsGrainFromTheDialogsOwnCanvasPresets)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> dialog = OpenLayerPaper(session);
    ASSERT_TRUE(dialog) << "Layer ▸ Edit Paper Settings… showed no dialog";
    const ScreenBox grain = LayerGrain(*dialog);
    ASSERT_NO_FATAL_FAILURE(TurnFollowingOff(session, *dialog, session.ShootWhenStill(grain)));
    const Screenshot own = session.ShootWhenStill(grain);

    // Load From File…, Paper Grains…, Canvas Presets…
    const std::vector<WindowInfo> known = session.Windows();
    ASSERT_NO_FATAL_FAILURE(
        ChooseFromMenuAt(session, grain.CentreX(), grain.y + kPickerHeight / 2, 3, "layer-paper-grain-menu"));
    const std::optional<WindowInfo> presets = Opened(session, known);
    ASSERT_TRUE(presets) << "Canvas Presets… showed no presets";
    KeepShot(session.ShootWhenStill(presets->box), "layer-paper-presets");
    session.DoubleClick(presets->box.x + kPresetTileX, presets->box.y + kPresetTileY);
    ASSERT_TRUE(session.WaitForWindowGone(presets->id)) << "a double click left the presets up";
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Shoot(grain).SamePixels(own); }))
        << "the preset's grain does not show in the dialog";
    KeepShot(session.ShootWhenStill(dialog->box), "layer-paper-preset-grain");
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "Return left the dialog up";
}

// The preset menu's Make Default Canvas starts File ▸ New from the canvas
// as it was then, whatever the canvas shows later; the canvas presets'
// More… ▸ Forget Default Canvas lets File ▸ New start from the canvas again.
TEST(CanvasSettingsWindow, TheDefaultCanvasMadeInThePanelStartsNewPaintingsUntilForgotten)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> panel = ChooseFromEnd(session, kWindowMenu, kCanvasSettingsFromEnd);
    ASSERT_TRUE(panel) << "Window ▸ Canvas Settings showed no panel";
    const ScreenBox painting = LeftOf(session.Painting(), *panel);
    const ScreenBox preview = Preview(*panel);
    const int half = painting.width * painting.height / 8; // CountWhere samples a quarter
    // The preset menu's first item shows the presets, whose tile is double-clicked.
    const auto pickPreset = [&](int tileX, const std::string& shot) {
        const std::vector<WindowInfo> known = session.Windows();
        ChooseFromMenuAt(session, preview.CentreX(), preview.CentreY(), 1, shot);
        const std::optional<WindowInfo> presets = Opened(session, known);
        ASSERT_TRUE(presets) << "Canvas Presets… showed no library";
        session.DoubleClick(presets->box.x + tileX, presets->box.y + kPresetTileY);
        ASSERT_TRUE(session.WaitForWindowGone(presets->id)) << "a double click left the presets up";
    };
    // File ▸ New's preview, its pane closed again with Escape.
    const auto newPaintingIsBlue = [&](const std::string& shot) {
        const std::vector<WindowInfo> known = session.Windows();
        session.ChooseMenuItem(0, 0);
        const std::optional<WindowInfo> pane = session.WaitForNewWindow(known);
        EXPECT_TRUE(pane && session.WaitForFocus(pane->id)) << "File ▸ New showed no pane";
        if (!pane)
            return false;
        const ScreenBox shown{pane->box.x + kNewPreviewX, pane->box.y + kNewPreviewY, kNewPreviewSide, kNewPreviewSide};
        const Screenshot seen = session.ShootWhenStill(shown);
        KeepShot(session.ShootWhenStill(pane->box), shot);
        session.Key("Escape");
        EXPECT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape left the new painting pane up";
        return seen.CountWhere(shown, &Bluish) > kNewPreviewSide * kNewPreviewSide / 8;
    };

    ASSERT_NO_FATAL_FAILURE(pickPreset(kPresetTileX, "default-canvas-presets"));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting).CountWhere(painting, &Bluish) > half; },
                                  kRepaintLimit)) << "the preset's blue paper does not show";
    // Canvas Presets…, Save As Canvas Preset…, Make Default Canvas.
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuAt(session, preview.CentreX(), preview.CentreY(), 3, "default-canvas-made"));
    ASSERT_NO_FATAL_FAILURE(pickPreset(kPresetTileX + kTileStep, "default-canvas-cream"));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(painting).CountWhere(painting, &Bluish) < 100; },
                                  kRepaintLimit)) << "the second preset does not show";
    EXPECT_TRUE(newPaintingIsBlue("default-canvas-new-painting")) << "File ▸ New does not start from the default canvas";

    // The presets' More… menu: Paper Grains…, Forget Default Canvas.
    std::vector<WindowInfo> known = session.Windows();
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuAt(session, preview.CentreX(), preview.CentreY(), 1, "forget-preset-menu"));
    const std::optional<WindowInfo> presets = Opened(session, known);
    ASSERT_TRUE(presets) << "Canvas Presets… showed no library";
    ASSERT_NO_FATAL_FAILURE(
        ChooseFromMenuAt(session, presets->box.x + kMoreX, presets->box.y + kMoreY, 2, "forget-more-menu"));
    ASSERT_TRUE(session.WaitForFocus(presets->id));
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(presets->id)) << "Escape left the presets up";
    EXPECT_FALSE(newPaintingIsBlue("forgotten-canvas-new-painting")) << "File ▸ New still starts from the forgotten canvas";
}
