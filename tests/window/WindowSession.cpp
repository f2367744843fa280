#include "window/WindowSession.h"

#include "support/BuildRoot.h"
#include "window/ClipboardText.h"
#include "window/MachinePace.h"
#include "window/PointerImage.h"
#include "window/RunningPrograms.h"
#include "window/WindowDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// How often a wait asks again.
constexpr auto kPollInterval = 50ms;
// How far apart the shots lie that tell a window has finished drawing.
constexpr auto kStillSpacing = 250ms;
// How much of the program's output a failed case prints.
constexpr size_t kLogTail = 6000;
// How far from the pointer the brush's outline reaches at the program's
// first brush size, and how long it may take to go once the pointer leaves:
// the next frame on a quiet machine, within tens of milliseconds. The limit
// is also what a park costs where no outline was drawn (after a guide was
// let go, say, the canvas draws none until the pointer moves again).
constexpr int kOutlineReach = 60;
constexpr auto kOutlineLimit = 3000ms;
// The menu bar's row, down from the main window's top, and how far in from
// its right end the bar is empty.
constexpr int kMenuBarY = 12;
constexpr int kMenuBarEndInset = 30;
// How long one step through a menu may take to show before the next goes.
constexpr auto kMenuStepLimit = 5000ms;
// What the program prints (with PICTOVA_STARTUP_TRACE set) once its first
// painting is on the screen.
constexpr const char* kPaintingShown = "pictova-startup painting-frame";

// GTK maps helper windows of its own wholly off the screen: no one sees
// them, so they are never a pane or dialog.
bool OffScreen(const ScreenBox& box)
{
    return box.x + box.width <= 0 || box.y + box.height <= 0;
}

// The program under AddressSanitizer stops at the first fault, which the
// case sees as its exit; the leak check at its end is left to the headless
// tests, which check our code's memory, while the desktop libraries keep
// theirs (fonts, GTK's own dialogs) for the life of a process. With no
// leaks to tell apart, its allocations are unwound by their frame pointers,
// several times faster than completely.
std::string ProgramSanitizerOptions()
{
    const char* present = std::getenv("ASAN_OPTIONS");
    return (present && *present ? std::string(present) + ":" : std::string()) +
           "detect_leaks=0:fast_unwind_on_malloc=1";
}

const WindowDesktop& Desktop()
{
    return *WindowDesktop::Shared();
}

// What the desktop shows, read over the tests' own connection.
const DesktopConnection& Screen()
{
    return WindowDesktop::Shared()->Connection();
}

// The last bytes of the file (all of it for std::string::npos).
std::string ReadTail(const std::string& path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

// A name for files of the running case.
std::string CaseName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "case";
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

} // namespace

WindowSession::WindowSession() = default;

WindowSession::~WindowSession()
{
    if (::testing::Test::HasFailure())
        KeepFailureTraces();
    m_Program.Stop();
    // Every program the launcher started, also one that should not have run.
    if (!m_sLaunchedProgram.empty())
        for (pid_t pid : ProcessesRunning(m_sLaunchedProgram))
            EndProcess(pid, std::chrono::milliseconds(10000));
}

bool WindowSession::Start(const std::vector<std::string>& args, const std::string& title)
{
    if (!WindowDesktop::Shared()) {
        ADD_FAILURE() << WindowDesktop::Failure();
        return false;
    }
    const ChildProcess::Options options = ProgramOptions();
    const std::string log = options.outputPath;
    // A second start in the same folders (the program started again) reads
    // only its own output.
    std::filesystem::remove(log);
    std::vector<std::string> command = {std::string(PICTOVA_BUILD_ROOT) + "/" + m_sProgram};
    if (!m_aLauncher.empty())
        command = m_aLauncher;
    command.insert(command.end(), args.begin(), args.end());
    // The pointer waits in its corner, off the window, so that the canvas
    // never draws the brush's outline under it before the case moves it.
    MoveTo(WindowDesktop::kWidth - 1, WindowDesktop::kHeight - 1);
    MachinePace::Measure();
    const auto started = std::chrono::steady_clock::now();
    if (!m_Program.Start(command, options)) {
        ADD_FAILURE() << "cannot start " << command[0];
        return false;
    }
    // The program says when its first painting has reached the screen.
    const auto shown = [&] { return ReadTail(log, std::string::npos).find(kPaintingShown) != std::string::npos; };
    // A launcher ends once it has started the program.
    WaitUntil([&] { return shown() || (m_aLauncher.empty() && !m_Program.Running()); }, kStartLimit);
    if (!shown()) {
        ADD_FAILURE() << "the program did not show its painting";
        return false;
    }
    if (!m_aLauncher.empty()) {
        const std::vector<pid_t> launched = ProcessesRunning(m_sLaunchedProgram);
        if (launched.size() != 1) {
            ADD_FAILURE() << launched.size() << " programs run " << m_sLaunchedProgram;
            return false;
        }
        m_nLaunchedPid = launched[0];
    }
    MachinePace::ProgramStarted(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started));
    const std::optional<WindowInfo> main = WaitForWindow(title);
    if (!main) {
        ADD_FAILURE() << "the program showed no window titled \"" << title << "\"";
        return false;
    }
    m_Main = *main;
    if (!WaitForFocus(m_Main.id)) {
        ADD_FAILURE() << "the window \"" << title << "\" did not take the focus";
        return false;
    }
    if (ShootWhenStill(m_Main.box).Empty()) {
        ADD_FAILURE() << "the window \"" << title << "\" did not take the focus and settle";
        return false;
    }
    return true;
}

ChildProcess::Options WindowSession::ProgramOptions()
{
    for (const char* folder : {"home", "config", "data", "cache", "runtime"})
        mkdir((m_Home / folder).c_str(), 0700);
    ChildProcess::Options options;
    // The desktop backend on the test's display, with folders of its own;
    // settings kept in memory (no session bus to store them on). The
    // runtime folder is the session's own, so that programs of other cases
    // are never taken for one already running.
    std::vector<std::string> added = {
        "DISPLAY=" + Desktop().Display(), "GDK_BACKEND=x11", "HOME=" + (m_Home / "home"),
        "XDG_CONFIG_HOME=" + (m_Home / "config"), "XDG_DATA_HOME=" + (m_Home / "data"),
        "XDG_CACHE_HOME=" + (m_Home / "cache"), "XDG_RUNTIME_DIR=" + (m_Home / "runtime"), "GSETTINGS_BACKEND=memory",
        "NO_AT_BRIDGE=1", "ASAN_OPTIONS=" + ProgramSanitizerOptions(), "PICTOVA_STARTUP_TRACE=1"};
    added.insert(added.end(), m_aEnvironment.begin(), m_aEnvironment.end());
    options.environment = ChangedEnvironment(
        {"PICTOVA_BACKEND=", "GTEST_", "XDG_", "WAYLAND_DISPLAY=", "DBUS_SESSION_BUS_ADDRESS="}, added);
    options.folder = m_Home / "home";
    options.outputPath = m_Home / "program.log";
    return options;
}

int WindowSession::Launch(const std::vector<std::string>& args)
{
    std::vector<std::string> command = m_aLauncher;
    command.insert(command.end(), args.begin(), args.end());
    return m_aLauncher.empty() ? -1 : RunInProgramEnvironment(command);
}

int WindowSession::RunInProgramEnvironment(const std::vector<std::string>& command, std::string* output)
{
    ChildProcess::Options options = ProgramOptions();
    const std::string log = m_Home / "run.log";
    std::filesystem::remove(log);
    if (output)
        options.outputPath = log;
    ChildProcess child;
    int status = 0;
    if (!child.Start(command, options) || !child.WaitExit(kActionLimit, &status) || !WIFEXITED(status))
        return -1;
    if (output)
        *output = ReadTail(log, std::string::npos);
    return WEXITSTATUS(status);
}

bool WindowSession::RefreshMain()
{
    const std::optional<WindowInfo> main = WaitForWindowSettled(m_Main.id);
    if (main)
        m_Main = *main;
    return main.has_value();
}

ScreenBox WindowSession::Canvas() const
{
    // The menu bar is the band at the window's top of the colour of its
    // first row; a line divides it from the canvas.
    const Screenshot column = Shoot({m_Main.box.CentreX(), m_Main.box.y, 1, m_Main.box.height});
    const uint32_t bar = column.Pixel(m_Main.box.CentreX(), m_Main.box.y);
    int top = m_Main.box.y;
    while (top < m_Main.box.y + m_Main.box.height && column.Pixel(m_Main.box.CentreX(), top) == bar)
        ++top;
    return m_Main.box.Inset(0, top + 1 - m_Main.box.y, 0, 0);
}

ScreenBox WindowSession::Painting() const
{
    // The bar: 10 in from the canvas's top and 34 high.
    constexpr int kBarBand = 50;
    return Canvas().Inset(0, kBarBand, 0, 0);
}

ScreenBox WindowSession::BelowBar() const
{
    // The bar's place along the top: 10 in, 34 high.
    constexpr int kBarRoom = 44;
    return Canvas().Inset(0, kBarRoom, 0, 0);
}

std::vector<WindowInfo> WindowSession::Windows() const
{
    std::vector<WindowInfo> windows;
    if (ProgramPid() <= 0)
        return windows;
    for (const WindowInfo& window : Screen().ProcessWindows(ProgramPid()))
        if (!window.box.Empty() && !OffScreen(window.box))
            windows.push_back(window);
    return windows;
}

std::string WindowSession::MainTitle() const
{
    for (const WindowInfo& window : Windows())
        if (window.id == m_Main.id)
            return window.title;
    return std::string();
}

std::optional<WindowInfo> WindowSession::FindWindow(const std::string& title) const
{
    for (const WindowInfo& window : Windows())
        if (window.title == title)
            return window;
    return std::nullopt;
}

std::optional<WindowInfo> WindowSession::WaitForWindow(const std::string& title) const
{
    std::optional<WindowInfo> found;
    WaitUntil([&] { return (found = FindWindow(title)).has_value(); });
    return found;
}

bool WindowSession::IsNew(const WindowInfo& window, const std::vector<WindowInfo>& known) const
{
    // The main window is never new, whatever list a case kept.
    return window.id != m_Main.id &&
           std::none_of(known.begin(), known.end(), [&](const WindowInfo& k) { return k.id == window.id; });
}

std::optional<WindowInfo> WindowSession::WaitForNewWindow(const std::vector<WindowInfo>& known) const
{
    std::optional<WindowInfo> found;
    WaitUntil([&] {
        for (const WindowInfo& window : Windows())
            if (IsNew(window, known))
                found = window;
        return found.has_value();
    });
    return found;
}

std::optional<WindowInfo> WindowSession::NewWindowAtLeast(const std::vector<WindowInfo>& known, int width,
                                                          int height) const
{
    for (const WindowInfo& window : Windows())
        if (window.box.width >= width && window.box.height >= height && IsNew(window, known))
            return window;
    return std::nullopt;
}

std::optional<WindowInfo> WindowSession::NewFocusedWindow(const std::vector<WindowInfo>& known) const
{
    const unsigned long active = Screen().ActiveWindow();
    for (const WindowInfo& window : Windows())
        if (window.id == active && IsNew(window, known))
            return window;
    return std::nullopt;
}

bool WindowSession::OpenPainting(const std::string& path, const std::string& title) const
{
    Shortcut("ctrl+o");
    const std::optional<WindowInfo> chooser = WaitForWindow("Open");
    return chooser && WaitForFocus(chooser->id) && ChooseInFileChooser(*chooser, path) && WaitForWindow(title);
}

bool WindowSession::ChooseInFileChooser(const WindowInfo& chooser, const std::string& path) const
{
    // Keys go only to the chooser while it has the keyboard: one that is
    // closing (slowly, on a busy machine) hands it back to the painting,
    // which a stray Return would change.
    const auto waiting = [&] {
        return Screen().ActiveWindow() == chooser.id;
    };
    // The location field's completion shows in a popup of its own, which
    // may linger a moment after the chooser: a case that waits for the
    // window the choice opens must not take it for that.
    const std::vector<WindowInfo> before = Windows();
    std::vector<unsigned long> completions;
    const auto noteCompletions = [&] {
        for (const WindowInfo& window : Windows())
            if (window.popup && std::none_of(before.begin(), before.end(), [&](const WindowInfo& k) { return k.id == window.id; }))
                completions.push_back(window.id);
    };
    // The field may first take the Return for its completion, and a busy
    // desktop may drop typed keys: the path goes in again while the chooser waits.
    for (int attempt = 0; attempt < 3 && waiting(); ++attempt) {
        // The location field is made and shown as ctrl+l asks for it: keys
        // that come before it is realised are lost.
        AfterRest([&] { Key("ctrl+l"); });
        AfterRest([&] { Key("ctrl+a"); });
        // Pasted first, in one piece; typed a key at a time when that fails.
        const ClipboardText clipboard(attempt == 0 ? path : std::string());
        if (attempt == 0 && clipboard.Held())
            AfterRest([&] { Key("ctrl+v"); });
        else
            TypeSteadily(path);
        for (int i = 0; i < 3 && waiting(); ++i) {
            noteCompletions();
            Key("Return");
            WaitUntil([&] { return !waiting(); }, std::chrono::seconds(5));
        }
    }
    if (!WaitForWindowGone(chooser.id))
        return false;
    return std::all_of(completions.begin(), completions.end(), [&](unsigned long id) { return WaitForWindowGone(id); });
}

bool WindowSession::WaitForWindowGone(unsigned long id) const
{
    return WaitUntil([&] {
        const std::vector<WindowInfo> windows = Windows();
        return std::none_of(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.id == id; });
    });
}

std::optional<WindowInfo> WindowSession::WaitForWindowSettled(unsigned long id) const
{
    constexpr int kSameReads = 4;
    std::optional<WindowInfo> last;
    int same = 0, missing = 0;
    // A window that has gone settles nowhere: the wait ends with it. One
    // missed read is not its end: on a busy machine a window the window
    // manager is restacking can drop out of a search for a moment.
    const bool ended = WaitUntil([&] {
        std::optional<WindowInfo> now;
        for (const WindowInfo& window : Windows())
            if (window.id == id)
                now = window;
        missing = now ? 0 : missing + 1;
        if (!now)
            return missing >= kSameReads;
        same = last && now->box == last->box ? same + 1 : 0;
        last = now;
        return same >= kSameReads;
    });
    return ended && missing == 0 ? last : std::nullopt;
}

std::optional<WindowInfo> WindowSession::WaitForNewSettledWindow(std::vector<WindowInfo> known) const
{
    // A slow step shows its progress pane a while before the window asked for.
    constexpr int kPassingWindows = 3;
    for (int passed = 0; passed <= kPassingWindows;) {
        const std::optional<WindowInfo> shown = WaitForNewWindow(known);
        if (!shown)
            return std::nullopt;
        known.push_back(*shown);
        // A popup is no pane: a tooltip, or a file chooser's completion
        // lingering a moment after the chooser.
        if (shown->popup)
            continue;
        if (const std::optional<WindowInfo> settled = WaitForWindowSettled(shown->id))
            return settled;
        ++passed;
    }
    return std::nullopt;
}

bool WindowSession::WaitForFocus(unsigned long id) const
{
    if (WaitUntil([&] { return Screen().ActiveWindow() == id; }))
        return true;
    std::fprintf(stderr, "window %lu did not take the focus\n", id);
    PrintWindows();
    return false;
}

void WindowSession::PrintWindows() const
{
    const unsigned long active = Screen().ActiveWindow();
    std::fprintf(stderr, "%lu \"%s\" has the focus; the program shows:\n", active, Screen().Title(active).c_str());
    for (const WindowInfo& window : Windows())
        std::fprintf(stderr, "  %lu \"%s\" %dx%d at %d,%d\n", window.id, window.title.c_str(), window.box.width,
                     window.box.height, window.box.x, window.box.y);
}

void WindowSession::Click(int x, int y, int button) const
{
    Point({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.05", "click",
           std::to_string(button)});
}

void WindowSession::DoubleClick(int x, int y) const
{
    Point({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.05", "click", "--repeat", "2",
           "--delay", "80", "1"});
}

void WindowSession::MoveTo(int x, int y) const
{
    Point({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
}

void WindowSession::Point(const std::vector<std::string>& args) const
{
    Desktop().Tool(args);
    // Only the canvas of the main window draws an outline, once the pointer
    // has moved over it: a pane over it takes the pointer's moves itself.
    const DesktopConnection::Pointer pointer = Screen().PointerNow();
    m_fOutlineMayShow = pointer.window == m_Main.id && Canvas().Contains(pointer.x, pointer.y);
}

void WindowSession::ParkPointer() const
{
    const DesktopConnection::Pointer pointer = Screen().PointerNow();
    const int x = pointer.x, y = pointer.y;
    // Where the canvas draws the outline it hides the desktop's pointer;
    // tools without one (the move tool, text) show a pointer of their own.
    const std::optional<PointerImage> look = ReadPointerImage(Desktop().Display());
    const bool outlined = m_fOutlineMayShow && pointer.window == m_Main.id && Canvas().Contains(x, y) &&
                          (!look || look->Blank());
    const ScreenBox around{x - kOutlineReach, y - kOutlineReach, 2 * kOutlineReach + 1, 2 * kOutlineReach + 1};
    const Screenshot before = outlined ? Shoot(around) : Screenshot{};
    MoveTo(WindowDesktop::kWidth - 1, WindowDesktop::kHeight - 1);
    // Over the canvas the brush's outline shows where the pointer was; it
    // goes once the program sees the pointer leave.
    if (!before.Empty())
        WaitUntil([&] { return Shoot(around) != before; }, kOutlineLimit);
}

void WindowSession::Drag(int x0, int y0, int x1, int y1, int steps, int button) const
{
    // One run of xdotool: each step is a separate motion that the program
    // sees, a little apart in time as a hand's would be.
    std::vector<std::string> args = {"xdotool", "mousemove", std::to_string(x0), std::to_string(y0),
                                     "sleep", "0.05", "mousedown", std::to_string(button)};
    for (int i = 1; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        args.insert(args.end(), {"sleep", "0.02", "mousemove", std::to_string(x), std::to_string(y)});
    }
    args.insert(args.end(), {"sleep", "0.05", "mouseup", std::to_string(button)});
    Point(args);
}

void WindowSession::Press(int x, int y) const
{
    Point({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.05", "mousedown", "1"});
}

void WindowSession::Release() const
{
    Desktop().Tool({"xdotool", "mouseup", "1"});
}

void WindowSession::Key(const std::string& combination) const
{
    Desktop().Tool({"xdotool", "key", "--clearmodifiers", combination});
}

void WindowSession::Shortcut(const std::string& combination) const
{
    if (Screen().ActiveWindow() != m_Main.id) {
        Click(m_Main.box.x + m_Main.box.width - kMenuBarEndInset, m_Main.box.y + kMenuBarY);
        if (!WaitForFocus(m_Main.id))
            ADD_FAILURE() << "the main window did not take the keyboard for " << combination;
    }
    Key(combination);
}

std::optional<ScreenBox> WindowSession::ExportedSize(const std::string& name) const
{
    // Export… is File's sixth item.
    constexpr int kExportItem = 5;
    const std::string path = HomeFolder() + "/" + name;
    ChooseMenuItem(0, kExportItem);
    const std::optional<WindowInfo> chooser = SaveInChooser(name);
    if (!chooser)
        return std::nullopt;
    Screenshot exported;
    if (!WaitUntil([&] { return std::filesystem::exists(path) && exported.Load(path); }))
        return std::nullopt;
    WaitForWindowGone(chooser->id);
    return exported.Box();
}

void WindowSession::ChooseMenuItem(int menu, int item) const
{
    // Keys sent with no menu open would go to the painting.
    if (!OpenMenu(menu))
        return;
    MenuKey("Down", item + 1);
    Key("Return");
}

bool WindowSession::OpenMenu(int menu) const
{
    // The File menu's title, near the main window's top-left corner.
    constexpr int kFileMenuX = 20;
    const int x = m_Main.box.x + kFileMenuX, y = m_Main.box.y + kMenuBarY;
    // The pointer rests on the title first: leaving the canvas takes the
    // brush outline away, which is no menu opening.
    MoveTo(x, y);
    // A click the busy program lost opens nothing: the user clicks again.
    constexpr int kClicks = 3;
    bool open = false;
    for (int i = 0; i < kClicks && !open; ++i)
        open = ClickForMenu(x, y);
    if (!open) {
        std::fprintf(stderr, "the menu bar opened no menu\n");
        return false;
    }
    MenuKey("Right", menu);
    return true;
}

std::vector<Screenshot> WindowSession::MenusNow() const
{
    std::vector<Screenshot> menus;
    for (const WindowInfo& window : Windows())
        if (window.popup)
            menus.push_back(Shoot(window.box));
    return menus;
}

bool WindowSession::ClickForMenu(int x, int y, int button) const
{
    const std::vector<Screenshot> before = MenusNow();
    Click(x, y, button);
    return WaitUntil([&] { return MenusNow() != before; }, kMenuStepLimit);
}

void WindowSession::MenuKey(const std::string& key, int times) const
{
    // A key sent before the menu has taken the keyboard goes to the window
    // beneath it, so each waits until the menus show the one before (the
    // menu open, the next menu or item lit). Only the menus are watched:
    // the painting beneath may go on moving (a selection's outline).
    for (int i = 0; i < times; ++i) {
        const std::vector<Screenshot> before = MenusNow();
        Key(key);
        WaitUntil([&] { return MenusNow() != before; }, kMenuStepLimit);
    }
}

void WindowSession::Hold(const std::string& key, bool down) const
{
    Desktop().Tool({"xdotool", down ? "keydown" : "keyup", key});
}

void WindowSession::Type(const std::string& text) const
{
    Desktop().Tool({"xdotool", "type", "--delay", "20", text});
}

void WindowSession::TypeSteadily(const std::string& text) const
{
    // The field's completion pops up and goes as it is typed into; keys that
    // come while it changes over can be lost (GTK reports events for an
    // unrealised widget): each character waits for the screen to rest.
    for (size_t at = 0; at < text.size();) {
        size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        AfterRest([&] { Type(text.substr(at, end - at)); });
        at = end;
    }
}

void WindowSession::AfterRest(const std::function<void()>& input) const
{
    // The window that takes the input shows it; the rest of the screen may
    // go on moving meanwhile (a selection's outline, a caret elsewhere).
    ScreenBox box = Shoot().Box();
    const unsigned long active = Screen().ActiveWindow();
    for (const WindowInfo& window : Windows())
        if (window.id == active)
            box = window.box;
    const Screenshot before = Shoot(box);
    input();
    WaitUntil([&] { return Shoot(box) != before; }, kMenuStepLimit);
    // Two equal shots in a row, bounded: a caret blinks.
    ShootWhenStill(box, 1, kMenuStepLimit);
}

void WindowSession::Wheel(int x, int y, int notches) const
{
    if (notches == 0)
        return;
    const std::string button = notches > 0 ? "5" : "4";
    Point({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.05", "click", "--repeat",
           std::to_string(std::abs(notches)), "--delay", "30", button});
}

void WindowSession::CloseByWindowManager(unsigned long id) const
{
    Desktop().Tool({"wmctrl", "-i", "-c", std::to_string(id)});
}

Screenshot WindowSession::Shoot() const
{
    return Desktop().Shoot();
}

Screenshot WindowSession::Shoot(const ScreenBox& box) const
{
    return Desktop().Shoot(box);
}

Screenshot WindowSession::ShootWhenStill(const ScreenBox& box, int sameShots, std::chrono::milliseconds limit,
                                         std::source_location caller) const
{
    // Three equal shots in a row by default, spaced: on a busy desktop a
    // window can rest a while between drawing its ground and what lies on
    // it, and the busier the machine, the longer.
    const auto spacing = MachinePace::Stretch(kStillSpacing);
    const auto end = std::chrono::steady_clock::now() + MachinePace::Stretch(limit);
    Screenshot last = Shoot(box);
    for (int same = 0; std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(spacing);
        Screenshot next = Shoot(box);
        same = !next.Empty() && next == last ? same + 1 : 0;
        last = std::move(next);
        if (same >= sameShots)
            return last;
    }
    std::fprintf(stderr, "the box %d,%d %dx%d did not keep still for %d shots (%s:%u)\n", box.x, box.y, box.width,
                 box.height, sameShots + 1, caller.file_name(), caller.line());
    return Screenshot();
}

bool WindowSession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                              std::source_location caller) const
{
    // Limits are those of a quiet machine, stretched as far as this one is slower now.
    const std::chrono::milliseconds stretched = MachinePace::Stretch(limit);
    const auto end = std::chrono::steady_clock::now() + stretched;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            // Named, as the case may go on: its failure, if it comes, then
            // follows from a wait that ended without what it waited for.
            std::fprintf(stderr, "the wait at %s:%u ended after %lld ms without what it waited for\n",
                         caller.file_name(), caller.line(), (long long)stretched.count());
            return false;
        }
        // Often enough to see what shows only for a moment (a transfer's ring).
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool WindowSession::WaitForExit(int* exitCode, std::chrono::milliseconds limit)
{
    int status = 0;
    if (!m_Program.WaitExit(MachinePace::Stretch(limit), &status))
        return false;
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void WindowSession::KeepFailureTraces() const
{
    std::fprintf(stderr, "--- the end of the program's output ---\n%s\n---\n",
                 ReadTail(m_Home / "program.log", kLogTail).c_str());
    if (!WindowDesktop::Shared())
        return;
    PrintWindows();
    const std::string folder = std::string(PICTOVA_BUILD_ROOT) + "/window-failures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + CaseName() + ".png";
    if (Shoot().Save(path))
        std::fprintf(stderr, "the screen at the failure: %s\n", path.c_str());
}

std::optional<WindowInfo> WindowSession::SaveInChooser(const std::string& path) const
{
    const std::optional<WindowInfo> chooser = WaitForWindow("Save");
    if (!chooser || !WaitForFocus(chooser->id))
        return std::nullopt;
    Key("ctrl+a");
    Type(path);
    Key("Return");
    return chooser;
}

bool WindowSession::Activate() const
{
    Desktop().Tool({"wmctrl", "-i", "-a", std::to_string(m_Main.id)});
    return WaitForFocus(m_Main.id);
}
