#pragma once
// One run of the real program in a window test: the built `pictova` on the
// shared desktop (WindowDesktop), with the GTK backend and a fresh home and
// XDG folders of its own, driven the way a user drives it (the X server's
// pointer and keyboard through xdotool, the window manager through wmctrl)
// and checked by screenshots or the files it saves.
//
//   WindowSession session;
//   ASSERT_TRUE(session.Start({}, "Untitled"));
//   const ScreenBox canvas = session.Canvas();
//   const Screenshot before = session.ShootWhenStill(canvas);
//   session.Drag(canvas.CentreX() - 100, canvas.CentreY(), canvas.CentreX() + 100, canvas.CentreY());
//   ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != before; }));
//
// Every wait is bounded: a program that hangs fails its case and is killed
// when the session ends, never stalling the run. When the case has failed,
// the end of the program's output is printed and the last screen is kept as
// <build>/window-failures/<case>.png.
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/Screenshot.h"
#include "window/WindowDesktop.h"

#include <chrono>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

class WindowSession {
public:
    // Bounds of the waits: the program's start (a Debug build under the
    // sanitizers, on a loaded machine) and the answer to one action.
    static constexpr std::chrono::milliseconds kStartLimit{90000};
    static constexpr std::chrono::milliseconds kActionLimit{60000};

    WindowSession();
    // Ends the program (TERM, then KILL) if it still runs.
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Starts the program with the arguments (files to open) and waits until
    // it says that its first painting is on the screen and its main window,
    // titled exactly `title`, has the focus and stays still. False, with a
    // failure recorded, when not.
    bool Start(const std::vector<std::string>& args, const std::string& title);
    // Gives the program started next one more variable ("NAME=value"),
    // beyond those it takes from this process (a session bus of the test's own).
    void AddEnvironment(const std::string& entry) { m_aEnvironment.push_back(entry); }
    // Starts another program of the build's folder in place of the program.
    void SetProgram(const std::string& name) { m_sProgram = name; }
    // Starts the program as a desktop does, through the launcher (`gio open`,
    // followed by the arguments), which starts the program file at the
    // absolute path and may end before it shows: the session's program is
    // then the process running that file.
    void SetLauncher(const std::vector<std::string>& launcher, const std::string& program)
    {
        m_aLauncher = launcher;
        m_sLaunchedProgram = program;
    }
    // Runs the launcher again with the arguments, in the program's
    // environment, to its end: its exit code (-1 when it did not end).
    int Launch(const std::vector<std::string>& args);
    // Runs a program (found on the program's $PATH) in the program's
    // environment to its end: its exit code (-1 when it did not end), its
    // output in *output when asked.
    int RunInProgramEnvironment(const std::vector<std::string>& command, std::string* output = nullptr);
    // The process of the session's program (-1 before it started).
    int ProgramPid() const { return m_nLaunchedPid > 0 ? m_nLaunchedPid : m_Program.Pid(); }
    // The program's home folder, where it starts and where a chooser with
    // no folder of its own opens.
    std::string HomeFolder() const { return m_Home / "home"; }
    // Where the program keeps its settings (XDG_CONFIG_HOME).
    std::string ConfigFolder() const { return m_Home / "config"; }
    // Where the program keeps its data (XDG_DATA_HOME).
    std::string DataFolder() const { return m_Home / "data"; }
    // The main window as it was found by Start (or RefreshMain).
    const WindowInfo& Main() const { return m_Main; }
    // Waits until the main window stays still and reads again where it is
    // (after it was moved or resized): false when it is gone.
    bool RefreshMain();
    // The part of the main window below its menu bar where the canvas lies.
    ScreenBox Canvas() const;
    // The canvas without the band along its top where the bar over the
    // canvas stands (its read-outs change as the painting does).
    ScreenBox Painting() const;
    // The canvas below the room the bar keeps along its top, where the
    // panels docked in the window start.
    ScreenBox BelowBar() const;

    // The main window's title as the window manager has it now (empty when it is gone).
    std::string MainTitle() const;
    // The program's shown top-level windows, as the X server has them now.
    std::vector<WindowInfo> Windows() const;
    // The program's shown window titled exactly `title`, if any.
    std::optional<WindowInfo> FindWindow(const std::string& title) const;
    // Waits until the program shows a window titled exactly `title`.
    std::optional<WindowInfo> WaitForWindow(const std::string& title) const;
    // Waits until the program shows a window that is not among `known`.
    std::optional<WindowInfo> WaitForNewWindow(const std::vector<WindowInfo>& known) const;
    // A window of the program's not among `known` and at least width x
    // height now (a menu or pane, where a tooltip showing meanwhile is
    // smaller), if any.
    std::optional<WindowInfo> NewWindowAtLeast(const std::vector<WindowInfo>& known, int width, int height = 0) const;
    // The window of the program that has the keyboard focus when it is not
    // among `known` (a dialog that has come up and taken the keys).
    std::optional<WindowInfo> NewFocusedWindow(const std::vector<WindowInfo>& known) const;
    // Waits until the window is no longer shown.
    bool WaitForWindowGone(unsigned long id) const;
    // Waits until the window has stayed in one place for a few reads (a pane
    // may be moved onto the screen just after it shows): where it settled.
    // Nothing when it is gone.
    std::optional<WindowInfo> WaitForWindowSettled(unsigned long id) const;
    // Waits until the program shows a window not among `known` that stays
    // and settles, passing over windows that come and go first (a progress
    // pane) and popups (menus, tooltips): where it settled.
    std::optional<WindowInfo> WaitForNewSettledWindow(std::vector<WindowInfo> known) const;
    // Waits until the window has the keyboard focus.
    bool WaitForFocus(unsigned long id) const;
    // Answers the save chooser that has just been asked for: waits for it and
    // its focused name field, where a whole path typed is where it saves.
    // The chooser answered, or nothing when none came.
    std::optional<WindowInfo> SaveInChooser(const std::string& path) const;

    // Input through the X server, at screen positions.
    void Click(int x, int y, int button = 1) const;
    // Two left clicks at the position from one xdotool run, so that a busy
    // machine cannot part them further than a double click allows.
    void DoubleClick(int x, int y) const;
    // Moves the pointer to the position without pressing anything.
    void MoveTo(int x, int y) const;
    // Moves the pointer off the main window, to a corner of the screen, and
    // waits (bounded) until the outline of the brush that the canvas drew
    // under it has gone, so that pictures of the canvas show only the
    // painting. Start leaves the pointer there.
    void ParkPointer() const;
    // Presses the button (the left one unless told) at the start, moves in
    // `steps` even steps and releases it at the end.
    void Drag(int x0, int y0, int x1, int y1, int steps = 16, int button = 1) const;
    // Moves the pointer there and presses the left button, or lets it go
    // where the pointer is: a press held while the test looks.
    void Press(int x, int y) const;
    void Release() const;
    // A key or combination in xdotool's names: "ctrl+s", "Escape", "Return".
    void Key(const std::string& combination) const;
    // A shortcut of the program's main window: when another window holds the
    // keyboard (a pane, a chooser that has just closed), the main window is
    // given it first as a user gives it, by a click on the empty end of its
    // menu bar. A failure is recorded when it does not take it.
    void Shortcut(const std::string& combination) const;
    // Holds the key down, or lets it go: a modifier for a wheel turn or a drag.
    void Hold(const std::string& key, bool down) const;
    // The main window's menu bar: opens the menu that stands `menu` menus
    // right of File and takes its item at `item` (0 the first) by the keys.
    void ChooseMenuItem(int menu, int item) const;
    // Opens the menu that stands `menu` menus right of File (false when
    // none opened), and presses a key in an open menu `times` times: each
    // press once the last shows.
    bool OpenMenu(int menu) const;
    void MenuKey(const std::string& key, int times = 1) const;
    // A click that opens a menu (a button's, or a right click's), returning
    // once the screen shows it (false when no menu changed).
    bool ClickForMenu(int x, int y, int button = 1) const;
    // What the program's menus (and other popups) show now, one picture each.
    std::vector<Screenshot> MenusNow() const;
    // Types the text as key presses into the window that has the focus.
    void Type(const std::string& text) const;
    // The same, a character at a time once the screen rests from the last.
    void TypeSteadily(const std::string& text) const;
    // Gives the input, then waits (bounded) until the screen shows it and rests.
    void AfterRest(const std::function<void()>& input) const;
    // Turns the wheel by whole notches over the position: positive towards
    // the user (button 5, the view moves down), negative away (button 4).
    void Wheel(int x, int y, int notches) const;
    // Gives a file chooser that has the focus the path in its location
    // field and takes it: whether the chooser went away.
    bool ChooseInFileChooser(const WindowInfo& chooser, const std::string& path) const;
    // Opens the painting through File ▸ Open…: whether a window of that
    // title came once the chooser took the path.
    bool OpenPainting(const std::string& path, const std::string& title) const;
    // Exports the painting through File ▸ Export… as a PNG under the name in
    // the home folder: the size of the file written, or nothing.
    std::optional<ScreenBox> ExportedSize(const std::string& name) const;
    // Brings the main window to the front with the focus, over another
    // program's windows: whether it took the focus.
    bool Activate() const;
    // Asks the window manager to close the window (as its close button does).
    void CloseByWindowManager(unsigned long id) const;

    // A picture of the screen, or of a box of it.
    Screenshot Shoot() const;
    Screenshot Shoot(const ScreenBox& box) const;
    // The box once `sameShots` shots in a row (a quarter of a second apart)
    // have each been equal to the one before (the program has finished
    // drawing); an empty picture at the bound.
    Screenshot ShootWhenStill(const ScreenBox& box, int sameShots = 2, std::chrono::milliseconds limit = kActionLimit,
                              std::source_location caller = std::source_location::current()) const;

    // Asks until `done` is true or the limit passes; whether it came true.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kActionLimit,
                   std::source_location caller = std::source_location::current()) const;
    // Waits for the program to end: true with its exit code when it ended
    // by itself within the limit (-1 for an end by a signal).
    bool WaitForExit(int* exitCode, std::chrono::milliseconds limit = kActionLimit);
    bool Running() { return m_Program.Running(); }

private:
    // Moves the pointer by the xdotool command and notes whether it ended
    // over the canvas, where the canvas draws the brush's outline under it.
    void Point(const std::vector<std::string>& args) const;
    // Whether the window is neither the main window nor among `known`.
    bool IsNew(const WindowInfo& window, const std::vector<WindowInfo>& known) const;
    void KeepFailureTraces() const;
    // Tells on the error output which window has the focus and which the program shows.
    void PrintWindows() const;

    // The program's environment, folders and command line.
    ChildProcess::Options ProgramOptions();

    ScratchFolder m_Home;
    ChildProcess m_Program;
    std::vector<std::string> m_aLauncher;
    std::string m_sLaunchedProgram;
    int m_nLaunchedPid = -1;
    WindowInfo m_Main;
    std::vector<std::string> m_aEnvironment;
    std::string m_sProgram = "pictova";
    // Whether the pointer last moved over the canvas (and may have its outline under it).
    mutable bool m_fOutlineMayShow = false;
};
