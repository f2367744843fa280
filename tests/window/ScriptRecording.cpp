/*
 * Drives recording and playback by menu, keys and pointer. SaveRecording relies on a recording
 * already running, because the same menu item would otherwise start one; OpenInPlayer returns the
 * window that PlayFromPlayer needs.
 */
#include "window/ScriptRecording.h"

#include <filesystem>
#include <vector>

namespace scriptrecording {

namespace {

// The player's and the strip's title.
const std::string kPlayerTitle = "Script Player";

} // namespace

void Stroke(const WindowSession& session, int dy)
{
    const ScreenBox canvas = session.Canvas();
    // With dy 50 the stroke falls from 30 to 70 below the centre, over a width of 300.
    session.Drag(canvas.CentreX() - 150, canvas.CentreY() + dy - 20, canvas.CentreX() + 150, canvas.CentreY() + dy + 20);
    session.ParkPointer();
}

bool SaveRecording(WindowSession& session, const std::string& script)
{
    // Listed before the menu item is chosen, or the chooser could already count as known and never
    // be found as new.
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(0, kRecordScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForNewWindow(known);
    if (!chooser || !session.WaitForFocus(chooser->id))
        return false;
    session.Key("ctrl+a");
    session.Type(script);
    session.Key("Return");
    return session.WaitForWindowGone(chooser->id) &&
           session.WaitUntil([&] { return std::filesystem::exists(script); });
}

std::optional<WindowInfo> OpenInPlayer(WindowSession& session, const std::string& script)
{
    session.ChooseMenuItem(0, kLoadScriptItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    if (!chooser || !session.WaitForFocus(chooser->id) || !session.ChooseInFileChooser(*chooser, script))
        return std::nullopt;
    const std::optional<WindowInfo> player = session.WaitForWindow(kPlayerTitle);
    if (!player)
        return std::nullopt;
    return session.WaitForWindowSettled(player->id);
}

std::optional<WindowInfo> PlayFromPlayer(WindowSession& session, const WindowInfo& player)
{
    if (!session.WaitForFocus(player.id))
        return std::nullopt;
    session.Key("Return");
    // The strip has the same title as the player, so the wait for it below could find the old
    // player if that were still up.
    if (!session.WaitForWindowGone(player.id))
        return std::nullopt;
    const std::optional<WindowInfo> strip = session.WaitForWindow(kPlayerTitle);
    if (!strip)
        return std::nullopt;
    return session.WaitForWindowSettled(strip->id);
}

} // namespace scriptrecording
