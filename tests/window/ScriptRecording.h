#pragma once
// Recording and loading scripts as a user does in the window tests:
// File ▸ Record Script… starts a recording and, chosen again, asks where
// to save it; File ▸ Load Script… opens a script in the script player,
// whose Play makes a new painting that plays it.
#include "window/WindowSession.h"

#include <optional>
#include <string>

namespace scriptrecording {

// File ▸ Record Script… and Load Script… among the items the keys reach.
constexpr int kRecordScriptItem = 9, kLoadScriptItem = 10;

// A stroke across the canvas, dy below its centre; the pointer parked after.
void Stroke(const WindowSession& session, int dy);
// Stops the recording and saves it where the chooser is told.
bool SaveRecording(WindowSession& session, const std::string& script);
// File ▸ Load Script… with the script chosen: the script player that
// shows it, or nothing.
std::optional<WindowInfo> OpenInPlayer(WindowSession& session, const std::string& script);
// The script player's Play (Return): the player goes and the new painting
// takes the script; the playback strip that then shows, or nothing.
std::optional<WindowInfo> PlayFromPlayer(WindowSession& session, const WindowInfo& player);

} // namespace scriptrecording
