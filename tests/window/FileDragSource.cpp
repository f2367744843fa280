/*
 * Starts a helper program that shows a window offering the given files, then drags from it with
 * xdotool. The constructor finds and places that window, and its id stays empty if the start or
 * the search fails. DropUntil repeats DropAt's gesture until the caller's condition holds.
 */
#include "window/FileDragSource.h"

#include "support/BuildRoot.h"
#include "window/WindowDesktop.h"

FileDragSource::FileDragSource(const WindowSession& session, const std::vector<std::string>& files)
    : m_Session(session)
{
    ChildProcess::Options options;
    // The helper must share the session's X display, since xdotool drives both windows there.
    options.environment = ChangedEnvironment({"DISPLAY=", "GDK_BACKEND=", "WAYLAND_DISPLAY="},
                                             {"DISPLAY=" + WindowDesktop::Shared()->Display(), "GDK_BACKEND=x11",
                                              "NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory"});
    options.outputPath = "/dev/null";
    std::vector<std::string> command{std::string(PICTOVA_BUILD_ROOT) + "/tests/window-drag-source"};
    command.insert(command.end(), files.begin(), files.end());
    if (!m_Process.Start(command, options))
        return;
    // By its process: the window of the source before may still be going.
    m_Session.WaitUntil([&] {
        for (const WindowInfo& window : WindowDesktop::Shared()->Connection().ProcessWindows(m_Process.Pid()))
            if (window.title == "Drag source")
                m_sID = std::to_string(window.id);
        return !m_sID.empty();
    });
    if (m_sID.empty())
        return;
    // DropAt presses at a point computed from kX and kY, so the window must really stand there.
    WindowDesktop::Shared()->Tool({"xdotool", "windowmove", "--sync", m_sID, std::to_string(kX), std::to_string(kY)});
    WindowDesktop::Shared()->Tool({"xdotool", "windowraise", m_sID});
}

bool FileDragSource::DropUntil(int x, int y, const std::function<bool()>& done) const
{
    for (int attempt = 0; attempt < kDropAttempts; ++attempt) {
        DropAt(x, y);
        // Three unanswered attempts take about a minute of waiting before false comes back.
        if (m_Session.WaitUntil(done, kDropAnswer))
            return true;
    }
    return false;
}

void FileDragSource::DropAt(int x, int y) const
{
    const int x0 = kX + kSide / 2, y0 = kY + kSide / 2;
    std::vector<std::string> args{"xdotool", "mousemove", std::to_string(x0), std::to_string(y0), "sleep", "0.2",
                                  "mousedown", "1"};
    constexpr int kSteps = 30;
    // Multiplying before dividing keeps the integer steps even: from x0 = 1160 to x = 560, step 15
    // gives 860 and step 30 exactly 560.
    for (int i = 1; i <= kSteps; ++i)
        args.insert(args.end(), {"sleep", "0.05", "mousemove", std::to_string(x0 + (x - x0) * i / kSteps),
                                 std::to_string(y0 + (y - y0) * i / kSteps)});
    // The release lands one pixel right of the point.
    args.insert(args.end(), {"sleep", "0.3", "mousemove", std::to_string(x + 1), std::to_string(y), "sleep", "0.5",
                             "mouseup", "1"});
    WindowDesktop::Shared()->Tool(args);
}
