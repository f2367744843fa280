// Swatches as a user reaches them: the global swatches kept in the
// settings show in Window ▸ Toggle Swatch Panel; a click on one makes its
// colour the painting colour, which the next stroke lays down; a swatch
// dragged into the painting's block is saved with the painting. Swatches
// added with Window ▸ Add Current Colour As Global Swatch show in the pane,
// and one dragged into the painting's block is there again when the saved
// painting is opened by a program that has no swatches of its own.
#include "support/BuildRoot.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Window: Documents, Colour Picker, Font…, Tool Picker, Cursors, Language,
// Precise Colour, Create Custom Colour Picker…, Custom Colour Pickers,
// Presets, then Toggle Swatch Panel (the keys skip the separator).
constexpr int kWindowMenu = 3, kToggleSwatchesItem = 10, kAddGlobalSwatchItem = 11;
// Window ▸ Precise Colour (the fourth item, by the keys) and its floating
// picker: title bar 30, margin 12, the slider page 358 from the left with
// rows 30 apart, red the fourth, each 330 wide with its value field (56
// wide) at the right.
constexpr int kPreciseItem = 6, kTitle = 30, kMargin = 12, kSliderPage = 358, kRowStep = 30, kRedRow = 3,
              kRowWidth = 330, kField = 56;
constexpr uint32_t kRed = 0xFFD02020, kBlue = 0xFF2040D0;
constexpr uint32_t kBlockTag = 0xff00308fu;

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v)
{
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}

void PutText(Bytes& b, const std::string& text)
{
    for (char c : text)
        Put16(b, uint16_t(uint8_t(c)));
}

// A swatch file of the two swatches, as the program writes one.
Bytes SwatchFile()
{
    Bytes payload;
    Put32(payload, 2);
    Put32(payload, kRed);
    Put32(payload, kBlue);
    for (const char* text : {"PVSWATCHES3", "Red", "Blue"}) {
        PutText(payload, text);
        Put16(payload, 0);
    }
    Bytes file;
    PutText(file, "PICTOVA SWATCHES");
    Put16(file, 13);
    Put16(file, 10);
    Put32(file, kBlockTag);
    Put32(file, uint32_t(payload.size()));
    Put32(file, 0);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// The painting colour typed into the precise colour picker, which closes.
bool TypeColour(WindowSession& session, int red, int green, int blue)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPreciseItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    const std::optional<WindowInfo> picker = shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
    if (!picker)
        return false;
    const ScreenBox row{picker->box.x + kSliderPage, picker->box.y + kTitle + kMargin + kRedRow * kRowStep,
                        kRowWidth, kRowStep};
    const Screenshot before = session.ShootWhenStill(picker->box);
    session.Click(row.x + kRowWidth - kField / 2, row.y + 13);
    session.Type(std::to_string(red));
    session.Key("Tab");
    session.Type(std::to_string(green));
    session.Key("Tab");
    session.Type(std::to_string(blue));
    session.Key("Return");
    if (!session.WaitUntil([&] { return session.Shoot(picker->box) != before; }))
        return false;
    session.ShootWhenStill(picker->box);
    session.CloseByWindowManager(picker->id);
    return session.WaitForWindowGone(picker->id);
}

bool Near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

// The middle of the pixels of the colour in the box, if there are enough.
std::optional<std::pair<int, int>> Find(const Screenshot& shot, const ScreenBox& box, uint32_t colour)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (Near(shot.Pixel(x, y), colour, 6))
                sx += x, sy += y, ++n;
    if (n < 40)
        return std::nullopt;
    return std::make_pair(int(sx / n), int(sy / n));
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The colours of the painting's swatch block, when it has one: its tag,
// a length that fits, and the count and colours at the payload's start.
std::vector<uint32_t> SwatchColours(const Bytes& bytes)
{
    for (size_t at = 0; at + 16 <= bytes.size(); ++at) {
        uint32_t tag = 0;
        int64_t length = 0;
        std::memcpy(&tag, bytes.data() + at, 4);
        std::memcpy(&length, bytes.data() + at + 4, 8);
        if (tag != kBlockTag || length < 4 || uint64_t(length) > bytes.size() - at - 12)
            continue;
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + at + 12, 4);
        if (count < 1 || 4 + 4 * int64_t(count) > length)
            continue;
        std::vector<uint32_t> colours(size_t(count), 0);
        std::memcpy(colours.data(), bytes.data() + at + 16, 4 * size_t(count));
        return colours;
    }
    return {};
}

} // namespace

TEST(SwatchesWindow, AClickedSwatchPaintsAndADraggedOneIsSavedInThePainting)
{
    WindowSession session;
    const fs::path prefs = fs::path(session.ConfigFolder()) / "pictova";
    fs::create_directories(prefs);
    {
        const Bytes file = SwatchFile();
        std::ofstream out(prefs / "Global Swatches.pvsw", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox screen = session.Shoot().Box();
    const Screenshot before = session.ShootWhenStill(screen);
    ASSERT_FALSE(Find(before, screen, kRed)) << "red already shows";
    session.ChooseMenuItem(kWindowMenu, kToggleSwatchesItem);
    std::optional<std::pair<int, int>> red, blue;
    ASSERT_TRUE(session.WaitUntil([&] {
        const Screenshot shot = session.Shoot();
        red = Find(shot, screen, kRed);
        blue = Find(shot, screen, kBlue);
        return red && blue;
    })) << "the swatch pane shows no swatches";
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-swatches";
    session.ShootWhenStill(screen).Save(shots + "-pane.png");

    // A click on the red swatch, then a stroke: the stroke is red.
    session.Click(red->first, red->second);
    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.x + 40, canvas.CentreY() - 40, 160, 80};
    const Screenshot blank = session.ShootWhenStill(band);
    for (int y = band.y + 10; y < band.y + band.height - 10; y += 8)
        session.Drag(band.x + 6, y, band.x + band.width - 6, y);
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(band) != blank; })) << "nothing was painted";
    const Screenshot painted = session.ShootWhenStill(band);
    painted.Save(shots + "-painted.png");
    int reddish = 0;
    for (int y = band.y; y < band.y + band.height; ++y)
        for (int x = band.x; x < band.x + band.width; ++x)
            if (Near(painted.Pixel(x, y), kRed, 60))
                ++reddish;
    EXPECT_GT(reddish, band.width * band.height / 6) << "the stroke is not in the swatch's colour";

    // The blue swatch dragged well below the global block lands in the
    // painting's block, and the painting saved carries it.
    session.Drag(blue->first, blue->second, blue->first, blue->second + 60, 24);
    session.ShootWhenStill(screen).Save(shots + "-dragged.png");
    // The pane's window has the keyboard: the main window takes it back by
    // a click on its title bar, so that the shortcut reaches its menus.
    session.Click(session.Main().box.x + 40, session.Main().box.y - 8);
    ASSERT_TRUE(session.WaitForFocus(session.Main().id)) << "the main window did not take the focus";
    session.Shortcut("shift+ctrl+s");
    ASSERT_TRUE(session.SaveInChooser("swatches.ptg")) << "Save As… showed no chooser";
    std::vector<uint32_t> kept;
    EXPECT_TRUE(session.WaitUntil([&] {
        kept = SwatchColours(FileBytes(session.HomeFolder() + "/swatches.ptg"));
        return !kept.empty();
    })) << "the saved painting has no swatches";
    EXPECT_EQ(kept, (std::vector<uint32_t>{kBlue}));
}

// The swatch pane shown by Window ▸ Toggle Swatch Panel, settled.
std::optional<WindowInfo> ShowSwatchPane(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kToggleSwatchesItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    return shown ? session.WaitForWindowSettled(shown->id) : std::nullopt;
}

// The main window takes the keyboard back by a click on its title bar, so
// that its menus take the keys.
bool BackToMain(WindowSession& session)
{
    session.Click(session.Main().box.x + 40, session.Main().box.y - 8);
    return session.WaitForFocus(session.Main().id);
}

TEST(SwatchesWindow, TwoAddedSwatchesAndOneDraggedIntoThePaintingIsThereWhenItIsOpenedAgain)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-swatches-added";
    const std::string kept = std::string(PICTOVA_BUILD_ROOT) + "/window-swatches-reopened.ptg";
    fs::remove(kept);
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const std::optional<WindowInfo> pane = ShowSwatchPane(session);
        ASSERT_TRUE(pane) << "Window ▸ Toggle Swatch Panel showed no pane";
        const Screenshot empty = session.ShootWhenStill(pane->box);
        // The first swatch: the painting colour as the program starts.
        ASSERT_TRUE(BackToMain(session));
        session.ChooseMenuItem(kWindowMenu, kAddGlobalSwatchItem);
        ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != empty; }))
            << "the first swatch did not show";
        // The second: a blue typed in the precise colour picker.
        ASSERT_TRUE(BackToMain(session));
        ASSERT_TRUE(TypeColour(session, 0x20, 0x40, 0xD0)) << "the precise colour picker took no colour";
        ASSERT_TRUE(BackToMain(session));
        session.ChooseMenuItem(kWindowMenu, kAddGlobalSwatchItem);
        std::optional<std::pair<int, int>> blue;
        ASSERT_TRUE(session.WaitUntil([&] { return bool(blue = Find(session.Shoot(), pane->box, kBlue)); }))
            << "the blue swatch did not show";
        session.ShootWhenStill(pane->box).Save(shots + "-two.png");
        // Dragged well below the global block, it lands in the painting's.
        session.Drag(blue->first, blue->second, blue->first, blue->second + 60, 24);
        session.ShootWhenStill(pane->box).Save(shots + "-dragged.png");
        ASSERT_TRUE(BackToMain(session));
        session.Shortcut("shift+ctrl+s");
        ASSERT_TRUE(session.SaveInChooser("swatches.ptg")) << "Save As… showed no chooser";
        const std::string saved = session.HomeFolder() + "/swatches.ptg";
        ASSERT_TRUE(session.WaitUntil([&] { return !SwatchColours(FileBytes(saved)).empty(); }))
            << "the saved painting holds no swatch";
        EXPECT_EQ(SwatchColours(FileBytes(saved)), (std::vector<uint32_t>{kBlue}));
        fs::copy_file(saved, kept, fs::copy_options::overwrite_existing);
    }
    // A program of its own, with no swatches kept: the pane shows the
    // painting's swatch.
    WindowSession session;
    ASSERT_TRUE(session.Start({kept}, "window-swatches-reopened"));
    const std::optional<WindowInfo> pane = ShowSwatchPane(session);
    ASSERT_TRUE(pane) << "Window ▸ Toggle Swatch Panel showed no pane";
    EXPECT_TRUE(session.WaitUntil([&] { return bool(Find(session.Shoot(), pane->box, kBlue)); }))
        << "the reopened painting's swatch does not show";
    session.ShootWhenStill(pane->box).Save(shots + "-reopened.png");
}

// With names shown (the pane's own menu), the pane's Add Colour button adds
// the painting colour and opens a field over the new row; the name typed
// there and taken by Return is the swatch's, kept in the settings.
TEST(SwatchesWindow, ANewSwatchIsNamedInAFieldOverItsRow)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-swatches-naming";
    // In the pane: its menu button at the title bar's right, the Add Colour
    // button across its top.
    constexpr int kMenuX = 160, kMenuY = 15, kAddX = 100, kAddY = 47;
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = ShowSwatchPane(session);
    ASSERT_TRUE(pane) << "Window ▸ Toggle Swatch Panel showed no pane";
    const Screenshot tiles = session.ShootWhenStill(pane->box);
    session.ClickForMenu(pane->box.x + kMenuX, pane->box.y + kMenuY);
    session.MenuKey("Down");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != tiles; })) << "names did not show";
    const Screenshot named = session.ShootWhenStill(pane->box);
    session.Click(pane->box.x + kAddX, pane->box.y + kAddY);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(pane->box) != named; })) << "no swatch was added";
    session.ShootWhenStill(pane->box).Save(shots + "-field.png");
    session.Type("Sea");
    session.Key("Return");
    const Screenshot typed = session.ShootWhenStill(pane->box);
    typed.Save(shots + "-named.png");
    ASSERT_TRUE(BackToMain(session));
    session.Shortcut("ctrl+q");
    int exitCode = -1;
    ASSERT_TRUE(session.WaitForExit(&exitCode));
    const Bytes kept = FileBytes(session.ConfigFolder() + "/pictova/Global Swatches.pvsw");
    Bytes sea;
    PutText(sea, "Sea");
    Put16(sea, 0);
    EXPECT_NE(std::search(kept.begin(), kept.end(), sea.begin(), sea.end()), kept.end())
        << "the kept swatch is not named Sea";
}

// The pane's menu adds a category to the swatch library (its name asked
// for) and saves the global swatches into the library as a file named in
// the dialog that follows; the library, opened from the same menu, lists it.
TEST(SwatchesWindow, SwatchesSavedIntoTheLibraryAreListedThere)
{
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-swatches-library";
    // In the pane: its menu button; in its menu, counted up from the last
    // item (the seven sorts below a separator): Add Swatch Category…, Save
    // Swatches To Library…; Import Swatches From Library… six above that.
    constexpr int kMenuX = 160, kMenuY = 15, kAddCategoryUp = 8, kSaveUp = 10, kImportUp = 14;
    WindowSession session;
    const fs::path prefs = fs::path(session.ConfigFolder()) / "pictova";
    fs::create_directories(prefs);
    {
        const Bytes file = SwatchFile();
        std::ofstream out(prefs / "Global Swatches.pvsw", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::optional<WindowInfo> pane = ShowSwatchPane(session);
    ASSERT_TRUE(pane) << "Window ▸ Toggle Swatch Panel showed no pane";
    ASSERT_TRUE(session.WaitUntil([&] { return bool(Find(session.Shoot(), pane->box, kBlue)); }));
    // A pane menu's item, counted up from its last, answered by a new
    // window that asks for a name.
    const auto nameFromMenu = [&](int up, const std::string& name) {
        const std::vector<WindowInfo> known = session.Windows();
        session.ClickForMenu(pane->box.x + kMenuX, pane->box.y + kMenuY);
        session.MenuKey("Up", up);
        session.Key("Return");
        const std::optional<WindowInfo> asking = session.WaitForNewWindow(known);
        if (!asking || !session.WaitForFocus(asking->id))
            return false;
        session.ShootWhenStill(asking->box).Save(shots + "-" + name + ".png");
        session.Key("ctrl+a");
        session.Type(name);
        session.Key("Return");
        return session.WaitForWindowGone(asking->id);
    };
    const fs::path library = fs::path(session.HomeFolder()).parent_path() / "data" / "pictova" / "Library" / "Swatches";
    ASSERT_TRUE(nameFromMenu(kAddCategoryUp, "Seaside")) << "Add Swatch Category… asked for no name";
    EXPECT_TRUE(session.WaitUntil([&] { return fs::is_directory(library / "Seaside"); })) << "no category folder";
    ASSERT_TRUE(nameFromMenu(kSaveUp, "Pair")) << "Save Swatches To Library… asked for no name";
    std::optional<fs::path> saved;
    ASSERT_TRUE(session.WaitUntil([&] {
        for (const auto& entry : fs::recursive_directory_iterator(library))
            if (entry.path().filename() == "Pair.pvsw" && !SwatchColours(FileBytes(entry.path())).empty())
                saved = entry.path();
        return bool(saved);
    })) << "no swatch file was saved into the library";
    EXPECT_EQ(SwatchColours(FileBytes(saved->string())), (std::vector<uint32_t>{kRed, kBlue}));
    // The library lists it.
    const std::vector<WindowInfo> known = session.Windows();
    session.ClickForMenu(pane->box.x + kMenuX, pane->box.y + kMenuY);
    session.MenuKey("Up", kImportUp);
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Import Swatches From Library… showed no library";
    const std::optional<WindowInfo> picker = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(picker);
    // The file's tile, first in its category's page (right of the groups),
    // shows its colours in the preview when clicked.
    constexpr int kTileX = 290, kTileY = 44;
    ASSERT_FALSE(Find(session.ShootWhenStill(picker->box), picker->box, kRed));
    session.Click(picker->box.x + kTileX, picker->box.y + kTileY);
    EXPECT_TRUE(session.WaitUntil([&] {
        const Screenshot shot = session.Shoot();
        return Find(shot, picker->box, kRed) && Find(shot, picker->box, kBlue);
    })) << "the library's preview shows not the file's colours";
    session.ShootWhenStill(picker->box).Save(shots + "-pane.png");
}
