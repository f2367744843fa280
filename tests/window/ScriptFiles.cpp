/*
 * Reads a saved script back as text to search, and answers a file chooser by keyboard with the
 * path to save to.
 */
#include "window/ScriptFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::string ScriptText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    // Skips the two-byte mark, then reads each pair low byte first: 41 00 gives A, 13 20 gives ?.
    // A missing file gives empty text.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

bool ChooseScriptFile(WindowSession& session, const std::vector<WindowInfo>& known, const std::string& script)
{
    const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
    if (!chooser || !session.WaitForFocus(chooser->id))
        return false;
    session.Key("ctrl+a");
    session.Type(script);
    session.Key("Return");
    return session.WaitForWindowGone(chooser->id) &&
           session.WaitUntil([&] { return std::filesystem::exists(script); });
}
