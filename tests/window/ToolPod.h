#pragma once
// The tool pod in the canvas's bottom-left corner and the tool picker it
// opens, as the window tests find and use them.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/BuildRoot.h"

namespace toolpod {

// The pods stand 10 points in from the corners and are 34 high; the
// pickers dock with their corners on the window's corners.
constexpr int kPodMargin = 10, kPodHalfHeight = 17, kToolPodHalfWidth = 35, kColourPodHalfWidth = 17;
// In the tool picker (234 × 250): its grip, and its rows of five buttons
// 44 apart from (30, 46): the pencil's, the custom brush's, the selection
// tool's, the fill tool's, the text tool's, the airbrush's and the gloop
// pen's middles.
constexpr int kPickerHeight = 250, kGripX = 28, kGripY = 13, kPencilX = 30, kPencilY = 90;
constexpr int kCustomBrushX = 206, kCustomBrushY = 90, kTextToolX = 206, kTextToolY = 178;
constexpr int kSelectionX = 30, kSelectionY = 178, kFillX = 162, kFillY = 178;
constexpr int kAirbrushX = 162, kAirbrushY = 46, kGloopX = 162, kGloopY = 90;
// From a button's middle to a point inside it beside its icon.
constexpr int kButtonInset = 15;

// A sideways drag of dx on the tool pod at (x, y). Its first move passes
// the pod's dead band at once, since a press that stays put a quarter of a
// second is the hold that opens the tool menu; the rest goes in moves of
// 10, `pause` apart, that the pod's heartbeat sees one by one.
inline void DragPod(const WindowSession& session, int x, int y, int dx, std::chrono::milliseconds pause)
{
    session.Press(x, y);
    const int step = dx > 0 ? 10 : -10;
    for (int moved = step; std::abs(moved) <= std::abs(dx); moved += step) {
        session.MoveTo(x + moved, y);
        std::this_thread::sleep_for(pause);
    }
    session.Release();
}

inline int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// The pods' frame is mid grey; paper and the icons are not.
inline bool PodBorder(uint32_t pixel)
{
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return std::abs(r - 0x78) < 24 && std::abs(g - 0x78) < 24 && std::abs(b - 0x78) < 24;
}

// The bottom edge of the pod whose frame crosses column x: the lowest frame
// pixel above the canvas's bottom.
inline std::optional<int> PodBottom(const Screenshot& shot, const ScreenBox& canvas, int x)
{
    for (int y = canvas.y + canvas.height - 1; y > canvas.y + canvas.height - 80; --y)
        if (PodBorder(shot.Pixel(x, y)))
            return y;
    return std::nullopt;
}

// Clicks until the picker shows, at most three times: on a loaded machine
// the program may see the release only after the hold time, and a hold
// opens the pod's menu (or its pop-up), which Escape puts away.
inline bool ClickUntil(const WindowSession& session, int x, int y, const std::function<bool()>& shown)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        session.Click(x, y);
        if (session.WaitUntil(shown, std::chrono::seconds(20)))
            return true;
        session.Key("Escape");
    }
    return false;
}

// Where the tool pod stands once the program has started, and the corner
// its picker docks in.
struct SToolPod {
    ScreenBox canvas;
    Screenshot first;
    int x = 0, y = 0, bottom = 0, cornerY = 0;
};

inline std::optional<SToolPod> FindToolPod(const WindowSession& session)
{
    SToolPod pod;
    pod.canvas = session.Canvas();
    pod.first = session.ShootWhenStill(pod.canvas);
    pod.x = pod.canvas.x + kPodMargin + kToolPodHalfWidth;
    const std::optional<int> bottom = PodBottom(pod.first, pod.canvas, pod.x);
    if (!bottom)
        return std::nullopt;
    pod.bottom = *bottom;
    pod.y = *bottom - kPodHalfHeight;
    pod.cornerY = *bottom + 1 + kPodMargin;
    return pod;
}

// Opens the tool picker from the tool pod, clicks the button whose middle
// lies at (buttonX, buttonY) in the picker, and puts the picker away by its
// grip; false, with a failure recorded, when a step does not show.
inline bool PickTool(const WindowSession& session, const SToolPod& pod, int buttonX, int buttonY,
                     const std::string& shot = "")
{
    const int pickerTop = pod.cornerY - kPickerHeight;
    const int x = pod.canvas.x + buttonX, y = pickerTop + buttonY;
    // The picker's dark grip shows where paper was (a button's middle may be as white as the paper).
    const int gripX = pod.canvas.x + kGripX, gripY = pickerTop + kGripY;
    if (!ClickUntil(session, pod.x, pod.y,
                    [&] { return session.Shoot().Pixel(gripX, gripY) != pod.first.Pixel(gripX, gripY); })) {
        ADD_FAILURE() << "the tool pod opened no picker";
        return false;
    }
    if (!shot.empty())
        session.ShootWhenStill(pod.canvas).Save(std::string(PICTOVA_BUILD_ROOT) + "/" + shot);
    // The picked tool's button stays pressed: its corner takes the
    // highlight's colour.
    const int cornerX = x - kButtonInset, cornerY = y - kButtonInset;
    const uint32_t free = session.Shoot().Pixel(cornerX, cornerY);
    const auto pressed = [&] { return session.Shoot().Pixel(cornerX, cornerY) != free; };
    for (int attempt = 0; attempt < 3 && !pressed(); ++attempt) {
        session.Click(x, y);
        session.WaitUntil(pressed, std::chrono::seconds(20));
    }
    if (!pressed()) {
        ADD_FAILURE() << "the tool's button did not stay pressed";
        return false;
    }
    session.Click(gripX, gripY);
    if (!session.WaitUntil([&] { return PodBorder(session.Shoot().Pixel(pod.x, pod.bottom)); })) {
        ADD_FAILURE() << "the tool pod did not come back";
        return false;
    }
    return true;
}

} // namespace toolpod
