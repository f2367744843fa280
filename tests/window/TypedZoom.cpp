/*
 * Measures one stroke in the same patch of canvas before and after a typed zoom, so the two
 * thicknesses compare directly. Each step waits for its visible result, and the first to fail ends
 * the run with its reason in sWhy.
 */
#include "window/TypedZoom.h"
#include "window/ShotKeeping.h"
#include "window/StrokeMeasure.h"

#include <optional>
#include <vector>

namespace {

constexpr int kStrokeHalfLength = 150;

} // namespace

bool TypeZoomOnTheReadout(const WindowSession& session, int readoutX, int readoutY, const std::string& shots,
                          STypedZoom& out)
{
    const ScreenBox canvas = session.Canvas();
    const int x = canvas.CentreX(), y = canvas.CentreY();
    // The stroke reaches 150 either side of the middle and this patch only 100, so its ends start
    // 50 outside.
    const ScreenBox around{x - 100, y - 150, 200, 300};
    session.Drag(x - kStrokeHalfLength, y, x + kStrokeHalfLength, y);
    session.ParkPointer();
    if (!session.WaitUntil([&] { return StrokeThickness(session.Shoot(around), around) > 4; }))
        return out.sWhy = "the stroke did not show", false;
    const Screenshot before = session.ShootWhenStill(around);
    out.nThin = StrokeThickness(before, around);

    // Listed before the click, so that the prompt counts as new.
    const std::vector<WindowInfo> known = session.Windows();
    session.Click(readoutX, readoutY);
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    // Without the focus, the typed 200 could go to another window.
    if (!prompt || !session.WaitForFocus(prompt->id))
        return out.sWhy = "the zoom read-out asked nothing", false;
    KeepShot(session.ShootWhenStill(prompt->box), shots + "-prompt.png");
    session.Type("200");
    session.Key("Return");
    if (!session.WaitForWindowGone(prompt->id))
        return out.sWhy = "Return did not close the prompt", false;
    session.ParkPointer();
    // Any pixel differing from the earlier shot ends this wait; the thickness is read only once
    // the view is still.
    if (!session.WaitUntil([&] { return session.Shoot(around) != before; }))
        return out.sWhy = "the view did not change", false;
    out.nThick = StrokeThickness(session.ShootWhenStill(around), around);
    KeepShot(session.ShootWhenStill(canvas), shots + "-200.png");
    return true;
}
