#include "window/ClipboardText.h"

#include "window/MachinePace.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// What xclip prints once it owns the clipboard and waits for the first paste.
constexpr const char* kOwning = "Waiting for selection requests";
constexpr std::chrono::milliseconds kOwnLimit{5000};
constexpr std::chrono::milliseconds kPoll{20};

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ClipboardText::ClipboardText(const std::string& text)
{
    const std::string input = m_Folder / "text", log = m_Folder / "log";
    std::ofstream(input) << text;
    ChildProcess::Options options;
    options.outputPath = log;
    // In the foreground (-verbose), so that it ends with this object.
    if (!m_Owner.Start({"xclip", "-verbose", "-selection", "clipboard", "-i", input}, options))
        return;
    const auto end = std::chrono::steady_clock::now() + MachinePace::Stretch(kOwnLimit);
    while (!m_fHeld && m_Owner.Running() && std::chrono::steady_clock::now() < end) {
        m_fHeld = Contents(log).find(kOwning) != std::string::npos;
        if (!m_fHeld)
            std::this_thread::sleep_for(kPoll);
    }
}
