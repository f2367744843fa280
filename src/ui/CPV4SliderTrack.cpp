// The slider's presses: on the track (the grip jumps under the pointer and
// follows it) and on the grip (it follows from where it was taken).
#include "ui/CPV4Slider.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "ui/CModalScope.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The pointer in the widget's pixels, where the handled events put it: a
// program behind with its events must not take where the hand went later.
gCPoint CursorIn(CWidget& widget)
{
    gCPoint point = CAppBase::m_pApp ? CAppBase::m_pApp->EventCursorLoc() : gCPoint{0, 0};
    widget.DesktopToLocal(point);
    return point;
}

} // namespace

int CPV4Slider::RootClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    return static_cast<CPV4Slider*>(user)->PressTrack(widget);
}

int CPV4Slider::GripClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    return static_cast<CPV4Slider*>(user)->DragGrip(widget, point);
}

// The pointer followed while the button is held, in the frame's pixels:
// each new x (the first round always, unless `last` is a real x) moves the
// grip to the position at it and is reported; a slider without room to
// travel stays where it is. The final change follows at the release.
int CPV4Slider::Follow(CWidget* modal, CWidget* grip, CWidget* frame, std::optional<int> last,
                       const std::function<float(int)>& positionAt)
{
    const float start = m_rPosition;
    const std::weak_ptr<int> life = LifeToken();
    m_fDragging = 1;
    const auto step = [&] {
        const int x = CursorIn(*frame).x;
        if (x == last || m_nTravelEnd - m_nTravelStart <= 0 || life.expired())
            return;
        last = x;
        const float position = std::clamp(positionAt(x), 0.0f, 1.0f);
        if (position != m_rPosition)
            UpdateValue(position, 1, grip);
        ReportStep();
    };
    TrackLeftButton(modal, ETrackPump::kHeartbeat, step);
    if (life.expired())
        return kErrNone;
    // The grip ends where the button was let go, which the same round of
    // events as the last move may have brought.
    step();
    m_fDragging = 0;
    if (!m_fLiveUpdate && m_rPosition != start)
        Report(kDataValueChanged);
    return kErrNone;
}

// The grip's middle goes under the pointer.
int CPV4Slider::PressTrack(CWidget* area)
{
    CWidget* grip = area->FindByID(kGrip);
    CWidget* track = area->FindByID(kTrack);
    if (!grip || !track)
        return kErrNone;
    return Follow(area, grip, track, std::nullopt, [&](int x) {
        const int g = grip->Width();
        const float at = std::clamp(float(x), float(g) * 0.5f, float(std::max(track->Width() - g / 2, g)));
        return (at - float(g / 2)) / float(m_nTravelEnd - m_nTravelStart);
    });
}

// The grip keeps the point where it was taken under the pointer.
int CPV4Slider::DragGrip(CWidget* grip, gCPoint point)
{
    CWidget* parent = grip->Parent();
    if (!parent)
        return kErrNone;
    const int offset = point.x;
    return Follow(grip, grip, parent, CursorIn(*parent).x, [&](int x) {
        return float(std::max(m_nTravelStart, x - offset) - m_nTravelStart) / float(m_nTravelEnd - m_nTravelStart);
    });
}
