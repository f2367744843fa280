#pragma once
// The picture of the reference window tests, 200 by 100 with its left half
// red and its right half blue, as it shows on the screen; the window that
// shows it; and its loading from Window ▸ References.
#include "window/WindowSession.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace refpicture {

// Window stands third right of File and References is its fourteenth item.
constexpr int kWindowMenu = 3, kReferencesItem = 13;
constexpr int kWidth = 200, kHeight = 100;
// The references pane's button sits under the title bar, across the pane.
constexpr int kTitleBar = 30, kButtonCentreY = kTitleBar + 10 + 15;

inline bool IsRed(uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60; }
inline bool IsBlue(uint32_t p) { return (p & 0xFF) > 200 && (p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) < 60; }
inline bool IsPicture(uint32_t p) { return IsRed(p) || IsBlue(p); }

inline int Count(const Screenshot& shot, bool (*match)(uint32_t))
{
    int n = 0;
    const ScreenBox box = shot.Box();
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            n += match(shot.Pixel(x, y)) ? 1 : 0;
    return n;
}

// The program's window other than the main one that shows the picture
// (the references pane's thumbnail of it is far smaller).
inline std::optional<WindowInfo> ReferenceWindow(const WindowSession& session)
{
    constexpr int kMostOfThePicture = kWidth * kHeight / 3;
    for (const WindowInfo& window : session.Windows())
        if (window.id != session.Main().id && Count(session.Shoot(window.box), &IsPicture) > kMostOfThePicture)
            return window;
    return std::nullopt;
}

// Window ▸ References: the pane it opens, or none.
inline std::optional<WindowInfo> OpenReferencesPane(WindowSession& session)
{
    const std::vector<WindowInfo> before = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kReferencesItem);
    return session.WaitForNewSettledWindow(before);
}

// The pane's Load Reference Image button, and the file chosen in its
// chooser: whether a new window came up.
inline bool LoadFromPane(WindowSession& session, const WindowInfo& pane, const std::string& path)
{
    const std::vector<WindowInfo> withPane = session.Windows();
    session.Click(pane.box.CentreX(), pane.box.y + kButtonCentreY);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    if (!chooser || !session.WaitForFocus(chooser->id) || !session.ChooseInFileChooser(*chooser, path))
        return false;
    return session.WaitForNewSettledWindow(withPane).has_value();
}

} // namespace refpicture
